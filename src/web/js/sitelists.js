// The site's lists: the word lists put beside the page, in one of two ways.
// - lister/ordlister.zip: the very file the page's "Gem alle lister..."
//   writes, which a teacher puts beside the page as it is, with no build and
//   no index to write. When the site has it, its lists are the site's lists.
// - Otherwise those that scripts/build-web.sh put there (the game's sample
//   lists, or a school's: --lister), named in lister/index.json (a static
//   host lists no folders):
//     {"lists": [{"name": "Fugle.txt", "file": "<hash of its bytes>.txt"}]}
// The index and the archive are asked for by start.js as the page is read
// (the answers taken here), the lists the index names as soon as it is in,
// while the WebAssembly is still being compiled; they are handed to the
// game (web_site_list,
// web_site_lists), which decides what the player gets of them
// (BrowserListStore::OfferSiteLists). Only a first visit (or one with no
// storage) waits for them to start: a later one starts on the stored lists.
//
// Both are asked of the network first, so that a list new on the site
// reaches the player at the next visit online. The service worker answers
// for the index from its copy when the network does not (sw.js), marking its
// answer as a copy, which may be older than what the page got since: the
// game then takes new lists from it but follows no list to its bytes. A
// list's file is named by its bytes, so any copy of it is the right one. A
// list that cannot be fetched is left out of this visit, and offered at the
// next; so is everything when ordlister.zip cannot be fetched (the host
// must say that it has none before the index counts).
//
// An ordlister.zip that is no .zip, or larger than kArchiveBytes or
// kArchiveLimits, gives nothing; the game tells the player once
// (web_site_lists_failed), and plays on with the lists it has.

import { SiteListsFault as Fault } from "@ordfange/contract";
import { web_site_list, web_site_lists, web_site_lists_failed } from "@ordfange/exports";
import { ZipLists } from "./ziplists.js";
import { mark, zipLibrary } from "./util.js";

const kFolder = "lister/";
const kArchive = "ordlister.zip";
const MB = 1024 * 1024;
// Far more than a school's lists ever take, far less than a browser holds.
const kArchiveBytes = 16 * MB;
const kArchiveLimits = { entries: 1000, fileBytes: 4 * MB, totalBytes: 32 * MB };
// What the index may name: a list's file of the folder, and nothing else.
const kFileName = /^[0-9a-f]{8,64}\.txt$/;
// The service worker's mark on its copy of the index.
const kCopyHeader = "Ordfange-Copy";
// The longest the game waits for them: a host that stops answering must
// not keep the first word away for good (they are offered at the next
// visit).
const kWaitMs = 10000;
const early = typeof window.OrdfangeStart === "object" ? window.OrdfangeStart : null;
const abort = early && early.abort ? early.abort : typeof AbortController === "function" ? new AbortController() : null;
const signal = abort ? abort.signal : undefined;

// The answer for a file of the folder that start.js asked for, else the
// network's (or the service worker's) now: fresh (no-cache) for the index
// and the archive, so that a host's new version is what the player gets.
const fetchFile = (file, fresh) =>
  (early && early.taken && early.taken(kFolder + file)) ||
  fetch(kFolder + file, fresh ? { cache: "no-cache", signal } : { signal });

async function fetchList(list) {
  try {
    const answer = await fetchFile(list.file, false);
    if (!answer.ok) throw new Error("HTTP " + answer.status);
    return { name: list.name, bytes: new Uint8Array(await answer.arrayBuffer()) };
  } catch (error) {
    console.warn("ordfange: the site's list " + list.name + " could not be fetched:", error);
    return null;
  }
}

async function fetchIndexed() {
  const answer = await fetchFile("index.json", true);
  if (!answer.ok) throw new Error("HTTP " + answer.status);
  const copy = answer.headers.get(kCopyHeader) !== null;
  const index = await answer.json();
  const named = index && Array.isArray(index.lists) ? index.lists : [];
  const lists = named.filter((list) => list && typeof list.name === "string" && kFileName.test(String(list.file)));
  return { lists: (await Promise.all(lists.map(fetchList))).filter(Boolean), current: !copy };
}

// A failure of the archive that the player is told of.
function faulty(fault, error) {
  const failure = new Error(kArchive + " gives no lists");
  failure.fault = fault;
  failure.reason = error;
  return failure;
}

function tooBig() {
  const error = new Error(kArchive + " is larger than " + kArchiveBytes + " bytes");
  error.name = "TooBig";
  return error;
}

// The archive's lists; null when the host has no archive. Throws when it
// cannot be fetched (to be tried at the next visit), and an error with a
// SiteListsFault (faulty) when what it holds can give no lists.
async function fetchArchive() {
  const answer = await fetchFile(kArchive, true);
  if (answer.status === 404 || answer.status === 410) return null;
  if (!answer.ok) throw new Error("HTTP " + answer.status);
  // A host that answers every address with a page of its own has none.
  if (/^text\/html/i.test(answer.headers.get("Content-Type") || "")) return null;
  let bytes = null;
  try {
    if (Number(answer.headers.get("Content-Length")) > kArchiveBytes) throw tooBig();
    bytes = new Uint8Array(await answer.arrayBuffer());
    if (bytes.length > kArchiveBytes) throw tooBig();
  } catch (error) {
    if (error.name === "TooBig") throw faulty(Fault.TooBig, error);
    throw error;
  }
  const fflate = await zipLibrary();
  let files;
  try {
    files = ZipLists.read(fflate, bytes, kArchiveLimits);
  } catch (error) {
    throw faulty(error && error.name === "TooBig" ? Fault.TooBig : Fault.Unreadable, error);
  }
  // Lists lie at the archive's top; a file in a folder, or a hidden one
  // that some systems add ("._Fugle.txt"), is none of them.
  const lists = files.filter((file) => !/[/\\]/.test(file.name) && !file.name.startsWith("."));
  return { lists, current: true };
}

async function fetchLists() {
  const indexed = fetchIndexed();
  // Settled here, so that an index the archive makes needless fails unseen.
  indexed.catch(() => {});
  return (await fetchArchive()) || (await indexed);
}

let fetched = null; // once fetched: the lists (none when they could not be)
let current = true;
let fault = null; // a SiteListsFault to tell, once
let offerWhenFetched = false;
mark("site-lists-open");
const timer = abort ? setTimeout(() => abort.abort(), kWaitMs) : 0;
export const siteListsReady = fetchLists().then(
  (got) => {
    clearTimeout(timer);
    mark("site-lists");
    fetched = got.lists;
    current = got.current;
    if (offerWhenFetched) offer();
  },
  (error) => {
    clearTimeout(timer);
    if (error && error.fault !== undefined) {
      console.warn("ordfange: the site's " + kArchive + " gives no lists:", error.reason);
      fault = error.fault;
    } else {
      console.warn("ordfange: the site's lists could not be fetched:", error);
    }
    fetched = [];
    if (offerWhenFetched) offer();
  }
);

function offer() {
  if (fault !== null) {
    web_site_lists_failed(fault);
    fault = null;
  }
  if (!fetched.length) return;
  for (const list of fetched) {
    web_site_list(list.bytes, list.name);
  }
  fetched = [];
  web_site_lists(current ? 1 : 0);
}

// The game takes the site's lists: at its start when they are fetched by
// then, else as soon as they are (the game meets them at its next new
// word, as it meets a list that another tab saved). Called once, after
// the stored lists and the record of what was offered are handed over.
export function offerSiteLists() {
  if (fetched) offer();
  else offerWhenFetched = true;
}
