"""Runs the Windows build of the game under Wine as a player would meet it,
with the same interface as harness.py, so that one scenario table serves both.

Every scenario gets a fresh Wine prefix with its own X display (from
scripts/winerun.py). The game is started, read and played by a small Win32
test driver (wine/driver.cpp) running in the same Wine session: it reads the
windows with window messages, types with SendInput and answers message boxes.
A recording stand-in replaces the prefix's notepad.exe, so every launch of
the editor is logged instead of run.

The driver and the stand-in come from the build of the program under test;
ORDFANGE_WINE_TOOLS names their folder (driver.exe, notepad.exe). A 32-bit
program (wine32=True) runs under the 32-bit Wine through qemu-user, as
scripts/winerun.py explains; codepage=1250 runs Wine with that ANSI code
page, as a Polish or Czech Windows has.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from view import POLL_SECONDS, WAIT_SECONDS, Dialog, Failure, GameBase, ScenarioBase, View as ViewBase  # noqa: E402,F401
from winerun import WINE_LOADER, WineSession  # noqa: E402

# The locale of the character type that gives Wine each ANSI code page.
LOCALES = {1252: "C.UTF-8", 1250: "pl_PL.UTF-8"}


# The names the scenarios use for the main window's controls, as the Linux
# harness reads them from the accessibility tree, and the controls' own names.
CONTROLS = {
    "Ordet": "Edit1",
    "Forkerte bogstaver": "Edit2",
    "Udfald": "Edit3",
    "Ordet var": "Edit4",
    "box": "ComboBox1",
    "Nyt ord": "Button1",
}
# The names a screen reader gives the controls, as the Linux harness reports
# the focus: the category box by its label.
FOCUS_NAMES = {"Edit1": "Ordet", "Edit2": "Forkerte bogstaver", "Edit3": "Udfald", "Edit4": "Ordet var",
               "ComboBox1": "Område", "Button1": "Nyt ord"}
FIELDS = ("Ordet", "Forkerte bogstaver", "Udfald", "Ordet var")

# Keys by the names xdotool gives them: the virtual keys pressed together.
VK_CONTROL, VK_MENU = 0x11, 0x12
NAMED_KEYS = {"Return": 0x0D, "Escape": 0x1B, "Up": 0x26, "Down": 0x28, "Tab": 0x09, "BackSpace": 0x08,
              "Home": 0x24, "End": 0x23}
MODIFIERS = {"alt": VK_MENU, "ctrl": VK_CONTROL, "shift": 0x10}
# Keys that a Windows edit field knows otherwise: its text is selected from
# its start to its end.
SAME_ON_WINDOWS = {"ctrl+a": ["Home", "shift+End"]}
# A message box's buttons by their identifiers (IDOK, IDCANCEL, IDYES, IDNO).
BUTTONS = {1: "OK", 2: "Cancel", 6: "Yes", 7: "No"}


def decode(hex_text):
    """A window's text as the driver reports it: its UTF-16 code units in hex."""
    if hex_text == "-":
        return ""
    return bytes.fromhex(hex_text).decode("utf-16-le", errors="replace")


def windows_path(path):
    """The name Wine gives a Unix path, through its drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def unix_path(path):
    if path[:2].upper() == "Z:":
        return path[2:].replace("\\", "/") or "/"
    return path


def virtual_keys(name):
    keys = []
    for part in name.split("+"):
        if part.lower() in MODIFIERS:
            keys.append(MODIFIERS[part.lower()])
        elif part in NAMED_KEYS:
            keys.append(NAMED_KEYS[part])
        elif len(part) == 1 and part.isalnum():
            keys.append(ord(part.upper()))
        else:
            raise ValueError(f"no virtual key for {name!r}")
    return keys


class View(ViewBase):
    """The view; the category box's items are read from the driver when
    first asked for (a box may hold thousands)."""

    def __init__(self, driver=None):
        self._driver = driver
        self._items = []
        self._box = None
        super().__init__()
        self.handles = {}    # "main", "about" and the control names -> window handle
        self.focused = None  # the name of the main window's control with the focus
        self.list_open = False

    @property
    def box_items(self):
        if self._items is None:
            self._items = [decode(line.split()[1]) for line in self._driver.ask("items", self._box)
                           if line.startswith("item ")]
        return self._items

    @box_items.setter
    def box_items(self, items):
        self._items = items


def parse_view(lines, driver=None):
    view = View(driver)
    names = {control: name for name, control in CONTROLS.items()}
    stages = {}
    top = None
    dialog = None
    for line in lines:
        fields = line.split(" ")
        if fields[0] == "window":
            handle, kind, visible, title = fields[1], fields[2], fields[3] == "1", decode(fields[4])
            top, dialog = kind, None
            if not visible:
                top = None
            elif kind == "#32770":
                dialog = Dialog("dialog", title, "", [], handle)
                view.dialogs.append(dialog)
            else:
                view.windows.append(title)
                if kind == "TForm1":
                    view.main_shown = True
                    view.handles["main"] = handle
                elif kind == "TForm2":
                    view.handles["about"] = handle
        elif top is None:
            continue
        elif fields[0] == "label" and dialog is not None:
            dialog.text = "\n".join(filter(None, [dialog.text, decode(fields[1])]))
        elif fields[0] == "button" and dialog is not None:
            # The standard buttons by their role, in whatever language the
            # system labels them.
            dialog.buttons.append(BUTTONS.get(int(fields[1]), decode(fields[2]).replace("&", "")))
        elif fields[0] == "icon" and dialog is not None:
            dialog.icon = fields[1]
        elif fields[0] == "control" and top == "TForm1":
            control, handle, visible, length, text = fields[1], fields[2], fields[3] == "1", int(fields[4]), \
                decode(fields[5])
            view.handles[control] = handle
            name = names.get(control)
            if name in FIELDS:
                view.texts[name], view.lengths[name] = text, length
            elif control == "ComboBox1":
                view.box_text = text
            elif control.startswith("Image"):
                stages[int(control[5:])] = visible
        elif fields[0] == "items" and top == "TForm1" and "ComboBox1" in view.handles:
            view._box = view.handles["ComboBox1"]
            view.box_items = None if int(fields[1]) else []
        elif fields[0] == "dropped" and top == "TForm1":
            view.list_open = fields[1] == "1"
        elif fields[0] == "focus" and top == "TForm1":
            view.focused = FOCUS_NAMES.get(fields[1], fields[1])
    shown = [stage for stage, visible in stages.items() if visible]
    if len(shown) == 1:
        view.stage = shown[0]
    return view


class Driver:
    """The test driver, one Wine process that takes commands on stdin."""

    def __init__(self, wine, exe, log):
        self.log = log
        with open(log, "ab") as errors:
            self.process = subprocess.Popen(
                [WINE_LOADER, exe], env=wine.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                stderr=errors, start_new_session=True, text=True, encoding="ascii")

    def ask(self, *words):
        self.process.stdin.write(" ".join(str(word) for word in words) + "\n")
        self.process.stdin.flush()
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                with open(self.log, "rb") as errors:
                    said = errors.read()[-2000:].decode("utf-8", "replace").strip()
                raise Failure("the Wine test driver ended" + (f"; Wine said:\n{said}" if said else ""))
            line = line.rstrip("\r\n")
            if line == "end":
                return lines
            lines.append(line)

    def stop(self):
        try:
            self.process.stdin.close()
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()


class Game(GameBase):
    """One run of the program in a working directory of its own."""

    def __init__(self, scenario):
        self.scenario = scenario
        self.driver = scenario.driver
        self.work = scenario.work
        self.editor_log = scenario.editor_log
        self.exit_code = None

    # -- process ------------------------------------------------------------

    def start(self, windows_folder=None):
        """Starts the program in the working directory, or in a folder named
        as Windows names it (one without spaces)."""
        folder = windows_folder or windows_path(self.work)
        answer = self.driver.ask("start", folder, windows_path(self.scenario.exe))
        if answer != ["ok"]:
            raise Failure(f"the program did not start: {answer}")
        return self

    def hold(self, path):
        """Keeps a file open for reading and writing, as another program that
        shares it would, until the scenario ends."""
        answer = self.driver.ask("hold", windows_path(path))
        if answer != ["ok"]:
            raise Failure(f"the file could not be held open: {answer}")

    def stop(self):
        pass  # the Wine session ends every process of the scenario

    def wait_exit(self, timeout=WAIT_SECONDS):
        answer = self.driver.ask("exit", int(timeout * 1000))
        if answer and answer[0].startswith("exit "):
            self.exit_code = int(answer[0].split()[1])
            return self.exit_code
        raise Failure(f"the program did not end within {timeout} s; last view: {self._safe_view()}")

    def running(self):
        answer = self.driver.ask("exit", 0)
        if answer and answer[0].startswith("exit "):
            self.exit_code = int(answer[0].split()[1])
            return False
        return True

    # -- reading ------------------------------------------------------------

    def view(self):
        return parse_view(self.driver.ask("view"), self.driver)

    # A window that cannot be read fails the wait at once.
    _read_errors = ()

    def _gone(self):
        return None if self.running() else f"the program ended (exit code {self.exit_code})"

    def editor_calls(self):
        try:
            with open(self.editor_log, encoding="utf-8") as log:
                calls = [line.rstrip("\n").split("\t", 1) for line in log]
        except FileNotFoundError:
            return []
        return [[unix_path(cwd), args] for cwd, args in calls]

    # -- input --------------------------------------------------------------

    def _window(self, title, main):
        """The program's shown window with this title: the main window, the
        about window (main=False) or, with main=None, a message box."""
        def found(view):
            if main is None:
                return view.dialog(title) and view.dialog(title).handle
            return view.handles.get("main" if main else "about") if title in view.windows else None
        view = self.wait_for(f"a window titled {title!r}", found)
        return found(view)

    def focus(self, title="Ordfange", main=True):
        self.driver.ask("foreground", self._window(title, main))
        time.sleep(0.1)

    def type(self, text, title="Ordfange", main=True):
        self.focus(title, main)
        units = text.encode("utf-16-le")
        self.driver.ask("type", *(f"{units[i] | units[i + 1] << 8:x}" for i in range(0, len(units), 2)))

    def key(self, *keys, title="Ordfange", main=True):
        self.focus(title, main)
        for name in (same for key in keys for same in SAME_ON_WINDOWS.get(key, [key])):
            self.driver.ask("key", *(f"{key:x}" for key in virtual_keys(name)))

    def answer(self, title, key):
        """Answers the box with this title by a key, as a player would:
        Return for its default button, Escape for Cancel (or OK alone)."""
        asked = self.wait_dialog(title)
        self.driver.ask("foreground", asked.handle)
        time.sleep(0.1)
        self.driver.ask("key", f"{NAMED_KEYS[key]:x}")
        self.wait_for(f"the box {title!r} saying {asked.text!r} to close",
                      lambda view: all((d.title, d.text) != (title, asked.text) for d in view.dialogs))

    def click(self, name):
        control = CONTROLS[name]
        view = self.wait_main(lambda view: control in view.handles, f"the control {name!r}")
        self.driver.ask("foreground", view.handles["main"])
        self.driver.ask("click", view.handles[control])
        time.sleep(0.1)

    def layout(self, handle):
        """Each named control's rectangle in the window's client area:
        name -> (left, top, width, height)."""
        boxes = {}
        for line in self.driver.ask("layout", handle):
            name, left, top, right, bottom = line.split()[1:]
            boxes[name] = (int(left), int(top), int(right) - int(left), int(bottom) - int(top))
        return boxes

    def colours(self, handle):
        """The screen's pixels over a window: (red, yellow, blue, all)."""
        return tuple(int(field) for field in self.driver.ask("colours", handle)[0].split()[1:])

    def events(self):
        """The WinEvents the program raised since the last call: (event,
        object, child, control name or "-")."""
        return [(int(fields[1], 16), int(fields[3]), int(fields[4]), fields[5])
                for fields in (line.split() for line in self.driver.ask("events"))]

    def close_main(self):
        self.driver.ask("close", self._window("Ordfange", True))

    def close_about(self):
        self.driver.ask("close", self._window("Ordfange", False))


class Scenario(ScenarioBase):
    """A fresh Wine session with a temporary working directory, the program
    and the editor stand-in; everything is removed on exit."""

    def __init__(self, program, wine32=False, codepage=1252):
        self.program = program
        self.wine32 = wine32
        self.codepage = codepage
        self.tools = os.environ.get("ORDFANGE_WINE_TOOLS", os.path.dirname(os.path.abspath(program)))
        self.root = None
        self.wine = None
        self.driver = None

    def __enter__(self):
        self.root = tempfile.mkdtemp(prefix="ordfange-wine-e2e-")
        try:
            self.work = os.path.join(self.root, "work")
            os.makedirs(self.work)
            # The program runs under its usual name from a folder of its own.
            bin_dir = os.path.join(self.root, "bin")
            os.makedirs(bin_dir)
            self.exe = os.path.join(bin_dir, "ordfange.exe")
            shutil.copy(self.program, self.exe)
            self.editor_log = os.path.join(self.root, "editor.log")
            self.wine = WineSession(wine32=self.wine32, locale=LOCALES[self.codepage]).__enter__()
            self.wine.env["ORDFANGE_EDITOR_LOG"] = windows_path(self.editor_log)
            # Wine runs its own notepad for the one in system32 unless told
            # otherwise; a 32-bit program finds system32 in syswow64.
            self.wine.env["WINEDLLOVERRIDES"] += ";notepad.exe=n"
            for system in (self.wine.system32, self.wine.syswow64):
                if os.path.isdir(system):
                    shutil.copy(os.path.join(self.tools, "notepad.exe"), os.path.join(system, "notepad.exe"))
            # A Wine process now and then ends as it starts in a freshly
            # copied prefix, before the game is even there: the driver is
            # started once more then, and only a second end fails the run.
            for attempt in (1, 2):
                self.driver = Driver(self.wine, os.path.join(self.tools, "driver.exe"),
                                     os.path.join(self.root, "driver.log"))
                try:
                    codepage = (self.driver.ask("codepage") or [""])[0].split()
                    break
                except Failure:
                    self.driver.stop()
                    if attempt == 2:
                        raise
            if codepage[1:2] != [str(self.codepage)]:
                raise Failure(f"Wine runs with {codepage}, not the ANSI code page {self.codepage} "
                              f"(is the locale {LOCALES[self.codepage]} generated?)")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def game(self, file_size_limit=None):
        if file_size_limit is not None:
            raise Failure("a file-size limit cannot be set for a Windows program")
        return Game(self)

    def __exit__(self, *exc):
        if self.driver is not None:
            self.driver.stop()
        if self.wine is not None:
            self.wine.__exit__(*exc)
        if self.root is not None:
            for directory, _, _ in os.walk(self.root):
                os.chmod(directory, 0o755)
            shutil.rmtree(self.root, ignore_errors=True)
        return False
