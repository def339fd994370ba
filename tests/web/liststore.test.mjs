// The page's store of lists (src/web/js/liststore.js) over fake-indexeddb:
// lists kept byte for byte, two tabs sharing one database through a
// BroadcastChannel of the tests' own, the former folder taken in once, and
// failures told as the page needs them.

import test from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import vm from "node:vm";
import { IDBFactory, IDBObjectStore } from "fake-indexeddb";
import { ListStore } from "../../src/web/js/liststore.js";

// Text with one byte a character (Windows-1252 as the lists hold it).
const bytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
const text = (data) => (data ? String.fromCharCode(...data) : null);
const texts = (map) => Object.fromEntries([...map].sort(([a], [b]) => (a < b ? -1 : 1)).map(([k, v]) => [k, text(v)]));
const ticks = (count = 1) => new Promise((resolve) => setTimeout(resolve, count));

// A BroadcastChannel for the tabs of one test: delivers to every other
// channel of the name, asynchronously as browsers do. hold() keeps what is
// posted until release() delivers it, at once.
class Hub {
  constructor() {
    this.channels = new Set();
    this.travelling = 0;
    this.held = null;
    this.onchannel = null;
    const hub = this;
    this.Channel = class {
      constructor(name) {
        this.name = name;
        this.onmessage = null;
        hub.channels.add(this);
        if (hub.onchannel) hub.onchannel(this);
      }
      postMessage(data) {
        if (!hub.channels.has(this)) throw new Error("InvalidStateError");
        for (const to of hub.channels) {
          if (to === this || to.name !== this.name) continue;
          const deliver = () => to.onmessage && hub.channels.has(to) && to.onmessage({ data: structuredClone(data) });
          if (hub.held) {
            hub.held.push(deliver);
          } else {
            hub.travelling++;
            setTimeout(() => {
              hub.travelling--;
              deliver();
            });
          }
        }
      }
      close() {
        hub.channels.delete(this);
      }
    };
  }
  hold() {
    this.held = [];
  }
  release() {
    const held = this.held;
    this.held = null;
    for (const deliver of held) deliver();
  }
}

// A tab: its store, and the lists it holds as the page would (what it
// saved and deleted, and what other tabs reported).
class Tab {
  constructor(store) {
    this.store = store;
    this.view = new Map(store.lists);
    this.heard = [];
    this.errors = [];
    store.onchange = (name, data) => {
      this.heard.push(name);
      if (data) this.view.set(name, data);
      else this.view.delete(name);
    };
    store.onerror = (error) => this.errors.push(error);
  }
  save(name, value) {
    this.view.set(name, bytes(value));
    return this.store.put(name, bytes(value));
  }
  drop(name) {
    this.view.delete(name);
    return this.store.remove(name);
  }
}

async function openTab(indexedDB, hub) {
  return new Tab(await ListStore.open({ indexedDB, BroadcastChannel: hub.Channel }));
}

// Waits until no notice travels and no tab writes or reads.
async function settle(hub, ...tabs) {
  for (let quiet = 0; quiet < 3; ) {
    await ticks();
    await Promise.all(tabs.map((tab) => tab.store.settled()));
    quiet = hub.travelling === 0 ? quiet + 1 : 0;
  }
}

// What a fresh open finds stored.
async function stored(indexedDB, copy = {}) {
  const store = await ListStore.open({ indexedDB, BroadcastChannel: null, ...copy });
  store.close();
  return { lists: texts(store.lists), offered: store.offered };
}

async function names(indexedDB) {
  return (await indexedDB.databases()).map((database) => database.name).sort();
}

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

async function rawGet(indexedDB, name, store, key) {
  const db = await request(indexedDB.open(name));
  const value = await request(db.transaction(store).objectStore(store).get(key));
  db.close();
  return value;
}

// The former folder as the page before this store left it: emscripten's
// IDBFS database of the mounted folder "/ordlister".
async function seedOldFolder(indexedDB, files) {
  const opening = indexedDB.open("/ordlister", 21);
  opening.onupgradeneeded = () => {
    const store = opening.result.createObjectStore("FILE_DATA");
    store.createIndex("timestamp", "timestamp", { unique: false });
  };
  const db = await request(opening);
  const transaction = db.transaction("FILE_DATA", "readwrite");
  const store = transaction.objectStore("FILE_DATA");
  store.put({ timestamp: new Date(), mode: 0o40777 }, "/ordlister");
  for (const [name, value] of Object.entries(files)) {
    store.put({ timestamp: new Date(), mode: 0o100666, contents: bytes(value) }, "/ordlister/" + name);
  }
  await new Promise((resolve) => (transaction.oncomplete = resolve));
  db.close();
}

test("lists are kept byte for byte", async () => {
  const indexedDB = new IDBFactory();
  const store = await ListStore.open({ indexedDB, BroadcastChannel: null });
  assert.deepEqual([store.lists.size, store.offered], [0, null]);
  const every = new Uint8Array(256).map((_, at) => at);
  // A view into a larger buffer, as the C++ heap hands it over.
  const heap = new Uint8Array(1 << 16).fill(0x41);
  heap.set(bytes("ko\r\nl\xf8ve\r\n"), 1000);
  assert.equal(await store.put("Dyr.txt", heap.subarray(1000, 1010)), null);
  heap.fill(0); // the caller's buffer may change once put was asked
  await Promise.all([
    store.put("Bjørn.txt", every),
    store.put("Tom.txt", new Uint8Array(0)),
    store.put("Gammel.txt", bytes("x")),
    store.put("Gammel.txt", bytes("y")),
    store.put("Væk.txt", bytes("z")),
    store.remove("Væk.txt"),
    store.remove("Aldrig.txt"),
    store.setOffered(["Byer.txt", "Frugt.txt"]),
  ]);
  store.close();

  const again = await ListStore.open({ indexedDB, BroadcastChannel: null });
  assert.deepEqual(texts(again.lists), {
    "Bjørn.txt": text(every),
    "Dyr.txt": "ko\r\nl\xf8ve\r\n",
    "Gammel.txt": "y",
    "Tom.txt": "",
  });
  assert.equal(again.lists.get("Dyr.txt").buffer.byteLength, 10, "the list alone is stored, not the heap");
  assert.deepEqual(again.offered, ["Byer.txt", "Frugt.txt"]);
  const record = await rawGet(indexedDB, "ordfange", "lists", "Bjørn.txt");
  assert.equal(record.name, "Bjørn.txt");
  assert.ok(record.saved > 0);
  again.close();
});

test("a tab sees lists another tab saves while it opens", async () => {
  // The other tab saves at different moments of the open.
  for (const delay of [-1, 0, 1, 2, 5]) {
    const indexedDB = new IDBFactory();
    const hub = new Hub();
    const a = await openTab(indexedDB, hub);
    await a.save("Før.txt", "1");
    let saving = null;
    const saveSome = async () => {
      if (delay > 0) await ticks(delay);
      const names = ["A.txt", "B.txt", "C.txt"];
      await Promise.all([...names.map((name) => a.save(name, name + delay)), a.drop("Før.txt")]);
    };
    // -1: the moment the opening tab starts to listen.
    if (delay < 0) hub.onchannel = () => (saving = saveSome());
    else saving = saveSome();
    const b = await openTab(indexedDB, hub);
    hub.onchannel = null;
    await saving;
    await settle(hub, a, b);
    const now = (await stored(indexedDB)).lists;
    assert.deepEqual(now, { "A.txt": `A.txt${delay}`, "B.txt": `B.txt${delay}`, "C.txt": `C.txt${delay}` });
    assert.deepEqual(texts(b.view), now, `saved ${delay} ms into the open`);
  }
});

test("a list another tab saves after the open, before anybody listens, is in the store's lists", async () => {
  const indexedDB = new IDBFactory();
  const hub = new Hub();
  const a = await openTab(indexedDB, hub);
  await a.save("Frugt.txt", "");
  // The page opens its store while its game is still being made, and hands
  // the lists over (and listens) only once the game is there.
  const b = await ListStore.open({ indexedDB, BroadcastChannel: hub.Channel });
  await a.save("Frugt.txt", "kiwi");
  await a.save("Ny.txt", "ny");
  await a.drop("Frugt.txt");
  await a.save("Frugt.txt", "banan");
  await settle(hub, a, { store: b });
  assert.deepEqual(texts(b.lists), { "Frugt.txt": "banan", "Ny.txt": "ny" });
  b.close();
});

test("the same list saved by two tabs at once: the later save stays in both", async () => {
  const indexedDB = new IDBFactory();
  const hub = new Hub();
  const a = await openTab(indexedDB, hub);
  await Promise.all([a.save("Fugle.txt", "and"), a.save("Dyr.txt", "ko")]);
  const b = await openTab(indexedDB, hub);
  // A list the first tab has not heard of when it saves.
  hub.hold();
  await b.save("Ny.txt", "ny");
  hub.release();
  await Promise.all([a.save("Fugle.txt", "a1"), b.save("Fugle.txt", "b1")]);
  await settle(hub, a, b);
  const expected = { "Dyr.txt": "ko", "Fugle.txt": "b1", "Ny.txt": "ny" };
  assert.deepEqual((await stored(indexedDB)).lists, expected);
  assert.deepEqual([texts(a.view), texts(b.view)], [expected, expected]);

  await a.save("Fugle.txt", "a2");
  await settle(hub, a, b);
  expected["Fugle.txt"] = "a2";
  assert.deepEqual((await stored(indexedDB)).lists, expected);
  assert.deepEqual([texts(a.view), texts(b.view)], [expected, expected]);
});

test("a notice heard while the tab writes is read once it is done", async () => {
  // The notice arrives while the first tab's own write is under way, or
  // just before the first tab is asked to write the same list.
  for (const [list, noticeFirst] of [["Frugt.txt", false], ["Byer.txt", false], ["Byer.txt", true]]) {
    const indexedDB = new IDBFactory();
    const hub = new Hub();
    const a = await openTab(indexedDB, hub);
    const b = await openTab(indexedDB, hub);
    hub.hold();
    await b.save("Byer.txt", "by fra b");
    if (noticeFirst) hub.release();
    const writing = a.save(list, "fra a");
    if (!noticeFirst) hub.release();
    await writing;
    await settle(hub, a, b);
    const now = (await stored(indexedDB)).lists;
    assert.equal(now["Byer.txt"], list === "Byer.txt" ? "fra a" : "by fra b");
    assert.deepEqual([texts(a.view), texts(b.view)], [now, now], `the first tab writing ${list}, the notice ${noticeFirst ? "first" : "meanwhile"}`);
    assert.ok(a.heard.includes("Byer.txt"));
  }
});

test("a list deleted in one tab stays deleted unless the other tab saves it", async () => {
  const indexedDB = new IDBFactory();
  const hub = new Hub();
  const a = await openTab(indexedDB, hub);
  await Promise.all([a.save("Fugle.txt", "and"), a.save("Dyr.txt", "ko")]);
  const b = await openTab(indexedDB, hub);
  // The second tab edits the list meanwhile, and writes another.
  await a.drop("Fugle.txt");
  await b.save("Dyr.txt", "ko\r\nhest");
  await settle(hub, a, b);
  const left = { "Dyr.txt": "ko\r\nhest" };
  assert.deepEqual((await stored(indexedDB)).lists, left);
  assert.deepEqual([texts(a.view), texts(b.view)], [left, left]);

  await b.save("Fugle.txt", "and\r\ngås");
  await settle(hub, a, b);
  const back = { "Dyr.txt": "ko\r\nhest", "Fugle.txt": "and\r\ngås" };
  assert.deepEqual((await stored(indexedDB)).lists, back);
  assert.deepEqual([texts(a.view), texts(b.view)], [back, back]);
});

test("a failed write is told on onerror, and the next write is done", async () => {
  const indexedDB = new IDBFactory();
  const hub = new Hub();
  const a = await openTab(indexedDB, hub);
  const b = await openTab(indexedDB, hub);
  await a.save("Dyr.txt", "ko");
  // The next write's request fails when the transaction runs, as a full
  // storage fails.
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    IDBObjectStore.prototype.put = put;
    return this.add(...args);
  };
  let failed;
  try {
    failed = a.save("Dyr.txt", "ko\r\nhest");
  } finally {
    IDBObjectStore.prototype.put = put;
  }
  const [failure, next] = await Promise.all([failed, a.save("Frugt.txt", "kiwi")]);
  assert.equal(failure.name, "ConstraintError");
  assert.deepEqual(a.errors, [failure]);
  assert.equal(next, null);
  await settle(hub, a, b);
  const now = { "Dyr.txt": "ko", "Frugt.txt": "kiwi" };
  assert.deepEqual((await stored(indexedDB)).lists, now);
  assert.deepEqual(texts(b.view), now);
  assert.deepEqual(b.heard.sort(), ["Dyr.txt", "Frugt.txt"], "no notice of the failed write");
});

test("the former folder is taken in once, and then deleted", async (t) => {
  const folder = {
    "Fugle.txt": "and\r\ng\xe5s\r\n",
    "bjørn.TXT": "\x00\xff\r\n",
    ".eksempellister": "Byer.txt\nFrugt.txt\nFugle.txt\n",
    ".Dyr.txt.ny": "half written",
    "noter.md": "no list",
  };
  const lists = { "Fugle.txt": folder["Fugle.txt"], "bjørn.TXT": folder["bjørn.TXT"] };
  const offered = ["Byer.txt", "Frugt.txt", "Fugle.txt"];

  await t.test("as the former page left it", async () => {
    const indexedDB = new IDBFactory();
    await seedOldFolder(indexedDB, folder);
    const store = await ListStore.open({ indexedDB, BroadcastChannel: null });
    assert.deepEqual([texts(store.lists), store.offered], [lists, offered]);
    store.close();
    assert.deepEqual(await names(indexedDB), ["ordfange"]);
    assert.equal(await rawGet(indexedDB, "ordfange", "meta", "upgraded"), true);
    assert.deepEqual(await stored(indexedDB), { lists, offered });
  });

  await t.test("by two tabs opening at once", async () => {
    const indexedDB = new IDBFactory();
    await seedOldFolder(indexedDB, folder);
    const hub = new Hub();
    const [a, b] = await Promise.all([openTab(indexedDB, hub), openTab(indexedDB, hub)]);
    await a.save("Fugle.txt", "ny");
    await settle(hub, a, b);
    const now = { ...lists, "Fugle.txt": "ny" };
    assert.deepEqual([texts(a.view), texts(b.view)], [now, now]);
    assert.deepEqual(await stored(indexedDB), { lists: now, offered });
    assert.deepEqual(await names(indexedDB), ["ordfange"]);
  });

  await t.test("after an upgrade interrupted once it was committed", async () => {
    // The lists were taken in, the player deleted one and changed another,
    // and the former folder was never deleted.
    const indexedDB = new IDBFactory();
    await seedOldFolder(indexedDB, folder);
    (await ListStore.open({ indexedDB, BroadcastChannel: null })).close();
    await seedOldFolder(indexedDB, folder);
    const store = await ListStore.open({ indexedDB, BroadcastChannel: null });
    await Promise.all([store.remove("bjørn.TXT"), store.put("Fugle.txt", bytes("ugle")), store.setOffered(["Byer.txt"])]);
    store.close();
    await seedOldFolder(indexedDB, folder);
    assert.deepEqual(await stored(indexedDB), { lists: { "Fugle.txt": "ugle" }, offered: ["Byer.txt"] });
    assert.deepEqual(await names(indexedDB), ["ordfange"]);
  });

  await t.test("into a store that has lists already", async () => {
    // Interrupted before it committed, with a list saved meanwhile: the
    // store's own list is kept, the rest taken in.
    const indexedDB = new IDBFactory();
    const store = await ListStore.open({ indexedDB, BroadcastChannel: null });
    await Promise.all([store.put("Fugle.txt", bytes("nyere")), store.setOffered(["Lande.txt"])]);
    store.close();
    await seedOldFolder(indexedDB, folder);
    assert.deepEqual(await stored(indexedDB), {
      lists: { ...lists, "Fugle.txt": "nyere" },
      offered: ["Lande.txt", ...offered],
    });
  });
});

test("the record of the site's lists keeps each one's digest beside the names older pages read", async () => {
  const indexedDB = new IDBFactory();
  const store = await ListStore.open({ indexedDB, BroadcastChannel: null });
  assert.deepEqual(store.digests, {});
  // An older page's record: the names alone.
  await store.setOffered(["Byer.txt", "Frugt.txt"]);
  assert.deepEqual(await rawGet(indexedDB, "ordfange", "meta", "offeredLists"), undefined);
  await store.setOffered(["Byer.txt", "Frugt.txt", "Fugle.txt"], { "Frugt.txt": "4:1a2b", "Fugle.txt": "2:ff" });
  // Names alone again, as an older page in another tab writes them: the digests stay.
  await store.setOffered(["Byer.txt", "Frugt.txt", "Fugle.txt"]);
  store.close();
  const again = await ListStore.open({ indexedDB, BroadcastChannel: null });
  assert.deepEqual([again.offered, again.digests], [
    ["Byer.txt", "Frugt.txt", "Fugle.txt"],
    { "Frugt.txt": "4:1a2b", "Fugle.txt": "2:ff" },
  ]);
  again.close();
});

test("no former folder: none is made", async () => {
  for (const withList of [true, false]) {
    const indexedDB = new IDBFactory();
    // A browser that cannot list its databases: the store looks by opening.
    const factory = withList
      ? indexedDB
      : { open: (...a) => indexedDB.open(...a), deleteDatabase: (...a) => indexedDB.deleteDatabase(...a) };
    const store = await ListStore.open({ indexedDB: factory, BroadcastChannel: null });
    store.close();
    assert.deepEqual(await names(indexedDB), ["ordfange"], withList ? "with databases()" : "without databases()");
    assert.equal(await rawGet(indexedDB, "ordfange", "meta", "upgraded"), undefined);
  }
});

test("copies of the site in folders keep lists of their own; the root copy keeps the shared database", async () => {
  assert.deepEqual(ListStore.forCopy("https://skole.dk/"), { name: "ordfange", channelName: "ordfange-lister" });
  assert.deepEqual(ListStore.forCopy("https://skole.dk/index.html?fra=link#liste=x"),
    { name: "ordfange", channelName: "ordfange-lister" });
  assert.deepEqual(ListStore.forCopy("https://skole.dk/a/"),
    { name: "ordfange /a/", channelName: "ordfange-lister /a/", formerName: "ordfange" });

  const indexedDB = new IDBFactory();
  const hub = new Hub();
  const open = (url) => ListStore.open({ indexedDB, BroadcastChannel: hub.Channel, ...ListStore.forCopy(url) });
  // The lists every copy shared before, with the record of the site's lists.
  const root = new Tab(await open("https://skole.dk/"));
  await root.save("Fugle.txt", "Ugle\r\n");
  await root.store.setOffered(["Dyr.txt"], { "Dyr.txt": "d1" });

  const a = new Tab(await open("https://skole.dk/a/"));
  const b = new Tab(await open("https://skole.dk/b/"));
  assert.deepEqual(texts(a.store.lists), { "Fugle.txt": "Ugle\r\n" }, "taken in by /a/");
  assert.deepEqual([a.store.offered, a.store.digests], [["Dyr.txt"], { "Dyr.txt": "d1" }]);
  await a.save("Mine.txt", "Ko\r\n");
  await b.drop("Fugle.txt");
  await root.save("Rod.txt", "Gris\r\n");
  await settle(hub, root, a, b);
  // No copy hears another's changes, and the shared lists are taken in once.
  assert.deepEqual([a.heard, b.heard, root.heard], [[], [], []]);
  for (const tab of [root, a, b]) tab.store.close();
  const again = async (url) => {
    const store = await open(url);
    store.close();
    return texts(store.lists);
  };
  assert.deepEqual(await again("https://skole.dk/a/"), { "Fugle.txt": "Ugle\r\n", "Mine.txt": "Ko\r\n" });
  assert.deepEqual(await again("https://skole.dk/b/"), {});
  assert.deepEqual(await again("https://skole.dk/"), { "Fugle.txt": "Ugle\r\n", "Rod.txt": "Gris\r\n" });
  assert.deepEqual(await names(indexedDB), ["ordfange", "ordfange /a/", "ordfange /b/"]);
});

// The page's first script (src/web/start.js) run as a browser runs it at
// the page's address, with what it asks of the browser stubbed but the
// IndexedDB given: its global OrdfangeStart.
function runStartScript(indexedDB, pageUrl) {
  const page = new URL(pageUrl);
  const never = () => new Promise(() => {});
  const context = {
    indexedDB,
    location: page,
    document: { currentScript: { src: new URL("app-1/start.js", page).href }, readyState: "loading", addEventListener() {} },
    addEventListener() {},
    performance: { mark() {} },
    fetch: never,
    AbortController,
    DOMException,
    WebAssembly: { validate: () => true, compileStreaming: never, CompileError: Error },
  };
  context.window = context;
  vm.runInNewContext(readFileSync(new URL("../../src/web/start.js", import.meta.url), "utf8"), context);
  return context.OrdfangeStart;
}

test("the store that the page's first script began to open is taken over, made as the store makes it", async () => {
  for (const url of ["https://skole.dk/", "https://skole.dk/a/index.html#liste=x"]) {
    const indexedDB = new IDBFactory();
    const copy = ListStore.forCopy(url);
    const early = runStartScript(indexedDB, url).store;
    assert.equal(early.name, copy.name, url);
    const store = await ListStore.open({ indexedDB, BroadcastChannel: null, ...copy, opened: early.opened });
    await store.put("Dyr.txt", bytes("Ko\r\n"));
    await store.setOffered(["Byer.txt"]);
    store.close();
    await store.settled();
    // The database is the store's own: opened afresh, its lists, its record
    // and the index of when each list was saved are there.
    const db = await request(indexedDB.open(copy.name));
    assert.equal(db.version, 1);
    assert.deepEqual([...db.transaction("lists").objectStore("lists").indexNames], ["saved"]);
    db.close();
    assert.deepEqual(await stored(indexedDB, copy), { lists: { "Dyr.txt": "Ko\r\n" }, offered: ["Byer.txt"] }, url);
  }
});

test("a storage that cannot open rejects with the browser's error", async () => {
  const failing = (answer) => ({
    open() {
      const request = {};
      setTimeout(() => answer(request));
      return request;
    },
  });
  const denied = {};
  Object.defineProperty(denied, "indexedDB", {
    get() {
      throw new DOMException("denied", "SecurityError");
    },
  });
  const cases = [
    ["no IndexedDB", { indexedDB: undefined }, "NotSupportedError"],
    ["denied", denied, "SecurityError"],
    ["open throws", { indexedDB: { open: () => { throw new DOMException("no", "SecurityError"); } } }, "SecurityError"],
    ["refused", { indexedDB: failing((r) => ((r.error = new DOMException("no", "UnknownError")), r.onerror({}))) },
      "UnknownError"],
    ["blocked", { indexedDB: failing((r) => r.onblocked()) }, "AbortError"],
    ["silent", { indexedDB: failing(() => {}), timeoutMs: 20 }, "TimeoutError"],
  ];
  for (const [what, options, name] of cases) {
    options.BroadcastChannel = null;
    await assert.rejects(ListStore.open(options), (error) => error.name === name, what);
  }
});

test("kept for good: what the browser answers, null where it cannot tell", async () => {
  const cases = [
    [undefined, null, null],
    [{}, null, null],
    [{ storage: {} }, null, null],
    [{ storage: { persisted: async () => true, persist: async () => false } }, true, false],
    [{ storage: { persisted: () => Promise.reject(new Error("no")), persist: () => { throw new Error("no"); } } },
      null, null],
  ];
  for (const [navigator, persisted, persist] of cases) {
    assert.deepEqual([await ListStore.persisted(navigator), await ListStore.persist(navigator)], [persisted, persist]);
  }
});
