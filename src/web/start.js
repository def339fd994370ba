// The page's first script, run before the game's (ordfange.js, a module,
// which reads OrdfangeStart, this script's one global): chooses the
// build of the game's WebAssembly that this browser can compile, and starts
// fetching and compiling only that one; where none can run, the page says so
// (#unsupported) instead of showing an empty window. It also opens the
// store of lists and asks for the site's lists (js/storage.js and
// js/sitelists.js take them over), so that none of these waits for the
// game's script to arrive and run. Written without any syntax newer
// than ES5, so that a browser too old for the game's own script still runs
// this one and tells its player.
/* exported OrdfangeStart */

var OrdfangeStart = (function () {
  var doc = document;
  // Two modules of one function each, checked by WebAssembly.validate: one
  // with a vector instruction (i8x16.splat), one with a try block of
  // WebAssembly's exceptions, which every build of the game uses.
  var vector = [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 8, 1, 6, 0, 65, 0, 253, 15, 11];
  var exceptions = [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 8, 1, 6, 0, 6, 64, 25, 11, 11];

  function valid(bytes) {
    try {
      return WebAssembly.validate(new Uint8Array(bytes));
    } catch (error) {
      return false;
    }
  }

  // The file name of the WebAssembly to load, or null where none can run.
  var wasm = null;
  if (typeof WebAssembly === "object" && typeof WebAssembly.validate === "function" && valid(exceptions)) {
    wasm = valid(vector) ? "ordfange.wasm" : "ordfange-nosimd.wasm";
  }

  var script = doc.currentScript;
  var folder = script && script.src ? script.src.replace(/[^/]*$/, "") : "";

  function mark(name) {
    if (window.performance && performance.mark) performance.mark("ordfange:" + name);
  }

  // The module compiled while the page is still read and the game's script
  // fetched: compiled as it streams in (the way a browser may also keep the
  // compiled code for the next visit), or, where the browser refuses the
  // response for that (a host that does not call it application/wasm),
  // from its bytes.
  // The game's script instantiates it (js/main.js).
  function compile(url) {
    var init = { credentials: "same-origin", priority: "high" };
    function fromBytes() {
      return fetch(url, init)
        .then(function (response) {
          if (!response.ok) throw new Error(url + ": HTTP " + response.status);
          return response.arrayBuffer();
        })
        .then(function (bytes) {
          return WebAssembly.compile(bytes);
        })
        .then(function (module) {
          mark("compiled-from-bytes");
          return module;
        });
    }
    if (typeof WebAssembly.compileStreaming !== "function") return fromBytes();
    return WebAssembly.compileStreaming(fetch(url, init)).then(
      function (module) {
        mark("compiled");
        return module;
      },
      function (error) {
        // Bytes that are no module stay none, however fetched.
        if (error instanceof WebAssembly.CompileError) throw error;
        return fromBytes();
      }
    );
  }

  var module = null;
  // The site's lists, asked for as js/sitelists.js asks for them: the
  // archive and the index afresh (a host's new version), and the lists the
  // index names as soon as it is in; their answers by address, each taken
  // once (taken). abort stops what is still coming. Asked at a low
  // priority: the game starts only once the window's style sheet, faces and
  // picture are in (which a host that serves a few files at a time would
  // otherwise send after them), and needs the module first.
  var lists = "lister/";
  var asked = {};
  var abort = typeof AbortController === "function" ? new AbortController() : null;
  function ask(path, fresh) {
    var init = { signal: abort ? abort.signal : undefined, priority: "low" };
    if (fresh) init.cache = "no-cache";
    var answer = fetch(path, init);
    // Seen to: whoever takes it hears how it went.
    answer.then(null, function () {});
    asked[path] = answer;
    return answer;
  }
  // What an index may name: a list's file of the folder, named by its bytes.
  var listFile = /^[0-9a-f]{8,64}\.txt$/;
  if (wasm && typeof fetch === "function") {
    mark("compile");
    module = compile(folder + wasm);
    module.then(null, function () {});
    ask(lists + "ordlister.zip", true).then(
      function (answer) {
        // A site with the archive has its lists read by the .zip library,
        // fetched as the archive comes in (it is the one script that reads
        // it: js/util.js library).
        var type = answer.headers.get("Content-Type") || "";
        if (!answer.ok || /^text\/html/i.test(type) || !doc.head) return;
        var preload = doc.createElement("link");
        preload.rel = "preload";
        preload.as = "script";
        preload.href = folder + "fflate.js";
        doc.head.appendChild(preload);
      },
      function () {}
    );
    ask(lists + "index.json", true)
      .then(function (answer) {
        return answer.ok ? answer.clone().json() : null;
      })
      .then(
        function (index) {
          var named = index && index.lists && index.lists.length ? index.lists : [];
          for (var i = 0; i < named.length; i++) {
            var file = named[i] && String(named[i].file);
            if (listFile.test(file) && !asked[lists + file]) ask(lists + file, false);
          }
        },
        function () {}
      );
  }
  // The store of lists (js/liststore.js, whose open takes it over): this
  // copy's database opened, and made as liststore.js makes it where it is
  // new (the same version, stores and index), or null where the browser
  // gives no storage (reading window.indexedDB may throw then).
  var store = null;
  var storeName = "ordfange";
  var folderPath = location.pathname.replace(/[^/]*$/, "");
  if (folderPath !== "/") storeName += " " + folderPath;
  function openStore() {
    var request = window.indexedDB.open(storeName, 1);
    request.onupgradeneeded = function () {
      var db = request.result;
      if (!db.objectStoreNames.contains("lists")) db.createObjectStore("lists").createIndex("saved", "saved");
      if (!db.objectStoreNames.contains("meta")) db.createObjectStore("meta");
    };
    return new Promise(function (resolve, reject) {
      request.onsuccess = function () {
        resolve(request.result);
      };
      request.onerror = function (event) {
        event.preventDefault();
        reject(request.error);
      };
      request.onblocked = function () {
        // Should it open after all, nobody holds it.
        request.onsuccess = function () {
          request.result.close();
        };
        reject(new DOMException("Another tab keeps the store from opening", "AbortError"));
      };
    });
  }
  if (wasm) {
    try {
      store = { name: storeName, opened: openStore(), databases: null };
      store.opened.then(null, function () {});
      // Which databases the origin has (whether an older page's is still
      // there to be taken in), asked beside.
      if (typeof window.indexedDB.databases === "function") {
        store.databases = window.indexedDB.databases();
        store.databases.then(null, function () {});
      }
    } catch (error) {
      store = null;
    }
  }

  function taken(path) {
    var answer = asked[path] || null;
    delete asked[path];
    return answer;
  }

  // The page shows why the game cannot run here, and nothing of the game.
  function cannotRun() {
    var message = doc.getElementById("unsupported");
    if (!message) return;
    var shown = doc.body ? doc.body.children : [];
    for (var i = 0; i < shown.length; i++) {
      if (shown[i] !== message && shown[i].tagName !== "SCRIPT") shown[i].hidden = true;
    }
    message.hidden = false;
    doc.documentElement.setAttribute("data-unsupported", "1");
  }

  function whenRead(run) {
    if (doc.readyState === "loading") doc.addEventListener("DOMContentLoaded", run);
    else run();
  }

  if (!wasm) whenRead(cannotRun);
  // The game's script could not even run (a browser without modules, or
  // syntax it does not know): it did not mark the page as its own
  // (data-script, js/main.js).
  window.addEventListener("load", function () {
    if (!doc.documentElement.hasAttribute("data-script")) cannotRun();
  });

  return { wasm: wasm, module: module, store: store, taken: taken, abort: abort, cannotRun: cannotRun };
})();
