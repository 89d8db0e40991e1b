// SPDX-License-Identifier: MIT
// Before the program starts.
//
// The module is compiled from the moment this script runs, beside the rest of the script's own
// start, and not only once all of it has run. The page loads the script async, so the program
// itself waits for the document (the form goes into it) as well as for the module.
var nodnokModule = (function () {
  if (typeof document === 'undefined') return null;
  if (typeof WebAssembly !== 'object') {
    return Promise.reject(nodnokStartFailure('nowasm', ''));
  }
  if (typeof fetch !== 'function' || !document.currentScript) {
    return null; // the loader below does it all the usual way
  }
  // The name the linker gave the module, beside this script whatever this script is called.
  var url = new URL('nodnok.wasm', document.currentScript.src).href;
  var bytes = function (response) {
    // A host that answers the module's address with a page of its own (an error page, or the
    // site's index for every unknown path) sends text, which is no module.
    return response.arrayBuffer().then(function (buffer) {
      var head = new Uint8Array(buffer, 0, Math.min(4, buffer.byteLength));
      if (head.length === 4 && head[0] === 0 && head[1] === 0x61 && head[2] === 0x73 && head[3] === 0x6d) return buffer;
      var type = response.headers.get('Content-Type') || '';
      throw nodnokStartFailure(/html|text/i.test(type) || head[0] === 0x3c ? 'html' : 'damaged',
                               type ? 'Content-Type: ' + type : buffer.byteLength + ' bytes');
    });
  };
  var compiled = fetch(url, { credentials: 'same-origin' })
    .catch(function (reason) {
      throw nodnokStartFailure(location.protocol === 'file:' ? 'file' : 'network', String(reason));
    })
    .then(function (response) {
      if (!response.ok) throw nodnokStartFailure('missing', 'HTTP ' + response.status + ' ' + response.statusText);
      var type = response.headers.get('Content-Type') || '';
      // Compiled as it arrives where the server says what it is; from its bytes otherwise.
      if (!(WebAssembly.compileStreaming && /^application\/wasm/i.test(type))) {
        return bytes(response).then(WebAssembly.compile).catch(function (reason) {
          throw reason && reason.nodnokStart ? reason : nodnokStartFailure('damaged', String(reason));
        });
      }
      // An engine may leave the streamed compile of a module cut short unsettled for good
      // (Firefox 140 does): once every byte is in and it has still not ended a second later,
      // the bytes are compiled as they are, which ends either way.
      var copy = response.clone();
      var settled = false;
      var streamed = WebAssembly.compileStreaming(response);
      streamed.then(function () { settled = true; }, function () { settled = true; });
      var late = copy.arrayBuffer().then(function (buffer) {
        return new Promise(function (resolve) { setTimeout(resolve, 1000); }).then(function () {
          return settled ? streamed : WebAssembly.compile(buffer);
        });
      });
      return Promise.race([streamed, late]).catch(function (reason) {
        // What was there in place of a module: its bytes again, to say which it was.
        return fetch(url, { credentials: 'same-origin' }).then(bytes).then(function () {
          throw nodnokStartFailure('damaged', String(reason));
        }, function (again) {
          throw again && again.nodnokStart ? again : nodnokStartFailure('damaged', String(reason));
        });
      });
    });
  return Promise.all([compiled, nodnokParsed()]).then(function (both) { return both[0]; });
})();

// Once the document is there (the form, or a note, goes into it).
function nodnokParsed() {
  return new Promise(function (resolve) {
    if (document.readyState !== 'loading') resolve();
    else document.addEventListener('DOMContentLoaded', function () { resolve(); }, { once: true });
  });
}

// Why the program could not start, as the page tells it (NodnokPage.stopped).
function nodnokStartFailure(kind, detail) {
  return { nodnokStart: kind, detail: detail };
}

if (nodnokModule) {
  Module['instantiateWasm'] = function (imports, receive) {
    nodnokModule
      .then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      })
      .catch(function (reason) {
        // The runtime then waits for good: the page says why, and what to do.
        nodnokParsed().then(function () {
          if (reason && reason.nodnokStart) NodnokPage.stopped(reason.nodnokStart, reason.detail);
          else NodnokPage.stopped('damaged', String(reason));
        });
      });
    return {};
  };
}

// Any abort of the running program (out of memory, a fault): the page says so in place of the
// form, and offers to start again. What ends it ends it for good: nothing of it runs after.
Module['onAbort'] = function (what) {
  NodnokPage.stopped('stopped', String(what));
};

// main is called here once the runtime is up, not by the loader (the link says INVOKE_RUN=0):
// the loader's call ends with exit(), which throws to unwind a stack that is already gone, a
// millisecond of the start; the runtime stays for the page's own loop either way. Its code stays the
// program's until the program ends (a failed start returns 1).
Module['postRun'] = function () {
  NodnokPage.call(function () {
    EXITSTATUS = Module['_main'](0, 0);
  });
};

// The service worker that keeps the site for offline use, registered once the page has loaded,
// so that it and the files it keeps do not compete with the start.
if (typeof navigator !== 'undefined' && 'serviceWorker' in navigator && location.protocol !== 'file:') {
  addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function () { /* the page works online without it */ });
  });
}
