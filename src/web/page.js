// The page around the game's C++: its events, its dialogs and list editor,
// the list folder in the browser's storage, and the window's scale. Compiled
// in front of emscripten's own code (ordfange.js); the C++ reaches it as
// Page (page.cpp), and it calls the C++ through the exported web_* functions
// (main.cpp). It decides nothing about the game: keys, clicks and picks go
// to the window logic as they are.

var Page = (function () {
  // Phases of the start, for bench/web.py (performance marks "ordfange:*").
  const mark = (name) => performance.mark && performance.mark("ordfange:" + name);
  mark("script");
  const doc = document;
  const el = (id) => doc.getElementById(id);
  const script = doc.currentScript;

  const P = {
    el,
    // The folder of the page's versioned files (this script's own).
    base: script && script.src ? script.src.replace(/[^/]*$/, "") : "",
    storageProblem: "",
    importNames: [],
    idb: false,
    busy: 0, // open dialogs and other waits: the game hears nothing meanwhile
    over: false, // Exit was chosen
    started: false,
    values: {}, // the texts the program gave its fields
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
    el("ComboBox1-list").textContent = "";
    el("ComboBox1").removeAttribute("aria-activedescendant");
  };
  P.addOption = (text) => {
    const list = el("ComboBox1-list");
    const option = doc.createElement("li");
    option.id = "ComboBox1-option-" + list.childElementCount;
    option.setAttribute("role", "option");
    option.setAttribute("aria-selected", "false");
    option.textContent = text;
    list.appendChild(option);
  };
  P.ready = () => {
    fit();
    doc.documentElement.dataset.ready = "1";
    // The service worker's copy of the site waits until the player sees the
    // game, so as not to slow its start.
    setTimeout(install, 0);
  };
  P.fontsLoaded = () => {
    P.busy++;
    const loads = Promise.all([...doc.fonts].map((face) => face.load())).catch(() => {});
    const late = new Promise((resolve) => setTimeout(resolve, 3000));
    return Promise.race([loads, late]).then(() => {
      fit();
      P.busy--;
    });
  };

  // The window and its dialogs fill the browser's window, keeping their
  // proportions, as Windows stretches an old program.
  let scale = 1;
  function placeScaled(element, factor) {
    if (!element || element.hidden) return;
    const width = element.offsetWidth;
    const height = element.offsetHeight;
    const s = Math.min(factor, innerWidth / width, innerHeight / height);
    element.style.transform = "scale(" + s + ")";
    element.style.left = Math.max(0, Math.round((innerWidth - width * s) / 2)) + "px";
    element.style.top = Math.max(0, Math.round((innerHeight - height * s) / 2)) + "px";
  }
  function fit() {
    const main = el("Form1");
    scale = Math.min(innerWidth / main.offsetWidth, innerHeight / main.offsetHeight);
    placeScaled(main, scale);
    for (const id of ["Form2", "dialog", "editor", "ended"]) placeScaled(el(id), scale);
  }
  P.fit = fit;

  // Everything outside the open dialog is out of reach.
  let inertCount = 0;
  function setInert(on, except) {
    inertCount += on ? 1 : -1;
    for (const id of ["Form1", "Form2", "editor-layer"]) {
      const element = el(id);
      if (element !== except) element.inert = inertCount > 0 && !element.contains(except);
    }
  }
  function restoreFocus(element) {
    if (element && element.isConnected && typeof element.focus === "function") element.focus();
  }

  // The dialogs: one at a time, each waiting for the one before.
  let dialogChain = Promise.resolve();
  let dialog = null; // the open one: {kind, finish}
  P.dialog = (kind, caption, text) => {
    P.busy++;
    const shown = dialogChain.then(
      () =>
        new Promise((resolve) => {
          const layer = el("dialog-layer");
          el("dialog-caption").textContent = caption;
          el("dialog-text").textContent = text;
          el("dialog-icon").hidden = kind !== 2;
          el("dialog-cancel").hidden = kind !== 0;
          const back = doc.activeElement;
          setInert(true, layer);
          layer.hidden = false;
          fit();
          el("dialog-ok").focus();
          P.ready();
          dialog = {
            kind,
            finish(ok) {
              dialog = null;
              layer.hidden = true;
              setInert(false, layer);
              restoreFocus(back);
              P.busy--;
              resolve(ok);
            },
          };
        })
    );
    dialogChain = shown;
    return shown;
  };
  // The same for the C++ that does not wait: it hears of the answer by the
  // number it gave (0: it does not need to).
  P.showDialog = (id, kind, caption, text) => {
    P.dialog(kind, caption, text).then((ok) => {
      if (id) Module._web_dialog_closed(id, ok ? 1 : 0);
    });
  };
  function dialogKey(event) {
    const ok = el("dialog-ok");
    const cancel = el("dialog-cancel");
    if (event.key === "Enter") {
      event.preventDefault();
      dialog.finish(doc.activeElement !== cancel);
    } else if (event.key === "Escape") {
      event.preventDefault();
      dialog.finish(dialog.kind !== 0);
    } else if (event.key === "Tab") {
      event.preventDefault();
      if (!cancel.hidden) (doc.activeElement === ok ? cancel : ok).focus();
    }
  }

  // The list editor.
  let editor = null;
  P.editor = (name, text) => {
    P.busy++;
    return new Promise((resolve) => {
      const layer = el("editor-layer");
      const area = el("editor-text");
      el("editor-caption").textContent = name;
      area.value = text;
      const back = doc.activeElement;
      setInert(true, layer);
      layer.hidden = false;
      fit();
      area.focus();
      area.setSelectionRange(0, 0);
      area.scrollTop = 0;
      editor = {
        finish(saved) {
          editor = null;
          const result = saved ? area.value : null;
          layer.hidden = true;
          area.value = "";
          setInert(false, layer);
          restoreFocus(back);
          P.busy--;
          resolve(result);
        },
      };
    });
  };
  P.openEditor = (id, name, text) => {
    P.editor(name, text).then((edited) => {
      Module._web_editor_closed(id, edited === null ? 0 : allocateUTF8(edited));
    });
  };
  function editorKey(event) {
    if (event.key === "Escape") {
      event.preventDefault();
      editor.finish(false);
    } else if (event.key === "Tab") {
      event.preventDefault();
      const order = [el("editor-text"), el("editor-save"), el("editor-cancel")];
      const at = order.indexOf(doc.activeElement);
      order[(at + (event.shiftKey ? order.length - 1 : 1)) % order.length].focus();
    }
  }

  // The list folder in the browser's storage: emscripten's IndexedDB-backed
  // folder (its database, store and version). The page reads all of it at
  // once, as soon as this script runs, while the WebAssembly is still being
  // compiled; the game starts on what it read.
  const kFolder = "/ordlister";
  const kStore = "FILE_DATA";
  const kVersion = 21;
  const storedLists = (() => {
    let request;
    try {
      if (typeof indexedDB === "undefined" || indexedDB === null) return null;
      request = indexedDB.open(kFolder, kVersion);
    } catch (error) {
      return null;
    }
    mark("storage-open");
    return new Promise((resolve) => {
      // A new database, or one older than the store: made as emscripten
      // makes it.
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(kStore)
          ? request.transaction.objectStore(kStore)
          : db.createObjectStore(kStore);
        if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
      };
      request.onerror = (event) => {
        event.preventDefault();
        resolve({ error: request.error || new Error("indexedDB") });
      };
      request.onsuccess = () => {
        const db = request.result;
        try {
          const transaction = db.transaction([kStore], "readonly");
          const store = transaction.objectStore(kStore);
          const keys = store.getAllKeys();
          const values = store.getAll();
          transaction.oncomplete = () => {
            mark("storage-read");
            resolve({ db, keys: keys.result, values: values.result });
          };
          transaction.onabort = () => resolve({ error: transaction.error || new Error("indexedDB") });
        } catch (error) {
          resolve({ error });
        }
      };
    });
  })();

  // What the player is told when the lists cannot be kept.
  const kNoStorage =
    "Browseren lader ikke Ordfange gemme noget (m\u00e5ske et privat vindue, eller lager sl\u00e5et fra). " +
    "Du kan spille og lave lister, men de er v\u00e6k, n\u00e5r siden lukkes.";
  function storageText(error) {
    const name = (error && (error.name || error.code)) || String(error);
    if (name === "QuotaExceededError")
      return (
        "Browserens lager er fuldt, s\u00e5 listerne kan ikke gemmes. Dine \u00e6ndringer g\u00e6lder, " +
        "til siden lukkes. Slet lister, du ikke bruger, eller giv plads i browseren, og pr\u00f8v igen."
      );
    return (
      "Listerne kan ikke gemmes i browserens lager (" + name + "). Dine \u00e6ndringer g\u00e6lder, " +
      "til siden lukkes."
    );
  }
  // Writes what changed in the folder since it was last stored: the files
  // whose times differ from the stored ones, and the removal of those gone.
  // (emscripten's own writing reports no error when the browser refuses the
  // write, a full storage among others, and then never finishes.) done gets
  // null or the error, once.
  function writeFolder(done) {
    const db = IDBFS.dbs[kFolder];
    let reading;
    try {
      reading = db.transaction([kStore], "readonly");
    } catch (error) {
      return done(error);
    }
    const stored = {};
    const cursor = reading.objectStore(kStore).index("timestamp").openKeyCursor();
    cursor.onsuccess = () => {
      if (!cursor.result) return;
      stored[cursor.result.primaryKey] = cursor.result.key.getTime();
      cursor.result.continue();
    };
    reading.onabort = () => done(reading.error || new Error("indexedDB"));
    reading.oncomplete = () => {
      let local;
      IDBFS.getLocalSet(FS.lookupPath(kFolder).node.mount, (error, set) => (local = error ? null : set.entries));
      if (!local) return done(new Error("the folder cannot be read"));
      const changed = Object.keys(local).filter((path) => stored[path] !== local[path].timestamp.getTime());
      const gone = Object.keys(stored).filter((path) => !local[path]);
      if (!changed.length && !gone.length) return done(null);
      let writing;
      try {
        writing = db.transaction([kStore], "readwrite");
      } catch (error) {
        return done(error);
      }
      writing.oncomplete = () => done(null);
      writing.onabort = () => done(writing.error || new Error("indexedDB"));
      try {
        const store = writing.objectStore(kStore);
        for (const path of changed.sort()) {
          IDBFS.loadLocalEntry(path, (error, entry) => {
            if (error) throw error;
            store.put(entry, path);
          });
        }
        for (const path of gone) store.delete(path);
      } catch (error) {
        writing.abort();
      }
    };
  }

  let syncing = false;
  let again = false;
  let storageFailed = false;
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("ordfange-lister") : null;
  P.persist = () => {
    if (!P.idb) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    writeFolder((error) => {
      syncing = false;
      if (error) {
        if (!storageFailed) P.dialog(2, "Ordfange", storageText(error));
        storageFailed = true;
      } else {
        storageFailed = false;
        markStored();
        if (channel) channel.postMessage("lister");
      }
      if (again) {
        again = false;
        P.persist();
      }
    });
  };
  // Another tab saved lists: this one reads them in too, unless it is
  // writing its own just now.
  if (channel)
    channel.onmessage = () => {
      if (P.idb && !syncing && P.started) FS.syncfs(true, () => {});
    };

  // Whether the page has stored lists in this browser before: a mark beside
  // them (localStorage answers at once, where the folder takes the browser a
  // while to make on a first visit). Without the mark the game starts at
  // once on a new folder; should the browser turn out to hold lists after
  // all (the mark lost, or lists from before it), the page starts again on
  // them before it has stored anything.
  const kStoredMark = "ordfange-lister";
  function storedBefore() {
    try {
      return localStorage.getItem(kStoredMark) !== null;
    } catch (error) {
      return true; // cannot tell: wait for the folder
    }
  }
  function markStored() {
    try {
      if (localStorage.getItem(kStoredMark) === null) localStorage.setItem(kStoredMark, "1");
    } catch (error) {
      // no mark: the next visit waits for the folder
    }
  }
  const firstVisit = storedLists !== null && !storedBefore();

  // The stored folder as emscripten's own reading of it would leave it, so
  // that its later writes see what is stored already and write only what
  // changed. The keys come sorted, so a folder before the files in it. What
  // the page made meanwhile (a first visit's sample lists) stays, and is
  // stored by the next write.
  function takeStored(stored) {
    IDBFS.dbs[kFolder] = stored.db;
    for (let at = 0; at < stored.keys.length; at++) {
      const path = String(stored.keys[at]);
      if (path !== kFolder && !path.startsWith(kFolder + "/")) continue;
      let failed = null;
      IDBFS.storeLocalEntry(path, stored.values[at], (error) => (failed = error));
      if (failed) throw failed;
    }
    // The folder owns the contents now; the read is kept by storedLists for
    // good, and must not keep a list alive after it is changed or deleted.
    stored.values = null;
  }

  // The game starts once its folder of lists is ready; the windows are made
  // meanwhile.
  let listsAreReady = null;
  const listsReady = new Promise((resolve) => (listsAreReady = resolve));
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    mark("compiled");
    FS.mkdir(kFolder);
    if (!storedLists) {
      P.storageProblem = kNoStorage;
      listsAreReady();
      return;
    }
    FS.mount(IDBFS, {}, kFolder);
    let started = false;
    const start = () => {
      started = true;
      listsAreReady();
    };
    let answered = false;
    const answer = (error) => {
      if (answered) return;
      answered = true;
      mark("storage");
      P.idb = !error;
      if (!started) {
        if (error) P.storageProblem = kNoStorage;
        start();
      } else if (error) {
        P.dialog(1, "Meddelelse", kNoStorage);
      } else {
        P.persist();
      }
    };
    // Storage that never answers (a browser that blocks it without saying
    // so) must not keep the game from starting; a big folder of lists on a
    // slow device takes seconds, so the wait is generous.
    setTimeout(() => answer(new Error("timeout")), 30000);
    if (firstVisit) start();
    storedLists.then((stored) => {
      if (answered) return;
      if (stored.error) return answer(stored.error);
      if (firstVisit && stored.keys.some((key) => String(key).startsWith(kFolder + "/"))) {
        answered = true;
        markStored();
        location.reload();
        return;
      }
      try {
        takeStored(stored);
      } catch (error) {
        return answer(error);
      }
      answer(null);
    });
  });
  Module.onRuntimeInitialized = () => {
    mark("runtime");
    P.started = true;
  };
  // The windows are made (main): once the fonts are in, so that labels are
  // measured in them, and the lists are ready, the game starts.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(() => {
    mark("main");
    Promise.all([P.fontsLoaded(), listsReady]).then(() => {
      mark("fonts");
      Module._web_start();
      mark("started");
    });
  });

  // Calls the game, unless a dialog is open or the game has ended; gives
  // what the game answered.
  function send(name, ...args) {
    if (!P.started || P.over || P.busy) return undefined;
    return Module["_" + name](...args);
  }
  const Key = { Character: 0, Backspace: 1, Enter: 2, Escape: 3 };
  // What the focused control gets of a key (web_key's answer).
  const Route = { NotTyped: 0, AsTyped: 1, AsQuestionMark: 2, Nothing: 3 };
  function typeKey(key, code, focus) {
    const route = send("web_key", key, code, 0, focus);
    return route === undefined ? Route.Nothing : route;
  }
  // Text the game let into the category box (a character the code page
  // lacks as "?"), put where the player typed it.
  function typeIntoBox(text) {
    const field = box();
    if (text && field.value.length + text.length <= (field.maxLength < 0 ? Infinity : field.maxLength)) {
      field.setRangeText(text, field.selectionStart, field.selectionEnd, "end");
    }
    send("web_box_edited");
  }
  const kInList = -2;

  // The control with the focus: its row of the layout, or -1.
  function focusRow() {
    const active = doc.activeElement;
    const host = active && active.closest ? active.closest("#Form1-client [data-row]") : null;
    return host ? Number(host.dataset.row) : -1;
  }

  // The category box and its list.
  const box = () => el("ComboBox1");
  const list = () => el("ComboBox1-list");
  const listOpen = () => !list().hidden;
  function activeOption() {
    const id = box().getAttribute("aria-activedescendant");
    return id ? el(id) : null;
  }
  function setActive(option) {
    const current = activeOption();
    if (current) current.setAttribute("aria-selected", "false");
    if (option) {
      option.setAttribute("aria-selected", "true");
      box().setAttribute("aria-activedescendant", option.id);
      option.scrollIntoView({ block: "nearest" });
    } else box().removeAttribute("aria-activedescendant");
  }
  function openList(open) {
    list().hidden = !open;
    box().setAttribute("aria-expanded", open ? "true" : "false");
    if (!open) return setActive(null);
    const options = [...list().children];
    setActive(options.find((option) => option.textContent === box().value) || null);
    box().focus();
  }
  // The box takes the item's text first; then the game hears of the pick.
  function pick(option) {
    openList(false);
    if (!option) return;
    box().value = option.textContent;
    send("web_box_picked");
  }
  function step(options, from, by) {
    if (!options.length) return null;
    const at = options.indexOf(from);
    return options[at < 0 ? (by > 0 ? 0 : options.length - 1) : Math.max(0, Math.min(options.length - 1, at + by))];
  }

  // The menu bar.
  const topItems = () => [...el("menubar").querySelectorAll(":scope > [role=menuitem], :scope > div > [role=menuitem]")];
  const listerItems = () => [...el("menu-Lister-items").querySelectorAll("[role=menuitem]")];
  let menuReturn = null; // where the focus goes back to when the menu closes
  function openLister(open, focusFirst) {
    el("menu-Lister-items").hidden = !open;
    el("menu-Lister").setAttribute("aria-expanded", open ? "true" : "false");
    if (open && focusFirst) listerItems()[0].focus();
  }
  function enterMenu(item) {
    const active = doc.activeElement;
    if (!active || !active.closest || !active.closest("#menubar")) menuReturn = active;
    item.focus();
  }
  function leaveMenu() {
    openLister(false);
    const back = menuReturn;
    menuReturn = null;
    if (back && back.isConnected && !P.over) back.focus();
    else if (!P.over) el("Edit1").focus();
  }
  function chooseMenu(item) {
    if (item.id === "menu-Lister") {
      const open = el("menu-Lister-items").hidden;
      enterMenu(item);
      openLister(open, open);
      return;
    }
    leaveMenu();
    if (item.dataset.item !== undefined) send("web_menu", Number(item.dataset.item));
    else if (item.id === "menu-Import") {
      if (!P.busy && !P.over) el("import-file").click();
    } else if (item.dataset.list !== undefined) send("web_menu", Number(item.dataset.list));
  }
  function menuKey(event) {
    const target = event.target;
    const inLister = target.closest("#menu-Lister-items");
    const items = inLister ? listerItems() : topItems();
    const at = items.indexOf(target);
    const move = (by) => {
      event.preventDefault();
      items[(at + by + items.length) % items.length].focus();
    };
    switch (event.key) {
      case "ArrowRight":
        if (inLister) openLister(false);
        if (!inLister) return move(1);
        event.preventDefault();
        return topItems()[0].focus();
      case "ArrowLeft":
        if (inLister) {
          openLister(false);
          event.preventDefault();
          return el("menu-Lister").focus();
        }
        return move(-1);
      case "ArrowDown":
        if (inLister) return move(1);
        if (target.id === "menu-Lister") {
          event.preventDefault();
          openLister(true, true);
        }
        return;
      case "ArrowUp":
        if (inLister) move(-1);
        return;
      case "Escape":
        event.preventDefault();
        if (inLister) {
          openLister(false);
          el("menu-Lister").focus();
        } else leaveMenu();
        return;
      case "Tab":
        event.preventDefault();
        return leaveMenu();
      case "Enter":
      case " ":
        event.preventDefault();
        return chooseMenu(target);
    }
  }

  // The six controls in the layout's order, and round again.
  function moveFocus(by) {
    const order = [...el("Form1-client").querySelectorAll("[data-tab]")].sort(
      (a, b) => Number(a.dataset.tab) - Number(b.dataset.tab)
    );
    const at = order.indexOf(doc.activeElement);
    const next = order[at < 0 ? (by > 0 ? 0 : order.length - 1) : (at + by + order.length) % order.length];
    openList(false);
    next.focus();
    if (next.tagName === "INPUT" && !("keepSelection" in next.dataset)) next.select();
  }

  // Characters typed from a physical keyboard come as key events; those of
  // an on-screen keyboard, of an input method and of many test tools come
  // only as text inserted into a field (beforeinput). A key event the game
  // has heard is not heard again as text.
  let heardKey = false;
  function heard() {
    heardKey = true;
    setTimeout(() => {
      heardKey = false;
    }, 0);
  }

  doc.addEventListener(
    "keydown",
    (event) => {
      if (P.over) return;
      if (dialog) return dialogKey(event);
      if (editor) return editorKey(event);
      if (P.busy) return;
      const target = event.target;
      const alt = event.altKey && !event.ctrlKey && !event.metaKey;
      // The menu's access letters, wherever the focus is in the page.
      if (alt && event.key.length === 1) {
        const item = el("menubar").querySelector('[data-key="' + CSS.escape(event.key.toLowerCase()) + '"]');
        if (item) {
          event.preventDefault();
          chooseMenu(item);
        }
        return;
      }
      if (event.key === "F10" && !event.altKey && !event.ctrlKey && !event.shiftKey) {
        event.preventDefault();
        return enterMenu(topItems()[0]);
      }
      if (target.closest && target.closest("#menubar")) return menuKey(event);
      // Keys typed in the about window reach nothing but the menu.
      if (target.closest && target.closest("#Form2")) return;
      if (target === box() && (event.key === "F4" || (alt && (event.key === "ArrowDown" || event.key === "ArrowUp")))) {
        event.preventDefault();
        return openList(!listOpen());
      }
      const altGraph = event.getModifierState && event.getModifierState("AltGraph");
      if ((event.ctrlKey || event.metaKey || event.altKey) && !altGraph) return;
      if (event.key === "Tab") {
        event.preventDefault();
        return moveFocus(event.shiftKey ? -1 : 1);
      }
      const inBox = target === box();
      if (inBox && listOpen()) {
        const options = [...list().children];
        if (event.key === "ArrowDown" || event.key === "ArrowUp") {
          event.preventDefault();
          return setActive(step(options, activeOption(), event.key === "ArrowDown" ? 1 : -1));
        }
        if (event.key === "Enter") {
          event.preventDefault();
          typeKey(Key.Enter, 0, kInList);
          return pick(activeOption());
        }
        if (event.key === "Escape") {
          event.preventDefault();
          typeKey(Key.Escape, 0, kInList);
          return openList(false);
        }
      } else if (inBox && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
        // Like the desktop's box: the arrows pick the next or previous item.
        event.preventDefault();
        const options = [...list().children];
        const current = options.find((option) => option.textContent === box().value) || null;
        const next = step(options, current, event.key === "ArrowDown" ? 1 : -1);
        if (next && next !== current) pick(next);
        return;
      }
      if (event.isComposing) return;
      let key = -1;
      let code = 0;
      if (event.key === "Backspace") key = Key.Backspace;
      else if (event.key === "Enter") key = Key.Enter;
      else if (event.key === "Escape") key = Key.Escape;
      else if ([...event.key].length === 1) {
        key = Key.Character;
        code = event.key.codePointAt(0);
      }
      if (key < 0) {
        if (target === el("Edit1") && event.key === "Delete") event.preventDefault();
        return;
      }
      const focus = inBox && listOpen() ? kInList : focusRow();
      const route = typeKey(key, code, focus);
      if (inBox && (key === Key.Character || key === Key.Backspace) && route === Route.AsTyped) return heard();
      if (!(key === Key.Character && code === 32 && target.tagName === "BUTTON" && route !== Route.Nothing)) {
        event.preventDefault();
      }
      if (inBox && route === Route.AsQuestionMark) typeIntoBox("?");
    },
    true
  );

  doc.addEventListener(
    "beforeinput",
    (event) => {
      const target = event.target;
      const word = el("Edit1");
      if (target !== word && target !== box()) return;
      if (P.over || P.busy) return event.preventDefault();
      if (target === word && event.cancelable) event.preventDefault();
      if (heardKey) return;
      if (event.isComposing || event.inputType === "insertCompositionText") return;
      const focus = target === box() ? (listOpen() ? kInList : focusRow()) : focusRow();
      if (event.data) {
        let typed = "";
        let changed = false;
        for (const character of event.data) {
          const route = typeKey(Key.Character, character.codePointAt(0), focus);
          if (route === Route.AsQuestionMark) typed += "?";
          else if (route !== Route.Nothing) typed += character;
          changed = changed || route !== Route.AsTyped;
        }
        // The box takes what the game let through, "?" for a character the
        // code page lacks.
        if (target === box() && changed && event.cancelable) {
          event.preventDefault();
          typeIntoBox(typed);
        }
      } else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
        typeKey(Key.Enter, 0, focus);
      } else if (event.inputType === "deleteContentBackward") {
        if (typeKey(Key.Backspace, 0, focus) === Route.Nothing && event.cancelable) event.preventDefault();
      }
    },
    true
  );
  doc.addEventListener(
    "compositionend",
    (event) => {
      const target = event.target;
      if (target !== el("Edit1") && target !== box()) return;
      const focus = focusRow();
      for (const character of event.data || "") typeKey(Key.Character, character.codePointAt(0), focus);
    },
    true
  );

  // The controls are made by the game (formpage.cpp) after this script has
  // run: their events are taken where they bubble to.
  doc.addEventListener("input", (event) => {
    const target = event.target;
    // What an input method left in the word field goes; the game's text stays.
    if (target.id === "Edit1") target.value = P.values.Edit1 || "";
    else if (target === box()) send("web_box_edited");
  });
  doc.addEventListener("focusout", (event) => {
    if (event.target !== box()) return;
    setTimeout(() => {
      if (listOpen() && doc.activeElement !== box()) openList(false);
    }, 0);
  });
  doc.addEventListener("mousedown", (event) => {
    // The box keeps the focus while its list is used.
    if (event.target.closest && event.target.closest("#ComboBox1-open, #ComboBox1-list")) event.preventDefault();
  });
  doc.addEventListener("click", (event) => {
    const target = event.target.closest ? event.target : null;
    if (!target) return;
    if (target.closest("#Button1")) return send("web_button");
    if (target.closest("#ComboBox1-open")) {
      if (!P.busy && !P.over) openList(!listOpen());
      return;
    }
    const option = target.closest("#ComboBox1-list [role=option]");
    if (option && !P.busy) pick(option);
  });

  doc.addEventListener("DOMContentLoaded", () => {
    el("menubar").addEventListener("click", (event) => {
      const item = event.target.closest("[role=menuitem]");
      if (item && !P.busy) chooseMenu(item);
    });
    doc.addEventListener("pointerdown", (event) => {
      if (!event.target.closest("#menubar")) openLister(false);
    });

    el("Form2-close").addEventListener("click", () => send("web_about_closed"));

    el("dialog-ok").addEventListener("click", () => dialog && dialog.finish(true));
    el("dialog-cancel").addEventListener("click", () => dialog && dialog.finish(false));
    el("editor-save").addEventListener("click", () => editor && editor.finish(true));
    el("editor-cancel").addEventListener("click", () => editor && editor.finish(false));
    el("restart").addEventListener("click", () => location.reload());

    el("import-file").addEventListener("change", (event) => {
      const files = [...event.target.files];
      event.target.value = "";
      importFiles(files);
    });
    doc.addEventListener("dragover", (event) => {
      if (event.dataTransfer && [...event.dataTransfer.types].includes("Files")) {
        event.preventDefault();
        event.dataTransfer.dropEffect = P.busy || P.over ? "none" : "copy";
      }
    });
    doc.addEventListener("drop", (event) => {
      if (!event.dataTransfer || !event.dataTransfer.files.length) return;
      event.preventDefault();
      importFiles([...event.dataTransfer.files]);
    });

    addEventListener("resize", fit);
  });

  // Files the player imports are put into /import for the game to take.
  async function importFiles(files) {
    if (!files.length || !P.started || P.busy || P.over) return;
    P.busy++;
    P.importNames = [];
    try {
      try {
        FS.mkdir("/import");
      } catch (exists) {}
      for (let i = 0; i < files.length; i++) {
        const bytes = new Uint8Array(await files[i].arrayBuffer());
        FS.writeFile("/import/" + i, bytes, { canOwn: true });
        P.importNames.push(files[i].name);
      }
    } catch (error) {
      P.busy--;
      P.dialog(2, "Ordfange", "Filen kan ikke l\u00e6ses (" + ((error && error.name) || error) + ").");
      return;
    }
    P.busy--;
    send("web_import", files.length);
  }

  P.download = (path, name) => {
    const bytes = FS.readFile(path);
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const link = doc.createElement("a");
    link.href = url;
    link.download = name;
    link.hidden = true;
    doc.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  };

  P.showWindow = (id, shown) => {
    const window = el(id);
    if (shown) {
      const active = doc.activeElement;
      if (active && !window.contains(active)) window.dataset.back = active.id || "";
      window.hidden = false;
      fit();
      window.focus();
      return;
    }
    const hadFocus = window.contains(doc.activeElement);
    window.hidden = true;
    if (hadFocus) restoreFocus(el(window.dataset.back || "Edit1") || el("Edit1"));
  };

  P.ended = () => {
    P.over = true;
    openList(false);
    openLister(false);
    for (const id of ["Form1", "Form2"]) el(id).hidden = true;
    el("ended").hidden = false;
    fit();
    el("restart").focus();
  };

  Module.onAbort = () => {
    install();
    P.over = true;
    el("ended-text").textContent = "Ordfange stoppede med en fejl. Dine lister er gemt.";
    P.ended();
  };

  // Installed, the page starts and plays with no network (sw.js).
  let installed = false;
  function install() {
    if (installed) return;
    installed = true;
    if ("serviceWorker" in navigator && location.protocol !== "file:") {
      navigator.serviceWorker.register("sw.js").catch(() => {});
    }
  }

  return P;
})();
