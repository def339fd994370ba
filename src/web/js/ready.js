// The main window is ready for the player: the first word is shown, or the
// start's first question. The page says so (data-ready), types the keys
// kept from before, and only then lets the service worker and the pictures
// not yet shown take the network.

import { ElementId } from "@ordfange/contract";
import { install } from "./install.js";
import { fit } from "./scale.js";
import { phase } from "./state.js";
import { typeKeptKeys } from "./typeahead.js";
import { afterPaint } from "./util.js";

export function ready() {
  fit();
  document.documentElement.dataset.ready = "1";
  phase.playing = true;
  // Once the start has returned.
  queueMicrotask(typeKeptKeys);
  // The service worker's copy of the site, and the stage pictures not yet
  // shown, wait until the player sees the game, so as not to slow its start.
  afterPaint(() => {
    for (const image of document.querySelectorAll("#" + ElementId.MainClient + " img[loading=lazy]")) {
      image.loading = "eager";
    }
    install();
  });
}
