// Places a window of the page at the scale of the browser's window (at
// most `factor`), centred: the main window fills it keeping its proportions,
// as Windows stretches an old program. The build writes this script into
// index.html right behind the main window (prewrite/writepage.py), so that
// the window is at its place from the first paint on; js/scale.js places
// every window again with it when the browser's window changes.
/* exported placeScaled */
function placeScaled(element, factor) {
  if (!element || element.hidden) return;
  const width = element.offsetWidth;
  const height = element.offsetHeight;
  const s = Math.min(factor, innerWidth / width, innerHeight / height);
  element.style.transform = "scale(" + s + ")";
  element.style.left = Math.max(0, Math.round((innerWidth - width * s) / 2)) + "px";
  element.style.top = Math.max(0, Math.round((innerHeight - height * s) / 2)) + "px";
}
placeScaled(document.getElementById("Form1"), Infinity);
