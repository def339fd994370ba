// The page's script: starts the game's module (the C++ compiled to
// WebAssembly, "@ordfange/engine") with what it reaches of the page
// (page.js), connects the facade through which the script calls it
// ("@ordfange/exports"), and keeps the order of the start: the windows are
// made (the game's main), and once the fonts are in and the lists ready the
// game starts. The build bundles this module with those it imports into the
// one script of the page (ordfange.js).

import createGame from "@ordfange/engine";
import { ElementId } from "@ordfange/contract";
import { connect } from "@ordfange/exports";
import { page } from "@ordfange/calls";
import { stopped } from "./page.js";
import { fontsLoaded } from "./scale.js";
import { takeLink } from "./share.js";
import { siteListsReady } from "./sitelists.js";
import { hearsPlayer, phase } from "./state.js";
import { listsReady, siteListsAwaited, startGame } from "./storage.js";
import { base, el, mark } from "./util.js";

// start.js, which ran first, says that the game's script runs.
document.documentElement.dataset.script = "1";

// The WebAssembly that start.js chose for this browser, and is compiling
// already; where none can run, the page says so (start.js) and nothing is
// fetched or compiled, and a module that fails to compile or start ends the
// same way.
const chosen = typeof window.OrdfangeStart === "object" ? window.OrdfangeStart : { wasm: "ordfange.wasm", cannotRun() {} };

const game = {
  page,
  locateFile: (path) => base + (path.endsWith(".wasm") ? chosen.wasm || path : path),
  onAbort() {
    if (!phase.started) chosen.cannotRun();
    else stopped();
  },
  onRuntimeInitialized() {
    mark("runtime");
    connect(game, hearsPlayer);
    phase.started = true;
  },
  // The windows are made (main): once the fonts are in, so that labels are
  // measured in them, and the lists are ready (storage.js; on a first visit
  // the site's lists too, sitelists.js), the game starts.
  postRun: [
    () => {
      mark("main");
      const lists = listsReady.then(() => (siteListsAwaited() ? siteListsReady : null));
      Promise.all([fontsLoaded(), lists]).then(() => {
        mark("fonts");
        // The window, there since the first paint, takes input from now on.
        el(ElementId.MainWindow).removeAttribute("inert");
        startGame();
        takeLink();
        mark("started");
      });
    },
  ],
};
if (!chosen.wasm) {
  game.instantiateWasm = () => {
    chosen.cannotRun();
    return {};
  };
} else if (chosen.module) {
  // The module start.js compiled, made an instance of with the game's
  // imports.
  game.instantiateWasm = (imports, receive) => {
    chosen.module
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => {
        console.warn("ordfange: the game's WebAssembly cannot run:", error);
        game.onAbort();
      });
    return {};
  };
}
// A start that fails has said so already (onAbort).
createGame(game).catch(() => {});

