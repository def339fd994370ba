// The page's first script, run before the game's (ordfange.js, a module,
// which reads OrdfangeStart, this script's one global): chooses the
// build of the game's WebAssembly that this browser can compile, and starts
// fetching only that one; where none can run, the page says so (#unsupported)
// instead of showing an empty window. Written without any syntax newer than
// ES5, so that a browser too old for the game's own script still runs this
// one and tells its player.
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
  if (wasm && doc.head) {
    // Fetched while the page is still read, as the game's script asks for it.
    var preload = doc.createElement("link");
    preload.rel = "preload";
    preload.as = "fetch";
    preload.type = "application/wasm";
    preload.crossOrigin = "anonymous";
    preload.href = folder + wasm;
    preload.setAttribute("fetchpriority", "high");
    doc.head.appendChild(preload);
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

  return { wasm: wasm, cannotRun: cannotRun };
})();
