// Lists shared by links: the game's payload packed for a link, a link's
// data unpacked (linkpack.js, with the .zip library), the sharing dialog
// with the link, its QR code (qrcode-generator from npm, fetched from the
// page's own folder when first needed) and a button that copies it, and
// the link that opened the page handed to the game, at the start and
// whenever the address's fragment changes. What a link holds, and whether
// it is any good, is the game's to say (page.cpp's PackForLink,
// UnpackLink, ShowShare and ForgetLink).

import { LinkUnpacking } from "@ordfange/contract";
import { web_link, web_link_packed, web_link_unpacked } from "@ordfange/exports";
import { openLayer } from "./dialogs.js";
import { LinkPack } from "./linkpack.js";
import { fit } from "./scale.js";
import { isBusy, phase, waitFor } from "./state.js";
import { el, library, zipLibrary } from "./util.js";

// The QR code's library, loaded once.
const qr = () => library("qrcode.js", "qrcode");

const pageAddress = () => location.href.split("#")[0];

export function packLink(payload) {
  const address = pageAddress();
  waitFor(() => zipLibrary().then((fflate) => LinkPack.pack(fflate, payload))).then(
    (packed) => web_link_packed(packed, 1, address),
    (error) => {
      console.error(error);
      web_link_packed(null, 0, address);
    }
  );
}

export function unpackLink(packed, limit) {
  waitFor(() => zipLibrary().then((fflate) => LinkPack.unpack(fflate, packed, limit))).then(
    (unpacked) => web_link_unpacked(unpacked.bytes, LinkUnpacking[unpacked.result]),
    (error) => {
      console.error(error);
      web_link_unpacked(null, LinkUnpacking.Failed);
    }
  );
}

export const forgetLink = () => history.replaceState(history.state, "", location.pathname + location.search);

// The link that opened the page, or that the address now holds: handed to
// the game once nothing of the page's own is open (the sharing dialog, an
// import being read); the game itself holds it while one of its dialogs is
// open.
export function takeLink(fragment) {
  const link = typeof fragment === "string" ? fragment : location.hash;
  if (!phase.started || phase.over || !link) return;
  if (isBusy()) {
    setTimeout(() => takeLink(link), 250);
    return;
  }
  web_link(link);
}

// The QR code of a link on the canvas, with the quiet zone of four modules
// that readers need around it, each module a whole number of pixels; the
// canvas tells its version.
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
      return document.execCommand("copy");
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
export function showShare(what) {
  waitFor(() =>
    openLayer(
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
              fit();
            },
            (error) => console.error(error)
          );
        }
        fit();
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
        return (event) => {
          if (event.key === "Escape") {
            event.preventDefault();
            share.finish();
          } else if (event.key === "Tab") {
            event.preventDefault();
            const order = [el("share-link"), el("share-copy"), el("share-close")];
            const at = order.indexOf(document.activeElement);
            order[(at + (event.shiftKey ? order.length - 1 : 1)) % order.length].focus();
          }
        };
      },
      null
    )
  );
}

el("share-copy").addEventListener("click", () => {
  if (!share) return;
  const shown = share;
  copy(shown.link).then((copied) => {
    if (share === shown) el("share-status").textContent = copied ? shown.copied : shown.notCopied;
  });
});
el("share-close").addEventListener("click", () => share && share.finish());
addEventListener("hashchange", takeLink);
