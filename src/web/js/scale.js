// The window's scale: the main window and its dialogs fill the browser's
// window, keeping their proportions, as Windows stretches an old program;
// and the wait for the page's fonts, in which the layout is measured.

import { ElementId } from "@ordfange/contract";
import { waitFor } from "./state.js";
import { el } from "./util.js";

// The part of the page the player sees, in the page's fixed coordinates:
// the visual viewport, which a phone's on-screen keyboard shrinks while the
// page's own size stays (iOS Safari; Android Chrome too, by default), so
// that the window fits above the keyboard. Where the player has zoomed in
// with two fingers, the page's size, so that the zoom still enlarges.
function visibleArea() {
  const v = window.visualViewport;
  if (!v || v.scale > 1.01) return { left: 0, top: 0, width: innerWidth, height: innerHeight };
  return { left: v.offsetLeft, top: v.offsetTop, width: v.width, height: v.height };
}

function placeScaled(element, factor, area) {
  if (!element || element.hidden) return;
  const width = element.offsetWidth;
  const height = element.offsetHeight;
  const s = Math.min(factor, area.width / width, area.height / height);
  element.style.transform = "scale(" + s + ")";
  element.style.left = Math.round(area.left + Math.max(0, (area.width - width * s) / 2)) + "px";
  element.style.top = Math.round(area.top + Math.max(0, (area.height - height * s) / 2)) + "px";
}

// Everything shown is placed again at the main window's scale.
export function fit() {
  const area = visibleArea();
  const main = el(ElementId.MainWindow);
  const scale = Math.min(area.width / main.offsetWidth, area.height / main.offsetHeight);
  placeScaled(main, scale, area);
  for (const id of [ElementId.AboutWindow, "dialog", "editor", ElementId.ShareWindow, "ended"]) {
    placeScaled(el(id), scale, area);
  }
}

// The page's fonts are in, or given up on after a while; meanwhile the game
// hears nothing.
export const fontsLoaded = () =>
  waitFor(() => {
    const loads = Promise.all([...document.fonts].map((face) => face.load())).catch(() => {});
    const late = new Promise((resolve) => setTimeout(resolve, 3000));
    return Promise.race([loads, late]).then(fit);
  });

addEventListener("resize", fit);
// The keyboard coming and going, and the visible part moved.
if (window.visualViewport) {
  visualViewport.addEventListener("resize", fit);
  visualViewport.addEventListener("scroll", fit);
}
