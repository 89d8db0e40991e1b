// SPDX-License-Identifier: MIT
// Before the program starts: the service worker that keeps the site for offline use, registered
// once the page has loaded, so that it and the files it keeps do not compete with the start.
if (typeof navigator !== 'undefined' && 'serviceWorker' in navigator && location.protocol !== 'file:') {
  addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function () { /* the page works online without it */ });
  });
}
