// The page's own store of word lists in the browser: one IndexedDB record per
// list, written whole, shared by every tab of the origin. A module of its
// own, with nothing of the page in it, so that the tests under Node import
// it as it is (with an IndexedDB and a channel of theirs: open's options).
//
// The database "ordfange" (a copy of the site in a folder: see forCopy)
// holds two stores:
// - "lists": one record per list, keyed by the list's file name as the
//   desktop names it ("Fugle.txt", a string), valued
//   {name, bytes: Uint8Array, saved: number} (saved: when this record was
//   written, milliseconds since 1970, rising with every write of a tab;
//   indexed as "saved", so that a reader can tell what changed without
//   reading the lists);
// - "meta": "offered" = the file names of the site's lists offered so far
//   (an array; older pages read it as the sample lists offered),
//   "offeredLists" = {file name: digest of the bytes offered} for those whose
//   bytes were recorded (the game's BrowserListStore::Digest), "upgraded" =
//   true once the lists of the page's former folder were taken in,
//   "takenIn" = true once a copy in a folder took in the lists of the
//   database every copy shared before (formerName, see forCopy).
//
// ListStore.open({indexedDB, BroadcastChannel, name, channelName, timeoutMs,
//                 opened, databases})
//   -> Promise<store>
//   Opens (or makes) the database and reads every list. opened, when given,
//   is a promise of the database of that name already being opened (and
//   made where new, as open makes it) by the page's first script, which
//   open takes over instead of opening it again; databases, likewise, a
//   promise of indexedDB.databases() asked already. indexedDB and
//   BroadcastChannel default to the page's own (leave indexedDB out rather
//   than reading window.indexedDB yourself: a browser that denies storage
//   throws on that read, and open then rejects with what it threw). Without a
//   BroadcastChannel the store works, hearing nothing of other tabs. name
//   defaults to "ordfange", channelName to "ordfange-lister", timeoutMs to
//   30000. Before reading, the lists of the former folder (the database
//   "/ordlister" that emscripten's IDBFS kept, store "FILE_DATA", records
//   keyed "/ordlister/<file>" valued {timestamp, mode, contents}) are taken
//   in once: every "*.txt" file (any letter case) not in the store yet, and
//   the names of ".eksempellister" (one a line) added to "offered", in one
//   transaction with "upgraded"; only after it committed is the former
//   database deleted. Nothing else ever makes or changes that database.
//   Rejects with the browser's error when there is no IndexedDB, it refuses
//   to open, the open is blocked, the former folder cannot be taken in, or
//   nothing answers within timeoutMs (a DOMException "TimeoutError").
//
// store.lists        Map file name -> Uint8Array: every list stored, as read
//                    at open, with what other tabs changed while it opened.
//                    Not kept up to date afterwards: the page may empty it
//                    once it has taken the lists in.
// store.offered      the file names of the site's lists offered so far
//                    (array), or null when none was ever recorded
// store.digests      {file name: digest} of those whose bytes were recorded
//                    ({} when none)
// store.put(name, bytes)  writes one list whole (bytes: Uint8Array or
//                    ArrayBuffer, copied at the call), in a transaction of
//                    its own.
// store.remove(name) deletes one list (nothing when there is none).
// store.setOffered(names, digests) records the site's lists offered: their
//                    file names and, unless digests is left out, the
//                    digests (replacing those recorded), in one transaction.
//   Each returns a Promise that resolves, once the write is done, to null
//   when it committed, or to the error when it failed (never rejects); a
//   failure is also given to onerror. Writes are done one at a time, in the
//   order asked, a failed one not stopping the next.
// store.onchange = (name, bytesOrNull) => {}
//   Another tab wrote or deleted this list: its record as stored now (null:
//   none). Until it is set, such changes go into store.lists instead, so
//   that the lists handed over later are as stored then. What it reports is
//   stored already and must not be written back.
// store.onerror = (error) => {}   a write failed (QuotaExceededError, ...)
// store.settled() -> Promise     resolves once no write is waiting and no
//                    notice of another tab is being read
// store.close()      hears no more of other tabs, and closes the database
//                    once the writes asked so far are done.
//
// ListStore.forCopy(pageUrl) -> {name, channelName, formerName}
//   The options of open for the copy of the site whose page is at pageUrl.
//   IndexedDB and BroadcastChannel are the origin's, and a host may serve
//   several copies of the site in folders of their own: each has its own
//   database and channel, named by its folder ("ordfange /a/"). The copy at
//   the site's root keeps the names every copy had before ("ordfange"), so
//   that its players' lists stay where they are; a copy in a folder takes in
//   the lists of that database once (formerName).
//
// ListStore.persisted(navigator), ListStore.persist(navigator)
//   -> Promise<bool|null>: whether the browser keeps the origin's storage
//   for good (asking it to, for persist); null where the browser cannot
//   tell.
//
// Between tabs: a tab writes only what it was asked to (never a copy of its
// whole view), so it never deletes or overwrites a list it did not change.
// After each committed write it posts {name} on the channel; a tab hearing
// it reads that record afresh and reports it on onchange. A notice heard
// while the tab has writes to do is kept and read once they are done, so
// the tab reports the record as its own writes left it: when two tabs save
// the same list, the later commit stays, and both end with it.

export const ListStore = (() => {
  const kVersion = 1;
  const kLists = "lists";
  const kMeta = "meta";
  const kOldDatabase = "/ordlister";
  const kOldStore = "FILE_DATA";
  const kOldOffered = ".eksempellister";

  function domError(message, name) {
    if (typeof DOMException === "function") return new DOMException(message, name);
    const error = new Error(message);
    error.name = name;
    return error;
  }

  // A request's result, or its error.
  function requested(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = (event) => {
        if (event && event.preventDefault) event.preventDefault();
        reject(request.error);
      };
    });
  }

  // Resolves when the transaction commits; rejects with why it did not.
  function committed(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(transaction.error || domError("The transaction was aborted", "AbortError"));
    });
  }

  // An error thrown by a handler of the page must not stop the store: it is
  // reported as the browser reports any uncaught error.
  function call(handler, ...args) {
    if (typeof handler !== "function") return;
    try {
      handler(...args);
    } catch (error) {
      setTimeout(() => {
        throw error;
      });
    }
  }

  function ownBytes(bytes) {
    // A view into emscripten's heap would be stored with the whole heap
    // behind it: the list gets a buffer of its own.
    return bytes instanceof ArrayBuffer ? new Uint8Array(bytes.slice(0)) : new Uint8Array(bytes);
  }

  function asBytes(contents) {
    if (contents instanceof Uint8Array) return contents;
    if (ArrayBuffer.isView(contents)) return new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
    if (contents instanceof ArrayBuffer) return new Uint8Array(contents);
    return Uint8Array.from(contents);
  }

  // The names of the origin's databases (a Set), or null where the browser
  // cannot tell; asked once, beside the opening of the store.
  function databaseNames(indexedDB, asked) {
    try {
      if (!asked && typeof indexedDB.databases !== "function") return Promise.resolve(null);
      return Promise.resolve(asked || indexedDB.databases()).then(
        (found) => new Set(found.map((database) => database.name)),
        () => null,
      );
    } catch {
      return Promise.resolve(null);
    }
  }

  // The database of this name, opened, or null when there is none; never
  // makes one. known: databaseNames' answer (where it is null, the database
  // is asked for by opening it).
  async function openExisting(indexedDB, name, known) {
    const names = await known;
    if (names && !names.has(name)) return null;
    const request = indexedDB.open(name);
    let made = false;
    request.onupgradeneeded = () => {
      // It did not exist: undoing the upgrade leaves no database behind.
      made = true;
      request.transaction.abort();
    };
    try {
      return await requested(request);
    } catch (error) {
      if (!made) throw error;
    }
    // Some browsers keep an empty database of version 0 after all.
    await deleted(indexedDB, name);
    return null;
  }

  // Resolves once the database is deleted, or the deletion is left waiting
  // for a tab that holds it open (the browser deletes it when that tab lets
  // go), or refused.
  function deleted(indexedDB, name) {
    return new Promise((resolve) => {
      const deleting = indexedDB.deleteDatabase(name);
      deleting.onsuccess = deleting.onerror = deleting.onblocked = () => resolve();
    });
  }

  // The former folder's lists (Map file name -> bytes) and its record of offered
  // samples (array or null).
  async function readOldFolder(db) {
    const lists = new Map();
    let offered = null;
    if (!db.objectStoreNames.contains(kOldStore)) return { lists, offered };
    const transaction = db.transaction([kOldStore], "readonly");
    const store = transaction.objectStore(kOldStore);
    const keys = store.getAllKeys();
    const values = store.getAll();
    await committed(transaction);
    const prefix = kOldDatabase + "/";
    keys.result.forEach((key, at) => {
      const path = String(key);
      const value = values.result[at];
      if (!path.startsWith(prefix) || !value || value.contents == null) return;
      const name = path.slice(prefix.length);
      if (name.includes("/")) return;
      if (name === kOldOffered) {
        const text = new TextDecoder().decode(asBytes(value.contents));
        offered = text.split(/\r?\n/).filter((line) => line !== "");
      } else if (name.toLowerCase().endsWith(".txt")) {
        lists.set(name, asBytes(value.contents));
      }
    });
    return { lists, offered };
  }

  // Writes lists found elsewhere into this database, once: a list the
  // player has here is kept, the offered names (and the offered lists'
  // digests, where found) are joined, and `mark` records that it is done.
  // The mark is checked again inside the transaction: another tab may have
  // done it meanwhile, and the player changed lists since.
  async function takeInOnce(db, mark, found) {
    const writing = db.transaction([kLists, kMeta], "readwrite");
    const lists = writing.objectStore(kLists);
    const meta = writing.objectStore(kMeta);
    const saved = Date.now();
    const done = meta.get(mark);
    done.onsuccess = () => {
      if (done.result === true) return;
      const names = lists.getAllKeys();
      const offered = meta.get("offered");
      const digests = meta.get("offeredLists");
      names.onsuccess = () => {
        const have = new Set(names.result);
        found.lists.forEach((bytes, name) => {
          if (!have.has(name)) lists.put({ name, bytes, saved }, name);
        });
      };
      offered.onsuccess = () => {
        if (found.offered) {
          const all = Array.isArray(offered.result) ? offered.result.slice() : [];
          for (const name of found.offered) if (!all.includes(name)) all.push(name);
          meta.put(all, "offered");
        }
        meta.put(true, mark);
      };
      digests.onsuccess = () => {
        if (!found.digests || Object.keys(found.digests).length === 0) return;
        const had = digests.result && typeof digests.result === "object" ? digests.result : {};
        meta.put(Object.assign({}, found.digests, had), "offeredLists");
      };
    };
    await committed(writing);
  }

  // Takes the former folder in, once (upgraded: the store's mark that it
  // was); deletes it once it is taken in. Whether the store changed.
  async function upgrade(indexedDB, db, upgraded, known) {
    const old = await openExisting(indexedDB, kOldDatabase, known);
    if (!old) return false;
    if (upgraded !== true) {
      let found;
      try {
        found = await readOldFolder(old);
      } finally {
        old.close();
      }
      await takeInOnce(db, "upgraded", found);
    } else {
      old.close();
    }
    await deleted(indexedDB, kOldDatabase);
    return upgraded !== true;
  }

  // Takes in, once, the lists of the database every copy of the origin
  // shared before each had its own (unless the store's mark takenIn says it
  // did); leaves that database as it is. Whether the store changed.
  async function takeIn(indexedDB, db, formerName, takenIn, known) {
    if (takenIn === true) return false;
    const former = await openExisting(indexedDB, formerName, known);
    let found = { lists: new Map(), offered: null, digests: {} };
    if (former) {
      try {
        if (former.objectStoreNames.contains(kLists) && former.objectStoreNames.contains(kMeta)) {
          found = await readAll(former, null);
        }
      } finally {
        former.close();
      }
    }
    await takeInOnce(db, "takenIn", found);
    return true;
  }

  async function readAll(db, names) {
    const transaction = db.transaction([kLists, kMeta], "readonly");
    const lists = transaction.objectStore(kLists);
    const records = names ? names.map((name) => lists.get(name)) : [lists.getAll()];
    const meta = transaction.objectStore(kMeta);
    const offered = meta.get("offered");
    const digests = meta.get("offeredLists");
    const upgraded = meta.get("upgraded");
    const takenIn = meta.get("takenIn");
    await committed(transaction);
    const found = new Map();
    if (names) {
      names.forEach((name, at) => found.set(name, records[at].result ? asBytes(records[at].result.bytes) : null));
    } else {
      for (const record of records[0].result) found.set(record.name, asBytes(record.bytes));
    }
    const recorded = digests.result;
    return {
      lists: found,
      offered: Array.isArray(offered.result) ? offered.result : null,
      digests: recorded && typeof recorded === "object" && !Array.isArray(recorded) ? recorded : {},
      upgraded: upgraded.result,
      takenIn: takenIn.result,
    };
  }

  class Store {
    constructor(db, channel) {
      this.lists = new Map();
      this.offered = null;
      this.digests = {};
      this.onchange = null;
      this.onerror = null;
      this._db = db;
      this._channel = channel;
      this._jobs = [];
      this._writing = false;
      this._asked = 0; // writes asked so far
      this._heard = new Set(); // names other tabs wrote, not yet read
      this._reading = false;
      this._closing = false;
      this._closed = false;
      this._idle = [];
      this._lastSaved = 0;
      db.onversionchange = () => db.close();
      if (channel) {
        channel.onmessage = (event) => {
          const name = event && event.data && event.data.name;
          if (typeof name !== "string" || this._closing) return;
          this._heard.add(name);
          this._readHeard();
        };
      }
    }

    put(name, bytes) {
      const record = { name, bytes: ownBytes(bytes), saved: 0 };
      return this._ask([kLists], name, (transaction) => {
        record.saved = this._lastSaved = Math.max(Date.now(), this._lastSaved + 1);
        transaction.objectStore(kLists).put(record, name);
      });
    }

    remove(name) {
      return this._ask([kLists], name, (transaction) => transaction.objectStore(kLists).delete(name));
    }

    setOffered(names, digests) {
      const copy = Array.from(names, String);
      let record;
      if (digests !== undefined) {
        record = {};
        for (const name of Object.keys(digests)) record[name] = String(digests[name]);
      }
      return this._ask([kMeta], null, (transaction) => {
        const meta = transaction.objectStore(kMeta);
        meta.put(copy, "offered");
        if (record !== undefined) meta.put(record, "offeredLists");
      });
    }

    settled() {
      if (this._quiet()) return Promise.resolve();
      return new Promise((resolve) => this._idle.push(resolve));
    }

    close() {
      if (this._closing) return;
      this._closing = true;
      this._heard.clear();
      if (this._channel) {
        this._channel.onmessage = null;
        this._channel.close();
        this._channel = null;
      }
      this._maybeIdle();
    }

    _ask(scope, name, write) {
      this._asked++;
      return new Promise((resolve) => {
        this._jobs.push({ scope, name, write, resolve });
        this._write();
      });
    }

    async _write() {
      if (this._writing) return;
      this._writing = true;
      while (this._jobs.length) {
        const job = this._jobs.shift();
        let failure = null;
        try {
          if (this._closed) throw domError("The store is closed", "InvalidStateError");
          const transaction = this._db.transaction(job.scope, "readwrite");
          const done = committed(transaction);
          try {
            job.write(transaction);
          } catch (error) {
            done.catch(() => {});
            transaction.abort();
            throw error;
          }
          await done;
        } catch (error) {
          failure = error || domError("The write failed", "UnknownError");
        }
        if (failure) {
          call(this.onerror, failure);
        } else if (job.name !== null && this._channel) {
          try {
            this._channel.postMessage({ name: job.name });
          } catch {
            // A closed channel: the other tabs hear of it no more.
          }
        }
        job.resolve(failure);
      }
      this._writing = false;
      this._readHeard();
      this._maybeIdle();
    }

    // Reads what other tabs wrote, once this tab has no write to do.
    async _readHeard() {
      if (this._writing || this._reading || !this._heard.size) return;
      this._reading = true;
      const names = Array.from(this._heard);
      this._heard.clear();
      const asked = this._asked;
      let found = null;
      try {
        found = (await readAll(this._db, names)).lists;
      } catch {
        found = null; // the database is gone (closed, cleared): nothing to read
      }
      this._reading = false;
      if (found && this._asked !== asked) {
        // This tab was asked to write meanwhile: read again after it.
        for (const name of names) this._heard.add(name);
      } else if (found && !this._closing) {
        found.forEach((bytes, name) => {
          // Until somebody listens, the store's own lists are what a
          // listener will be handed: they take the change, so that none is
          // lost between the opening and the hand-over.
          if (this.onchange) call(this.onchange, name, bytes);
          else if (bytes) this.lists.set(name, bytes);
          else this.lists.delete(name);
        });
      }
      this._readHeard();
      this._maybeIdle();
    }

    _quiet() {
      return !this._writing && !this._reading && !this._jobs.length && !this._heard.size;
    }

    _maybeIdle() {
      if (!this._quiet()) return;
      if (this._closing && !this._closed) {
        this._closed = true;
        this._db.close();
      }
      for (const resolve of this._idle.splice(0)) resolve();
    }
  }

  // The database opened, and made where it is new. (The page's first
  // script, start.js, makes it the same way.)
  function openDatabase(indexedDB, name) {
    const request = indexedDB.open(name, kVersion);
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(kLists)) db.createObjectStore(kLists).createIndex("saved", "saved");
      if (!db.objectStoreNames.contains(kMeta)) db.createObjectStore(kMeta);
    };
    const blocked = new Promise((resolve, reject) => {
      request.onblocked = () => {
        // Should it open after all, nobody holds it.
        request.onsuccess = () => request.result.close();
        reject(domError("Another tab keeps the store from opening", "AbortError"));
      };
    });
    return Promise.race([requested(request), blocked]);
  }

  async function openStore(options) {
    const indexedDB = "indexedDB" in options ? options.indexedDB : globalThis.indexedDB;
    if (!indexedDB) throw domError("This browser has no IndexedDB", "NotSupportedError");
    const Channel = "BroadcastChannel" in options ? options.BroadcastChannel : globalThis.BroadcastChannel;
    // Each answer of the browser is a wait: what does not depend on another
    // is asked at once. The other databases are asked for while this one
    // opens, and its marks read with its lists.
    const known = databaseNames(indexedDB, options.databases);
    const db = await (options.opened || openDatabase(indexedDB, options.name || "ordfange"));
    let store = null;
    try {
      // The channel listens before anything is read, so that no list another
      // tab writes meanwhile is missed.
      const channel = typeof Channel === "function" ? new Channel(options.channelName || "ordfange-lister") : null;
      store = new Store(db, channel);
      store._reading = true; // notices wait until the lists are read
      let stored = await readAll(db, null);
      // Read again only if lists found elsewhere were taken in.
      const upgraded = await upgrade(indexedDB, db, stored.upgraded, known);
      const takenIn = options.formerName && (await takeIn(indexedDB, db, options.formerName, stored.takenIn, known));
      if (upgraded || takenIn) stored = await readAll(db, null);
      store.lists = stored.lists;
      store.offered = stored.offered;
      store.digests = stored.digests;
      while (store._heard.size) {
        const names = Array.from(store._heard);
        store._heard.clear();
        (await readAll(db, names)).lists.forEach((bytes, name) => {
          if (bytes) store.lists.set(name, bytes);
          else store.lists.delete(name);
        });
      }
      store._reading = false;
      return store;
    } catch (error) {
      if (store) store.close();
      else db.close();
      throw error;
    }
  }

  function open(options = {}) {
    const timeoutMs = options.timeoutMs === undefined ? 30000 : options.timeoutMs;
    return new Promise((resolve, reject) => {
      let answered = false;
      const timer = setTimeout(() => {
        answered = true;
        reject(domError("The browser's storage did not answer", "TimeoutError"));
      }, timeoutMs);
      let opening;
      try {
        opening = openStore(options);
      } catch (error) {
        opening = Promise.reject(error);
      }
      opening.then(
        (store) => {
          clearTimeout(timer);
          if (answered) store.close();
          else resolve(store);
          answered = true;
        },
        (error) => {
          clearTimeout(timer);
          if (!answered) reject(error);
          answered = true;
        },
      );
    });
  }

  function askStorage(navigator, what) {
    try {
      const storage = navigator && navigator.storage;
      if (!storage || typeof storage[what] !== "function") return Promise.resolve(null);
      return Promise.resolve(storage[what]()).then(
        (answer) => Boolean(answer),
        () => null,
      );
    } catch {
      return Promise.resolve(null);
    }
  }

  function forCopy(pageUrl) {
    const folder = new URL(".", pageUrl).pathname;
    if (folder === "/") return { name: "ordfange", channelName: "ordfange-lister" };
    return { name: "ordfange " + folder, channelName: "ordfange-lister " + folder, formerName: "ordfange" };
  }

  return {
    open,
    forCopy,
    persisted: (navigator) => askStorage(navigator, "persisted"),
    persist: (navigator) => askStorage(navigator, "persist"),
  };
})();
