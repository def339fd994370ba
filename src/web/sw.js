// The page's service worker: keeps every file of one version of the site in
// a cache of its own, so that the page starts and plays with no network
// after the first visit. A new version (a new sw.js, with a new list of
// versioned files) is cached whole before it takes over, and the old cache
// is dropped only then; every page loads all its files from one version's
// folder, so no page is ever half old and half new.
// The build (scripts/build-web.sh) writes in the version and its files.
const VERSION = "@VERSION@";
const FILES = [/* @FILES@ */];
const CACHE = "ordfange-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("ordfange-") && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim())
  );
});

// The index of the site's lists (js/sitelists.js) is asked of the network
// first, so that a list new on the site reaches the player at the next visit
// online rather than the one after; this version's copy answers when the
// network fails, or is slower than this, marked as such (SITE_LISTS_COPY),
// since it may be older than what the page got at a visit since. Its lists
// are named by their bytes and cached as every file.
const SITE_LISTS = new URL("lister/index.json", self.registration.scope).href;
const SITE_LISTS_WAIT_MS = 3000;
const SITE_LISTS_COPY = "Ordfange-Copy";

function markedCopy(response) {
  const headers = new Headers(response.headers);
  headers.set(SITE_LISTS_COPY, "1");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

function freshOrCached(request) {
  const cached = () =>
    caches
      .open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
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

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.url.split("?")[0] === SITE_LISTS) {
    event.respondWith(freshOrCached(request));
    return;
  }
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: request.mode === "navigate" }).then((hit) => {
        if (hit) return hit;
        // The start page under any name of its folder ("/", "index.html").
        if (request.mode === "navigate") {
          return cache.match("./").then((start) => start || fetch(request));
        }
        return fetch(request);
      })
    )
  );
});
