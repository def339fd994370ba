// What the game's C++ reaches of the page (page.cpp's functions, as
// Module.page): the elements the window is made of, its texts and
// measures, and each concern's functions that the game calls (dialogs,
// storage, files, sharing). The page decides nothing about the game: it
// shows what the window logic reports.

import { BoxPart, Control, ElementId, IdPart, TextExtent } from "@ordfange/contract";
import { openEditor, showDialog } from "./dialogs.js";
import { closePopups, setValue } from "./events.js";
import { archiveAdd, archiveOffer, chooseFiles, download } from "./files.js";
import { install } from "./install.js";
import { ready } from "./ready.js";
import { fit } from "./scale.js";
import { forgetLink, packLink, showShare, unpackLink } from "./share.js";
import { phase } from "./state.js";
import { awaitWrites, keepForGood, keepList, removeList, setOffered } from "./storage.js";
import { base, el, restoreFocus } from "./util.js";

// What the page says if the game stops on a fault it cannot go on from.
let stoppedText = "";

function create(parent, tag, id, before) {
  const element = document.createElement(tag);
  element.id = id;
  const host = el(parent);
  const next = before ? el(before) : null;
  if (next && next.parentNode === host) host.insertBefore(element, next);
  else host.appendChild(element);
}

// The room the element's text takes in its font, as one number
// (PAGE_TEXT_EXTENT).
function measure(id) {
  const element = el(id);
  const style = getComputedStyle(element);
  const ruler = el(ElementId.Ruler);
  for (const property of ["fontFamily", "fontSize", "fontWeight", "fontStyle"]) ruler.style[property] = style[property];
  ruler.textContent = element.textContent;
  const box = ruler.getBoundingClientRect();
  const width = Math.min(Math.ceil(box.width), TextExtent.MostWidth);
  return (width << TextExtent.WidthShift) | Math.min(Math.ceil(box.height), TextExtent.MostHeight);
}

function clearOptions() {
  el(Control.Box + BoxPart.List).textContent = "";
  el(Control.Box).removeAttribute("aria-activedescendant");
}

function addOption(text) {
  const list = el(Control.Box + BoxPart.List);
  const option = document.createElement("li");
  option.id = Control.Box + IdPart.BoxOption + list.childElementCount;
  option.setAttribute("role", "option");
  option.setAttribute("aria-selected", "false");
  option.textContent = text;
  list.appendChild(option);
}

// A polite announcement, each in a line of its own added to the live
// region: a screen reader that comes to it after the next one still reads
// its own text, and the same text again is a new line, read again. Only
// the last few lines stay.
function announce(text) {
  const region = el(ElementId.GameLive);
  const line = document.createElement("p");
  line.textContent = text;
  region.appendChild(line);
  while (region.childElementCount > 8) region.firstElementChild.remove();
}

function showWindow(id, shown) {
  const window = el(id);
  if (shown) {
    const active = document.activeElement;
    if (active && !window.contains(active)) window.dataset.back = active.id || "";
    window.hidden = false;
    fit();
    window.focus();
    return;
  }
  const hadFocus = window.contains(document.activeElement);
  window.hidden = true;
  if (hadFocus) restoreFocus(el(window.dataset.back || Control.Word) || el(Control.Word));
}

// The game has ended: the page says so and offers to start again.
export function ended() {
  phase.over = true;
  closePopups();
  for (const id of [ElementId.MainWindow, ElementId.AboutWindow]) el(id).hidden = true;
  el("ended").hidden = false;
  fit();
  el("restart").focus();
}

// The game stopped on a fault: the page says so in the game's own words,
// given while it ran (storage.js keeps the lists' state up to date
// meanwhile).
export function stopped() {
  install();
  phase.over = true;
  if (stoppedText) el("ended-text").textContent = stoppedText;
  ended();
}

export const page = {
  base,
  el,
  create,
  setValue,
  measure,
  clearOptions,
  addOption,
  announce,
  showWindow,
  showDialog,
  openEditor,
  keepList,
  removeList,
  setOffered,
  keepForGood,
  awaitWrites,
  setStoppedText(text) {
    stoppedText = text;
  },
  chooseFiles,
  download,
  archiveAdd,
  archiveOffer,
  packLink,
  unpackLink,
  showShare,
  forgetLink,
  ready,
  ended,
};
