// Installing: once the player sees the game (or it has stopped), the
// service worker (sw.js) is registered, and keeps a copy of this version of
// the site, so that the page starts and plays with no network. The worker
// is then told that a page of this version is open: the pages that held an
// older version may have gone meanwhile, and that version's files with them.

let installed = false;

export function install() {
  if (installed) return;
  installed = true;
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker
      .register("sw.js")
      .then(() => navigator.serviceWorker.ready)
      .then((registration) => registration.active && registration.active.postMessage("opened"))
      .catch(() => {});
  }
}
