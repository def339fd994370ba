// The page's service worker: keeps every file of one version of one copy of
// the site in a cache of its own, so that the page starts and plays with no
// network after the first visit.
//
// - One copy, one set of caches. A host may serve several copies of the site
//   in folders of its own (/a/, /b/, two versions perhaps); each registers
//   this worker with its folder as the scope, and every cache is named by
//   that scope, so that a copy only ever drops caches of its own.
// - A new version (a new sw.js, with a new list of versioned files) is
//   cached whole before it takes over. The caches of older versions stay as
//   long as a page of theirs is open: such a page fetches its libraries
//   (the .zip library, the QR code's) only when first needed, from its own
//   version's folder, which the host may no longer have.
// - A file is cached only if it is the file the build named: its SHA-256
//   must be the one written in below. A half-deployed host, or anything
//   between the host and the browser, cannot put other bytes into the copy.
// - Only the site's own addresses get the start page: its folder and
//   index.html. Any other address goes to the network, and with no network
//   gets a short Danish answer with status 404, never the start page.
// The build (scripts/web-lists.py) writes in the version and the files:
// their paths, relative to the scope, and the base64 SHA-256 of each ("./"
// is index.html).
const VERSION = "@VERSION@";
const FILES = {/* @FILES@ */};

const SCOPE = self.registration.scope;
const COPY = "ordfange " + SCOPE + " ";
const CACHE = COPY + VERSION;
// A cache's record of the windows that had its version open when a newer
// one took over: an address of the cache itself, never one of the site's.
const HOLDERS = new URL("ordfange-holders.json", SCOPE).href;

function address(path) {
  return new URL(path, SCOPE).href;
}

const NAMED = new Map(Object.entries(FILES).map(([path, digest]) => [address(path), digest]));
const START = address("./");
const INDEX = address("index.html");

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return btoa(String.fromCharCode(...digest));
}

// The network's answer for one of the build's files, and whether it is that
// file.
async function fetchNamed(url, init) {
  const response = await fetch(url, init);
  const named = response.ok && (await sha256(await response.clone().arrayBuffer())) === NAMED.get(url);
  return { response, named };
}

// This copy's caches of older versions, the worker before this one's
// (named "ordfange-<version>", with no copy in the name) among them when
// they hold this copy's start page.
async function olderCaches() {
  const older = [];
  for (const name of await caches.keys()) {
    if (name.startsWith(COPY) && name !== CACHE) older.push(name);
    else if (name.startsWith("ordfange-") && (await (await caches.open(name)).match(START))) older.push(name);
  }
  return older;
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      // Every file first, then into the cache: a version is cached whole or
      // not at all, and a failed install leaves the version before in charge.
      const answers = await Promise.all(
        Array.from(NAMED.keys(), async (url) => {
          const { response, named } = await fetchNamed(url, { cache: "reload" });
          if (!named) throw new Error(`${url}: not the file of version ${VERSION} (${response.status})`);
          return [url, response];
        })
      );
      try {
        const cache = await caches.open(CACHE);
        await Promise.all(answers.map(([url, response]) => cache.put(url, response)));
      } catch (error) {
        await caches.delete(CACHE);
        throw error;
      }
      await self.skipWaiting();
    })()
  );
});

function windowsOfThisCopy() {
  return self.clients
    .matchAll({ type: "window", includeUncontrolled: true })
    .then((found) => found.filter((client) => client.url.startsWith(SCOPE)));
}

// Drops the caches of this copy's older versions that no open window needs:
// the version just replaced is kept for the windows open now (they were
// started before this version took over), and a version kept before for as
// long as one of the windows it recorded is still open.
async function dropUnneeded() {
  const open = await windowsOfThisCopy();
  const openIds = new Set(open.map((client) => client.id));
  await Promise.all(
    (await olderCaches()).map(async (name) => {
      const cache = await caches.open(name);
      const record = await cache.match(HOLDERS);
      const holders = record ? (await record.json()).filter((id) => openIds.has(id)) : Array.from(openIds);
      if (holders.length === 0) return caches.delete(name);
      return cache.put(HOLDERS, new Response(JSON.stringify(holders), { headers: { "Content-Type": "application/json" } }));
    })
  );
}

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      await dropUnneeded();
      await self.clients.claim();
    })()
  );
});

// A page has started (js/install.js): the windows of older versions that
// were open before it may have gone, a reloaded one among them.
self.addEventListener("message", (event) => {
  if (event.data === "opened") event.waitUntil(dropUnneeded());
});

// The index of the site's lists (js/sitelists.js) is asked of the network
// first, so that a list new on the site reaches the player at the next visit
// online rather than the one after; this version's copy answers when the
// network fails, or is slower than this, marked as such (SITE_LISTS_COPY),
// since it may be older than what the page got at a visit since. Its lists
// are named by their bytes and cached as every file.
const SITE_LISTS = address("lister/index.json");
const SITE_LISTS_WAIT_MS = 3000;
const SITE_LISTS_COPY = "Ordfange-Copy";

function markedCopy(response) {
  const headers = new Headers(response.headers);
  headers.set(SITE_LISTS_COPY, "1");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

function freshOrCached(request) {
  const cached = () =>
    openCache()
      .then((cache) => cache.match(SITE_LISTS))
      .then((hit) => hit && markedCopy(hit));
  return new Promise((resolve, reject) => {
    let answered = false;
    const answer = (response) => {
      if (answered) return;
      answered = true;
      resolve(response);
    };
    const fallBack = (error) =>
      cached().then((hit) => {
        if (hit) answer(hit);
        else if (error) reject(error);
      });
    const timer = setTimeout(() => fallBack(null), SITE_LISTS_WAIT_MS);
    fetch(request).then(
      (response) => {
        clearTimeout(timer);
        if (response.ok) return answer(response);
        return fallBack(null).then(() => answer(response));
      },
      (error) => {
        clearTimeout(timer);
        return fallBack(error);
      }
    );
  });
}

// The site's lists as one .zip (js/sitelists.js), which a school puts
// beside the page with no build, so that no build names it: always the
// network's answer, never a cached one, since a new version of it must reach
// the player at the next visit online. The page keeps the lists it took in
// its own storage; with no network the fetch fails, and the page plays on
// with those.
const SITE_ARCHIVE = address("lister/ordlister.zip");

// This version's cache, opened once for every request the worker answers:
// a page's start asks for a dozen files at once, each a wait for the
// browser's answer. The match's answer is given as it is, so that the page
// compiles the WebAssembly as it streams in (its type, application/wasm,
// as the host sent it) and the browser can keep what it compiled beside it.
let thisCache = null;
function openCache() {
  if (!thisCache) {
    thisCache = caches.open(CACHE).catch((error) => {
      thisCache = null; // asked again at the next request
      throw error;
    });
  }
  return thisCache;
}

// A file of this version: from its cache, else from the network (and into
// the cache, if it is the file the build named).
async function ownFile(url) {
  const cache = await openCache();
  const hit = await cache.match(url);
  if (hit) return hit;
  const { response, named } = await fetchNamed(url);
  if (named) await cache.put(url, response.clone());
  return response;
}

// What the site holds no more, or never held: an older version's file, for
// a window of that version still open, else the network's answer. With no
// network, an address the site does not know gets a short page that says
// so, with status 404 (the start page would never start there).
async function otherAddress(request, url) {
  for (const name of await olderCaches()) {
    const hit = url !== HOLDERS && (await (await caches.open(name)).match(url));
    if (hit) return hit;
  }
  try {
    return await fetch(request);
  } catch (error) {
    if (request.mode !== "navigate") throw error;
    const page =
      '<!DOCTYPE html><html lang="da"><head><meta charset="utf-8"><title>Ordfange: siden findes ikke</title></head>' +
      "<body><h1>Siden findes ikke</h1><p>Ordfange har ingen side med denne adresse, og der er ingen forbindelse til " +
      'nettet.</p><p><a href="' +
      START +
      '">Til Ordfange</a></p></body></html>';
    return new Response(page, { status: 404, statusText: "Not Found", headers: { "Content-Type": "text/html; charset=utf-8" } });
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(SCOPE)) return;
  const url = request.url.split("#")[0];
  const bare = url.split("?")[0];
  if (bare === SITE_LISTS) {
    event.respondWith(freshOrCached(request));
    return;
  }
  if (bare === SITE_ARCHIVE) {
    event.respondWith(fetch(request));
    return;
  }
  if (request.mode === "navigate" && (bare === START || bare === INDEX)) {
    // The start page under either of its names, with whatever a link
    // carries after it.
    event.respondWith(ownFile(START));
    return;
  }
  if (NAMED.has(url)) {
    event.respondWith(ownFile(url));
    return;
  }
  event.respondWith(otherAddress(request, url));
});
