// The lists in the browser's storage: emscripten's IndexedDB-backed folder
// (IDBFS), read whole while the WebAssembly is compiled, written after every
// change (page.cpp's Persist), and read again when another tab has stored
// lists. The game starts once the folder is ready (Page.listsReady).

(function () {
  const P = Page;
  const mark = P.mark;
  const DialogKind = PageContract.DialogKind;
  const Folder = PageContract.Folder;
  // The list folder in the browser's storage: emscripten's IndexedDB-backed
  // folder (its database, store and version). The page reads all of it at
  // once, as soon as this script runs, while the WebAssembly is still being
  // compiled; the game starts on what it read.
  const kFolder = Folder.Lists;
  const kStore = "FILE_DATA";
  const kVersion = 21;
  const storedLists = (() => {
    let request;
    try {
      if (typeof indexedDB === "undefined" || indexedDB === null) return null;
      request = indexedDB.open(kFolder, kVersion);
    } catch {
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
      } catch {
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
        if (!storageFailed) P.dialog(DialogKind.Error, "Ordfange", storageText(error));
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
    } catch {
      return true; // cannot tell: wait for the folder
    }
  }
  function markStored() {
    try {
      if (localStorage.getItem(kStoredMark) === null) localStorage.setItem(kStoredMark, "1");
    } catch {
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
  P.listsReady = new Promise((resolve) => (listsAreReady = resolve));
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
        P.dialog(DialogKind.Message, "Meddelelse", kNoStorage);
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
})();
