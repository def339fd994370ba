"""Runs the built game as a player would meet it and reads its window back.

Every run gets a private X server (Xvfb) and a private D-Bus session. The
game is started with Qt's accessibility bridge switched on, so its window can
be read through the AT-SPI accessibility bus by the controls' accessible
names, while xdotool types and clicks. A recording stand-in for xdg-open is
put first on PATH, so every launch of the editor is logged instead of run.
The screen is one of 96 dots per inch, or a scaled desktop's (Xft.dpi, as
desktops set it for a scale of 150 % or 200 %).

Every process started here lives in a process group of its own and is
killed when the run ends, also when a check fails or the run times out.
"""

import ctypes
import os
import re
import resource
import select
import shutil
import signal
import subprocess
import tempfile
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
from Xlib import X, Xatom  # noqa: E402
from Xlib import display as xdisplay  # noqa: E402
from Xlib import error as xerror  # noqa: E402
from Xlib import protocol  # noqa: E402

from view import POLL_SECONDS, WAIT_SECONDS, Dialog, Failure, GameBase, ScenarioBase, View as ViewBase, png  # noqa: E402,F401

TEXT_READ_LIMIT = 4096

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _child_setup(file_size_limit=None):
    """Runs in each child before exec: die with the test driver, and
    optionally limit the size of the files the child may write."""

    def setup():
        _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
        if file_size_limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

    return setup


def _kill_group(process, grace=3.0):
    if process is None or process.poll() is not None and not _group_alive(process.pid):
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        deadline = time.monotonic() + grace
        while time.monotonic() < deadline and _group_alive(process.pid):
            process.poll()
            time.sleep(0.05)
        if not _group_alive(process.pid):
            break
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        pass


def _group_alive(pgid):
    try:
        os.killpg(pgid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # A zombie leader keeps the group alive until it is reaped.
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == pgid and fields[0] != b"Z":
            return True
    return False


def _read_line(fd, timeout, what):
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
            raise Failure(f"{what} did not start in {timeout} s")
        chunk = os.read(fd, 256)
        if not chunk:
            raise Failure(f"{what} ended before it was ready")
        data += chunk
    return data.decode().strip()


class Environment:
    """A private X server and D-Bus session, torn down on exit. With dpi, the
    X server announces that resolution to the programs on it, as a desktop
    scaled by dpi / 96 does."""

    def __init__(self, dpi=None):
        self.xvfb = None
        self.bus = None
        self.x = None
        self.env = None
        self.dpi = dpi
        self.scale = (dpi or 96) / 96

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{round(1280 * self.scale)}x{round(1024 * self.scale)}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True, preexec_fn=_child_setup())
        os.close(write_end)
        try:
            display = ":" + _read_line(read_end, 20, "Xvfb")
        finally:
            os.close(read_end)

        self.runtime_dir = tempfile.mkdtemp(prefix="ordfange-e2e-runtime-")
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("QT_", "DBUS_", "AT_SPI", "XDG_", "WAYLAND"))}
        env.update(DISPLAY=display, XDG_RUNTIME_DIR=self.runtime_dir, LC_ALL="C.UTF-8", LANG="C.UTF-8")
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_child_setup())
        env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(self.bus.stdout.fileno(), 20, "dbus-daemon")
        self.env = env

        # libatspi reads these when it first connects.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[key] = env[key]
        Atspi.init()
        Atspi.set_timeout(3000, 10000)
        self.x = XServer(display)
        self.x.map_letters("æøåäöü")
        if self.dpi:
            self.x.set_resources(f"Xft.dpi:\t{self.dpi}\n")

    def __exit__(self, *exc):
        if self.x is not None:
            self.x.close()
        _kill_group(self.bus)
        _kill_group(self.xvfb)
        if getattr(self, "runtime_dir", None):
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False


class XServer:
    """The few X operations xdotool does not offer: finding top-level
    windows by title and asking a window to close as a window manager would."""

    def __init__(self, name):
        self.display = xdisplay.Display(name)
        self.root = self.display.screen().root
        self.net_wm_name = self.display.intern_atom("_NET_WM_NAME")
        self.net_wm_pid = self.display.intern_atom("_NET_WM_PID")
        self.utf8 = self.display.intern_atom("UTF8_STRING")
        self.wm_protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.wm_delete = self.display.intern_atom("WM_DELETE_WINDOW")

    def map_letters(self, letters):
        """Gives each letter, small and capital, a key of its own on free
        keycodes. Xvfb's keymap lacks them, and xdotool would otherwise remap
        a key for each one while typing; a program that reads the new map
        later than the key press then loses the letter."""
        info = self.display.display.info
        first, count = info.min_keycode, info.max_keycode - info.min_keycode + 1
        keymap = self.display.get_keyboard_mapping(first, count)
        free = [first + i for i, keysyms in enumerate(keymap) if not any(keysyms)]
        if len(free) < len(letters):
            raise Failure(f"the X server has {len(free)} free keycodes, {len(letters)} needed")
        width = len(keymap[0])
        for keycode, letter in zip(free, letters):
            # Latin-1 letters have their code points as keysyms.
            keysyms = [ord(letter.lower()), ord(letter.upper())] + [0] * (width - 2)
            self.display.change_keyboard_mapping(keycode, [keysyms])
        self.display.sync()

    def set_resources(self, text):
        """Sets the X resources that programs read at their start, as xrdb does."""
        self.root.change_property(self.display.intern_atom("RESOURCE_MANAGER"), Xatom.STRING, 8, text.encode())
        self.display.sync()

    def close(self):
        try:
            self.display.close()
        except Exception:
            pass

    def image(self, window):
        """What a window shows: its width, its height and its rows of pixels
        as red, green, blue bytes."""
        geometry = window.get_geometry()
        width, height = geometry.width, geometry.height
        data = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
        stride = len(data) // height
        rows = []
        for y in range(height):
            line = data[y * stride:y * stride + width * 4]
            row = bytearray(width * 3)
            row[0::3], row[1::3], row[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(bytes(row))
        return width, height, rows

    def pid(self, window):
        """The process that made the window, as it says (_NET_WM_PID), or None."""
        try:
            prop = window.get_full_property(self.net_wm_pid, Xatom.CARDINAL)
        except xerror.XError:
            return None
        return prop.value[0] if prop is not None and len(prop.value) else None

    def title(self, window):
        prop = window.get_full_property(self.net_wm_name, self.utf8)
        if prop is not None:
            return prop.value.decode("utf-8", "replace")
        prop = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
        if prop is None:
            return None
        value = prop.value
        return value.decode("latin-1") if isinstance(value, bytes) else value

    def windows(self, title):
        """Viewable top-level windows with this title."""
        found = []
        for window in self.root.query_tree().children:
            try:
                if window.get_attributes().map_state == X.IsViewable and self.title(window) == title:
                    found.append(window)
            except xerror.XError:
                continue
        return found

    def geometry(self, window):
        """Position on the screen and size. With no window manager a
        top-level window is a child of the root, so its position is the
        screen position."""
        try:
            geometry = window.get_geometry()
        except xerror.XError:
            return None
        return (geometry.x, geometry.y, geometry.width, geometry.height)

    def send_close(self, window):
        event = protocol.event.ClientMessage(
            window=window, client_type=self.wm_protocols,
            data=(32, [self.wm_delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()


class View(ViewBase):
    """What the game's windows show, as read from the accessibility tree."""

    def __init__(self):
        super().__init__()
        self.extents = {}    # accessible name -> (x, y, width, height) on the screen


def _states(acc):
    return acc.get_state_set()


def _showing(acc):
    return _states(acc).contains(Atspi.StateType.SHOWING)


def _text(acc, limit=TEXT_READ_LIMIT):
    count = Atspi.Text.get_character_count(acc)
    return Atspi.Text.get_text(acc, 0, min(count, limit)), count


def _children(acc):
    return [acc.get_child_at_index(i) for i in range(acc.get_child_count())]


def _descendants(acc):
    for child in _children(acc):
        if child is None:
            continue
        yield child
        yield from _descendants(child)


def _extents(acc):
    rect = Atspi.Component.get_extents(acc, Atspi.CoordType.SCREEN)
    return (rect.x, rect.y, rect.width, rect.height)


class EventLog:
    """The accessibility events a program raises, as a screen reader hears
    them: (event type, role name, accessible name, detail, data); the data of
    a focus gained is the focused control's text."""

    TYPES = ("object:text-changed", "object:state-changed:showing", "object:state-changed:focused",
             "object:property-change:accessible-description")

    def __init__(self, pid):
        self.pid = pid
        self.records = []
        self.listener = Atspi.EventListener.new(self._heard)
        for event_type in self.TYPES:
            self.listener.register(event_type)

    def _heard(self, event):
        try:
            source = event.source
            if source is None or source.get_process_id() != self.pid:
                return
            data = event.any_data if isinstance(event.any_data, (str, int)) else None
            if event.type.startswith("object:state-changed:focused") and event.detail1 == 1:
                # What a screen reader reads out on the focus: the text, for
                # a control that has one.
                text = source.get_text_iface()
                data = text.get_text(0, text.get_character_count()) if text is not None else None
            self.records.append((event.type, source.get_role_name(), source.get_name(), event.detail1, data))
        except Exception:  # the object went while the event travelled
            pass

    def notifications(self):
        """The texts of the notifications shown so far, as a screen reader
        announces them."""
        return [r[2] for r in self.records
                if r[0] == "object:state-changed:showing" and r[1] == "notification" and r[3] == 1]

    def pump(self, seconds=0.5):
        """Delivers the events that have arrived, for a while."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.pending():
                context.iteration(False)
            time.sleep(0.02)

    def close(self):
        for event_type in self.TYPES:
            self.listener.deregister(event_type)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class ScreenReader:
    """Orca, the desktop's screen reader, run against the scenario's display
    and bus with a home of its own. What it would say is read from its debug
    log, so no speech synthesiser is needed. The log goes to a pseudo-terminal,
    which Orca writes line by line (to a file it would write in blocks)."""

    SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{")

    def __init__(self, environment, root):
        home = os.path.join(root, "orca-home")
        os.makedirs(home, exist_ok=True)
        self._lines = []
        self._lock = threading.Lock()
        self._master, self._slave = os.openpty()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.process = subprocess.Popen(
            ["orca", "--replace", "--debug-file=" + os.ttyname(self._slave)],
            env=dict(environment.env, HOME=home), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True, preexec_fn=_child_setup())
        try:
            self.wait_spoken("Screen reader on.", timeout=60)
        except BaseException:
            self.close()
            raise

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            with self._lock:
                self._lines.extend(line.decode("utf-8", "replace").rstrip("\r") for line in lines)

    def spoken(self):
        """Everything said so far, one utterance an entry."""
        with self._lock:
            return [m.group(1) for m in map(self.SPOKEN.search, self._lines) if m]

    def wait_spoken(self, utterance, timeout=WAIT_SECONDS):
        """Waits until utterance has been said; returns everything said."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            said = self.spoken()
            if utterance in said:
                return said
            if self.process.poll() is not None:
                raise Failure(f"the screen reader ended (exit code {self.process.returncode}) before saying "
                              f"{utterance!r}; it said {said}")
            time.sleep(POLL_SECONDS)
        raise Failure(f"timed out waiting for the screen reader to say {utterance!r}; it said {self.spoken()}")

    def wait_until(self, heard, what, timeout=WAIT_SECONDS):
        """Waits until heard(everything said so far) is true."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if heard(self.spoken()):
                return
            if self.process.poll() is not None:
                raise Failure(f"the screen reader ended (exit code {self.process.returncode}) before saying "
                              f"{what}; it said {self.spoken()}")
            time.sleep(POLL_SECONDS)
        raise Failure(f"timed out waiting for the screen reader to say {what}; it said {self.spoken()}")

    def close(self):
        _kill_group(self.process)
        os.close(self._slave)
        os.close(self._master)
        self._reader.join(5)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Game(GameBase):
    """One run of the program in a working directory of its own."""

    def __init__(self, environment, program, root, file_size_limit=None):
        self.environment = environment
        self.x = environment.x
        self.root = root
        self.work = os.path.join(root, "work")
        self.editor_log = os.path.join(root, "editor.log")
        self.editor_env_log = os.path.join(root, "editor-env.log")
        self.process = None
        self._app = None
        bin_dir = os.path.join(root, "bin")
        os.makedirs(bin_dir, exist_ok=True)
        os.makedirs(self.work, exist_ok=True)
        stand_in = os.path.join(bin_dir, "xdg-open")
        with open(stand_in, "w") as script:
            script.write("#!/bin/sh\n"
                         "# Records how the game launched the editor: the working directory,\n"
                         "# then every argument in brackets.\n"
                         "{ printf '%s\\t' \"$PWD\"; for arg in \"$@\"; do printf '[%s]' \"$arg\"; done; echo; }"
                         f" >> '{self.editor_log}'\n"
                         "# And the settings for Qt it was given, which are the game's own.\n"
                         "{ env | grep -E '^QT_(NO_GLIB|ENABLE_HIGHDPI_SCALING)=' | sort; }"
                         f" >> '{self.editor_env_log}'\n"
                         "exit 0\n")
        os.chmod(stand_in, 0o755)
        self.env = dict(environment.env)
        self.env.update(PATH=bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
                        QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program = program
        self.file_size_limit = file_size_limit
        # Qt reports the places of controls to the accessibility bus in the
        # window's own pixels; on a scaled desktop X counts device pixels.
        self.scale = environment.scale

    # -- process ------------------------------------------------------------

    def start(self, *arguments):
        self.process = subprocess.Popen(
            [self.program, *arguments], cwd=self.work, env=self.env, stdin=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_child_setup(self.file_size_limit))
        return self

    def stop(self):
        _kill_group(self.process)

    def wait_exit(self, timeout=WAIT_SECONDS):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout} s; last view: {self._safe_view()}")

    def running(self):
        return self.process.poll() is None

    # -- reading ------------------------------------------------------------

    def _application(self):
        if self._app is not None:
            return self._app
        desktop = Atspi.get_desktop(0)
        for app in _children(desktop):
            if app is not None and app.get_process_id() == self.process.pid:
                # Read every property live: the game does not announce all changes.
                app.set_cache_mask(Atspi.Cache.NONE)
                self._app = app
                return app
        return None

    def view(self):
        app = self._application()
        view = View()
        if app is None:
            return view
        app.clear_cache()
        for top in _children(app):
            if top is None or not _showing(top):
                continue
            role = top.get_role()
            if role in (Atspi.Role.ALERT, Atspi.Role.DIALOG):
                view.dialogs.append(self._read_dialog(top))
                continue
            view.windows.append(top.get_name())
            if any(child.get_role() == Atspi.Role.MENU_BAR for child in _children(top) if child):
                self._read_main(top, view)
        return view

    def _read_dialog(self, top):
        labels, buttons = [], []
        for acc in _descendants(top):
            role = acc.get_role()
            if role == Atspi.Role.LABEL and acc.get_name() and _showing(acc):
                labels.append(acc.get_name())
            elif role == Atspi.Role.PUSH_BUTTON:
                buttons.append(acc.get_name())
        return Dialog(top.get_role_name(), top.get_name(), "\n".join(labels), buttons)

    def _read_main(self, frame, view):
        view.main_shown = True
        view.extents["main"] = _extents(frame)
        stages = []
        for acc in _descendants(frame):
            role = acc.get_role()
            name = acc.get_name()
            if role == Atspi.Role.TEXT and name:
                view.texts[name], view.lengths[name] = _text(acc)
                view.extents[name] = _extents(acc)
            elif role == Atspi.Role.IMAGE and name == "Galge":
                stages.append(_showing(acc))
            elif role == Atspi.Role.PUSH_BUTTON:
                view.extents[name] = _extents(acc)
            elif role == Atspi.Role.COMBO_BOX:
                # On Linux, Qt gives an editable box its text as the name;
                # the edit inside it carries the text too.
                for child in _children(acc):
                    if child is None:
                        continue
                    if child.get_role() == Atspi.Role.TEXT:
                        view.box_text, _ = _text(child)
                        view.extents["box"] = _extents(child)
                    elif child.get_role() == Atspi.Role.LIST:
                        view.box_items = [item.get_name() for item in _children(child) if item]
        # The seven pictures are built in stage order.
        if sum(stages) == 1:
            view.stage = stages.index(True) + 1

    def focused(self):
        """The accessible name of the control that has the keyboard focus in
        the main window, as a screen reader is told it, or None."""
        app = self._application()
        if app is None:
            return None
        app.clear_cache()
        for top in _children(app):
            if top is None or not _showing(top):
                continue
            for acc in _descendants(top):
                if _states(acc).contains(Atspi.StateType.FOCUSED):
                    # A control with a label is known by the label's text.
                    for relation in acc.get_relation_set() or []:
                        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY and relation.get_n_targets():
                            return relation.get_target(0).get_name()
                    return acc.get_name()
        return None

    def list_open(self):
        """Whether the category box's list is open."""
        app = self._application()
        if app is None:
            return False
        app.clear_cache()
        for top in _children(app):
            for acc in _descendants(top) if top is not None else []:
                if acc.get_role() == Atspi.Role.COMBO_BOX:
                    return any(child is not None and child.get_role() == Atspi.Role.LIST and _showing(child)
                               for child in _children(acc))
        return False

    def wait_focused(self, name):
        deadline = time.monotonic() + WAIT_SECONDS
        last = None
        while time.monotonic() < deadline:
            try:
                last = self.focused()
            except Exception:  # the tree changes under the reader
                last = None
            if last == name:
                return
            time.sleep(POLL_SECONDS)
        raise Failure(f"timed out waiting for the focus on {name!r}; it is on {last!r}")

    # Whatever reading the accessibility tree raises, it is read again.
    _fatal_errors = ()

    def _gone(self):
        return None if self.running() else f"the program ended (exit code {self.process.returncode})"

    def editor_calls(self):
        try:
            with open(self.editor_log, encoding="utf-8") as log:
                return [line.rstrip("\n").split("\t", 1) for line in log]
        except FileNotFoundError:
            return []

    def editor_qt_settings(self):
        """The Qt settings of the environment the editor was started with."""
        try:
            with open(self.editor_env_log, encoding="utf-8") as log:
                return log.read().split()
        except FileNotFoundError:
            return []

    # -- input --------------------------------------------------------------

    def _xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=15,
                       stdout=subprocess.DEVNULL)

    def _window(self, title, main=None):
        """The program's viewable window with this title. The main window and
        the about window share their title; main=True picks the one that lies
        where the accessibility tree puts the main window, main=False another."""
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            windows = self.x.windows(title)
            if main is not None and windows:
                try:
                    where = self.view().extents.get("main")
                except Exception:  # the tree changes under the reader
                    continue
                windows = [w for w in windows if self._same_place(self.x.geometry(w), where) == main]
            # Two copies of the game show their windows at the same place:
            # this game's own come first.
            windows.sort(key=lambda w: self.x.pid(w) != self.process.pid)
            if windows:
                return windows[0]
            time.sleep(POLL_SECONDS)
        raise Failure(f"no window titled {title!r} is shown")

    def _same_place(self, geometry, extents):
        if geometry is None or extents is None:
            return False
        if self.scale == 1:
            return geometry == extents
        return all(abs(g - e * self.scale) <= 1 for g, e in zip(geometry, extents))

    def main_window(self):
        """The main window as X has it."""
        return self._window("Ordfange", main=True)

    def about_window(self):
        return self._window("Ordfange", main=False)

    def focus(self, title="Ordfange", main=True):
        """Gives a window the keyboard focus, as a window manager would on a click."""
        window = self._window(title, main)
        self._xdotool("windowfocus", "--sync", str(window.id))

    def type(self, text, title="Ordfange", main=True):
        self.focus(title, main)
        self._xdotool("type", "--delay", "60", text)

    def key(self, *keys, title="Ordfange", main=True):
        self.focus(title, main)
        self._xdotool("key", "--delay", "60", *keys)

    def answer(self, title, key):
        """Answers the box with this title by a key: Return for OK, Escape for
        Cancel, and waits until it has gone (another box may follow at once)."""
        asked = self.wait_dialog(title).text
        self.key(key, title=title, main=None)
        self.wait_for(f"the box {title!r} saying {asked!r} to close",
                      lambda view: all((d.title, d.text) != (title, asked) for d in view.dialogs))

    def click(self, name):
        """Clicks the middle of a control of the main window, found by its accessible name."""
        view = self.wait_main(lambda view: name in view.extents, f"the control {name!r}")
        x, y, width, height = (round(value * self.scale) for value in view.extents[name])
        x, y = x + width // 2, y + height // 2
        # --sync waits for the pointer to move, forever when it is there already.
        where = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.env, check=True, timeout=15,
                               capture_output=True, text=True).stdout.split()
        if f"X={x}" in where and f"Y={y}" in where:
            self._xdotool("click", "1")
        else:
            self._xdotool("mousemove", "--sync", str(x), str(y), "click", "1")

    def close_main(self):
        self.x.send_close(self.main_window())

    def close_about(self):
        self.x.send_close(self.about_window())


class Scenario(ScenarioBase):
    """A temporary working directory with the editor stand-in, the program
    and the X server and bus it runs against; everything is removed on exit."""

    def __init__(self, program, dpi=None):
        self.program = program
        self.dpi = dpi
        self.root = None
        self.environment = None
        self.games = []

    def __enter__(self):
        self.root = tempfile.mkdtemp(prefix="ordfange-e2e-")
        try:
            self.environment = Environment(self.dpi).__enter__()
        except BaseException:
            shutil.rmtree(self.root, ignore_errors=True)
            raise
        self.work = os.path.join(self.root, "work")
        os.makedirs(self.work)
        return self

    def game(self, file_size_limit=None):
        game = Game(self.environment, self.program, self.root, file_size_limit)
        self.games.append(game)
        return game

    def __exit__(self, *exc):
        for game in self.games:
            game.stop()
        self.environment.__exit__(*exc)
        for directory, _, _ in os.walk(self.root):
            os.chmod(directory, 0o755)
        shutil.rmtree(self.root, ignore_errors=True)
        return False


