// The page's own dialogs and its list editor: shown one at a time in front
// of everything, which is out of reach meanwhile (inert), with the keys of
// a desktop's message box; the C++ hears the answer when the player closes
// one (page.cpp's ShowDialog and OpenEditor).

(function () {
  const P = Page;
  const doc = document;
  const el = P.el;
  const DialogKind = PageContract.DialogKind;
  const ElementId = PageContract.ElementId;

  // Everything outside the open dialog is out of reach: made inert, except
  // the window that had the focus. An inert window leaves what the browser
  // tells screen readers, and one that loses the control it was reading
  // before it hears of the focus in the dialog says nothing of the dialog;
  // that window is kept from the pointer by the layer in front and from the
  // keys by the dialog (P.modalKey).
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

  // Shows a layer in front and gives the promise of its result: show(close)
  // fills the layer and makes it answer; close(result) hides it again. A
  // layer that fails to show is closed at once, with `failed` as its
  // result, so that nothing is left out of reach or waiting for it; show
  // makes the layer answer keys only as its last step.
  function openLayer(layer, show, failed) {
    return new Promise((resolve) => {
      const back = doc.activeElement;
      let open = false;
      const close = (result) => {
        layer.hidden = true;
        if (open) setInert(false, layer);
        open = false;
        P.restoreFocus(back);
        resolve(result);
      };
      try {
        open = true;
        setInert(true, layer, back);
        layer.hidden = false;
        show(close);
      } catch (error) {
        console.error(error);
        close(failed);
      }
    });
  }

  P.openLayer = openLayer;

  // The dialogs: one at a time, each waiting for the one before.
  let dialogChain = Promise.resolve();
  let dialog = null; // the open one: {kind, finish}
  // safe: a question whose Annuller has the focus, so that Enter or Space
  // pressed without reading never answers OK.
  P.dialog = (kind, caption, text, safe) => {
    // A question the player cannot see is answered as Esc answers it.
    const unseen = kind !== DialogKind.Question;
    const shown = P.waitFor(() =>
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
            P.fit();
            el(safe && kind === DialogKind.Question ? "dialog-cancel" : "dialog-ok").focus();
            P.ready();
            dialog = {
              kind,
              finish(ok) {
                dialog = null;
                close(ok);
              },
            };
          },
          unseen
        )
      )
    );
    dialogChain = shown.catch(() => {});
    return shown;
  };
  // The same for the C++, which does not wait: it hears of the answer.
  P.showDialog = (kind, caption, text, safe) => {
    P.dialog(kind, caption, text, safe).then((ok) => Module._web_dialog_closed(ok ? 1 : 0));
  };
  function dialogKey(event) {
    const ok = el("dialog-ok");
    const cancel = el("dialog-cancel");
    if (event.key === "Enter") {
      event.preventDefault();
      dialog.finish(doc.activeElement !== cancel);
    } else if (event.key === "Escape") {
      event.preventDefault();
      dialog.finish(dialog.kind !== DialogKind.Question);
    } else if (event.key === "Tab") {
      event.preventDefault();
      const order = [el("dialog-text"), ok, cancel].filter((element) => !element.hidden && element.tabIndex >= 0);
      const at = order.indexOf(doc.activeElement);
      order[(at + (event.shiftKey ? order.length - 1 : 1)) % order.length].focus();
    }
  }

  // The list editor: gives the edited text, or null when the player cancels.
  let editor = null;
  P.editor = (name, text) =>
    P.waitFor(() =>
      openLayer(
        el("editor-layer"),
        (close) => {
          const area = el("editor-text");
          el("editor-caption").textContent = name;
          area.value = text;
          P.fit();
          area.focus();
          area.setSelectionRange(0, 0);
          area.scrollTop = 0;
          editor = {
            finish(saved) {
              editor = null;
              const result = saved ? area.value : null;
              area.value = "";
              close(result);
            },
          };
        },
        null
      )
    );
  P.openEditor = (name, text) => {
    P.editor(name, text).then((edited) => Module._web_editor_closed(edited === null ? 0 : allocateUTF8(edited)));
  };
  function editorKey(event) {
    if (event.key === "Escape") {
      event.preventDefault();
      editor.finish(false);
    } else if (event.key === "Tab") {
      event.preventDefault();
      const order = [el("editor-text"), el("editor-save"), el("editor-cancel")];
      const at = order.indexOf(doc.activeElement);
      order[(at + (event.shiftKey ? order.length - 1 : 1)) % order.length].focus();
    }
  }

  // A key while a dialog or the editor is open is theirs (true), and only
  // theirs.
  P.modalKey = (event) => {
    if (dialog) dialogKey(event);
    else if (editor) editorKey(event);
    else return false;
    return true;
  };

  doc.addEventListener("DOMContentLoaded", () => {
    el("dialog-ok").addEventListener("click", () => dialog && dialog.finish(true));
    el("dialog-cancel").addEventListener("click", () => dialog && dialog.finish(false));
    el("editor-save").addEventListener("click", () => editor && editor.finish(true));
    el("editor-cancel").addEventListener("click", () => editor && editor.finish(false));
  });
})();
