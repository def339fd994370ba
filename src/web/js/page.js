// What the game's C++ reaches of the page: the functions that PAGE_CALL of
// src/web/pagecontract.hpp declares, each exported here by its name (the
// build makes of them the object the game's module reaches as Module.page,
// "@ordfange/calls"): the elements the window is made of, their texts and
// measures, and each concern's functions that the game calls (dialogs,
// storage, files, sharing). The page decides nothing about the game: it
// shows what the window logic reports.

import { BoxPart, Control, ElementId, IdPart, TextExtent } from "@ordfange/contract";
import { closePopups } from "./events.js";
import { install } from "./install.js";
import { fit } from "./scale.js";
import { showShare as openShare } from "./share.js";
import { phase } from "./state.js";
import { el, restoreFocus } from "./util.js";

export { openEditor, showDialog } from "./dialogs.js";
export { setValue } from "./events.js";
export { archiveAdd, archiveOffer, chooseFiles, download } from "./files.js";
export { ready } from "./ready.js";
export { forgetLink, packLink, unpackLink } from "./share.js";
export { awaitWrites, keepForGood, keepList, removeList, setOffered } from "./storage.js";

// What the page says if the game stops on a fault it cannot go on from.
let stoppedText = "";

export const setAttribute = (id, name, value) => el(id).setAttribute(name, value);
export function setText(id, text) {
  el(id).textContent = text;
}
export const value = (id) => el(id).value;
export function setHidden(id, hidden) {
  el(id).hidden = hidden;
}
export const focus = (id) => el(id).focus();

// Places an element at a rectangle of its window's pixels.
export function place(id, left, top, width, height) {
  const style = el(id).style;
  style.left = left + "px";
  style.top = top + "px";
  style.width = width + "px";
  style.height = height + "px";
}

// The room the element's text takes in its font, as one number
// (PAGE_TEXT_EXTENT).
export function measure(id) {
  const element = el(id);
  const style = getComputedStyle(element);
  const ruler = el(ElementId.Ruler);
  for (const property of ["fontFamily", "fontSize", "fontWeight", "fontStyle"]) ruler.style[property] = style[property];
  ruler.textContent = element.textContent;
  const box = ruler.getBoundingClientRect();
  const width = Math.min(Math.ceil(box.width), TextExtent.MostWidth);
  return (width << TextExtent.WidthShift) | Math.min(Math.ceil(box.height), TextExtent.MostHeight);
}

export function clearOptions() {
  el(Control.Box + BoxPart.List).textContent = "";
  el(Control.Box).removeAttribute("aria-activedescendant");
}

export function addOption(text) {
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
export function announce(text) {
  const region = el(ElementId.GameLive);
  const line = document.createElement("p");
  line.textContent = text;
  region.appendChild(line);
  while (region.childElementCount > 8) region.firstElementChild.remove();
}

export function showWindow(id, shown) {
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

export function setStoppedText(text) {
  stoppedText = text;
}

// The sharing dialog (share.js), its parts as the game hands them.
export function showShare(caption, link, words, qrCode, note, copied, notCopied) {
  openShare({ caption, link, words, qrCode, note, copied, notCopied });
}
