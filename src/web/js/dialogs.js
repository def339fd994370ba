// The page's own dialogs and its list editor: shown one at a time in front
// of everything, which is out of reach meanwhile (inert), with the keys of
// a desktop's message box; the C++ hears the answer when the player closes
// one (page.cpp's ShowDialog and OpenEditor). openLayer is the same for
// the sharing dialog (share.js); modalKey gives each open layer its keys.

import { DialogKind, ElementId } from "@ordfange/contract";
import { web_dialog_closed, web_editor_closed } from "@ordfange/exports";
import { ready } from "./ready.js";
import { fit } from "./scale.js";
import { waitFor } from "./state.js";
import { el, restoreFocus } from "./util.js";

// Everything outside the open dialog is out of reach: made inert, except
// the window that had the focus. An inert window leaves what the browser
// tells screen readers, and one that loses the control it was reading
// before it hears of the focus in the dialog says nothing of the dialog;
// that window is kept from the pointer by the layer in front and from the
// keys by the dialog (modalKey).
let inertCount = 0;
function setInert(on, except, keep) {
  inertCount += on ? 1 : -1;
  for (const id of [ElementId.MainWindow, ElementId.AboutWindow, "editor-layer", "share-layer"]) {
    const element = el(id);
    if (element === except) continue;
    const kept = on && keep && element.contains(keep);
    if (!kept) element.inert = inertCount > 0 && !element.contains(except);
  }
}

// The keys of the open layers, by layer id, in the order in which they
// take them: the sharing dialog's first, as it was opened from the game's.
const keysOf = new Map([
  ["share-layer", null],
  ["dialog-layer", null],
  ["editor-layer", null],
]);

// A key while a layer is open is the layer's (true), and only the layer's.
export function modalKey(event) {
  for (const keys of keysOf.values()) {
    if (keys) {
      keys(event);
      return true;
    }
  }
  return false;
}

// Shows a layer in front and gives the promise of its result: show(close)
// fills the layer and gives the layer's key handler, which has the keys
// until close(result) hides the layer again. A layer that fails to show is
// closed at once, with `failed` as its result, so that nothing is left out
// of reach or waiting for it; the layer answers keys only once show has
// returned.
export function openLayer(layer, show, failed) {
  return new Promise((resolve) => {
    const back = document.activeElement;
    let open = false;
    const close = (result) => {
      layer.hidden = true;
      keysOf.set(layer.id, null);
      if (open) setInert(false, layer);
      open = false;
      restoreFocus(back);
      resolve(result);
    };
    try {
      open = true;
      setInert(true, layer, back);
      layer.hidden = false;
      const keys = show(close);
      if (open) keysOf.set(layer.id, keys);
    } catch (error) {
      console.error(error);
      close(failed);
    }
  });
}

// Moves the focus round the layer's controls (Tab, Shift+Tab).
function tabRound(event, order) {
  event.preventDefault();
  const at = order.indexOf(document.activeElement);
  order[(at + (event.shiftKey ? order.length - 1 : 1)) % order.length].focus();
}

// The dialogs: one at a time, each waiting for the one before. safe: a
// question whose Annuller has the focus, so that Enter or Space pressed
// without reading never answers OK. Gives the promise of the answer (OK).
let dialogChain = Promise.resolve();
let finishDialog = null; // the open one's
export function dialog(kind, caption, text, safe) {
  // A question the player cannot see is answered as Esc answers it.
  const unseen = kind !== DialogKind.Question;
  const shown = waitFor(() =>
    dialogChain.then(() =>
      openLayer(
        el("dialog-layer"),
        (close) => {
          el("dialog-caption").textContent = caption;
          el("dialog-text").textContent = text;
          el("dialog-icon").hidden = kind !== DialogKind.Error;
          el("dialog-cancel").hidden = kind !== DialogKind.Question;
          // A text too long for the dialog scrolls, and can be reached by
          // Tab to be scrolled with the keys.
          const body = el("dialog-text");
          body.scrollTop = 0;
          // Only then is it focusable: a focusable text is announced as
          // something to click.
          if (body.scrollHeight > body.clientHeight) body.tabIndex = 0;
          else body.removeAttribute("tabindex");
          fit();
          el(safe && kind === DialogKind.Question ? "dialog-cancel" : "dialog-ok").focus();
          ready();
          finishDialog = (ok) => {
            finishDialog = null;
            close(ok);
          };
          return (event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              finishDialog(document.activeElement !== el("dialog-cancel"));
            } else if (event.key === "Escape") {
              event.preventDefault();
              finishDialog(kind !== DialogKind.Question);
            } else if (event.key === "Tab") {
              const order = [el("dialog-text"), el("dialog-ok"), el("dialog-cancel")];
              tabRound(event, order.filter((element) => !element.hidden && element.tabIndex >= 0));
            }
          };
        },
        unseen
      )
    )
  );
  dialogChain = shown.catch(() => {});
  return shown;
}

// The same for the C++, which does not wait: it hears of the answer.
export function showDialog(kind, caption, text, safe) {
  dialog(kind, caption, text, safe).then((ok) => web_dialog_closed(ok ? 1 : 0));
}

// The list editor: gives the edited text, or null when the player cancels.
let finishEditor = null;
export function editor(name, text) {
  return waitFor(() =>
    openLayer(
      el("editor-layer"),
      (close) => {
        const area = el("editor-text");
        el("editor-caption").textContent = name;
        area.value = text;
        fit();
        area.focus();
        area.setSelectionRange(0, 0);
        area.scrollTop = 0;
        finishEditor = (saved) => {
          finishEditor = null;
          const result = saved ? area.value : null;
          area.value = "";
          close(result);
        };
        return (event) => {
          if (event.key === "Escape") {
            event.preventDefault();
            finishEditor(false);
          } else if (event.key === "Tab") {
            tabRound(event, [area, el("editor-save"), el("editor-cancel")]);
          }
        };
      },
      null
    )
  );
}

export function openEditor(name, text) {
  editor(name, text).then((edited) => web_editor_closed(edited));
}

el("dialog-ok").addEventListener("click", () => finishDialog && finishDialog(true));
el("dialog-cancel").addEventListener("click", () => finishDialog && finishDialog(false));
el("editor-save").addEventListener("click", () => finishEditor && finishEditor(true));
el("editor-cancel").addEventListener("click", () => finishEditor && finishEditor(false));
