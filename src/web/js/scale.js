// The window's scale: the main window and its dialogs fill the browser's
// window, keeping their proportions, as Windows stretches an old program;
// and the wait for the page's fonts, in which the layout is measured.

(function () {
  const P = Page;
  const doc = document;
  const el = P.el;
  const ElementId = PageContract.ElementId;

  function placeScaled(element, factor) {
    if (!element || element.hidden) return;
    const width = element.offsetWidth;
    const height = element.offsetHeight;
    const s = Math.min(factor, innerWidth / width, innerHeight / height);
    element.style.transform = "scale(" + s + ")";
    element.style.left = Math.max(0, Math.round((innerWidth - width * s) / 2)) + "px";
    element.style.top = Math.max(0, Math.round((innerHeight - height * s) / 2)) + "px";
  }
  // Everything shown is placed again at the main window's scale.
  P.fit = () => {
    const main = el(ElementId.MainWindow);
    const scale = Math.min(innerWidth / main.offsetWidth, innerHeight / main.offsetHeight);
    placeScaled(main, scale);
    for (const id of [ElementId.AboutWindow, "dialog", "editor", "ended"]) placeScaled(el(id), scale);
  };

  // The page's fonts are in, or given up on after a while; meanwhile the
  // game hears nothing.
  P.fontsLoaded = () =>
    P.waitFor(() => {
      const loads = Promise.all([...doc.fonts].map((face) => face.load())).catch(() => {});
      const late = new Promise((resolve) => setTimeout(resolve, 3000));
      return Promise.race([loads, late]).then(() => P.fit());
    });

  doc.addEventListener("DOMContentLoaded", () => addEventListener("resize", () => P.fit()));
})();
