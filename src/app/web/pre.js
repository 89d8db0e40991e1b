// SPDX-License-Identifier: MIT
// Before the program starts: the service worker that keeps the site for offline use.
if (typeof navigator !== 'undefined' && 'serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(function () { /* the page works online without it */ });
}
