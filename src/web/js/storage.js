// The player's lists in the browser: the page's own store (liststore.js),
// opened as soon as this script runs, while the WebAssembly is still being
// compiled. At the start its lists are handed to the game (web_list_loaded);
// from then on every list the game writes or deletes is stored on its own
// (page.cpp's KeepList and RemoveList), what another tab changes is handed
// over as it comes, and a write the browser refuses is reported to the game
// (web_storage_failed), which tells the player. A change the browser
// refused is kept and written again after the next write that succeeds;
// until then the game hears which lists are not saved (web_lists_unsaved),
// and leaving the page asks first. The game starts once the
// lists are in (Page.start), with the record of the site's lists offered
// before (web_list_offered), and on a first visit the site's lists
// (sitelists.js).

(function () {
  const P = Page;
  const StorageFailure = PageContract.StorageFailure;
  const ListsKeeping = PageContract.ListsKeeping;

  let store = null;
  P.mark("storage-open");
  // Each copy of the site on a host keeps its own lists (ListStore.forCopy).
  P.listsReady = ListStore.open(ListStore.forCopy(location.href)).then(
    (opened) => {
      P.mark("storage");
      store = opened;
    },
    (error) => {
      console.warn("ordfange: no storage for the lists:", error);
    }
  );

  // Hands bytes to the game: copied into the room it makes for them.
  function handOver(bytes) {
    const at = Module._web_buffer(bytes.length);
    HEAPU8.set(bytes, at);
  }
  function loadList(name, bytes) {
    if (bytes) {
      handOver(bytes);
      Module._web_list_loaded(allocateUTF8(name));
    } else Module._web_list_unloaded(allocateUTF8(name));
  }
  P.handOver = handOver;

  function failed(error) {
    const name = (error && (error.name || error.code)) || String(error);
    const failure = name === "QuotaExceededError" ? StorageFailure.Full : StorageFailure.Refused;
    Module._web_storage_failed(failure, allocateUTF8(name));
  }

  // The changes the browser refused, by list: its bytes (a copy), or null
  // for a removal; written again after the next write that succeeds. And
  // the latest change asked of each list, so that only its outcome counts.
  const unsaved = new Map();
  const latest = new Map();
  let pending = 0; // writes asked, not yet done
  let told = "";
  function tellUnsaved() {
    const names = [...unsaved.keys()].sort().join("\n");
    if (names === told) return;
    told = names;
    Module._web_lists_unsaved(allocateUTF8(names));
  }
  function save(name, bytes) {
    const token = {};
    latest.set(name, token);
    pending++;
    const written = bytes === null ? store.remove(name) : store.put(name, bytes);
    written.then((failure) => {
      pending--;
      if (latest.get(name) === token) {
        latest.delete(name);
        if (failure) unsaved.set(name, bytes);
        else unsaved.delete(name);
      }
      if (!failure) {
        Module._web_storage_works();
        // What failed before is tried again, unless it is being written.
        unsaved.forEach((kept, other) => latest.has(other) || save(other, kept));
      }
      tellUnsaved();
      if (!pending) calmed();
    });
  }
  // Resolves once no write is pending.
  const idle = [];
  const calmed = () => {
    for (const waiting of idle.splice(0)) waiting();
  };
  const settled = () => (pending || held ? new Promise((resolve) => idle.push(resolve)) : Promise.resolve());
  // The game waits for the lists asked so far to be written (an import's
  // message): it hears which were refused.
  P.awaitWrites = () => {
    P.waitFor(settled).then(() => Module._web_lists_written(allocateUTF8([...unsaved.keys()].join("\n"))));
  };
  // Leaving the page while a list is not yet written, or was refused, asks
  // first.
  window.addEventListener("beforeunload", (event) => {
    if (!pending && !unsaved.size && !(held && held.length)) return;
    event.preventDefault();
    event.returnValue = "";
  });

  // The game starts on the stored lists.
  P.start = () => {
    if (store) {
      // The names alone where an older page recorded no digest.
      const digests = store.digests;
      const names = new Set(store.offered || []);
      for (const name of Object.keys(digests)) names.add(name);
      for (const name of names) Module._web_list_offered(allocateUTF8(name), allocateUTF8(digests[name] || ""));
      store.lists.forEach((bytes, name) => loadList(name, bytes));
      // The game holds them now; the store's copy would only keep them alive.
      store.lists.clear();
      store.onchange = loadList;
      store.onerror = failed;
    }
    P.offerSiteLists();
    Module._web_start(store ? 1 : 0);
    P.afterStart();
    showKept();
  };

  // Whether the game waits for the site's lists to start: on a first
  // visit, or with no storage, they are all it would have; a later visit
  // starts on the stored lists (storage open by then: P.listsReady).
  P.siteListsAwaited = () => !store || (store.offered === null && Object.keys(store.digests).length === 0);

  // What the game writes while it starts (on a first visit, the sample
  // lists) is written once its first word is on the screen, in the order
  // written; from then on each change at once.
  let held = [];
  function write(change) {
    if (!store) return;
    if (held) held.push(change);
    else change();
  }
  P.afterStart = () =>
    P.afterPaint(() => {
      const changes = held;
      held = null;
      for (const change of changes) change();
      if (!pending) calmed();
    });

  P.keepList = (name, bytes) => {
    // The bytes are the game's memory: copied while they are still these,
    // and kept to be written again if the browser refuses them.
    const kept = bytes.slice();
    write(() => save(name, kept));
  };
  P.removeList = (name) => {
    write(() => save(name, null));
  };
  // The record of the site's lists offered: a line for each, its name, a
  // tab and its digest.
  P.setOffered = (record) => {
    if (!store) return;
    const digests = {};
    for (const line of record.split("\n")) {
      const tab = line.lastIndexOf("\t");
      if (tab > 0) digests[line.slice(0, tab)] = line.slice(tab + 1);
    }
    const names = Object.keys(digests).sort();
    for (const name of names) if (!digests[name]) delete digests[name];
    write(() => store.setOffered(names, digests));
  };

  // How the browser keeps the lists, as the menu "Lister" says.
  function showKept() {
    if (!store) return Module._web_storage_state(ListsKeeping.NotKept);
    ListStore.persisted(navigator).then((kept) =>
      Module._web_storage_state(kept ? ListsKeeping.KeptForGood : ListsKeeping.MayBeCleared)
    );
  }
  // The player saved a list of their own: the browser is asked to keep the
  // page's storage for good (only then, never on a first visit, as a browser
  // may ask the player).
  let asked = false;
  P.keepForGood = () => {
    if (!store || asked) return;
    asked = true;
    ListStore.persisted(navigator)
      .then((kept) => kept || ListStore.persist(navigator))
      .then(showKept, () => {});
  };
})();
