// Whether the game hears the player: the one gate of the game's Event
// exports (the facade "@ordfange/exports" asks hearsPlayer), and the waits
// of the page (its dialogs, a file being read) during which it hears
// nothing.

// The game's phases as the page sees them.
export const phase = {
  started: false, // the game's module runs
  playing: false, // the first word is shown (or the start's first question)
  over: false, // the game has ended (Exit, or a fault it cannot go on from)
};

let busy = 0; // open dialogs and other waits

export const isBusy = () => busy > 0;

export const hearsPlayer = () => phase.started && !phase.over && busy === 0;

// Runs work (a function that gives a promise, or a value) as a wait of the
// page: the game hears nothing until it has settled, however it ends, a
// throw or a rejection included. Gives work's promise.
export function waitFor(work) {
  busy++;
  let settled;
  try {
    settled = Promise.resolve(work());
  } catch (error) {
    settled = Promise.reject(error);
  }
  return settled.finally(() => {
    busy--;
  });
}
