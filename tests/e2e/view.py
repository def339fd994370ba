"""What both end-to-end drivers report: the game's windows at one moment,
its message boxes, and the failure a check raises; and the waits both offer.
The Linux driver reads the windows from the accessibility tree, the Wine
driver from window messages."""

import os
import struct
import time
import zlib

WAIT_SECONDS = 20.0
POLL_SECONDS = 0.1


class Failure(AssertionError):
    pass


class Dialog:
    def __init__(self, role, title, text, buttons, handle=None):
        self.role, self.title, self.text, self.buttons, self.handle = role, title, text, buttons, handle

    def __repr__(self):
        return f"Dialog({self.role!r}, {self.title!r}, {self.text!r}, {self.buttons!r})"


class View:
    """What the game's windows show at one moment."""

    def __init__(self):
        self.texts = {}      # accessible name -> text of the main window's text fields
        self.lengths = {}    # accessible name -> length of that text
        self.stage = None    # 1..7: which one gallows picture is showing, None unless exactly one
        self.box_text = None
        self.box_items = []
        self.dialogs = []
        self.windows = []    # titles of the showing windows other than message boxes
        self.main_shown = False

    def text(self, name):
        return self.texts.get(name)

    def dialog(self, title):
        return next((dialog for dialog in self.dialogs if dialog.title == title), None)

    def __repr__(self):
        return (f"View(main_shown={self.main_shown}, windows={self.windows}, texts={self.texts}, "
                f"lengths={self.lengths}, stage={self.stage}, box_text={self.box_text!r}, "
                f"box_items={self.box_items}, dialogs={self.dialogs})")


class GameBase:
    """The waits of a game run, built on the driver's view() and
    editor_calls(). A driver tells wait_for whether its game is gone
    (_gone), which errors of reading a view only mean that the windows
    changed under the reader (_read_errors, less _fatal_errors), and what
    else it does on each round of a wait (_polled)."""

    _read_errors = (Exception,)
    _fatal_errors = (Failure,)

    def _gone(self):
        """Why the game can no longer be waited for, or None."""
        return None

    def _polled(self, seen, started):
        """After each view read while waiting (seen: whether it was the one
        waited for; started: when the wait began)."""

    def wait_for(self, what, predicate, timeout=WAIT_SECONDS):
        """Polls the windows until predicate(view) holds; returns that view."""
        started = time.monotonic()
        deadline = started + timeout
        last, last_error = None, None
        while time.monotonic() < deadline:
            gone = self._gone()
            if gone:
                raise Failure(f"{gone} while waiting for {what}; last view: {last}")
            try:
                last = self.view()
                seen = predicate(last)
                self._polled(seen, started)
                if seen:
                    return last
            except self._read_errors as error:
                if isinstance(error, self._fatal_errors):
                    raise
                last_error = error
            time.sleep(POLL_SECONDS)
        raise Failure(f"timed out after {timeout} s waiting for {what}; last view: {last}; "
                      f"last read error: {last_error}")

    def focused(self):
        return self.view().focused

    def list_open(self):
        return self.view().list_open

    def wait_focused(self, name):
        self.wait_for(f"the focus on {name!r}", lambda view: view.focused == name)

    def _safe_view(self):
        try:
            return self.view()
        except Exception as error:  # only for a failure report
            return f"<unreadable: {error}>"

    def wait_dialog(self, title, text=None):
        def shown(view):
            dialog = view.dialog(title)
            return dialog is not None and (text is None or dialog.text == text)
        view = self.wait_for(f"a box titled {title!r}" + (f" saying {text!r}" if text else ""), shown)
        return view.dialog(title)

    def wait_main(self, predicate=lambda view: True, what="the main window", timeout=WAIT_SECONDS):
        return self.wait_for(what, lambda view: view.main_shown and not view.dialogs and predicate(view), timeout)

    def wait_editor_calls(self, count):
        deadline = time.monotonic() + WAIT_SECONDS
        while len(self.editor_calls()) < count and time.monotonic() < deadline:
            time.sleep(POLL_SECONDS)
        return self.editor_calls()


class ScenarioBase:
    """The files of a scenario's working directory, self.work."""

    def path(self, name):
        return os.path.join(self.work, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as out:
            out.write(data)


def png(width, height, rgb_rows):
    """A PNG file of rows of red, green, blue bytes."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
