#!/usr/bin/env python3
"""Runs Windows programs under Wine in a way that cannot hang a test run.

Every session gets a fresh Wine prefix in a temporary folder, its own Xvfb
display (accepting connections before the first Wine process starts), no
download prompts (mscoree and mshtml disabled), no menu entries written for
the machine's desktop (winemenubuilder disabled), no debug output, unmanaged
windows (no window manager, so no waits for one), a time limit on every
step, and the Wine server and the display ended at the end, whatever
happened. Only the 64-bit loader is used: this kind of machine cannot run
32-bit code, so test programs are built for 64-bit Windows.

Command line, for one program:

    winerun.py [--timeout SECONDS] [--cwd DIR] [--template DIR] PROGRAM.exe [ARG...]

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

  run() returns a subprocess.CompletedProcess; after its timeout the program
  is killed and TimeoutExpired raised. Leaving the block kills every Wine
  process of the session (wineserver -k), stops Xvfb and removes the prefix.

--template DIR (or template=DIR, or WINERUN_TEMPLATE in the environment)
saves the time of setting up a prefix (wineboot takes tens of seconds): the
first session sets one up in DIR, every later one starts from a fresh copy
of it. Sessions never write to the template.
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

# Wine takes the ANSI code page from the locale's language; the C locale
# (always present) gives code page 1252, and its UTF-8 codeset lets file names
# outside ASCII reach the disk. A locale that is named but not installed
# makes every such name fail.
LOCALE = "C.UTF-8"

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


class WineSession:
    def __init__(self, template=None, screen="1024x768x24"):
        self.template = template if template is not None else os.environ.get("WINERUN_TEMPLATE") or None
        self.screen = screen
        self.folder = None
        self.prefix = None
        self.display = None
        self.env = None
        self._xvfb = None

    # -- setting up ---------------------------------------------------------

    def __enter__(self):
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
        env = dict(os.environ)
        for name in ("WINESERVER", "WINEDLLPATH", "LANGUAGE"):
            env.pop(name, None)
        env.update({
            "WINEPREFIX": prefix,
            "WINEARCH": "win64",
            "WINELOADER": WINE_LOADER,
            "WINEDEBUG": "-all",
            # No Mono or Gecko download prompts; no menu entries written
            # into the desktop of the machine's user.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
            "LC_ALL": LOCALE,
            "LANG": LOCALE,
            "DISPLAY": self.display,
        })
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
        # Without a window manager, a managed window waits for one in vain.
        self._quiet([WINE_LOADER, "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/t", "REG_SZ",
                     "/d", "N", "/f"], env, STEP_TIMEOUT)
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
    parser.add_argument("program")
    parser.add_argument("args", nargs=argparse.REMAINDER)
    options = parser.parse_args()

    # A test runner's time limit ends us with SIGTERM: clean up all the same.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sys.stdout.flush()
    try:
        with WineSession(template=options.template) as wine:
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
