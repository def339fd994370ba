// Keys typed before the game has started (the window is there from the
// first paint, inert until then) are kept, in order, and once the first
// word is shown they are typed into the window as the player typed them,
// the focus then being where the game puts it: as Windows keeps the keys
// typed while a program starts for its window. A player who starts typing
// as soon as the window shows loses none of those letters. They are let go
// if the start ends in a question instead: they were typed for the game,
// not as its answer, nor as the answer to what a kept key brings up. Keys
// with Ctrl or the system key stay the browser's.

import { isBusy, phase } from "./state.js";

const typedAhead = [];

// A key typed before the start (events.js hands over every key until then).
export function keepKey(event) {
  const altGraph = !!(event.getModifierState && event.getModifierState("AltGraph"));
  if ((event.ctrlKey || event.metaKey) && !altGraph) return;
  if ([...event.key].length !== 1 && !["Backspace", "Enter", "Escape", "Tab", "F10"].includes(event.key)) return;
  if (event.isComposing) return;
  event.preventDefault();
  typedAhead.push({
    key: event.key,
    altKey: event.altKey,
    shiftKey: event.shiftKey,
    modifierAltGraph: altGraph,
    bubbles: true,
    cancelable: true,
  });
}

export function typeKeptKeys() {
  for (const typed of typedAhead.splice(0)) {
    if (phase.over || isBusy()) return;
    (document.activeElement || document.body).dispatchEvent(new KeyboardEvent("keydown", typed));
  }
}
