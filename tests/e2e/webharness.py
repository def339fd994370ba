"""Plays the web page in a browser as a player would meet it, with the same
interface as harness.py, so that one scenario table serves the desktop, Wine
and the page.

Every scenario gets the built site served by scripts/serve-web.sh on a free
port of 127.0.0.1, and a browser with a fresh profile of its own, driven
through the protocol its engine speaks, behind one interface (Browser,
below):
- Chromium (headless) through chromedriver (WebDriver, Debian's
  python3-selenium), with the DevTools protocol for keys.
- Chromium read aloud (a scenario marked read_aloud): shown, not headless,
  in a private X server with a D-Bus session of its own, telling the
  accessibility bus what the page holds; Orca reads it there, its speech
  taken from its debug log (harness.ScreenReader).
- WebKit (engine="webkit") through WebKitWebDriver and its MiniBrowser, in a
  private X server (Xvfb).
- Firefox ESR (engine="firefox", headless) over WebDriver BiDi, through
  puppeteer-core in a Node bridge (firefoxdriver.py).

The page keeps its lists in the origin's IndexedDB, a database of its own
with one record per list. The scenario's working directory is mirrored to
and from it: before the page is first opened, every file of the working
directory is put into the browser's storage (with the sample lists recorded
as offered, so that a first visit copies none, as the desktop program
started in a folder copies none); after every wait the storage is read back
into the working directory, so that the scenarios check the files as on the
desktop. The store holds files only, without permissions: folders of the
working directory stay out of it, and are left as they are. A scenario may
instead seed the folder in which the page kept its lists before, to see it
taken in.

Where the desktop starts the text editor, the page opens a list editor of
its own and waits for it: by default the driver stands in for the player's
editor as the desktop scenarios' stand-in does, recording the call and
closing the editor at once with "Annuller".

Every command to a browser has a time limit, and every process started here
(the server, the WebDriver server or bridge and the browser it starts, Xvfb)
lives in a process group of its own and is killed when the run ends.
"""

import base64
import gzip
import hashlib
import os
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import time

from harness import _child_setup, _kill_group, _read_line  # noqa: F401
from view import POLL_SECONDS, WAIT_SECONDS, Dialog, Failure, GameBase, ScenarioBase, View as ViewBase  # noqa: F401

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The page's storage: a database with a record per list, keyed by its file
# name, {name, bytes, saved} ("saved" indexed, rising with every write), and
# a store "meta" ("offered": the sample lists offered so far; "upgraded": the
# former folder was taken in). Made here as src/web/js/liststore.js makes it.
DATABASE = "ordfange"
DATABASE_VERSION = 1
# The record of the sample lists offered so far, as the Linux player's folder
# keeps it: a file of the working directory, "meta"'s "offered" in the page's.
OFFERED_SAMPLES = ".eksempellister"
# Where the page kept its lists before: emscripten's IDBFS database of the
# folder /ordlister, one record per file or folder keyed by its path.
OLD_FOLDER = "/ordlister"
OLD_STORE = "FILE_DATA"
OLD_VERSION = 21
SAMPLE_LISTS = sorted(name for name in os.listdir(os.path.join(REPO, "ordlister")) if name.lower().endswith(".txt"))

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--disable-default-apps", "--disable-extensions", "--no-default-browser-check",
                  "--disable-dev-shm-usage", "--password-store=basic", "--use-mock-keychain",
                  "--lang=da-DK"]
WINDOW = (1280, 800)
COMMAND_SECONDS = 30    # every WebDriver command
START_SECONDS = 30      # the servers and the browser to start

# The names the scenarios use for the main window's controls, and their ids.
CONTROLS = {"Ordet": "Edit1", "Forkerte bogstaver": "Edit2", "Udfald": "Edit3", "Ordet var": "Edit4",
            "box": "ComboBox1", "Nyt ord": "Button1"}
FIELDS = ("Ordet", "Forkerte bogstaver", "Udfald", "Ordet var")

# Keys by the names xdotool gives them: DOM key, DOM code and the Windows
# virtual key that Chromium's key events carry.
NAMED_KEYS = {
    "Return": ("Enter", "Enter", 13), "Escape": ("Escape", "Escape", 27), "Tab": ("Tab", "Tab", 9),
    "BackSpace": ("Backspace", "Backspace", 8), "Up": ("ArrowUp", "ArrowUp", 38),
    "Down": ("ArrowDown", "ArrowDown", 40), "Home": ("Home", "Home", 36), "End": ("End", "End", 35),
    "Delete": ("Delete", "Delete", 46), "F10": ("F10", "F10", 121),
}
KEY_TEXT = {"Return": "\r"}
MODIFIERS = {"alt": ("Alt", "AltLeft", 18, 1), "ctrl": ("Control", "ControlLeft", 17, 2),
             "shift": ("Shift", "ShiftLeft", 16, 8)}
# The letters of a Danish keyboard beyond A to Z, by their keys.
DANISH_KEYS = {"æ": ("Semicolon", 186), "ø": ("Quote", 222), "å": ("BracketLeft", 219)}

# Reads everything the scenarios look at in one call: the main window's
# fields, pictures and box, the dialogs, the about window, the list editor,
# the end page and the focus.
VIEW_JS = r"""
const limit = arguments[0];
const $ = id => document.getElementById(id);
const shown = e => !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'
  && !e.closest('[hidden]');
const out = {ready: document.documentElement.dataset.ready || '', fields: {}, lengths: {}, stages: []};
for (const id of ['Edit1', 'Edit2', 'Edit3', 'Edit4']) {
  const e = $(id);
  if (e) { const v = e.value !== undefined ? e.value : e.textContent; out.fields[id] = v.slice(0, limit); out.lengths[id] = v.length; }
}
const box = $('ComboBox1');
out.box_text = box ? (box.value !== undefined ? box.value : box.textContent) : null;
const list = $('ComboBox1-list');
out.box_items = list ? Array.from(list.querySelectorAll('[role=option]'), o => o.textContent) : [];
out.list_open = !!box && (box.getAttribute('aria-expanded') === 'true') && shown(list);
for (let i = 1; i <= 7; i++) out.stages.push(shown($('Image' + i)));
out.main = shown($('Form1')) && !shown($('ended'));
out.about = shown($('Form2'));
out.ended = shown($('ended'));
const dialog = $('dialog');
out.dialog = shown(dialog) ? {
  role: dialog.getAttribute('role'), caption: ($('dialog-caption') || {}).textContent || '',
  text: ($('dialog-text') || {}).textContent || '',
  ok: shown($('dialog-ok')), cancel: shown($('dialog-cancel')),
  ok_text: ($('dialog-ok') || {}).textContent || '', cancel_text: ($('dialog-cancel') || {}).textContent || '',
} : null;
const editor = $('editor');
out.editor = shown(editor) ? {
  label: [editor.getAttribute('aria-label') || '',
          ...Array.from(editor.querySelectorAll('h1,h2,h3,[id$=caption],[id$=title],legend,label'), e => e.textContent),
          ...(editor.getAttribute('aria-labelledby') || '').split(/\s+/).filter(Boolean).map(id => ($(id) || {}).textContent || '')].join('\n'),
  text: ($('editor-text') || {}).value || '',
} : null;
const active = document.activeElement;
out.focus = active && active !== document.body ? (active.id || active.tagName) : null;
return out;
"""

# Seeds the page's storage before its first visit: arguments are the
# database's name and version, [file name, [compressed?, base64]] of each
# list, and the "meta" entries to set.
# A list's bytes as the harness sends them: [compressed?, base64].
UNPACK_JS = r"""
const bytes = async ([packed, text]) => {
  const raw = Uint8Array.from(atob(text), c => c.charCodeAt(0));
  if (!packed) return raw;
  const stream = new Blob([raw]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
};
"""

SEED_JS = UNPACK_JS + r"""
const [name, version, entries, meta, done] = arguments;
(async () => {
  const values = [];
  for (const [file, data] of entries) values.push([file, await bytes(data)]);
  const request = indexedDB.open(name, version);
  request.onupgradeneeded = () => {
    const db = request.result;
    if (!db.objectStoreNames.contains('lists')) db.createObjectStore('lists').createIndex('saved', 'saved');
    if (!db.objectStoreNames.contains('meta')) db.createObjectStore('meta');
  };
  const db = await new Promise((ok, fail) => { request.onsuccess = () => ok(request.result); request.onerror = () => fail(request.error); });
  const tx = db.transaction(['lists', 'meta'], 'readwrite');
  const saved = Date.now();
  for (const [file, data] of values) tx.objectStore('lists').put({name: file, bytes: data, saved}, file);
  for (const [key, value] of Object.entries(meta)) tx.objectStore('meta').put(value, key);
  await new Promise((ok, fail) => { tx.oncomplete = ok; tx.onerror = () => fail(tx.error); tx.onabort = () => fail(tx.error); });
  db.close();
  done(null);
})().catch(error => done(String(error)));
"""

# Seeds the folder in which the page kept its lists before, as that page
# left it: arguments are the database's name, [path, mode, [compressed?,
# base64] or null for a folder].
OLD_SEED_JS = UNPACK_JS + r"""
const [name, store, version, entries, done] = arguments;
(async () => {
  const values = [];
  for (const [path, mode, data] of entries) {
    const entry = {timestamp: new Date(), mode};
    if (data !== null) entry.contents = await bytes(data);
    values.push([path, entry]);
  }
  const request = indexedDB.open(name, version);
  request.onupgradeneeded = () => {
    const s = request.result.createObjectStore(store);
    s.createIndex('timestamp', 'timestamp', {unique: false});
  };
  const db = await new Promise((ok, fail) => { request.onsuccess = () => ok(request.result); request.onerror = () => fail(request.error); });
  const tx = db.transaction(store, 'readwrite');
  for (const [path, entry] of values) tx.objectStore(store).put(entry, path);
  await new Promise((ok, fail) => { tx.oncomplete = ok; tx.onerror = () => fail(tx.error); tx.onabort = () => fail(tx.error); });
  db.close();
  // The former page's mark that it had stored lists in this browser.
  localStorage.setItem('ordfange-lister', '1');
  done(null);
})().catch(error => done(String(error)));
"""

# Reads the page's storage back: when each list was saved, by file name
# (from the index of the stamps, so that no list is read for it), the bytes
# (base64) of the lists asked for, "meta"'s entries, and the names of the
# origin's databases (null where the browser cannot list them).
READ_JS = r"""
const [name, wanted, from, length, done] = arguments;
// A scenario that denies the page its storage keeps it for the harness here.
const indexedDB = window.__harnessIndexedDB || window.indexedDB;
(async () => {
  const databases = indexedDB.databases ? (await indexedDB.databases()).map(d => d.name) : null;
  const none = {stamps: {}, values: {}, meta: {}, databases};
  if (databases && !databases.includes(name)) return done(none);
  const request = indexedDB.open(name);
  let created = false;
  request.onupgradeneeded = () => { created = true; };
  const db = await new Promise((ok, fail) => { request.onsuccess = () => ok(request.result); request.onerror = () => fail(request.error); });
  if (created || !db.objectStoreNames.contains('lists')) { db.close(); if (created) indexedDB.deleteDatabase(name); return done(none); }
  const tx = db.transaction(db.objectStoreNames.contains('meta') ? ['lists', 'meta'] : ['lists'], 'readonly');
  const lists = tx.objectStore('lists');
  const base64 = data => { let s = ''; for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000)); return btoa(s); };
  const stamps = {};
  const listed = new Promise((ok, fail) => {
    const indexed = lists.indexNames.contains('saved');
    const r = indexed ? lists.index('saved').openKeyCursor() : lists.openCursor();
    r.onsuccess = () => { const c = r.result; if (!c) return ok(); stamps[c.primaryKey] = indexed ? c.key : c.value.saved; c.continue(); };
    r.onerror = () => fail(r.error);
  });
  const get = (store, key) => new Promise((ok, fail) => {
    const r = store.get(key);
    r.onsuccess = () => ok([key, r.result]);
    r.onerror = () => fail(r.error);
  });
  const read = Promise.all(wanted.map(file => get(lists, file)));
  const meta = tx.objectStoreNames.contains('meta')
    ? Promise.all(['offered', 'upgraded'].map(key => get(tx.objectStore('meta'), key))) : Promise.resolve([]);
  const [, got, entries] = await Promise.all([listed, read, meta]);
  db.close();
  const values = {};
  for (const [file, v] of got) {
    if (!v) continue;
    const data = v.bytes instanceof Uint8Array ? v.bytes : new Uint8Array(v.bytes);
    values[file] = {data: base64(data.subarray(from, from + length)), size: data.length};
  }
  done({stamps, values, meta: Object.fromEntries(entries.filter(([, v]) => v !== undefined)), databases});
})().catch(error => done({error: String(error)}));
"""

# What one script's answer carries of a list; a larger list comes in pieces,
# so that no answer outlasts the driver's time limit for a command.
READ_PIECE = 8 << 20


def read_storage(driver, wanted=()):
    """READ_JS's answer for the lists wanted, each list's bytes whole, in
    "data" as base64."""
    answer = driver.execute_async_script(READ_JS, DATABASE, list(wanted), 0, READ_PIECE)
    if "error" in answer:
        raise Failure(f"the browser's storage could not be read: {answer['error']}")
    values = answer["values"]
    for name, entry in list(values.items()):
        if entry["size"] <= READ_PIECE:
            continue
        pieces = [base64.b64decode(entry["data"])]
        for start in range(READ_PIECE, entry["size"], READ_PIECE):
            more = driver.execute_async_script(READ_JS, DATABASE, [name], start, READ_PIECE)
            if "error" in more:
                raise Failure(f"the browser's storage could not be read: {more['error']}")
            piece = more["values"].get(name)
            if piece is None or piece["size"] != entry["size"]:
                pieces = None   # changed meanwhile: as if not there, for the next reading
                break
            pieces.append(base64.b64decode(piece["data"]))
        values[name] = pieces and dict(entry, data=base64.b64encode(b"".join(pieces)).decode("ascii"))
    return answer


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_port(port, process, what, timeout=START_SECONDS):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise Failure(f"{what} ended (exit code {process.returncode}) before it listened")
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return
        except OSError:
            time.sleep(0.05)
    raise Failure(f"{what} did not listen on port {port} within {timeout} s")


class View(ViewBase):
    """What the page shows, as read from its document."""

    def __init__(self):
        super().__init__()
        self.focused = None    # the name of the focused control of the main window
        self.list_open = False
        self.editor = None     # the list editor's text, while it is open
        self.ended = False
        self.raw = {}


# The names a screen reader gives the controls, by their ids.
FOCUS_NAMES = {"Edit1": "Ordet", "Edit2": "Forkerte bogstaver", "Edit3": "Udfald", "Edit4": "Ordet var",
               "ComboBox1": "Område", "Button1": "Nyt ord"}


def parse_view(raw):
    view = View()
    view.raw = raw
    names = {control: name for name, control in CONTROLS.items()}
    for control, text in raw["fields"].items():
        view.texts[names[control]] = text
        view.lengths[names[control]] = raw["lengths"][control]
    view.box_text = raw["box_text"]
    view.box_items = raw["box_items"]
    view.list_open = raw["list_open"]
    if sum(raw["stages"]) == 1:
        view.stage = raw["stages"].index(True) + 1
    view.main_shown = raw["main"]
    view.ended = raw["ended"]
    if raw["main"]:
        view.windows.append("Ordfange")
    if raw["about"]:
        view.windows.append("Ordfange")
    dialog = raw["dialog"]
    if dialog:
        buttons = (["OK"] if dialog["ok"] else []) + (["Cancel"] if dialog["cancel"] else [])
        view.dialogs.append(Dialog(dialog["role"], dialog["caption"].strip(), dialog["text"], buttons))
    if raw["editor"]:
        view.editor = raw["editor"]
    view.focused = FOCUS_NAMES.get(raw["focus"], raw["focus"])
    return view


class Browser:
    """A browser with a fresh profile, driven through the protocol its engine
    speaks. What the harness and the scenarios use of every engine:
      driver                      selenium's WebDriver interface (for Firefox
                                  the part of it that firefoxdriver.py offers)
      type_character(c, soft)     a character as a key press, or with soft as
                                  an on-screen keyboard gives it
      press(held, last)           a key (xdotool's name) with modifiers held
      add_page_script(source)     runs source before the page's own script in
                                  every document of the tab; a handle for
      remove_page_script(handle)
      download_to(folder)         where the page's downloads go
      cdp(command, params)        the DevTools protocol (Chromium only)
      console_errors()            what the browser logged as errors on the
                                  console since the last asking (text each)
      close()
    Where an engine's driver lacks a step, the step raises Failure."""

    engine = None

    def type_character(self, character, soft=False):
        raise Failure(f"{self.engine}'s driver cannot type")

    def press(self, held, last):
        raise Failure(f"{self.engine}'s driver cannot press keys")

    def add_page_script(self, source):
        raise Failure(f"{self.engine}'s driver runs no script before the page's")

    def remove_page_script(self, handle):
        raise Failure(f"{self.engine}'s driver runs no script before the page's")

    def download_to(self, folder):
        raise Failure(f"{self.engine}'s driver sets no folder for downloads")

    def cdp(self, command, params=None):
        raise Failure(f"the DevTools protocol ({command}) is Chromium's only")

    def console_errors(self):
        raise Failure(f"{self.engine}'s driver does not tell what the console logged")

    def close(self):
        pass


def make_browser(engine, root, display_env=None, read_aloud=False):
    """The browser of this engine: "chromium", "webkit" or "firefox"; with
    read_aloud (Chromium only), shown on the display of display_env and
    telling the accessibility bus there what the page holds, for a screen
    reader."""
    kinds = {"chromium": ChromiumBrowser, "webkit": WebKitBrowser, "firefox": FirefoxBrowser}
    if engine not in kinds:
        raise Failure(f"no browser engine {engine!r}")
    if read_aloud:
        return kinds[engine](root, display_env, read_aloud=True)
    return kinds[engine](root, display_env)


class SeleniumBrowser(Browser):
    """A WebDriver server and the browser it drives (Chromium's chromedriver,
    WebKit's WebKitWebDriver)."""

    def __init__(self, root, display_env=None, read_aloud=False):
        from selenium import webdriver
        engine = self.engine
        self.root = root
        self.server = None
        self.driver = None
        port = free_port()
        env = dict(os.environ)
        home = os.path.join(root, "home")
        os.makedirs(home, exist_ok=True)
        # Nothing of the user's: a home, caches and settings of the run's own.
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local/share"))
        if display_env:
            env.update(display_env)
        if engine == "chromium":
            command = [CHROMEDRIVER, f"--port={port}", "--allowed-ips=127.0.0.1"]
        else:
            command = [WEBKIT_DRIVER, f"--port={port}", "--host=127.0.0.1"]
        self.server = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=open(os.path.join(root, f"{engine}-driver.log"), "ab"),
                                       start_new_session=True, preexec_fn=_child_setup())
        wait_for_port(port, self.server, os.path.basename(command[0]))
        if engine == "chromium":
            options = webdriver.ChromeOptions()
            options.binary_location = CHROMIUM
            for flag in CHROMIUM_FLAGS:
                if not (read_aloud and flag == "--headless"):
                    options.add_argument(flag)
            if read_aloud:
                options.add_argument("--force-renderer-accessibility")
                options.add_argument("--disable-features=Translate")
            options.add_argument(f"--user-data-dir={os.path.join(root, 'profile')}")
            options.add_argument(f"--window-size={WINDOW[0]},{WINDOW[1]}")
            options.add_experimental_option("prefs", {"download.default_directory": os.path.join(root, "downloads"),
                                                      "download.prompt_for_download": False})
        else:
            options = webdriver.WebKitGTKOptions()
        options.set_capability("unhandledPromptBehavior", "ignore")
        if engine == "chromium":
            # What the console logs, for console_errors.
            options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        options.page_load_strategy = "normal"
        from selenium.webdriver.remote.remote_connection import RemoteConnection
        RemoteConnection.set_timeout(COMMAND_SECONDS)
        if engine == "chromium":
            # With the DevTools protocol's command.
            from selenium.webdriver.chromium.remote_connection import ChromiumRemoteConnection
            executor = ChromiumRemoteConnection(f"http://127.0.0.1:{port}", "goog", "chrome", keep_alive=True)
        else:
            executor = RemoteConnection(f"http://127.0.0.1:{port}", keep_alive=True)
        self.driver = webdriver.Remote(command_executor=executor, options=options)
        # The WebDriver server runs here: files are handed to it by path,
        # not uploaded as to a remote grid.
        self.driver._is_remote = False
        self.driver.set_page_load_timeout(COMMAND_SECONDS)
        self.driver.set_script_timeout(COMMAND_SECONDS)
        if engine == "webkit":
            try:
                self.driver.set_window_size(*WINDOW)
            except Exception:  # a browser that keeps its size
                pass

    def close(self):
        if self.driver is not None:
            try:
                self.driver.quit()
            except Exception:
                pass
        _kill_group(self.server)


class ChromiumBrowser(SeleniumBrowser):
    """Headless Chromium through chromedriver. Keys are pressed with the
    DevTools protocol's Input.dispatchKeyEvent (a proper keydown with its key
    and text, as a physical keyboard gives); an on-screen keyboard is played
    with Input.insertText (input events only, no usable keydown)."""

    engine = "chromium"

    def cdp(self, command, params=None):
        return self.driver.execute("executeCdpCommand", {"cmd": command, "params": params or {}})["value"]

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def type_character(self, character, soft=False):
        if soft:
            self.cdp("Input.insertText", {"text": character})
        else:
            self._key(character)

    def add_page_script(self, source):
        return self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": source})["identifier"]

    def remove_page_script(self, handle):
        self.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": handle})

    def download_to(self, folder):
        self.cdp("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})

    def _key(self, character, modifiers=0):
        lower = character.lower()
        if lower in DANISH_KEYS:
            code, virtual = DANISH_KEYS[lower]
        elif "a" <= lower <= "z":
            code, virtual = "Key" + lower.upper(), ord(lower.upper())
        elif "0" <= character <= "9":
            code, virtual = "Digit" + character, ord(character)
        elif character == " ":
            code, virtual = "Space", 32
        else:
            code, virtual = "", 0
        if character != lower:
            modifiers |= 8
        event = {"key": character, "code": code, "windowsVirtualKeyCode": virtual, "nativeVirtualKeyCode": virtual,
                 "modifiers": modifiers}
        if modifiers & 8 and not modifiers & ~8:
            self.cdp("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "Shift", "code": "ShiftLeft",
                                                "windowsVirtualKeyCode": 16, "modifiers": 8})
        if modifiers & ~8:
            self.cdp("Input.dispatchKeyEvent", dict(event, type="rawKeyDown"))
        else:
            self.cdp("Input.dispatchKeyEvent", dict(event, type="keyDown", text=character,
                                                    unmodifiedText=character))
        self.cdp("Input.dispatchKeyEvent", dict(event, type="keyUp"))
        if modifiers & 8 and not modifiers & ~8:
            self.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Shift", "code": "ShiftLeft",
                                                "windowsVirtualKeyCode": 16, "modifiers": 0})

    def press(self, held, last):
        held = [MODIFIERS[h] for h in held]
        modifiers = 0
        for key, code, virtual, bit in held:
            modifiers |= bit
            self.cdp("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": key, "code": code,
                                                "windowsVirtualKeyCode": virtual, "modifiers": modifiers})
        if last in NAMED_KEYS:
            key, code, virtual = NAMED_KEYS[last]
            event = {"key": key, "code": code, "windowsVirtualKeyCode": virtual, "nativeVirtualKeyCode": virtual,
                     "modifiers": modifiers}
            text = KEY_TEXT.get(last)
            if text and not modifiers & ~8:
                self.cdp("Input.dispatchKeyEvent", dict(event, type="keyDown", text=text, unmodifiedText=text))
            else:
                self.cdp("Input.dispatchKeyEvent", dict(event, type="rawKeyDown"))
            self.cdp("Input.dispatchKeyEvent", dict(event, type="keyUp"))
        elif len(last) == 1:
            self._key(last, modifiers)
        else:
            raise ValueError(f"no key named {last!r}")
        for key, code, virtual, bit in reversed(held):
            modifiers &= ~bit
            self.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                                "windowsVirtualKeyCode": virtual, "modifiers": modifiers})


class WebKitBrowser(SeleniumBrowser):
    """WebKit through WebKitWebDriver and its MiniBrowser, in a private X
    server. Keys go through WebDriver's key actions; WebKit delivers
    characters beyond ASCII from them as input data, as an on-screen keyboard
    does, and has no other way to type."""

    engine = "webkit"

    def type_character(self, character, soft=False):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).send_keys(character).perform()

    def press(self, held, last):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        names = {"alt": Keys.ALT, "ctrl": Keys.CONTROL, "shift": Keys.SHIFT, "Return": Keys.ENTER,
                 "Escape": Keys.ESCAPE, "Tab": Keys.TAB, "BackSpace": Keys.BACKSPACE, "Up": Keys.ARROW_UP,
                 "Down": Keys.ARROW_DOWN, "Home": Keys.HOME, "End": Keys.END, "Delete": Keys.DELETE,
                 "F10": Keys.F10}
        actions = ActionChains(self.driver)
        for h in held:
            actions.key_down(names[h])
        actions.send_keys(names.get(last, last))
        for h in reversed(held):
            actions.key_up(names[h])
        actions.perform()


class FirefoxBrowser(Browser):
    """Headless Firefox ESR over WebDriver BiDi (firefoxdriver.py). Keys are
    real key presses with their key and text; an on-screen keyboard's text is
    inserted as input events."""

    engine = "firefox"

    def __init__(self, root, display_env=None):
        from firefoxdriver import Bridge, FirefoxDriver
        env = dict(os.environ)
        home = os.path.join(root, "home")
        os.makedirs(home, exist_ok=True)
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   MOZ_CRASHREPORTER_DISABLE="1")
        env.pop("DISPLAY", None)
        self.root = root
        self.driver = FirefoxDriver(Bridge(root, WINDOW, env, COMMAND_SECONDS))

    def type_character(self, character, soft=False):
        bridge = self.driver.bridge
        if soft:
            bridge("insert", text=character)
        else:
            bridge("key", action="down", key=character)
            bridge("key", action="up", key=character)

    def press(self, held, last):
        bridge = self.driver.bridge
        keys = [MODIFIERS[h][0] for h in held]
        if last in NAMED_KEYS:
            key = NAMED_KEYS[last][0]
        elif len(last) == 1:
            key = last
        else:
            raise ValueError(f"no key named {last!r}")
        for name in keys + [key]:
            bridge("key", action="down", key=name)
        for name in reversed(keys + [key]):
            bridge("key", action="up", key=name)

    def add_page_script(self, source):
        return self.driver.bridge("addPageScript", source=source)

    def remove_page_script(self, handle):
        self.driver.bridge("removePageScript", handle=handle)

    def download_to(self, folder):
        self.driver.bridge("downloadTo", folder=folder)

    def console_errors(self):
        return self.driver.bridge("consoleErrors")

    def close(self):
        self.driver.quit()

class Game(GameBase):
    """One visit of the page, in the scenario's browser."""

    def __init__(self, scenario):
        self.scenario = scenario
        self.browser = scenario.browser
        self.driver = scenario.browser.driver
        self.work = scenario.work
        self.url = scenario.url
        self.editor_stand_in = True
        self._editor_calls = []
        self._last_file = None
        self.closed = False
        self._mirrored = 0.0   # when the page's storage was last read back by a wait
        self.started = False

    # -- the page -----------------------------------------------------------

    def start(self, *arguments, first_visit=False, seeded=False):
        """Opens the page. Unless first_visit, or seeded (the scenario put
        what it wants into the browser's storage itself), the working
        directory's files are put into the browser's storage first, with the
        sample lists counted as offered."""
        if arguments:
            raise Failure("the page takes no command line")
        if not first_visit and not seeded:
            self.scenario.seed()
        self.driver.get(self.url)
        self.started = True
        return self

    def reload(self):
        self.driver.refresh()

    def open(self, url):
        """Opens the page at this address (a link with a fragment), as a
        player who follows a link."""
        self.driver.get(url)
        self.started = True
        return self

    def stored_lists(self):
        """The lists this browser's storage holds for the page: file name -> bytes."""
        names = sorted(read_storage(self.driver)["stamps"])
        values = read_storage(self.driver, names)["values"]
        return {name: base64.b64decode(entry["data"]) for name, entry in values.items() if entry}

    def stop(self):
        pass  # the scenario's browser goes with the scenario

    def wait_exit(self, timeout=WAIT_SECONDS):
        """What the desktop's exit code tells: 0 after the page was closed,
        1 after the menu's Exit showed that Ordfange has ended."""
        if self.closed:
            return 0
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            raw = self._raw()
            if raw["ended"]:
                self.scenario.mirror()
                return 1
            time.sleep(POLL_SECONDS)
        raise Failure(f"the page did not show that Ordfange ended within {timeout} s; last view: {self._safe_view()}")

    def running(self):
        return not self.closed

    # -- reading ------------------------------------------------------------

    def _raw(self):
        return self.driver.execute_script(VIEW_JS, 4096)

    def view(self):
        raw = self._raw()
        if raw["editor"] is not None and self.editor_stand_in:
            # The player's editor, standing in: recorded, and closed at once.
            self._editor_calls.append([self.work, f"[{self._editor_file(raw['editor']['label'])}]"])
            self.driver.find_element("id", "editor-cancel").click()
            raw = self._raw()
        view = parse_view(raw)
        for dialog in view.dialogs:
            found = re.search(r'"([^"]+\.txt)"', dialog.text)
            if found:
                self._last_file = found.group(1)
        return view

    def _editor_file(self, label):
        found = re.findall(r"[^\s\"'«»“”]+\.txt", label)
        if found:
            return found[0]
        if self._last_file:
            return self._last_file
        raise Failure(f"the list editor names no list: {label!r}")

    def _gone(self):
        return "the page was closed" if self.closed else None

    def _polled(self, seen, started):
        # A predicate may look at the working directory: the page may store
        # a moment after what it shows, so its storage is read back when the
        # wait ends, and now and then while it goes on.
        if seen or time.monotonic() - max(started, self._mirrored) > 1:
            self.scenario.mirror()
            self._mirrored = time.monotonic()

    def editor_calls(self):
        return list(self._editor_calls)

    def wait_editor_calls(self, count):
        # The stand-in acts when the page is read.
        deadline = time.monotonic() + WAIT_SECONDS
        while len(self._editor_calls) < count and time.monotonic() < deadline:
            self.view()
            time.sleep(POLL_SECONDS)
        return self.editor_calls()

    # -- input --------------------------------------------------------------

    def focus(self, title="Ordfange", main=True):
        """Keys go where the page's focus is; main=False puts it into the
        about window when it is elsewhere."""
        if main is False:
            self.driver.execute_script(
                "const f = document.getElementById('Form2');"
                "if (f && !f.contains(document.activeElement)) {"
                "  if (!f.hasAttribute('tabindex')) f.setAttribute('tabindex', '-1'); f.focus(); }")

    def type(self, text, title="Ordfange", main=True, soft=False):
        """Types text: as key presses, or with soft=True as a tablet's
        on-screen keyboard gives it (input events, no key presses)."""
        self.focus(title, main)
        for character in text:
            self.browser.type_character(character, soft)

    def key(self, *keys, title="Ordfange", main=True):
        """Presses keys by xdotool's names: "Return", "alt+o", "shift+Tab"..."""
        self.focus(title, main)
        for name in keys:
            *held, last = name.split("+")
            self.browser.press([h.lower() for h in held], last)
            time.sleep(0.02)

    def answer(self, title, key):
        """Answers the dialog with this caption by a key: Return for OK,
        Escape for Annuller (or OK alone), and waits until it has gone."""
        asked = self.wait_dialog(title).text
        self.key(key, title=title, main=None)
        self.wait_for(f"the box {title!r} saying {asked!r} to close",
                      lambda view: all((d.title, d.text) != (title, asked) for d in view.dialogs))

    def click(self, name):
        """Clicks a control of the main window by the scenarios' name for it,
        or any element by "#id"."""
        element_id = name[1:] if name.startswith("#") else CONTROLS[name]
        self.wait_for(f"the control {name!r}", lambda view: view.main_shown or view.editor or view.dialogs)
        self.driver.find_element("id", element_id).click()

    def close_main(self):
        """Closes the page, as a player closes the tab: the browser goes to
        another page of the site, from which the storage is read back."""
        self.closed = True
        self.driver.get(self.scenario.storage_url)
        self.scenario.mirror(settle=True)

    def close_about(self):
        for selector in ("#Form2-close", "#Form2 [data-close]", "#Form2 button[aria-label='Luk']",
                         "#Form2 button[title='Luk']", "#Form2 .close"):
            found = self.driver.find_elements("css selector", selector)
            if found:
                found[0].click()
                return
        raise Failure("the about window has no close button")

    # -- the page's own -------------------------------------------------------

    def script(self, js, *args):
        return self.driver.execute_script(js, *args)

    def async_script(self, js, *args):
        return self.driver.execute_async_script(js, *args)

    def menu(self, *ids):
        """Chooses menu items by their ids with the mouse: "menu-Lister", then "menu-Delete"."""
        for element_id in ids:
            self.driver.find_element("id", element_id).click()

    def pick(self, text):
        """Opens the category box's list with its button and clicks the item."""
        self.driver.find_element("id", "ComboBox1-open").click()
        self.wait_for("the box's list to open", lambda view: view.list_open)
        option = self.script("return Array.from(document.querySelectorAll('#ComboBox1-list [role=option]'))"
                             ".find(o => o.textContent === arguments[0]) || null", text)
        if option is None:
            raise Failure(f"the box's list has no item {text!r}: {self.view().box_items}")
        # Scrolled to in the list first, as a player would.
        self.script("arguments[0].scrollIntoView({block: 'nearest'})", option)
        option.click()

    def import_files(self, paths):
        """Hands files to the page as "Hent fra fil..." does, through its file input."""
        self.driver.find_element("id", "import-file").send_keys("\n".join(paths))

    def service_worker_ready(self, timeout=WAIT_SECONDS):
        """Waits until a service worker of the page is active and has cached the site."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            state = self.async_script(
                "const done = arguments[0];"
                "navigator.serviceWorker.getRegistration().then(r => done(r && r.active ? r.active.state : null),"
                " () => done(null));")
            if state == "activated":
                return
            time.sleep(POLL_SECONDS)
        raise Failure(f"no service worker took over the page within {timeout} s")

    def ax_tree(self):
        """The page's accessibility tree as Chromium gives it to screen readers."""
        return self.browser.cdp("Accessibility.getFullAXTree")["nodes"]

    def edit(self, text, save=True):
        """Fills in the open list editor and saves it, or cancels."""
        self.wait_for("the list editor", lambda view: view.editor is not None)
        area = self.driver.find_element("id", "editor-text")
        self.driver.execute_script("arguments[0].value = arguments[1];"
                                   "arguments[0].dispatchEvent(new Event('input', {bubbles: true}));", area, text)
        self.driver.find_element("id", "editor-save" if save else "editor-cancel").click()
        self.wait_for("the list editor to close", lambda view: view.editor is None)


class Session:
    """A browser with a fresh profile (and for WebKit its X server), for one
    or several scenarios in a row. Each scenario serves the site on a port
    of its own, so that it meets the page as a new origin: with no storage,
    service worker or cache of another scenario's.

    With read_aloud (Chromium only), the browser shows its window in an X
    server of the session's own, with a D-Bus session of its own that starts
    the accessibility bus, so that a screen reader started with the
    session's env (harness.ScreenReader) reads the page."""

    def __init__(self, engine="chromium", read_aloud=False):
        self.engine = engine
        self.root = tempfile.mkdtemp(prefix="ordfange-web-browser-")
        self.xvfb = None
        self.bus = None
        self.env = None
        self.browser = None
        if read_aloud and engine != "chromium":
            raise Failure("only Chromium is read aloud here")
        try:
            display_env = self._start_xvfb() if engine == "webkit" or read_aloud else None
            if read_aloud:
                display_env.update(self._start_bus(display_env))
                self.env = {key: value for key, value in os.environ.items()
                            if not key.startswith(("QT_", "DBUS_", "AT_SPI", "XDG_", "WAYLAND"))}
                self.env.update(display_env, LC_ALL="C.UTF-8", LANG="C.UTF-8")
            self.browser = make_browser(engine, self.root, display_env, read_aloud)
        except BaseException:
            self.close()
            raise

    def _start_bus(self, display_env):
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = {key: value for key, value in os.environ.items() if not key.startswith(("DBUS_", "AT_SPI", "XDG_"))}
        env.update(display_env, XDG_RUNTIME_DIR=runtime)
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_child_setup())
        address = _read_line(self.bus.stdout.fileno(), START_SECONDS, "dbus-daemon")
        return {"DBUS_SESSION_BUS_ADDRESS": address, "XDG_RUNTIME_DIR": runtime}

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{WINDOW[0]}x{WINDOW[1] + 100}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_child_setup())
        os.close(write_end)
        try:
            display = ":" + _read_line(read_end, START_SECONDS, "Xvfb")
        finally:
            os.close(read_end)
        return {"DISPLAY": display, "WAYLAND_DISPLAY": "", "GDK_BACKEND": "x11"}

    def close(self):
        if self.browser is not None:
            self.browser.close()
        _kill_group(self.bus)
        _kill_group(self.xvfb)
        shutil.rmtree(self.root, ignore_errors=True)


class Scenario(ScenarioBase):
    """A temporary working directory, the site served on a free port, and
    the browser of a session (a fresh one of its own unless given);
    everything of its own is removed on exit."""

    def __init__(self, program, engine="chromium", session=None, read_aloud=False):
        self.site = program
        self.engine = engine
        self.read_aloud = read_aloud
        # A page read aloud has a browser of its own.
        self.session = None if read_aloud else session
        self.own_session = None
        self.root = None
        self.server = None
        self.browser = None
        self.games = []
        self.visitors = []   # the sessions of other devices (visitor())
        self._stamps = {}    # path -> when the page's storage last had it, as mirrored
        self._served_mtime = 0  # the time stamp of the site version served last

    def __enter__(self):
        self.root = tempfile.mkdtemp(prefix="ordfange-web-e2e-")
        try:
            self.work = os.path.join(self.root, "work")
            os.makedirs(self.work)
            self.port = free_port()
            self.origin = f"http://127.0.0.1:{self.port}"
            self.url = self.origin + "/"
            # A file of the site that is no page: the storage is seeded and
            # read from there, with no game running.
            self.storage_url = self.origin + "/sw.js"
            self._serve()
            if self.session is None:
                self.own_session = self.session = Session(self.engine, self.read_aloud)
            self.browser = self.session.browser
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def screen_reader(self):
        """Orca, reading the page (a scenario marked to be read aloud)."""
        if self.session.env is None:
            raise Failure("the scenario's browser is not read aloud")
        from harness import ScreenReader
        return ScreenReader(self.session, self.root)

    def _tree(self):
        """The tree the site was built in."""
        site = os.path.realpath(self.site)
        tree = os.path.dirname(os.path.dirname(site))
        if not site.endswith(os.path.join("build-web", "site")) or not os.path.isfile(
                os.path.join(tree, "scripts", "serve-web.sh")):
            raise Failure(f"{self.site} is no build-web/site beside a scripts/serve-web.sh")
        return tree

    def _serve(self, folder=None):
        # The serve script of the tree the site was built in serves its
        # build-web/site, or the folder given.
        tree = self._tree()
        script = os.path.join(tree, "scripts", "serve-web.sh")
        self.server = subprocess.Popen(
            ["bash", script, str(self.port)] + ([folder] if folder else []), cwd=tree,
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=open(os.path.join(self.root, "server.log"), "ab"),
            start_new_session=True, preexec_fn=_child_setup())
        said = _read_line(self.server.stdout.fileno(), START_SECONDS, "scripts/serve-web.sh")
        if said.rstrip("/") != self.origin:
            raise Failure(f"scripts/serve-web.sh said {said!r}, not {self.origin + '/'!r}")
        wait_for_port(self.port, self.server, "scripts/serve-web.sh")

    def visitor(self):
        """A game in a browser of its own with a fresh profile, as on another
        device, on this scenario's site; closed with the scenario."""
        session = Session(self.engine)
        self.visitors.append(session)
        game = Game(self)
        game.browser = session.browser
        game.driver = session.browser.driver
        return game

    def game(self, file_size_limit=None):
        if file_size_limit is not None:
            raise Failure("a page cannot limit the size of its files")
        game = Game(self)
        self.games.append(game)
        return game

    # -- the browser's storage and the working directory ----------------------

    def _files(self):
        """The working directory's lists as the page stores them: file name
        -> bytes of each file directly in it (folders stay out)."""
        files = {}
        for name in sorted(os.listdir(self.work)):
            full = os.path.join(self.work, name)
            if stat.S_ISREG(os.lstat(full).st_mode):
                with open(full, "rb") as f:
                    files[name] = f.read()
        return files

    @staticmethod
    def _packed(data):
        # Large files travel compressed.
        if len(data) > 65536:
            return [True, base64.b64encode(gzip.compress(data, 6)).decode()]
        return [False, base64.b64encode(data).decode()]

    def _offered(self, files):
        """The sample lists counted as offered: the working directory's
        record of them, else every sample list."""
        record = files.pop(OFFERED_SAMPLES, None)
        if record is None:
            return list(SAMPLE_LISTS)
        return [line for line in record.decode().splitlines() if line]

    def seed(self, upgraded=False):
        """Puts the working directory's files into the page's storage, with
        the samples counted as offered (the working directory's record of
        them, else all); upgraded: as once the former folder was taken in."""
        files = self._files()
        meta = {"offered": self._offered(files)}
        if upgraded:
            meta["upgraded"] = True
        entries = [[name, self._packed(data)] for name, data in files.items()]
        self.driver_get(self.storage_url)
        error = self.browser.driver.execute_async_script(SEED_JS, DATABASE, DATABASE_VERSION, entries, meta)
        if error:
            raise Failure(f"the browser's storage could not be seeded: {error}")
        self._stamps = self.storage()[0]

    def seed_old_folder(self, files=None, offered=None):
        """Puts lists into the folder in which the page kept its lists before,
        as that page left it: a record of the folder, one per file (the
        working directory's, or files: name -> bytes) and the record of the
        sample lists offered (offered, else all). Start the game with
        seeded=True afterwards."""
        files = dict(self._files() if files is None else files)
        record = files.pop(OFFERED_SAMPLES, None)
        if offered is not None:
            record = "".join(name + "\n" for name in offered).encode()
        elif record is None:
            record = "".join(name + "\n" for name in SAMPLE_LISTS).encode()
        files[OFFERED_SAMPLES] = record
        entries = [[OLD_FOLDER, stat.S_IFDIR | 0o777, None]]
        entries += [[f"{OLD_FOLDER}/{name}", stat.S_IFREG | 0o666, self._packed(data)]
                    for name, data in sorted(files.items())]
        self.driver_get(self.storage_url)
        error = self.browser.driver.execute_async_script(OLD_SEED_JS, OLD_FOLDER, OLD_STORE, OLD_VERSION, entries)
        if error:
            raise Failure(f"the former folder could not be seeded: {error}")
        self._stamps = self.storage()[0]

    def driver_get(self, url):
        self.browser.driver.get(url)

    def _read(self, wanted=()):
        return read_storage(self.browser.driver, wanted)

    def storage(self, wanted=()):
        """The page's storage: (file name -> when it was saved, file name ->
        {"data": base64} of the lists wanted)."""
        answer = self._read(wanted)
        return answer["stamps"], answer["values"]

    def storage_state(self):
        """What else the browser holds for the page: {"offered": the sample
        lists offered or None, "upgraded": bool, "databases": the names of
        the origin's databases (None where the browser cannot list them)}."""
        answer = self._read()
        return {"offered": answer["meta"].get("offered"), "upgraded": answer["meta"].get("upgraded") is True,
                "databases": answer["databases"]}

    def mirror(self, settle=False):
        """Reads the page's storage back into the working directory: what
        changed since the last reading. A change is read again until it holds
        still (the page stores a moment after it shows a change)."""
        stamps, _ = self.storage()
        deadline = time.monotonic() + 3
        while stamps != self._stamps or settle:
            time.sleep(0.15)
            again, _ = self.storage()
            settled = again == stamps
            stamps = again
            if settled or time.monotonic() > deadline:
                break
        if stamps == self._stamps:
            return
        changed = sorted(name for name, stamp in stamps.items() if self._stamps.get(name) != stamp)
        _, values = self.storage(changed)
        for name in self._files():
            if name != OFFERED_SAMPLES and name not in stamps:
                os.unlink(os.path.join(self.work, name))
        for name in changed:
            entry = values.get(name)
            if entry is None:   # gone meanwhile: the next reading removes it
                continue
            full = os.path.join(self.work, name)
            if os.path.isdir(full) and not os.path.islink(full):
                shutil.rmtree(full)
            if os.path.exists(full):
                os.chmod(full, 0o644)
            with open(full, "wb") as out:
                out.write(base64.b64decode(entry["data"]))
        self._stamps = stamps

    def stop_server(self):
        """Takes the site off the network, as when the computer goes offline."""
        _kill_group(self.server)

    def _site_with_lists(self, site, lists, folder):
        """Copies the built site to site with these lists as the site's lists
        (file name -> bytes), as scripts/build-web.sh --lister makes it
        (scripts/web-lists.py, which writes the service worker too)."""
        os.makedirs(folder)
        for name, data in lists.items():
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)
        shutil.copytree(os.path.realpath(self.site), site)
        self._lists_into(site, folder)

    def _lists_into(self, site, folder):
        tree = self._tree()
        made = subprocess.run([sys.executable, os.path.join(tree, "scripts", "web-lists.py"), site, folder],
                              capture_output=True, text=True, timeout=120)
        if made.returncode != 0:
            raise Failure(f"the site {site} could not be made: {made.stderr}")

    @staticmethod
    def _new_app(site, tag):
        """Gives the site's versioned folder another name (app-<hash>/), as a
        build of other sources does: the files of the version before are then
        no longer on the host."""
        old = next(name for name in os.listdir(site) if name.startswith("app-"))
        new = "app-" + hashlib.sha256(tag.encode()).hexdigest()[:12]
        os.rename(os.path.join(site, old), os.path.join(site, new))
        index = os.path.join(site, "index.html")
        with open(index, encoding="utf-8") as f:
            page = f.read()
        with open(index, "w", encoding="utf-8") as out:
            out.write(page.replace(old + "/", new + "/"))

    def site_versions(self, versions, new_apps=False):
        """Serves, from now on, versions of the site that differ in their lists
        alone, made from the built site as scripts/build-web.sh --lister
        makes them (scripts/web-lists.py): versions is {version: {file name:
        bytes}}, in order; the first is served until serve_version. With
        new_apps, each version after the first has its versioned folder under
        a name of its own, as a new build of the game has."""
        sites = os.path.join(self.root, "sites")
        os.makedirs(sites)
        for at, (version, lists) in enumerate(versions.items()):
            site = os.path.join(sites, version)
            self._site_with_lists(site, lists, os.path.join(sites, version + "-lists"))
            if new_apps and at:
                self._new_app(site, version)
                self._lists_into(site, os.path.join(sites, version + "-lists"))
            if new_apps:
                # Deployed just now: the browser's own HTTP cache keeps none
                # of its files fresh for long (as a host that tells browsers
                # to ask again would), so what an old tab still fetches must
                # come from the service worker's cache.
                now = time.time()
                for folder, _, names in os.walk(site):
                    for name in names:
                        os.utime(os.path.join(folder, name), (now, now))
        self._served = os.path.join(sites, "served")
        os.symlink(next(iter(versions)), self._served)
        _kill_group(self.server)
        self._serve(self._served)

    def site_archives(self, versions):
        """Serves, from now on, versions of the built site that differ in
        their lister/ordlister.zip alone, as a teacher puts that file beside
        the page: versions is {version: the file's bytes}, in order; the
        first is served until serve_version."""
        sites = os.path.join(self.root, "sites")
        os.makedirs(sites)
        for version, archive in versions.items():
            site = os.path.join(sites, version)
            shutil.copytree(os.path.realpath(self.site), site)
            with open(os.path.join(site, "lister", "ordlister.zip"), "wb") as out:
                out.write(archive)
        self._served = os.path.join(sites, "served")
        os.symlink(next(iter(versions)), self._served)
        _kill_group(self.server)
        self._serve(self._served)

    def site_copies(self, copies):
        """Serves, from now on, copies of the site in folders of one host:
        copies is {folder: {file name: bytes}}, each copy with these lists as
        the site's lists; the page of a copy is at self.origin + "/<folder>/"."""
        host = os.path.join(self.root, "host")
        os.makedirs(host)
        for folder, lists in copies.items():
            self._site_with_lists(os.path.join(host, folder), lists, os.path.join(self.root, folder + "-lists"))
        # The host's own page, which links to the copies.
        with open(os.path.join(host, "index.html"), "w", encoding="utf-8") as out:
            out.write('<!DOCTYPE html><html lang="da"><title>Skolen</title>'
                      + "".join(f'<p><a href="{folder}/">{folder}</a></p>' for folder in copies) + "</html>\n")
        _kill_group(self.server)
        self._serve(host)

    def serve_version(self, version):
        """Puts this version of site_versions on the host, as a school's
        deployment replaces the site's files."""
        site = os.path.join(os.path.dirname(self._served), version)
        # Newer than what the browser was given before, to the second that
        # the server's Last-Modified tells: a whole second past the version
        # served before too, which may have been put there within the same
        # second (the browser would be told its copy is still good).
        later = max(time.time() + 2, self._served_mtime + 1)
        self._served_mtime = later
        for folder, _, names in os.walk(site):
            for name in names:
                os.utime(os.path.join(folder, name), (later, later))
        swap = self._served + ".new"
        os.symlink(version, swap)
        os.replace(swap, self._served)

    def __exit__(self, *exc):
        for session in self.visitors:
            session.close()
        if self.own_session is not None:
            self.own_session.close()
        elif self.browser is not None:
            # The shared browser leaves this scenario's origin.
            try:
                self.browser.driver.get("about:blank")
            except Exception:
                pass
        _kill_group(self.server)
        if self.root is not None:
            for directory, _, _ in os.walk(self.root):
                os.chmod(directory, 0o755)
            shutil.rmtree(self.root, ignore_errors=True)
        return False
