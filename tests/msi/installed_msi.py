#!/usr/bin/env python3
"""Installs Ordfange's Windows Installer package under Wine as a school's
device management does, silently, and plays the installed game as its Start
menu entry starts it.

    installed_msi.py SHIPPED.msi PROGRAM64.exe TOOLS_FOLDER

SHIPPED.msi is the package that ships (scripts/package-win32.sh: the 32-bit
program). msiinfo reads its tables; it is installed silently into a fresh
Wine prefix (wine64's msiexec), where the program, the sample lists, the
Start menu entry and the entry in the list of installed programs must be
there. The 32-bit program runs here only through qemu-user, so the game is
played from the next version, made from the same source with PROGRAM64.exe
(the 64-bit build of the same sources, scripts/make-msi.sh), which upgrades
the first: one entry in the list, never two. TOOLS_FOLDER holds the Wine
test driver and the editor stand-in of the 64-bit build
(tests/e2e/wine/).

Then, started by the Start menu entry's own command (its target, arguments
and working folder, read from the .lnk): the first start makes the player's
folder with the sample lists and plays; a list the player changed stays, one
deleted does not come back. Removal leaves the player's lists. ORDLISTER
must be a folder's full path: an option, a name that is no full path, or a
"\\" at the end is refused, and nothing is installed. The folder it names
is what the entry plays, also after an upgrade that does not name it again,
and removal leaves its lists.
"""

import os
import struct
import subprocess
import sys
import tempfile
import traceback

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import wineharness  # noqa: E402
from view import Failure  # noqa: E402

UNINSTALL_KEYS = [r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall",
                  r"HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall"]
TABLES = {"Property", "File", "Component", "Directory", "Feature", "FeatureComponents", "Shortcut", "Icon",
          "Upgrade", "LaunchCondition", "CustomAction", "Registry", "RegLocator", "AppSearch", "Media",
          "InstallExecuteSequence"}
MSI_TIMEOUT = 180


def check(condition, what):
    if not condition:
        raise Failure(what)


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def say(text):
    print(text, flush=True)


def msiinfo(*arguments):
    return subprocess.run(["msiinfo", *arguments], capture_output=True, text=True, check=True,
                          timeout=60).stdout


def table(msi, name):
    """The rows of a table as msiinfo exports them: lists of fields."""
    lines = msiinfo("export", msi, name).splitlines()
    return [line.split("\t") for line in lines[3:]]


def samples():
    folder = os.path.join(ROOT, "ordlister")
    listed = subprocess.run(["git", "-C", ROOT, "ls-files", "ordlister/*.txt"], capture_output=True, text=True,
                            check=True).stdout.split()
    result = {}
    for path in listed:
        with open(os.path.join(ROOT, path), "rb") as data:
            result[os.path.basename(path)] = data.read()
    check(result, f"no sample lists in {folder}")
    return result


def check_tables(msi, version):
    tables = set(msiinfo("tables", msi).split())
    say("msiinfo tables: " + " ".join(sorted(tables)))
    check(TABLES <= tables, f"tables missing: {sorted(TABLES - tables)}")
    properties = dict(row[:2] for row in table(msi, "Property"))
    for name, value in {"ProductName": "Ordfange", "ProductVersion": version, "Manufacturer": "Ordfange-holdet",
                        "ARPPRODUCTICON": "ordfange.ico", "ALLUSERS": "1",
                        "SHORTCUTARGUMENTS": "--egne-ordlister"}.items():
        check_equal(properties.get(name), value, f"the property {name}")
    summary = msiinfo("suminfo", msi)
    check("Template: Intel;" in summary, f"a package for 32-bit Windows: {summary}")
    files = {row[2]: row[1] for row in table(msi, "File")}
    check_equal(sorted(files), sorted(["ORDFANGE.EXE", *samples()]), "the files of the package")
    directories = {row[0]: row for row in table(msi, "Directory")}
    check_equal(directories["INSTALLDIR"][1:], ["ProgramFilesFolder", "Ordfange"], "the program's folder")
    shortcuts = table(msi, "Shortcut")
    check_equal([row[:6] for row in shortcuts],
                [["StartMenuEntry", "ProgramMenuFolder", "Ordfange", "Program", "[#OrdfangeExe]",
                  "[SHORTCUTARGUMENTS]"]], "the Start menu entry")
    check_equal(shortcuts[0][8], "ordfange.ico", "the Start menu entry's icon")
    check(any(row[0] == "RemoveExistingProducts" for row in table(msi, "InstallExecuteSequence")),
          "a later version removes an earlier one")


def next_version(version, step):
    parts = (version.split(".") + ["0", "0"])[:3]
    parts[2] = str(int(parts[2]) + step)
    return ".".join(parts)


def make_msi(program, version, output):
    subprocess.run(["bash", os.path.join(ROOT, "scripts", "make-msi.sh"), program, version, output], check=True,
                   timeout=300)


def read_shortcut(path):
    """The target, arguments and working folder of a .lnk (the Shell Link
    format: header, item list, link info, then counted strings)."""
    with open(path, "rb") as data:
        raw = data.read()
    flags = struct.unpack_from("<I", raw, 20)[0]
    at = 76
    if flags & 0x1:  # the target as an item list
        at += 2 + struct.unpack_from("<H", raw, at)[0]
    target = None
    if flags & 0x2:  # the link info: the target's local path
        size, header = struct.unpack_from("<II", raw, at)
        if header >= 0x24:
            offset = struct.unpack_from("<I", raw, at + 28)[0]
            end = raw.index(b"\0\0", offset + at)
            end += (end - offset - at) % 2
            target = raw[at + offset:end].decode("utf-16-le")
        else:
            offset = struct.unpack_from("<I", raw, at + 16)[0]
            target = raw[at + offset:raw.index(b"\0", at + offset)].decode("mbcs" if os.name == "nt" else "cp1252")
        at += size
    strings = {}
    unicode = bool(flags & 0x80)
    for flag, name in ((0x4, "name"), (0x8, "relative"), (0x10, "working_dir"), (0x20, "arguments"),
                       (0x40, "icon")):
        if flags & flag:
            count = struct.unpack_from("<H", raw, at)[0]
            at += 2
            width = 2 if unicode else 1
            strings[name] = raw[at:at + count * width].decode("utf-16-le" if unicode else "cp1252")
            at += count * width
    # Some writers count the strings' terminating NUL.
    return {"target": target and target.rstrip("\0"), "arguments": strings.get("arguments", "").rstrip("\0"),
            "working_dir": strings.get("working_dir", "").rstrip("\0"), "icon": strings.get("icon", "").rstrip("\0")}


class Machine:
    """A fresh Wine prefix (the scenario harness's, with its driver) where
    packages are installed and removed."""

    def __init__(self, scenario):
        self.s = scenario
        self.wine = scenario.wine
        self.drive_c = os.path.join(self.wine.prefix, "drive_c")

    def unix(self, windows_path):
        if windows_path[:2].upper() == "C:":
            return os.path.join(self.drive_c, windows_path[3:].replace("\\", "/"))
        return wineharness.unix_path(windows_path)

    def msiexec(self, *arguments, refused=False):
        command = ["msiexec", *arguments]
        result = self.wine.run(command, timeout=MSI_TIMEOUT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        say(f"wine64 {' '.join(command)}  -> exit code {result.returncode}")
        if refused:
            check(result.returncode != 0, f"msiexec {' '.join(arguments)} should fail")
        else:
            check_equal(result.returncode, 0, f"the exit code of msiexec {' '.join(arguments)}")

    def registry(self, key):
        """Every key under key, with its values: {key: {value name: data}}."""
        result = self.wine.run(["reg", "query", key, "/s"], timeout=60, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
        keys, current = {}, None
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            if line.upper().startswith("HKEY_"):
                current = keys.setdefault(line.strip(), {})
            elif line.startswith("    ") and current is not None:
                parts = line.strip().split(None, 2)
                if len(parts) >= 2:
                    current[parts[0]] = parts[2] if len(parts) == 3 else ""
        return keys

    def entries(self):
        """The entries of the list of installed programs named Ordfange:
        {key: {value name: data}}."""
        found = {}
        for key in UNINSTALL_KEYS:
            found.update({name: values for name, values in self.registry(key).items()
                          if values.get("DisplayName") == "Ordfange"})
        return found

    def product_icon(self):
        """The icon that the list of installed programs shows (ARPPRODUCTICON,
        kept by Windows Installer among the products it installed)."""
        products = self.registry(r"HKLM\Software\Classes\Installer\Products").values()
        return next((values.get("ProductIcon") for values in products if values.get("ProductName") == "Ordfange"),
                    None)

    def program_folder(self):
        return os.path.join(self.drive_c, "Program Files (x86)", "Ordfange")

    def shortcut_path(self):
        """The Start menu entry: in the Start menu of all users, where
        Windows puts it for a package installed for all; Wine 8 puts it in
        the installing user's."""
        menus = [os.path.join(self.drive_c, "ProgramData")]
        users = os.path.join(self.drive_c, "users")
        menus += [os.path.join(users, user, "AppData", "Roaming") for user in sorted(os.listdir(users))]
        paths = [os.path.join(menu, "Microsoft", "Windows", "Start Menu", "Programs", "Ordfange.lnk")
                 for menu in menus]
        return next((path for path in paths if os.path.isfile(path)), paths[0])


    def player_folder(self):
        users = os.path.join(self.drive_c, "users")
        for user in sorted(os.listdir(users)):
            folder = os.path.join(users, user, "AppData", "Roaming", "Ordfange", "ordlister")
            if os.path.isdir(folder):
                return folder
        return None


def read_folder(folder):
    result = {}
    for name in sorted(os.listdir(folder)):
        if name.lower().endswith(".txt"):
            with open(os.path.join(folder, name), "rb") as data:
                result[name] = data.read()
    return result


def hex_word(text):
    return text.encode("utf-8").hex() or "-"


class StartMenuGame(wineharness.Game):
    """The installed game, started as its Start menu entry starts it."""

    def __init__(self, scenario, shortcut):
        super().__init__(scenario)
        self.shortcut = shortcut

    def start(self):
        entry = self.shortcut
        answer = self.driver.ask("run", hex_word(entry["working_dir"]), hex_word(entry["target"]),
                                 hex_word(entry["arguments"]))
        if answer != ["ok"]:
            raise Failure(f"the program did not start as the Start menu entry starts it: {answer}")
        return self


def play(s, machine, what):
    """Starts the game by its Start menu entry, sees a word in play and a
    letter typed, and closes it; gives the categories it offered."""
    shortcut = read_shortcut(machine.shortcut_path())
    game = StartMenuGame(s, shortcut).start()
    view = game.wait_main(lambda v: v.text("Ordet") and set(v.text("Ordet")) <= {".", " "},
                          f"a game on one of the lists ({what})")
    categories = sorted(item.strip() for item in view.box_items)
    before = (view.text("Ordet"), view.text("Forkerte bogstaver"))
    game.type("e")
    game.wait_main(lambda v: (v.text("Ordet"), v.text("Forkerte bogstaver")) != before,
                   f"the letter typed to count ({what})")
    game.close_main()
    check_equal(game.wait_exit(), 0, f"the exit code ({what})")
    say(f"played ({what}): the entry starts {shortcut['target']} {shortcut['arguments']} "
        f"in {shortcut['working_dir']}; categories {categories}")
    return categories


def check_installed(machine, version, program_bytes):
    folder = machine.program_folder()
    with open(os.path.join(folder, "ORDFANGE.EXE"), "rb") as data:
        check(data.read() == program_bytes, f"the installed program is the packed one ({version})")
    check_equal(read_folder(os.path.join(folder, "ordlister")), samples(), "the installed sample lists")
    check(os.path.isfile(machine.shortcut_path()), f"the Start menu entry {machine.shortcut_path()}")
    entries = machine.entries()
    check_equal(len(entries), 1, f"entries named Ordfange in the list of installed programs: {entries}")
    (key, values), = entries.items()
    say(f"installed programs: {key}: " + ", ".join(f"{name}={values[name]}" for name in sorted(values)))
    for name, value in {"DisplayVersion": version, "Publisher": "Ordfange-holdet"}.items():
        check_equal(values.get(name), value, f"the entry's {name}")
    icon = values.get("DisplayIcon") or machine.product_icon()
    check(icon and os.path.isfile(machine.unix(icon)), f"the entry's icon: {icon}")
    check(os.path.isfile(machine.unix(read_shortcut(machine.shortcut_path())["icon"])), "the Start menu entry's icon")


def run(shipped, program64, tools):
    version = dict(row[:2] for row in table(shipped, "Property"))["ProductVersion"]
    check_tables(shipped, version)
    say(f"{shipped}: {os.path.getsize(shipped)} bytes")
    work = tempfile.mkdtemp(prefix="ordfange-msi-")
    later, latest = next_version(version, 1), next_version(version, 2)
    upgrade, upgrade2 = os.path.join(work, f"ordfange-{later}.msi"), os.path.join(work, f"ordfange-{latest}.msi")
    make_msi(program64, later, upgrade)
    make_msi(program64, latest, upgrade2)
    with open(program64, "rb") as data:
        program64_bytes = data.read()
    with subprocess.Popen(["msiextract", "-C", os.path.join(work, "shipped"), shipped],
                          stdout=subprocess.DEVNULL) as extract:
        extract.wait(timeout=60)
    shipped_exe = next(os.path.join(folder, "ORDFANGE.EXE") for folder, _, names in
                       os.walk(os.path.join(work, "shipped")) if "ORDFANGE.EXE" in names)
    with open(shipped_exe, "rb") as data:
        shipped_bytes = data.read()
    check_equal(struct.unpack_from("<H", shipped_bytes, struct.unpack_from("<I", shipped_bytes, 0x3C)[0] + 4)[0],
                0x14C, "the shipped program's machine (i386)")

    os.environ["ORDFANGE_WINE_TOOLS"] = tools
    os.environ.pop("WINERUN_TEMPLATE", None)
    with wineharness.Scenario(program64) as s:
        machine = Machine(s)
        win = wineharness.windows_path
        machine.msiexec("/i", win(shipped), "/qn")
        check_installed(machine, version, shipped_bytes)

        machine.msiexec("/i", win(upgrade), "/qn")
        check_installed(machine, later, program64_bytes)
        check_equal(read_shortcut(machine.shortcut_path())["arguments"], "--egne-ordlister",
                    "the Start menu entry's arguments")

        check_equal(play(s, machine, "first start"), sorted(name[:-4] for name in samples()),
                    "the categories of the first start")
        player = machine.player_folder()
        check(player, "the player's folder under APPDATA")
        check_equal(read_folder(player), samples(), "the player's folder after the first start")
        names = sorted(samples())
        changed, deleted = names[0], names[-1]
        with open(os.path.join(player, changed), "wb") as out:
            out.write(b"Mit ord\r\n")
        os.remove(os.path.join(player, deleted))
        play(s, machine, "second start")
        kept = {name: data for name, data in samples().items() if name != deleted}
        kept[changed] = b"Mit ord\r\n"
        check_equal(read_folder(player), kept, "the player's folder after the second start")

        machine.msiexec("/x", win(upgrade), "/qn")
        check(not os.path.exists(os.path.join(machine.program_folder(), "ORDFANGE.EXE")), "the program removed")
        check(not os.path.exists(machine.shortcut_path()), "the Start menu entry removed")
        check_equal(machine.entries(), {}, "the entries after removal")
        check_equal(read_folder(player), kept, "the player's lists after removal")

        shared = os.path.join(s.root, "klasse", "ordlister")
        os.makedirs(shared)
        with open(os.path.join(shared, "Dyr.txt"), "wb") as out:
            out.write(b"Ko\r\nHest\r\nGris\r\n")
        for refused in ("--help", win(shared) + "\\", "ordlister"):
            machine.msiexec("/i", win(upgrade), "/qn", f"ORDLISTER={refused}", refused=True)
            check_equal(machine.entries(), {}, f"nothing installed with ORDLISTER={refused}")
        machine.msiexec("/i", win(upgrade), "/qn", f"ORDLISTER={win(shared)}")
        check_equal(read_shortcut(machine.shortcut_path())["arguments"], f'--ordlister "{win(shared)}"',
                    "the Start menu entry's arguments with ORDLISTER")
        check_equal(play(s, machine, "the school's folder"), ["Dyr"], "the categories of the school's folder")
        machine.msiexec("/i", win(upgrade2), "/qn")
        check_installed(machine, latest, program64_bytes)
        check_equal(read_shortcut(machine.shortcut_path())["arguments"], f'--ordlister "{win(shared)}"',
                    "the Start menu entry's arguments after an upgrade that does not name ORDLISTER")
        machine.msiexec("/x", win(upgrade2), "/qn")
        check_equal(machine.entries(), {}, "the entries after removal")
        check_equal(read_folder(shared), {"Dyr.txt": b"Ko\r\nHest\r\nGris\r\n"}, "the school's lists after removal")
        check_equal(read_folder(player), kept, "the player's lists at the end")


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        run(*(os.path.abspath(argument) for argument in sys.argv[1:]))
    except Exception:
        traceback.print_exc()
        print("FAILED: the .msi under Wine", flush=True)
        return 1
    print("PASSED: the .msi under Wine", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
