// SPDX-License-Identifier: MIT
// Before the program starts.
//
// The module is compiled from the moment this script runs, beside the rest of the script's own
// start, and not only once all of it has run. The page loads the script async, so the program
// itself waits for the document (the form goes into it) as well as for the module.
var nodnokModule = (function () {
  if (typeof WebAssembly !== 'object' || typeof fetch !== 'function' || typeof document === 'undefined' ||
      !document.currentScript) {
    return null; // the loader below does it all the usual way
  }
  // The name the linker gave the module, beside this script whatever this script is called.
  var url = new URL('nodnok.wasm', document.currentScript.src).href;
  var load = function () { return fetch(url, { credentials: 'same-origin' }); };
  var compiled = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(load()).catch(function () {
        // A server that does not say application/wasm: compiled from the bytes instead.
        return load().then(function (response) { return response.arrayBuffer(); }).then(WebAssembly.compile);
      })
    : load().then(function (response) { return response.arrayBuffer(); }).then(WebAssembly.compile);
  var parsed = new Promise(function (resolve) {
    if (document.readyState !== 'loading') resolve();
    else document.addEventListener('DOMContentLoaded', function () { resolve(); }, { once: true });
  });
  return Promise.all([compiled, parsed]).then(function (both) { return both[0]; });
})();

if (nodnokModule) {
  Module['instantiateWasm'] = function (imports, receive) {
    nodnokModule
      .then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      })
      .catch(function (reason) { abort('the program could not be loaded: ' + reason); });
    return {};
  };
}

// main is called here once the runtime is up, not by the loader (the link says INVOKE_RUN=0):
// the loader's call ends with exit(), which throws to unwind a stack that is already gone, a
// millisecond of the start; the runtime stays for the page's own loop either way. Its code stays the
// program's until the program ends (a failed start returns 1).
Module['postRun'] = function () {
  try {
    EXITSTATUS = Module['_main'](0, 0);
  } catch (e) {
    handleException(e);
  }
};

// The service worker that keeps the site for offline use, registered once the page has loaded,
// so that it and the files it keeps do not compete with the start.
if (typeof navigator !== 'undefined' && 'serviceWorker' in navigator && location.protocol !== 'file:') {
  addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function () { /* the page works online without it */ });
  });
}
