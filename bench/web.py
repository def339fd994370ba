#!/usr/bin/env python3
"""Figures of the web page in headless Chromium, each next to a baseline
measured in the same run and the same browser:

  - from navigation to the main window painted (every control there, its
    pictures and the faces of its texts loaded: the first frame that shows
    it whole), and to the first word shown (the page's data-ready), against
    a static HTML page with the same controls and no script, to its load
    event; the median of RUNS first visits each (every visit on a port of
    its own, so a new origin with nothing cached); and the same for the
    page's build without WebAssembly's vector instructions, played by
    making the browser's WebAssembly.validate refuse them;
  - the least any WebAssembly page takes in the same browser: the static
    page's controls and emscripten's smallest module, which writes a word
    into the word field (built here with em++), to that word, against the
    same static page;
  - fairer floors, from the page's own index.html with every script taken
    out (the same style sheet, faces and pictures: the script-less twin):
    the twin's whole window painted (its faces in), against which the
    page's window painted is set; the twin with emscripten's smallest
    module writing a word into the field "Ordet", against which the page's
    first word is set; and the twin's return visit (from the browser's
    cache) to its window painted, against which the page's return visit is
    set;
  - a return visit: the page installed (its service worker has the site)
    and visited once more, so that the browser has compiled its code
    before, to the first word, against the static page's return visit
    (from the browser's cache) to its load event;
  - every row of the start again with the processor slowed fourfold
    (DevTools' Emulation.setCPUThrottlingRate), as a cheap laptop runs;
  - what the first visit transfers, gzip-compressed (as a static host sends
    it): the page's own requests without the fonts and pictures, with them,
    and the whole site that the service worker then caches;
  - the tab's memory after ten games (the JavaScript heap and the
    WebAssembly memory), against the static page's JavaScript heap;
  - a new word from a 100 MB list of words (written by list_bench, put into
    the page's storage as the scenarios seed their lists): from a press of
    "Nyt ord" to the too-many-words message in the document (and to the
    frame that shows it), against
    the Linux build's new word from the same file (list_bench's reading of
    it in a process of its own, less the same on a list of three words);
    the median of RUNS presses and of RUNS runs, taken in turn; and the
    page's new word again on the build without vector instructions.

    python3 bench/web.py [--start] [SITE] [RUNS] [LIST_BENCH]
        (defaults: build-web/site, 11, build-bench/bench/list_bench;
        --start: the rows of the start only)

Beside the rows of the start it prints the medians of the page's own marks
(performance.mark "ordfange:*", ms from the navigation): compile (start.js
begins to compile the module, open the store and ask for the site's
lists), compiled (or compiled-from-bytes), script (the game's script runs;
storage-open and site-lists-open: it takes those over), runtime, main,
storage (the store open and read), site-lists, fonts (the game may start),
started.

LIST_BENCH is list_bench as bench/run.sh builds it; without it the list's
row is left out.

SITE is the site scripts/build-web.sh built. Nothing here is a test: the
figures are printed, not checked.
"""

import base64
import gzip
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
sys.dont_write_bytecode = True
import webharness  # noqa: E402
from harness import _child_setup, _kill_group  # noqa: E402
from pagehooks import WITHOUT_VECTOR_INSTRUCTIONS  # noqa: E402

# Records when the page first shows a word (or its first question).
READY_PROBE = """
new MutationObserver((changes, observer) => {
  if (document.documentElement.dataset.ready === '1') {
    window.__ready = performance.now();
    observer.disconnect();
  }
}).observe(document, {attributes: true, subtree: true, attributeFilter: ['data-ready']});
"""

# Records the first frame that shows the main window whole: its controls
# in the document, its pictures loaded and the faces of its texts in (the
# static page has none of those faces: for it only the first two count).
PAINT_PROBE = """
(function frame() {
  requestAnimationFrame(() => {
    const loaded = family => [...document.fonts].every(face => face.family.replace(/"/g, '') !== family
                                                                || face.status === 'loaded');
    if (document.getElementById('ComboBox1')
        && [...document.images].every(image => image.hidden || image.complete)
        && loaded('Z003') && loaded('Liberation Sans')) {
      window.__painted = performance.now();
    } else {
      // When the window's faces and its pictures came in, for the record.
      if (!window.__faces && document.fonts.size && loaded('Z003') && loaded('Liberation Sans')) {
        window.__faces = performance.now();
      }
      frame();
    }
  });
})();
"""

# The main window's controls as plain HTML, with the pictures.
STATIC_PAGE = """<!DOCTYPE html>
<html lang="da"><head><meta charset="utf-8"><title>Ordfange</title></head>
<body>
<div>Exit Om Lister</div>
<label>Ordet <input id="Edit1" readonly></label>
<button id="Button1">Nyt ord</button>
<label>Forkerte bogstaver <input id="Edit2" readonly></label>
<label>Udfald <input id="Edit3" readonly></label>
<label>Ordet var <input id="Edit4" readonly></label>
<label>Område <input id="ComboBox1" role="combobox"></label>
<img src="stage1.bmp" alt="Galge">
</body></html>
"""

# The least a WebAssembly page does before its first word: the static page
# with a module, asked for first as the page asks for its own, that writes
# one word and says so as the page does.
EMPTY_MODULE = r"""
#include <emscripten.h>
int main() {
  EM_ASM(document.getElementById('Edit1').value = 'KAT'; document.documentElement.dataset.ready = '1');
}
"""
EMPTY_HEAD = ('<script src="empty.js" defer fetchpriority="high"></script>'
              '<link rel="preload" href="empty.wasm" as="fetch" type="application/wasm" crossorigin '
              'fetchpriority="high"></head>')


# Puts one big list into the page's storage, from chunks of it already
# handed to the page in window.__chunks: arguments are the database's name,
# its version and the list's file name.
BIG_SEED_JS = r"""
const [name, version, file, done] = arguments;
(async () => {
  const parts = window.__chunks.map(text => Uint8Array.from(atob(text), c => c.charCodeAt(0)));
  delete window.__chunks;
  const bytes = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) { bytes.set(p, at); at += p.length; }
  const request = indexedDB.open(name, version);
  const db = await new Promise((ok, fail) => { request.onsuccess = () => ok(request.result); request.onerror = () => fail(request.error); });
  const tx = db.transaction('lists', 'readwrite');
  tx.objectStore('lists').put({name: file, bytes, saved: Date.now()}, file);
  await new Promise((ok, fail) => { tx.oncomplete = ok; tx.onerror = () => fail(tx.error); tx.onabort = () => fail(tx.error); });
  db.close();
  done(null);
})().catch(error => done(String(error)));
"""

# Presses "Nyt ord" and gives the milliseconds until the new word or a
# dialog is in the document, and until the first frame after that.
PRESS_JS = r"""
const done = arguments[arguments.length - 1];
const word = document.getElementById('Edit1');
const dialog = document.getElementById('dialog');
const shown = e => !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'
  && !e.closest('[hidden]');
const before = word.value !== undefined ? word.value : word.textContent;
let finished = false;
const check = () => {
  if (finished) return;
  const now = word.value !== undefined ? word.value : word.textContent;
  if (shown(dialog) || now !== before) {
    finished = true;
    observer.disconnect();
    const shownAt = performance.now() - start;
    requestAnimationFrame(() => done([shownAt, performance.now() - start]));
  } else {
    setTimeout(check, 1);
  }
};
const observer = new MutationObserver(check);
observer.observe(document.body, {attributes: true, childList: true, subtree: true, characterData: true});
const start = performance.now();
document.getElementById('Button1').click();
check();
"""


def gzip_size(path):
    with open(path, "rb") as data:
        return len(gzip.compress(data.read(), 9))


def serve(folder):
    port = webharness.free_port()
    server = subprocess.Popen(
        [sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1", "--directory", folder],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True, preexec_fn=_child_setup())
    webharness.wait_for_port(port, server, "the static page's server")
    return server, f"http://127.0.0.1:{port}/"


def probed_ms(session, url, expression, probes=(READY_PROBE,)):
    """Navigates to url with the probes; gives the expression's value once
    it is not null (the page's times), or None after a minute."""
    driver = session.browser.driver
    added = [session.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": probe}) for probe in probes]
    try:
        driver.get(url)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            value = driver.execute_script("return " + expression)
            if value is not None:
                return value
            time.sleep(0.02)
        return None
    finally:
        for probe in added:
            session.browser.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": probe["identifier"]})


def ready_ms(session, url):
    """Navigates to url; gives the page's time to its data-ready, or None
    after a minute."""
    return probed_ms(session, url, "window.__ready || null")


# The static page's load event, once it has come.
STATIC_LOADED = "((performance.getEntriesByType('navigation')[0] || {}).loadEventEnd || null)"


def first_word_ms(session, site):
    """A first visit: (the window painted, the first word shown, what the
    page asked for)."""
    with webharness.Scenario(site, session=session) as s:
        times = probed_ms(session, s.url, "window.__ready && window.__painted ? [window.__painted, window.__ready] : null",
                          (READY_PROBE, PAINT_PROBE))
        if times is None:
            raise webharness.Failure("the page showed no word")
        driver = session.browser.driver
        requests = driver.execute_script(
            "return [location.href].concat(performance.getEntriesByType('resource').map(e => e.name))")
        marks = driver.execute_script(
            "return performance.getEntriesByType('mark').filter(m => m.name.startsWith('ordfange:'))"
            ".map(m => [m.name.slice(9), m.startTime])")
        # What the window's first paint waited for: the first paint, the
        # style sheet, and the first frame with the window's faces in.
        marks.extend(driver.execute_script(
            "const style = performance.getEntriesByType('resource').find(e => e.name.endsWith('.css'));"
            "return [['(first paint)', (performance.getEntriesByType('paint')[0] || {}).startTime],"
            " ['(style sheet in)', style && style.responseEnd], ['(faces in)', window.__faces || window.__painted]]"
            ".filter(m => m[1] !== undefined)"))
        return times[0], times[1], requests, dict(marks)


def return_word_ms(session, site):
    """A return visit: the page installed and visited once more before, to
    its first word."""
    with webharness.Scenario(site, session=session) as s:
        driver = session.browser.driver
        if ready_ms(session, s.url) is None:
            raise webharness.Failure("the page showed no word")
        deadline = time.monotonic() + 30
        while driver.execute_async_script(
                "const done = arguments[0]; navigator.serviceWorker.getRegistration()"
                ".then(r => done(!!(r && r.active && r.active.state === 'activated')), () => done(false))") is not True:
            if time.monotonic() > deadline:
                raise webharness.Failure("no service worker took over the page")
            time.sleep(0.05)
        ready_ms(session, s.url)
        ready = ready_ms(session, s.url)
        if ready is None or not driver.execute_script("return !!navigator.serviceWorker.controller"):
            raise webharness.Failure("the return visit was not served by the service worker")
        return ready


def static_ms(session, folder):
    """The static page's first visit: (its load event, the first frame that
    showed it whole)."""
    server, url = serve(folder)
    try:
        return probed_ms(session, url + "static.html",
                         f"window.__painted && {STATIC_LOADED} ? [{STATIC_LOADED}, window.__painted] : null",
                         (PAINT_PROBE,))
    finally:
        _kill_group(server)


def static_return_ms(session, folder):
    """The static page visited a third time (from the browser's cache), to
    its load event."""
    server, url = serve(folder)
    try:
        for _ in range(2):
            probed_ms(session, url + "static.html", STATIC_LOADED, ())
        return probed_ms(session, url + "static.html", STATIC_LOADED, ())
    finally:
        _kill_group(server)


def empty_page(folder):
    """Builds the empty WebAssembly page into folder as empty.html; False
    when emscripten is not installed."""
    if shutil.which("em++") is None:
        return False
    source = os.path.join(folder, "empty.cpp")
    with open(source, "w", encoding="utf-8") as out:
        out.write(EMPTY_MODULE)
    # emscripten's optimizer finds its JavaScript parser through NODE_PATH.
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    subprocess.run(["em++", "-O2", "-sENVIRONMENT=web", source, "-o", os.path.join(folder, "empty.js")],
                   check=True, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=300)
    with open(os.path.join(folder, "empty.html"), "w", encoding="utf-8") as out:
        out.write(STATIC_PAGE.replace("</head>", EMPTY_HEAD))
    return True


def empty_ms(session, folder, page="empty.html"):
    server, url = serve(folder)
    try:
        ready = ready_ms(session, url + page)
    finally:
        _kill_group(server)
    if ready is None:
        raise webharness.Failure(f"the smallest WebAssembly page ({page}) showed no word")
    return ready


# The elements by which a page runs a script: every script, and what is
# fetched for one before it is asked for (the WebAssembly's preload).
SCRIPTS = re.compile(r"<script\b[^>]*>.*?</script>\s*"
                     r"|<link\b(?=[^>]*\brel=\"modulepreload\"|[^>]*\bas=\"(?:script|fetch)\")[^>]*>\s*",
                     re.DOTALL | re.IGNORECASE)


def twin_pages(site, folder, with_empty):
    """Puts the script-less twin of the site's index.html into folder beside
    a copy of the site (twin.html: its window, style sheet, faces and
    pictures, every script taken out) and, with the smallest module
    (empty_page), twin-empty.html: the twin with that module."""
    shutil.copytree(site, folder, dirs_exist_ok=True, ignore=shutil.ignore_patterns("sw.js"))
    with open(os.path.join(site, "index.html"), encoding="utf-8") as page:
        html = page.read()
    twin, taken = SCRIPTS.subn("", html)
    if not taken or "</head>" not in twin or 'id="Edit1"' not in twin:
        raise webharness.Failure(f"{site}/index.html: no scripts to take out, or no head or word field")
    with open(os.path.join(folder, "twin.html"), "w", encoding="utf-8") as out:
        out.write(twin)
    if with_empty:
        with open(os.path.join(folder, "twin-empty.html"), "w", encoding="utf-8") as out:
            out.write(twin.replace("</head>", EMPTY_HEAD, 1))


# The twin's window painted whole, once it has been.
TWIN_PAINTED = "window.__painted || null"


def twin_ms(session, folder, visits=1):
    """The twin's window painted whole (its faces in), on the last of
    visits to one origin: a first visit, or a return from the browser's
    cache."""
    server, url = serve(folder)
    try:
        for _ in range(visits - 1):
            probed_ms(session, url + "twin.html", TWIN_PAINTED, (PAINT_PROBE,))
        painted = probed_ms(session, url + "twin.html", TWIN_PAINTED, (PAINT_PROBE,))
    finally:
        _kill_group(server)
    if painted is None:
        raise webharness.Failure("the script-less twin's window was not painted whole")
    return painted


def heap(session):
    usage = session.browser.cdp("Runtime.getHeapUsage")
    return usage["usedSize"]


def ten_games(session, site):
    with webharness.Scenario(site, session=session) as s:
        s.write("Dyr.txt", "".join(word + "\r\n" for word in
                                   ["Bjørn", "Ræv", "Måge", "Solsort", "Hveps", "Ugle", "Kamel"]).encode("cp1252"))
        game = s.game().start()
        for number in range(10):
            game.wait_main(lambda v: v.text("Ordet") and v.text("Udfald") == "", f"game {number + 1}")
            for letter in "eaorniltsgkudmbvhfpæøåjcyw":
                game.type(letter)
                view = game.view()
                if view.text("Udfald"):
                    break
            game.click("Nyt ord")
        game.wait_main(lambda v: v.text("Udfald") == "", "the eleventh game")
        session.browser.cdp("HeapProfiler.collectGarbage")
        wasm = game.script("return typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : null")
        return heap(session), wasm


def run_seconds(command):
    start = time.monotonic()
    subprocess.run(command, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=300)
    return time.monotonic() - start


def big_list(session, site, runs, list_bench):
    """The page's and the Linux build's new word from a 100 MB list of words,
    in milliseconds: (page, page to the frame, Linux, the list's size in MB)."""
    work = tempfile.mkdtemp(prefix="ordfange-bench-list-")
    try:
        big, small = os.path.join(work, "big"), os.path.join(work, "small")
        os.makedirs(big)
        os.makedirs(small)
        big_file = os.path.join(big, "Dyr.txt")
        subprocess.run([list_bench, "write", "words", "100000000", big_file], check=True, timeout=300)
        with open(os.path.join(small, "Dyr.txt"), "wb") as out:
            out.write(b"Kat\r\nHund\r\nHest\r\n")
        with webharness.Scenario(site, session=session) as s:
            s.seed()   # nothing but the record of the sample lists offered
            driver = session.browser.driver
            driver.execute_script("window.__chunks = []")
            with open(big_file, "rb") as data:
                while True:
                    chunk = data.read(6 << 20)
                    if not chunk:
                        break
                    driver.execute_script("window.__chunks.push(arguments[0])", base64.b64encode(chunk).decode())
            error = driver.execute_async_script(BIG_SEED_JS, webharness.DATABASE, webharness.DATABASE_VERSION,
                                                "Dyr.txt")
            if error:
                raise webharness.Failure(f"the list could not be stored: {error}")
            s._stamps = s.storage()[0]   # nothing to read back
            game = s.game().start(first_visit=True)
            # The first word of the visit is drawn from the list too.
            game.wait_for("the too-many-words message", lambda v: v.dialog("Meddelelse") is not None, timeout=120)
            page, linux = [], []
            for _ in range(runs):
                game.driver.find_element("id", "dialog-ok").click()
                game.wait_main(timeout=60)
                page.append(game.async_script(PRESS_JS))
                linux.append(run_seconds([list_bench, "read", big, "Dyr"]) -
                             run_seconds([list_bench, "read", small, "Dyr"]))
            game.wait_for("the too-many-words message", lambda v: v.dialog("Meddelelse") is not None)
        return (statistics.median(p[0] for p in page), statistics.median(p[1] for p in page),
                statistics.median(linux) * 1e3, os.path.getsize(big_file) / 1e6)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def without_vector(session, measure):
    """What measure() gives in a browser without WebAssembly's vector
    instructions, where the page plays its build without them."""
    hook = session.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": WITHOUT_VECTOR_INSTRUCTIONS})
    try:
        return measure()
    finally:
        session.browser.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": hook["identifier"]})


def main(argv):
    if "--help" in argv or "-h" in argv:
        print(__doc__)
        return 0
    start_only = "--start" in argv
    argv = [arg for arg in argv if arg != "--start"]
    site = argv[1] if len(argv) > 1 else os.path.join(root, "build-web", "site")
    runs = int(argv[2]) if len(argv) > 2 else 11
    list_bench = argv[3] if len(argv) > 3 else os.path.join(root, "build-bench", "bench", "list_bench")
    static = tempfile.mkdtemp(prefix="ordfange-bench-static-")
    with open(os.path.join(static, "static.html"), "w", encoding="utf-8") as out:
        out.write(STATIC_PAGE)
    shutil.copy(os.path.join(root, "resources", "stage1.bmp"), static)
    with_empty = empty_page(static)
    twin_pages(site, static, with_empty)
    session = webharness.Session("chromium")
    try:
        session.browser.cdp("Runtime.enable")
        requests = []
        for rate in (1, 4):
            # Each figure's runs in turn with the others', so that a change
            # in the machine's load falls on all of them alike.
            session.browser.cdp("Emulation.setCPUThrottlingRate", {"rate": rate})
            rows = {name: [] for name in ("painted", "page", "plain", "plain painted", "empty", "return",
                                          "plain return", "scalar", "twin", "twin empty", "twin return")}
            marks = {}
            for _ in range(runs):
                painted, ready, requests, marked = first_word_ms(session, site)
                rows["painted"].append(painted)
                rows["page"].append(ready)
                if rate == 1:
                    rows["scalar"].append(without_vector(session, lambda: first_word_ms(session, site)[1]))
                for name, at in marked.items():
                    marks.setdefault(name, []).append(at)
                loaded, plain_painted = static_ms(session, static)
                rows["plain"].append(loaded)
                rows["plain painted"].append(plain_painted)
                if with_empty:
                    rows["empty"].append(empty_ms(session, static))
                rows["twin"].append(twin_ms(session, static))
                if with_empty:
                    rows["twin empty"].append(empty_ms(session, static, "twin-empty.html"))
                rows["return"].append(return_word_ms(session, site))
                rows["plain return"].append(static_return_ms(session, static))
                rows["twin return"].append(twin_ms(session, static, visits=3))
            median = {name: statistics.median(values) for name, values in rows.items() if values}
            slowed = "" if rate == 1 else f", CPU slowed {rate}x"
            print(f"start (ms, median of {runs}{slowed})")

            def row(label, value, against, against_label, aim=None):
                print(f"  {label:46} {median[value]:9.1f}   {against_label + ':':28} {median[against]:7.1f}   "
                      f"ratio {median[value] / median[against]:.2f}" + (f"   (aim {aim})" if aim else ""))
            row("window painted, fonts in", "painted", "plain", "static page loaded")
            row("first word shown", "page", "plain", "static page loaded")
            if "scalar" in median:
                row("  without vector instructions", "scalar", "plain", "static page loaded")
            if with_empty:
                row("  an empty WebAssembly page, its word shown", "empty", "plain", "static page loaded")
                row("first word shown", "page", "empty", "empty WebAssembly page")
            else:
                print("  no em++: the rows of the empty WebAssembly page are left out")
            print(f"  {'  (the static page painted whole)':46} {median['plain painted']:9.1f}")
            row("return visit (service worker), first word", "return", "plain return", "static page's return")
            # The fair floors: the page's own window without its scripts.
            print("  against the script-less twin (index.html, its scripts taken out):")
            row("window painted, fonts in", "painted", "twin", "twin painted", "1.2")
            if with_empty:
                row("first word shown", "page", "twin empty", "twin, smallest module", "1.5")
                row("  the twin with the smallest module, its word", "twin empty", "twin", "twin painted")
            row("return visit (service worker), first word", "return", "twin return", "twin's return painted", "2")
            print("  the page's marks (ordfange:*), ms from navigation: " + ", ".join(
                f"{name} {statistics.median(at):.1f}" for name, at in sorted(marks.items(), key=lambda m: min(m[1]))))
        session.browser.cdp("Emulation.setCPUThrottlingRate", {"rate": 1})
        if start_only:
            return 0

        def local(url):
            path = urllib.parse.unquote(urllib.parse.urlsplit(url).path).lstrip("/")
            full = os.path.join(site, path)
            return os.path.join(full, "index.html") if os.path.isdir(full) or not path else full

        files = sorted({local(url) for url in requests if os.path.isfile(local(url))})
        heavy = (".woff2", ".bmp", ".png", ".svg")
        without = sum(gzip_size(f) for f in files if not f.endswith(heavy))
        with_all = sum(gzip_size(f) for f in files)
        whole = sum(gzip_size(os.path.join(folder, name)) for folder, _, names in os.walk(site) for name in names)
        print(f"{'first visit, gzip, without fonts and pictures':48} {without / 1024:9.1f} KB")
        print(f"{'first visit, gzip, with them':48} {with_all / 1024:9.1f} KB")
        print(f"{'the whole site (the service worker caches it)':48} {whole / 1024:9.1f} KB")

        js_heap, wasm = ten_games(session, site)
        static_server, url = serve(static)
        try:
            session.browser.driver.get(url + "static.html")
            session.browser.cdp("HeapProfiler.collectGarbage")
            static_heap = heap(session)
        finally:
            _kill_group(static_server)
        print(f"{'after ten games: JavaScript heap':48} {js_heap / 1024:9.1f} KB   static page: "
              f"{static_heap / 1024:.1f} KB")
        if wasm is not None:
            print(f"{'after ten games: WebAssembly memory':48} {wasm / 1024:9.1f} KB")

        if os.access(list_bench, os.X_OK):
            page_ms, frame_ms, linux_ms, mb = big_list(session, site, runs, list_bench)
            print(f"{f'new word, {mb:.0f} MB list (ms, median of {runs})':48} {page_ms:9.1f}   "
                  f"Linux build: {linux_ms:7.1f}   ratio {page_ms / linux_ms:.2f}")
            print(f"{'  the same, to the frame that shows it':48} {frame_ms:9.1f}   "
                  f"Linux build: {linux_ms:7.1f}   ratio {frame_ms / linux_ms:.2f}")
            page_ms, frame_ms, linux_ms, mb = without_vector(session, lambda: big_list(session, site, runs, list_bench))
            print(f"{'  without vector instructions':48} {page_ms:9.1f}   "
                  f"Linux build: {linux_ms:7.1f}   ratio {page_ms / linux_ms:.2f}")
        else:
            print(f"no {list_bench}: the row of the 100 MB list is left out (bench/run.sh lists builds it)")
    finally:
        session.close()
        shutil.rmtree(static, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
