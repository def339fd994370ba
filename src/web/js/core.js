// The page around the game's C++: Page, what the C++ reaches (page.cpp's
// functions) and how the script reaches the C++ (the exported web_*
// functions of main.cpp), and the order of the start. The other files of
// this folder add the page's concerns to Page; the build joins them after
// this one, behind the constants of pagecontract.hpp (PageContract), into
// the one script compiled in front of emscripten's own code (ordfange.js).
// The page decides nothing about the game: keys, clicks and picks go to the
// window logic as they are.
/* exported Page */

var Page = (function () {
  // Phases of the start, for bench/web.py (performance marks "ordfange:*").
  const mark = (name) => performance.mark && performance.mark("ordfange:" + name);
  mark("script");
  const doc = document;
  const el = (id) => doc.getElementById(id);
  const script = doc.currentScript;
  const BoxPart = PageContract.BoxPart;
  const Control = PageContract.Control;
  const ElementId = PageContract.ElementId;

  const P = {
    el,
    mark,
    // The folder of the page's versioned files (this script's own).
    base: script && script.src ? script.src.replace(/[^/]*$/, "") : "",
    busy: 0, // open dialogs and other waits: the game hears nothing meanwhile
    over: false, // Exit was chosen
    started: false,
    playing: false, // the first word is shown (or the start's first question)
    values: {}, // the texts the program gave its fields
    stoppedText: "", // what the page says if the game stops on a fault (page.cpp's SetStoppedText)
  };

  // Runs work (a function that gives a promise, or a value) as a wait of
  // the page: the game hears nothing until it has settled, however it ends,
  // a throw or a rejection included. Gives work's promise.
  P.waitFor = (work) => {
    P.busy++;
    let settled;
    try {
      settled = Promise.resolve(work());
    } catch (error) {
      settled = Promise.reject(error);
    }
    return settled.finally(() => {
      P.busy--;
    });
  };

  // Calls the game, unless a dialog is open or the game has ended; gives
  // what the game answered.
  P.send = (name, ...args) => {
    if (!P.started || P.over || P.busy) return undefined;
    return Module["_" + name](...args);
  };

  // A library of the page's folder (a plain script that sets a global),
  // fetched the first time it is needed: the promise of that global. A
  // fetch that fails is tried again at the next need.
  const libraries = {};
  P.library = (file, global) => {
    if (!libraries[file]) {
      libraries[file] = new Promise((resolve, reject) => {
        const script = doc.createElement("script");
        script.src = P.base + file;
        script.onload = () => resolve(window[global]);
        script.onerror = () => {
          delete libraries[file];
          reject(new Error(file));
        };
        doc.head.appendChild(script);
      });
    }
    return libraries[file];
  };

  // The element takes the focus back, if it still can.
  P.restoreFocus = (element) => {
    if (element && element.isConnected && typeof element.focus === "function") element.focus();
  };

  // Runs work once the browser has painted what the page shows now (or
  // soon, in a tab that paints nothing, being hidden).
  P.afterPaint = (work) => {
    let done = false;
    const once = () => {
      if (!done) work();
      done = true;
    };
    requestAnimationFrame(() => setTimeout(once, 0));
    setTimeout(once, 100);
  };

  // What page.cpp's functions do.
  P.create = (parent, tag, id, before) => {
    const element = doc.createElement(tag);
    element.id = id;
    const host = el(parent);
    const next = before ? el(before) : null;
    if (next && next.parentNode === host) host.insertBefore(element, next);
    else host.appendChild(element);
  };
  P.setValue = (id, text) => {
    P.values[id] = text;
    el(id).value = text;
  };
  P.measure = (id) => {
    const element = el(id);
    const style = getComputedStyle(element);
    const ruler = el("measure");
    for (const property of ["fontFamily", "fontSize", "fontWeight", "fontStyle"]) ruler.style[property] = style[property];
    ruler.textContent = element.textContent;
    const box = ruler.getBoundingClientRect();
    return (Math.min(Math.ceil(box.width), 32767) << 16) | Math.min(Math.ceil(box.height), 65535);
  };
  P.clearOptions = () => {
    el(Control.Box + BoxPart.List).textContent = "";
    el(Control.Box).removeAttribute("aria-activedescendant");
  };
  P.addOption = (text) => {
    const list = el(Control.Box + BoxPart.List);
    const option = doc.createElement("li");
    option.id = Control.Box + "-option-" + list.childElementCount;
    option.setAttribute("role", "option");
    option.setAttribute("aria-selected", "false");
    option.textContent = text;
    list.appendChild(option);
  };
  // A polite announcement, each in a line of its own added to the live
  // region: a screen reader that comes to it after the next one still reads
  // its own text, and the same text again is a new line, read again. Only
  // the last few lines stay.
  P.announce = (text) => {
    const region = el("game-live");
    const line = doc.createElement("p");
    line.textContent = text;
    region.appendChild(line);
    while (region.childElementCount > 8) region.firstElementChild.remove();
  };
  P.ready = () => {
    P.fit();
    doc.documentElement.dataset.ready = "1";
    P.playing = true;
    // The keys typed before (events.js), once the start has returned.
    queueMicrotask(() => P.typeKeptKeys());
    // The service worker's copy of the site, and the stage pictures not yet
    // shown, wait until the player sees the game, so as not to slow its
    // start.
    P.afterPaint(() => {
      for (const image of doc.querySelectorAll("#" + ElementId.MainClient + " img[loading=lazy]")) image.loading = "eager";
      P.install();
    });
  };
  P.showWindow = (id, shown) => {
    const window = el(id);
    if (shown) {
      const active = doc.activeElement;
      if (active && !window.contains(active)) window.dataset.back = active.id || "";
      window.hidden = false;
      P.fit();
      window.focus();
      return;
    }
    const hadFocus = window.contains(doc.activeElement);
    window.hidden = true;
    if (hadFocus) P.restoreFocus(el(window.dataset.back || Control.Word) || el(Control.Word));
  };
  P.ended = () => {
    P.over = true;
    P.closePopups();
    for (const id of [ElementId.MainWindow, ElementId.AboutWindow]) el(id).hidden = true;
    el("ended").hidden = false;
    P.fit();
    el("restart").focus();
  };

  // The WebAssembly that start.js chose for this browser; where none can
  // run, the page says so (start.js) and nothing is fetched or compiled,
  // and a module that fails to compile or start ends the same way.
  const chosen = typeof OrdfangeStart === "object" ? OrdfangeStart : { wasm: "ordfange.wasm", cannotRun() {} };
  Module.locateFile = (path, folder) => folder + (path.endsWith(".wasm") ? chosen.wasm || path : path);
  if (!chosen.wasm) {
    Module.instantiateWasm = () => {
      chosen.cannotRun();
      return {};
    };
  }
  Module.onAbort = () => {
    if (!P.started) {
      chosen.cannotRun();
      return;
    }
    P.install();
    P.over = true;
    // The game's own words for it, given while it ran (storage.js keeps
    // the lists' state up to date meanwhile).
    if (P.stoppedText) el("ended-text").textContent = P.stoppedText;
    P.ended();
  };
  Module.onRuntimeInitialized = () => {
    mark("runtime");
    P.started = true;
  };
  // The windows are made (main): once the fonts are in, so that labels are
  // measured in them, and the lists are ready (storage.js; on a first visit
  // the site's lists too, sitelists.js), the game starts.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(() => {
    mark("main");
    const lists = P.listsReady.then(() => (P.siteListsAwaited() ? P.siteListsReady : null));
    Promise.all([P.fontsLoaded(), lists]).then(() => {
      mark("fonts");
      // The window, there since the first paint, takes input from now on.
      el(ElementId.MainWindow).removeAttribute("inert");
      P.start();
      P.takeLink();
      mark("started");
    });
  });

  return P;
})();
