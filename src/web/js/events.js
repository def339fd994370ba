// The player's keys and clicks on the main window and its menu, as the
// window logic hears them: the keys (web_key, which answers what the
// focused control gets of each), the category box and its list, the menu
// bar with the page's menu "Lister", and the focus going round the controls.
// Nothing is heard while a dialog or the editor is open.

import { Attribute, BoxPart, Control, ElementId, Focus, IdPart, Key, KeyRoute, ListCommand } from "@ordfange/contract";
import {
  web_about_closed,
  web_box_edited,
  web_box_picked,
  web_button,
  web_key,
  web_list_command,
  web_menu,
} from "@ordfange/exports";
import { modalKey } from "./dialogs.js";
import { isBusy, phase } from "./state.js";
import { keepKey } from "./typeahead.js";
import { el } from "./util.js";

// The texts the program gave the fields (setValue).
const fieldValues = {};

// An input's value as the program sets it (page.cpp's SetValue): no input
// event follows, and what an input method leaves in the word field goes
// again.
export function setValue(id, text) {
  fieldValues[id] = text;
  el(id).value = text;
}

// What the focused control gets of a key (a KeyRoute).
function typeKey(key, code, focus) {
  const route = web_key(key, code, 0, focus);
  return route === undefined ? KeyRoute.Nothing : route;
}
// Text the game let into the category box (a character the code page
// lacks as "?"), put where the player typed it.
function typeIntoBox(text) {
  const field = box();
  if (text && field.value.length + text.length <= (field.maxLength < 0 ? Infinity : field.maxLength)) {
    field.setRangeText(text, field.selectionStart, field.selectionEnd, "end");
  }
  web_box_edited();
}
const kInList = Focus.BoxList;

// The control with the focus: its row of the layout, or Focus.NoControl.
function focusRow() {
  const active = document.activeElement;
  const host =
    active && active.closest ? active.closest("#" + ElementId.MainClient + " [" + Attribute.Row + "]") : null;
  return host ? Number(host.getAttribute(Attribute.Row)) : Focus.NoControl;
}

// The category box and its list.
const box = () => el(Control.Box);
const list = () => el(Control.Box + BoxPart.List);
const boxOpen = Control.Box + BoxPart.Open;
const listOpen = () => !list().hidden;
function activeOption() {
  const id = box().getAttribute("aria-activedescendant");
  return id ? el(id) : null;
}
function setActive(option) {
  const current = activeOption();
  if (current) current.setAttribute("aria-selected", "false");
  if (option) {
    option.setAttribute("aria-selected", "true");
    box().setAttribute("aria-activedescendant", option.id);
    option.scrollIntoView({ block: "nearest" });
  } else box().removeAttribute("aria-activedescendant");
}
function openList(open) {
  list().hidden = !open;
  box().setAttribute("aria-expanded", open ? "true" : "false");
  if (!open) return setActive(null);
  const options = [...list().children];
  setActive(options.find((option) => option.textContent === box().value) || null);
  box().focus();
}
// The box takes the item's text first; then the game hears of the pick.
function pick(option) {
  openList(false);
  if (!option) return;
  box().value = option.textContent;
  web_box_picked();
}
function step(options, from, by) {
  if (!options.length) return null;
  const at = options.indexOf(from);
  return options[at < 0 ? (by > 0 ? 0 : options.length - 1) : Math.max(0, Math.min(options.length - 1, at + by))];
}

// The menu bar.
const topItems = () => [...el(ElementId.MenuBar).querySelectorAll(":scope > [role=menuitem], :scope > div > [role=menuitem]")];
const listerItems = () => [...el(ElementId.ListerItems).querySelectorAll("[role=menuitem]")];
// The command of an item of "Lister": its element id is IdPart.MenuItem and
// the command's name.
const listCommandOf = (item) => {
  const name = item.id.startsWith(IdPart.MenuItem) ? item.id.slice(IdPart.MenuItem.length) : "";
  return Object.keys(ListCommand).includes(name) ? ListCommand[name] : undefined;
};
let menuReturn = null; // where the focus goes back to when the menu closes
function openLister(open, focusFirst) {
  el(ElementId.ListerItems).hidden = !open;
  el(ElementId.ListerItem).setAttribute("aria-expanded", open ? "true" : "false");
  if (open && focusFirst) listerItems()[0].focus();
}
function enterMenu(item) {
  const active = document.activeElement;
  if (!active || !active.closest || !active.closest("#" + ElementId.MenuBar)) menuReturn = active;
  item.focus();
}
function leaveMenu() {
  openLister(false);
  const back = menuReturn;
  menuReturn = null;
  if (back && back.isConnected && !phase.over) back.focus();
  else if (!phase.over) el(Control.Word).focus();
}
function chooseMenu(item) {
  if (item.id === ElementId.ListerItem) {
    const open = el(ElementId.ListerItems).hidden;
    enterMenu(item);
    openLister(open, open);
    return;
  }
  leaveMenu();
  if (item.hasAttribute(Attribute.MenuItem)) return web_menu(Number(item.getAttribute(Attribute.MenuItem)));
  const command = listCommandOf(item);
  if (command !== undefined) web_list_command(command);
}
function menuKey(event) {
  const target = event.target;
  const inLister = target.closest("#" + ElementId.ListerItems);
  const items = inLister ? listerItems() : topItems();
  const at = items.indexOf(target);
  const move = (by) => {
    event.preventDefault();
    items[(at + by + items.length) % items.length].focus();
  };
  switch (event.key) {
    case "ArrowRight":
      if (inLister) openLister(false);
      if (!inLister) return move(1);
      event.preventDefault();
      return topItems()[0].focus();
    case "ArrowLeft":
      if (inLister) {
        openLister(false);
        event.preventDefault();
        return el(ElementId.ListerItem).focus();
      }
      return move(-1);
    case "ArrowDown":
      if (inLister) return move(1);
      if (target.id === ElementId.ListerItem) {
        event.preventDefault();
        openLister(true, true);
      }
      return;
    case "ArrowUp":
      if (inLister) move(-1);
      return;
    case "Escape":
      event.preventDefault();
      if (inLister) {
        openLister(false);
        el(ElementId.ListerItem).focus();
      } else leaveMenu();
      return;
    case "Tab":
      event.preventDefault();
      return leaveMenu();
    case "Enter":
    case " ":
      event.preventDefault();
      return chooseMenu(target);
  }
}

// The six controls in the layout's order, and round again.
function moveFocus(by) {
  const tab = (element) => Number(element.getAttribute(Attribute.TabOrder));
  const order = [...el(ElementId.MainClient).querySelectorAll("[" + Attribute.TabOrder + "]")].sort(
    (a, b) => tab(a) - tab(b)
  );
  const at = order.indexOf(document.activeElement);
  const next = order[at < 0 ? (by > 0 ? 0 : order.length - 1) : (at + by + order.length) % order.length];
  openList(false);
  next.focus();
  if (next.tagName === "INPUT" && !next.hasAttribute(Attribute.KeepSelection)) next.select();
}

// Characters typed from a physical keyboard come as key events; those of
// an on-screen keyboard, of an input method and of many test tools come
// only as text inserted into a field (beforeinput). A key event the game
// has heard is not heard again as text.
let heardKey = false;
function heard() {
  heardKey = true;
  setTimeout(() => {
    heardKey = false;
  }, 0);
}

document.addEventListener(
  "keydown",
  (event) => {
    if (phase.over) return;
    if (!phase.playing) return keepKey(event);
    if (modalKey(event)) return;
    if (isBusy()) return;
    const target = event.target;
    const alt = event.altKey && !event.ctrlKey && !event.metaKey;
    // The menu's access letters, wherever the focus is in the page.
    if (alt && event.key.length === 1) {
      const item = el(ElementId.MenuBar).querySelector(
        "[" + Attribute.AccessKey + '="' + CSS.escape(event.key.toLowerCase()) + '"]'
      );
      if (item) {
        event.preventDefault();
        chooseMenu(item);
      }
      return;
    }
    if (event.key === "F10" && !event.altKey && !event.ctrlKey && !event.shiftKey) {
      event.preventDefault();
      return enterMenu(topItems()[0]);
    }
    if (target.closest && target.closest("#" + ElementId.MenuBar)) return menuKey(event);
    // Keys typed in the about window reach nothing but the menu.
    if (target.closest && target.closest("#" + ElementId.AboutWindow)) return;
    if (target === box() && (event.key === "F4" || (alt && (event.key === "ArrowDown" || event.key === "ArrowUp")))) {
      event.preventDefault();
      return openList(!listOpen());
    }
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    if ((event.ctrlKey || event.metaKey || event.altKey) && !altGraph) return;
    if (event.key === "Tab") {
      event.preventDefault();
      return moveFocus(event.shiftKey ? -1 : 1);
    }
    const inBox = target === box();
    if (inBox && listOpen()) {
      const options = [...list().children];
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        return setActive(step(options, activeOption(), event.key === "ArrowDown" ? 1 : -1));
      }
      if (event.key === "Enter") {
        event.preventDefault();
        typeKey(Key.Enter, 0, kInList);
        return pick(activeOption());
      }
      if (event.key === "Escape") {
        event.preventDefault();
        typeKey(Key.Escape, 0, kInList);
        return openList(false);
      }
    } else if (inBox && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
      // Like the desktop's box: the arrows pick the next or previous item.
      event.preventDefault();
      const options = [...list().children];
      const current = options.find((option) => option.textContent === box().value) || null;
      const next = step(options, current, event.key === "ArrowDown" ? 1 : -1);
      if (next && next !== current) pick(next);
      return;
    }
    if (event.isComposing) return;
    let key = -1;
    let code = 0;
    if (event.key === "Backspace") key = Key.Backspace;
    else if (event.key === "Enter") key = Key.Enter;
    else if (event.key === "Escape") key = Key.Escape;
    else if ([...event.key].length === 1) {
      key = Key.Character;
      code = event.key.codePointAt(0);
    }
    if (key < 0) {
      if (target === el(Control.Word) && event.key === "Delete") event.preventDefault();
      return;
    }
    const focus = inBox && listOpen() ? kInList : focusRow();
    const route = typeKey(key, code, focus);
    if (inBox && (key === Key.Character || key === Key.Backspace) && route === KeyRoute.AsTyped) return heard();
    if (!(key === Key.Character && code === 32 && target.tagName === "BUTTON" && route !== KeyRoute.Nothing)) {
      event.preventDefault();
    }
    if (inBox && route === KeyRoute.AsQuestionMark) typeIntoBox("?");
  },
  true
);

document.addEventListener(
  "beforeinput",
  (event) => {
    const target = event.target;
    const word = el(Control.Word);
    if (target !== word && target !== box()) return;
    if (phase.over || isBusy()) return event.preventDefault();
    if (target === word && event.cancelable) event.preventDefault();
    if (heardKey) return;
    if (event.isComposing || event.inputType === "insertCompositionText") return;
    const focus = target === box() ? (listOpen() ? kInList : focusRow()) : focusRow();
    if (event.data) {
      let typed = "";
      let changed = false;
      for (const character of event.data) {
        const route = typeKey(Key.Character, character.codePointAt(0), focus);
        if (route === KeyRoute.AsQuestionMark) typed += "?";
        else if (route !== KeyRoute.Nothing) typed += character;
        changed = changed || route !== KeyRoute.AsTyped;
      }
      // The box takes what the game let through, "?" for a character the
      // code page lacks.
      if (target === box() && changed && event.cancelable) {
        event.preventDefault();
        typeIntoBox(typed);
      }
    } else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      typeKey(Key.Enter, 0, focus);
    } else if (event.inputType === "deleteContentBackward") {
      if (typeKey(Key.Backspace, 0, focus) === KeyRoute.Nothing && event.cancelable) event.preventDefault();
    }
  },
  true
);
document.addEventListener(
  "compositionend",
  (event) => {
    const target = event.target;
    if (target !== el(Control.Word) && target !== box()) return;
    const focus = focusRow();
    for (const character of event.data || "") typeKey(Key.Character, character.codePointAt(0), focus);
  },
  true
);

// The controls are made by the game (formpage.cpp) after this script has
// run: their events are taken where they bubble to.
document.addEventListener("input", (event) => {
  const target = event.target;
  // What an input method left in the word field goes; the game's text stays.
  if (target.id === Control.Word) target.value = fieldValues[Control.Word] || "";
  else if (target === box()) web_box_edited();
});
document.addEventListener("focusout", (event) => {
  if (event.target !== box()) return;
  setTimeout(() => {
    if (listOpen() && document.activeElement !== box()) openList(false);
  }, 0);
});
document.addEventListener("mousedown", (event) => {
  // The box keeps the focus while its list is used.
  if (event.target.closest && event.target.closest("#" + boxOpen + ", #" + Control.Box + BoxPart.List)) {
    event.preventDefault();
  }
});
document.addEventListener("click", (event) => {
  const target = event.target.closest ? event.target : null;
  if (!target) return;
  if (target.closest("#" + Control.Button)) return web_button();
  if (target.closest("#" + boxOpen)) {
    if (!isBusy() && !phase.over) openList(!listOpen());
    return;
  }
  const option = target.closest("#" + Control.Box + BoxPart.List + " [role=option]");
  if (option && !isBusy()) pick(option);
});

el(ElementId.MenuBar).addEventListener("click", (event) => {
  const item = event.target.closest("[role=menuitem]");
  if (item && !isBusy()) chooseMenu(item);
});
document.addEventListener("pointerdown", (event) => {
  if (!event.target.closest("#" + ElementId.MenuBar)) openLister(false);
});

el(ElementId.AboutClose).addEventListener("click", () => web_about_closed());
el("restart").addEventListener("click", () => location.reload());

// The box's list and the menu close when the game ends.
export function closePopups() {
  openList(false);
  openLister(false);
}
