// Lists shared by links: the game's payload packed for a link, a link's
// data unpacked (js/linkpack.js, with the .zip library), the sharing dialog
// with the link, its QR code (qrcode-generator from npm, fetched from the
// page's own folder when first needed) and a button that copies it, and
// the link that opened the page handed to the game, at the start and
// whenever the address's fragment changes. What a link holds, and whether
// it is any good, is the game's to say (page.cpp's PackForLink,
// UnpackLink, ShowShare and ForgetLink).

(function () {
  const P = Page;
  const doc = document;
  const el = P.el;
  const LinkUnpacking = PageContract.LinkUnpacking;

  // The QR code's library, loaded once.
  const qr = () => P.library("qrcode.js", "qrcode");

  const pageAddress = () => location.href.split("#")[0];

  P.packLink = (payload) => {
    const address = pageAddress();
    P.waitFor(() => P.zipLibrary().then((fflate) => LinkPack.pack(fflate, payload))).then(
      (packed) => {
        P.handOver(packed);
        Module._web_link_packed(1, allocateUTF8(address));
      },
      (error) => {
        console.error(error);
        Module._web_link_packed(0, allocateUTF8(address));
      }
    );
  };

  P.unpackLink = (packed, limit) => {
    P.waitFor(() => P.zipLibrary().then((fflate) => LinkPack.unpack(fflate, packed, limit))).then(
      (unpacked) => {
        if (unpacked.bytes) P.handOver(unpacked.bytes);
        Module._web_link_unpacked(LinkUnpacking[unpacked.result]);
      },
      (error) => {
        console.error(error);
        Module._web_link_unpacked(LinkUnpacking.Failed);
      }
    );
  };

  P.forgetLink = () => history.replaceState(history.state, "", location.pathname + location.search);

  // The link that opened the page, or that the address now holds: handed
  // to the game once nothing of the page's own is open (the sharing
  // dialog, an import being read); the game itself holds it while one of
  // its dialogs is open.
  P.takeLink = (fragment) => {
    const link = typeof fragment === "string" ? fragment : location.hash;
    if (!P.started || P.over || !link) return;
    if (P.busy) {
      setTimeout(() => P.takeLink(link), 250);
      return;
    }
    Module._web_link(allocateUTF8(link));
  };

  // The QR code of a link on the canvas, with the quiet zone of four
  // modules that readers need around it, each module a whole number of
  // pixels; the canvas tells its version.
  const QR_SIZE = 316; // the most pixels the code may take, quiet zone included
  function drawQr(canvas, link, qrcode) {
    const code = qrcode(0, "L");
    code.addData(link, "Byte");
    code.make();
    const count = code.getModuleCount();
    const quiet = 4;
    const cell = Math.max(1, Math.floor(QR_SIZE / (count + 2 * quiet)));
    canvas.width = canvas.height = (count + 2 * quiet) * cell;
    const context = canvas.getContext("2d");
    context.fillStyle = "#fff";
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = "#000";
    for (let row = 0; row < count; row++) {
      for (let column = 0; column < count; column++) {
        if (code.isDark(row, column)) context.fillRect((column + quiet) * cell, (row + quiet) * cell, cell, cell);
      }
    }
    canvas.dataset.version = String((count - 17) / 4);
    canvas.hidden = false;
  }

  function copy(link) {
    const field = el("share-link");
    const byHand = () => {
      field.focus();
      field.select();
      try {
        return doc.execCommand("copy");
      } catch (error) {
        console.warn(error);
        return false;
      }
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      return navigator.clipboard.writeText(link).then(() => true, byHand);
    }
    return Promise.resolve(byHand());
  }

  // The sharing dialog: open until the player closes it.
  let share = null;
  P.showShare = (what) => {
    P.waitFor(() =>
      P.openLayer(
        el("share-layer"),
        (close) => {
          const canvas = el("share-qr");
          el("share-caption").textContent = what.caption;
          el("share-words").textContent = what.words;
          el("share-link").value = what.link;
          el("share-note").textContent = what.note;
          el("share-note").hidden = !what.note;
          el("share-status").textContent = "";
          canvas.hidden = true;
          delete canvas.dataset.version;
          if (what.qrCode) {
            qr().then(
              (qrcode) => {
                if (share) drawQr(canvas, what.link, qrcode);
                P.fit();
              },
              (error) => console.error(error)
            );
          }
          P.fit();
          el("share-copy").focus();
          share = {
            link: what.link,
            copied: what.copied,
            notCopied: what.notCopied,
            finish() {
              share = null;
              close(null);
            },
          };
        },
        null
      )
    );
  };

  function shareKey(event) {
    if (event.key === "Escape") {
      event.preventDefault();
      share.finish();
    } else if (event.key === "Tab") {
      event.preventDefault();
      const order = [el("share-link"), el("share-copy"), el("share-close")];
      const at = order.indexOf(doc.activeElement);
      order[(at + (event.shiftKey ? order.length - 1 : 1)) % order.length].focus();
    }
  }
  // A key while the sharing dialog is open is its own.
  const otherModalKey = P.modalKey;
  P.modalKey = (event) => {
    if (!share) return otherModalKey(event);
    shareKey(event);
    return true;
  };

  doc.addEventListener("DOMContentLoaded", () => {
    el("share-copy").addEventListener("click", () => {
      if (!share) return;
      const shown = share;
      copy(shown.link).then((copied) => {
        if (share === shown) el("share-status").textContent = copied ? shown.copied : shown.notCopied;
      });
    });
    el("share-close").addEventListener("click", () => share && share.finish());
    addEventListener("hashchange", P.takeLink);
  });
})();
