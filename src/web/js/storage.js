// The player's lists in the browser: the page's own store (liststore.js),
// opened as the page is read (by start.js), while the WebAssembly is still
// being compiled. At the start its lists are handed to the game (web_list_loaded);
// from then on every list the game writes or deletes is stored on its own
// (page.cpp's KeepList and RemoveList), what another tab changes is handed
// over as it comes, and a write the browser refuses is reported to the game
// (web_storage_failed), which tells the player. A change the browser
// refused is kept and written again after the next write that succeeds;
// until then the game hears which lists are not saved (web_lists_unsaved),
// and leaving the page asks first. The game starts once the lists are in
// (startGame), with the record of the site's lists offered before
// (web_list_offered), and on a first visit the site's lists (sitelists.js).

import { ListsKeeping, Record, StorageFailure } from "@ordfange/contract";
import {
  web_list_loaded,
  web_list_offered,
  web_list_unloaded,
  web_lists_unsaved,
  web_lists_written,
  web_start,
  web_storage_failed,
  web_storage_state,
  web_storage_works,
} from "@ordfange/exports";
import { ListStore } from "./liststore.js";
import { offerSiteLists } from "./sitelists.js";
import { waitFor } from "./state.js";
import { afterPaint, mark } from "./util.js";

let store = null;
mark("storage-open");
// Each copy of the site on a host keeps its own lists (ListStore.forCopy).
// start.js has begun to open its database as the page was read.
const copy = ListStore.forCopy(location.href);
const early = window.OrdfangeStart && window.OrdfangeStart.store;
if (early && early.name === copy.name) Object.assign(copy, { opened: early.opened, databases: early.databases });
// Another copy's database (which start.js would not name) is let go.
else if (early) early.opened.then((db) => db.close(), () => {});
export const listsReady = ListStore.open(copy).then(
  (opened) => {
    mark("storage");
    store = opened;
  },
  (error) => {
    console.warn("ordfange: no storage for the lists:", error);
  }
);

function loadList(name, bytes) {
  if (bytes) web_list_loaded(bytes, name);
  else web_list_unloaded(name);
}

function failed(error) {
  const name = (error && (error.name || error.code)) || String(error);
  const failure = name === "QuotaExceededError" ? StorageFailure.Full : StorageFailure.Refused;
  web_storage_failed(failure, name);
}

// The changes the browser refused, by list: its bytes (a copy), or null for
// a removal; written again after the next write that succeeds. And the
// latest change asked of each list, so that only its outcome counts.
const unsaved = new Map();
const latest = new Map();
let pending = 0; // writes asked, not yet done
let told = "";
const namesRecord = (names) => names.join(Record.LineEnd);
function tellUnsaved() {
  const names = namesRecord([...unsaved.keys()].sort());
  if (names === told) return;
  told = names;
  web_lists_unsaved(names);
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
      web_storage_works();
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
export function awaitWrites() {
  waitFor(settled).then(() => web_lists_written(namesRecord([...unsaved.keys()])));
}
// Leaving the page while a list is not yet written, or was refused, asks
// first.
window.addEventListener("beforeunload", (event) => {
  if (!pending && !unsaved.size && !(held && held.length)) return;
  event.preventDefault();
  event.returnValue = "";
});

// The game starts on the stored lists.
export function startGame() {
  if (store) {
    // The names alone where an older page recorded no digest.
    const digests = store.digests;
    const names = new Set(store.offered || []);
    for (const name of Object.keys(digests)) names.add(name);
    for (const name of names) web_list_offered(name, digests[name] || "");
    store.lists.forEach((bytes, name) => loadList(name, bytes));
    // The game holds them now; the store's copy would only keep them alive.
    store.lists.clear();
    store.onchange = loadList;
    store.onerror = failed;
  }
  offerSiteLists();
  web_start(store ? 1 : 0);
  afterStart();
  showKept();
}

// Whether the game waits for the site's lists to start: on a first visit,
// or with no storage, they are all it would have; a later visit starts on
// the stored lists (storage open by then: listsReady).
export const siteListsAwaited = () =>
  !store || (store.offered === null && Object.keys(store.digests).length === 0);

// What the game writes while it starts (on a first visit, the sample lists)
// is written once its first word is on the screen, in the order written;
// from then on each change at once.
let held = [];
function write(change) {
  if (!store) return;
  if (held) held.push(change);
  else change();
}
const afterStart = () =>
  afterPaint(() => {
    const changes = held;
    held = null;
    for (const change of changes) change();
    if (!pending) calmed();
  });

export function keepList(name, bytes) {
  // The bytes are the game's memory: copied while they are still these, and
  // kept to be written again if the browser refuses them.
  const kept = bytes.slice();
  write(() => save(name, kept));
}
export function removeList(name) {
  write(() => save(name, null));
}
// The record of the site's lists offered (PAGE_RECORD): a line for each,
// its name, the field's end and its digest.
export function setOffered(record) {
  if (!store) return;
  const digests = {};
  for (const line of record.split(Record.LineEnd)) {
    const end = line.lastIndexOf(Record.FieldEnd);
    if (end > 0) digests[line.slice(0, end)] = line.slice(end + Record.FieldEnd.length);
  }
  const names = Object.keys(digests).sort();
  for (const name of names) if (!digests[name]) delete digests[name];
  write(() => store.setOffered(names, digests));
}

// How the browser keeps the lists, as the menu "Lister" says.
function showKept() {
  if (!store) return web_storage_state(ListsKeeping.NotKept);
  ListStore.persisted(navigator).then((kept) =>
    web_storage_state(kept ? ListsKeeping.KeptForGood : ListsKeeping.MayBeCleared)
  );
}
// The player saved a list of their own: the browser is asked to keep the
// page's storage for good (only then, never on a first visit, as a browser
// may ask the player).
let asked = false;
export function keepForGood() {
  if (!store || asked) return;
  asked = true;
  ListStore.persisted(navigator)
    .then((kept) => kept || ListStore.persist(navigator))
    .then(showKept, () => {});
}
