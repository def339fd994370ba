#!/usr/bin/env python3
"""Runs Windows programs under Wine in a way that cannot hang a test run.

Every session gets a fresh Wine prefix in a temporary folder, its own Xvfb
display (accepting connections before the first Wine process starts), no
download prompts (mscoree and mshtml disabled), no menu entries written for
the machine's desktop (winemenubuilder disabled), no debug output, unmanaged
windows (no window manager, so no waits for one), the metric-compatible faces
Debian has in place of the Windows fonts the game names, a time limit on
every step, and the Wine server and the display ended at the end, whatever
happened. Programs start through the 64-bit loader, /usr/lib/wine/wine64.

32-bit programs (--wine32): this kind of machine runs no 32-bit code (the
kernel refuses to start an i386 program), so the 32-bit half of Wine runs
under qemu-user's emulator. The process re-executes itself in a user and
mount namespace of its own, mounts a private binfmt_misc there and registers
qemu-i386 for i386 programs (Linux 6.7 or later), so that nothing outside
the run changes and every Wine process of the run lives inside. qemu 7.2
passes MAP_FIXED_NOREPLACE on as a mere hint, which costs a 32-bit Wine
process a minute or more before the program loads; a small library
preloaded into the emulated processes (tests/wine32/noreplace.c, named by
--preload or ORDFANGE_WINE32_PRELOAD) makes such a mapping fail as the
kernel's would. The 64-bit loader and Wine server run the 32-bit programs
in the same prefix.

The ANSI code page follows the locale's language: by default C.UTF-8 (code
page 1252, UTF-8 file names); --locale pl_PL.UTF-8 gives code page 1250.
Only the character type follows the given locale; Wine's own texts (the
buttons of a message box) stay English.

Command line, for one program:

    winerun.py [--timeout SECONDS] [--cwd DIR] [--template DIR] [--wine32 [--preload LIB]]
               [--locale NAME] PROGRAM.exe [ARG...]

  PROGRAM.exe runs with ARGs in DIR (default: the current folder); its output
  goes to ours and its exit code becomes ours. 124 means it ran out of time,
  125 that Wine could not be set up.

From Python, for several programs in one prefix (a scenario runner):

    sys.path.insert(0, "<source>/scripts"); from winerun import WineSession
    with WineSession(template=None) as wine:        # prefix ready, display up
        result = wine.run([exe, arg], cwd=folder, timeout=60)   # waits
        process = wine.start([exe], cwd=folder)     # does not wait: a Popen
        ...                                         # (output to /dev/null
                                                    # unless stdout= is given)
        wine.env, wine.prefix, wine.display         # for tools of your own
        wine.system32                               # C:\\windows\\system32 on disk
        wine.syswow64                               # the same for 32-bit programs

  run() returns a subprocess.CompletedProcess; after its timeout the program
  is killed and TimeoutExpired raised. Leaving the block kills every Wine
  process of the session (wineserver -k), stops Xvfb and removes the prefix.
  WineSession(wine32=True) first calls enter_wine32_namespace(), which
  re-executes the calling script inside the namespace unless it runs there
  already; a script should call it before it starts anything.

--template DIR (or template=DIR, or WINERUN_TEMPLATE in the environment)
saves the time of setting up a prefix (wineboot takes tens of seconds): the
first session sets one up in DIR, every later one starts from a fresh copy
of it. Sessions never write to the template. A prefix set up for 32-bit
programs has its 32-bit half; give those runs a template of their own.
"""

import argparse
import ctypes
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WINE_LOADER = "/usr/lib/wine/wine64"
WINE_SERVER = "/usr/lib/wine/wineserver"

# Wine takes the ANSI code page from the character type's locale; the C
# locale (always present) gives code page 1252, and its UTF-8 codeset lets
# file names outside ASCII reach the disk. A locale that is named but not
# installed makes every such name fail.
LOCALE = "C.UTF-8"

# The private registration of the emulator for i386 programs: the usual ELF
# magic and mask; F opens the emulator now, so it is found from any root.
BINFMT = "/proc/sys/fs/binfmt_misc"
BINFMT_NAME = "ordfange-i386"
BINFMT_ENTRY = (":" + BINFMT_NAME + r":M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00"
                r"\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff"
                ":/usr/bin/qemu-i386:F")
NAMESPACE_MARK = "ORDFANGE_WINE32_NAMESPACE"
PRELOAD_VARIABLE = "ORDFANGE_WINE32_PRELOAD"

# The faces the game names, and Wine's own, where Windows has them and this
# machine does not: metric-compatible stand-ins first (Liberation), then the
# URW faces of the same kind, as the Linux program substitutes them.
FONT_REPLACEMENTS = {
    "Arial": "Liberation Sans",
    "MS Sans Serif": "Liberation Sans",
    "Microsoft Sans Serif": "Liberation Sans",
    "Courier New": "Liberation Mono",
    "Times New Roman": "Liberation Serif",
    "Shelley": "Z003",
    "Monotony": "URW Bookman",
}

SETUP_TIMEOUT = 240  # wineboot of a fresh prefix on a busy machine
STEP_TIMEOUT = 60


class WineError(RuntimeError):
    """Wine or its display could not be set up."""


def _die_with_parent():
    # Xvfb and the Wine server outlive us unless told otherwise: if this
    # process is killed outright, the kernel ends them too.
    try:
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def enter_wine32_namespace():
    """Makes sure this process runs where i386 programs start under qemu-i386:
    re-executes it (same pid, same arguments) in a user and mount namespace
    of its own with a private binfmt_misc, and registers the emulator there.
    Does nothing but check inside that namespace."""
    if os.environ.get(NAMESPACE_MARK) != "1":
        os.environ[NAMESPACE_MARK] = "1"
        sys.stdout.flush()
        sys.stderr.flush()
        try:
            os.execvp("unshare", ["unshare", "--user", "--map-root-user", "--mount", "--",
                                  sys.executable] + sys.argv)
        except OSError as error:
            raise WineError("cannot enter a namespace of our own: " + str(error))
    if os.path.exists(os.path.join(BINFMT, BINFMT_NAME)):
        return
    # A binfmt_misc of the namespace's own, even where the machine's is mounted.
    result = subprocess.run(["mount", "-t", "binfmt_misc", "binfmt_misc", BINFMT], stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=STEP_TIMEOUT)
    if result.returncode != 0:
        raise WineError("no binfmt_misc of our own (Linux 6.7 or later): " + result.stderr.strip())
    if not os.path.exists("/usr/bin/qemu-i386"):
        raise WineError("qemu-i386 is missing (Debian package qemu-user)")
    try:
        with open(os.path.join(BINFMT, "register"), "w") as register:
            register.write(BINFMT_ENTRY)
    except OSError as error:
        raise WineError("cannot register qemu-i386: " + str(error))


class WineSession:
    def __init__(self, template=None, screen="1024x768x24", wine32=False, preload=None, locale=None):
        self.template = template if template is not None else os.environ.get("WINERUN_TEMPLATE") or None
        self.screen = screen
        self.wine32 = wine32
        self.preload = preload or os.environ.get(PRELOAD_VARIABLE) or None
        self.locale = locale or os.environ.get("WINERUN_LOCALE") or LOCALE
        self.folder = None
        self.prefix = None
        self.display = None
        self.env = None
        self._xvfb = None

    # -- setting up ---------------------------------------------------------

    def __enter__(self):
        if self.wine32:
            enter_wine32_namespace()
        try:
            self.folder = tempfile.mkdtemp(prefix="ordfange-wine-")
            self.prefix = os.path.join(self.folder, "prefix")
            self._start_display()
            self.env = self._environment(self.prefix)
            if self.template:
                self._copy_template()
            else:
                self._create_prefix(self.prefix)
            self._start_server()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start_display(self):
        read_end, write_end = os.pipe()
        self._xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp", "-noreset"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(write_end,), preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        fcntl.fcntl(read_end, fcntl.F_SETFL, os.O_NONBLOCK)
        while not number.endswith(b"\n") and time.monotonic() < deadline and self._xvfb.poll() is None:
            try:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
            except BlockingIOError:
                time.sleep(0.05)
        os.close(read_end)
        if not number.strip():
            raise WineError("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        # The display accepts connections only when a client can talk to it.
        while time.monotonic() < deadline:
            if subprocess.run(["xdpyinfo", "-display", self.display], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=10).returncode == 0:
                return
            time.sleep(0.1)
        raise WineError("Xvfb does not accept connections on " + self.display)

    def _environment(self, prefix):
        env = {name: value for name, value in os.environ.items() if not name.startswith("LC_")}
        for name in ("WINESERVER", "WINEDLLPATH", "LANGUAGE", "QEMU_SET_ENV", "LD_PRELOAD"):
            env.pop(name, None)
        env.update({
            "WINEPREFIX": prefix,
            "WINEARCH": "win64",
            "WINELOADER": WINE_LOADER,
            "WINEDEBUG": "-all",
            # No Mono or Gecko download prompts; no menu entries written
            # into the desktop of the machine's user.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
            "LANG": LOCALE,
            "LC_CTYPE": self.locale,
            "DISPLAY": self.display,
        })
        if self.wine32:
            if not self.preload or not os.path.isfile(self.preload):
                raise WineError("the 32-bit runs need the preload library (--preload or " + PRELOAD_VARIABLE + ")")
            preload = os.path.abspath(self.preload)
            if "," in preload:  # qemu splits QEMU_SET_ENV at commas
                raise WineError("the preload library's path holds a comma: " + preload)
            env["QEMU_SET_ENV"] = "LD_PRELOAD=" + preload
        return env

    def _quiet(self, argv, env, timeout):
        """Runs a Wine tool with no terminal and no output: a Wine server it
        starts inherits these, and must not hold our caller's pipes open."""
        try:
            result = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, timeout=timeout, start_new_session=True)
        except subprocess.TimeoutExpired:
            self._kill_server(env)
            raise WineError(" ".join(argv[1:]) + " ran out of time")
        if result.returncode != 0:
            raise WineError(" ".join(argv[1:]) + " failed with " + str(result.returncode))

    def _create_prefix(self, prefix):
        env = self._environment(prefix)
        self._quiet([WINE_LOADER, "wineboot", "--init"], env, SETUP_TIMEOUT)
        if self.wine32 and not os.path.isfile(os.path.join(prefix, "drive_c", "windows", "syswow64", "kernel32.dll")):
            self._kill_server(env)
            raise WineError("the prefix has no 32-bit half (is the package wine32:i386 installed?)")
        # Without a window manager, a managed window waits for one in vain.
        lines = ["REGEDIT4", "", r"[HKEY_CURRENT_USER\Software\Wine\X11 Driver]", '"Managed"="N"', "",
                 r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]"]
        lines += ['"%s"="%s"' % face for face in FONT_REPLACEMENTS.items()]
        settings = os.path.join(prefix, "drive_c", "ordfange-settings.reg")
        with open(settings, "w", encoding="ascii", newline="\r\n") as out:
            out.write("\n".join(lines) + "\n")
        self._quiet([WINE_LOADER, "regedit", "/S", r"C:\ordfange-settings.reg"], env, STEP_TIMEOUT)
        os.remove(settings)
        self._kill_server(env)

    def _copy_template(self):
        template = os.path.abspath(self.template)
        os.makedirs(os.path.dirname(template) or ".", exist_ok=True)
        with open(template + ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not os.path.isfile(os.path.join(template, "system.reg")):
                shutil.rmtree(template, ignore_errors=True)
                building = template + ".new"
                shutil.rmtree(building, ignore_errors=True)
                self._create_prefix(building)
                os.rename(building, template)
        # The copy keeps symbolic links as links (drive letters, user folders).
        subprocess.run(["cp", "-a", template, self.prefix], check=True, timeout=STEP_TIMEOUT)

    def _start_server(self):
        # One Wine server for the session, started here with its output on
        # /dev/null, so that no program of the session starts it with ours.
        self._quiet([WINE_SERVER, "-p"], self.env, STEP_TIMEOUT)

    # -- running programs ---------------------------------------------------

    def start(self, argv, cwd=None, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **popen_args):
        """Starts argv[0] (a path to a .exe) with its arguments; returns at once."""
        return subprocess.Popen([WINE_LOADER] + list(argv), cwd=cwd, env=self.env, stdin=subprocess.DEVNULL,
                                stdout=stdout, stderr=stderr, start_new_session=True, **popen_args)

    def run(self, argv, cwd=None, timeout=STEP_TIMEOUT, stdout=None, stderr=None, **popen_args):
        """Runs argv to its end, at most timeout seconds; output to ours unless given."""
        process = self.start(argv, cwd=cwd, stdout=stdout, stderr=stderr, **popen_args)
        try:
            out, err = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            _kill_group(process)
            raise
        return subprocess.CompletedProcess(process.args, process.returncode, out, err)

    @property
    def system32(self):
        return os.path.join(self.prefix, "drive_c", "windows", "system32")

    @property
    def syswow64(self):
        return os.path.join(self.prefix, "drive_c", "windows", "syswow64")

    # -- ending -------------------------------------------------------------

    def _kill_server(self, env):
        try:
            subprocess.run([WINE_SERVER, "-k"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
            subprocess.run([WINE_SERVER, "-w"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
        except subprocess.TimeoutExpired:
            pass

    def __exit__(self, *exc):
        if self.env is not None:
            self._kill_server(self.env)
        if self._xvfb is not None:
            self._xvfb.terminate()
            try:
                self._xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._xvfb.kill()
                self._xvfb.wait()
        if self.folder is not None:
            shutil.rmtree(self.folder, ignore_errors=True)
        return False


def _kill_group(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def main():
    parser = argparse.ArgumentParser(description="Runs a Windows program under Wine in a fresh prefix.")
    parser.add_argument("--timeout", type=float, default=STEP_TIMEOUT, help="seconds the program may run")
    parser.add_argument("--cwd", help="the program's working directory")
    parser.add_argument("--template", help="a prefix to copy instead of setting one up")
    parser.add_argument("--wine32", action="store_true", help="run a 32-bit program (under qemu-user)")
    parser.add_argument("--preload", help="the library that mends qemu's mappings for 32-bit Wine")
    parser.add_argument("--locale", help="the locale of the character type (default %s)" % LOCALE)
    parser.add_argument("program")
    parser.add_argument("args", nargs=argparse.REMAINDER)
    options = parser.parse_args()

    # A test runner's time limit ends us with SIGTERM: clean up all the same.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sys.stdout.flush()
    try:
        with WineSession(template=options.template, wine32=options.wine32, preload=options.preload,
                         locale=options.locale) as wine:
            try:
                result = wine.run([os.path.abspath(options.program)] + options.args, cwd=options.cwd,
                                  timeout=options.timeout)
            except subprocess.TimeoutExpired:
                print("winerun: %s ran out of time (%g s)" % (options.program, options.timeout), file=sys.stderr)
                return 124
            return result.returncode
    except WineError as error:
        print("winerun: " + str(error), file=sys.stderr)
        return 125


if __name__ == "__main__":
    sys.exit(main())
