// Scales the main window to the browser's window before the page's first
// paint, keeping its proportions as Windows stretches an old program: from
// the window's size, which the build writes in (prewrite/prewrite.cpp), as
// custom properties by which ordfange.css places the window until
// js/scale.js places it itself. The build puts this script into the page's
// head, in front of the style sheet, so that nothing waits for it.
(function () {
  const width = Number("@WINDOW_WIDTH@");
  const height = Number("@WINDOW_HEIGHT@");
  const scale = Math.min(innerWidth / width, innerHeight / height);
  const root = document.documentElement.style;
  root.setProperty("--fit-scale", String(scale));
  root.setProperty("--fit-left", Math.max(0, Math.round((innerWidth - width * scale) / 2)) + "px");
  root.setProperty("--fit-top", Math.max(0, Math.round((innerHeight - height * scale) / 2)) + "px");
})();
