// Installing: once the player sees the game (or it has stopped), the
// service worker (sw.js) is registered, and keeps a copy of this version of
// the site, so that the page starts and plays with no network.

(function () {
  const P = Page;
  let installed = false;
  P.install = () => {
    if (installed) return;
    installed = true;
    if ("serviceWorker" in navigator && location.protocol !== "file:") {
      navigator.serviceWorker.register("sw.js").catch(() => {});
    }
  };
})();
