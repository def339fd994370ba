"""Firefox for the page's scenarios: firefox-bridge.mjs drives it over
WebDriver BiDi (puppeteer-core from npm), and FirefoxDriver offers the part
of selenium's WebDriver that the harness and the scenarios use, so that they
drive Firefox as they drive Chromium and WebKit.

Every command has a time limit; the bridge (Node) and Firefox each live in a
process group of their own and are killed when the driver quits.
"""

import json
import os
import select
import signal
import subprocess
import time

from harness import _child_setup, _kill_group
from view import Failure

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
BRIDGE = os.path.join(HERE, "firefox-bridge.mjs")
FIREFOX = "/usr/bin/firefox-esr"


class Bridge:
    """The Node process that holds the BiDi connection to Firefox."""

    def __init__(self, root, size, env, seconds):
        self.seconds = seconds
        self.firefox_pid = None
        self._buffer = b""
        self._next = 0
        profile = os.path.join(root, "firefox-profile")
        os.makedirs(profile, exist_ok=True)
        self.process = subprocess.Popen(
            ["node", BRIDGE, FIREFOX, profile, str(size[0]), str(size[1])],
            cwd=REPO, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=open(os.path.join(root, "firefox-bridge.log"), "ab"),
            start_new_session=True, preexec_fn=_child_setup())
        try:
            said = self._answer(seconds + 30, "Firefox to start")
            if "ready" not in said:
                raise Failure(f"Firefox did not start: {said.get('error')}")
            self.firefox_pid = said["ready"]["pid"]
            self.version = said["ready"]["version"]
        except BaseException:
            self.close()
            raise

    def _answer(self, seconds, what):
        deadline = time.monotonic() + seconds
        pieces = [self._buffer]
        while b"\n" not in pieces[-1]:
            left = deadline - time.monotonic()
            if left <= 0:
                self._buffer = b"".join(pieces)
                raise Failure(f"Firefox's bridge gave no answer to {what} within {seconds} s")
            ready, _, _ = select.select([self.process.stdout], [], [], left)
            if ready:
                chunk = os.read(self.process.stdout.fileno(), 1 << 20)
                if not chunk:
                    raise Failure(f"Firefox's bridge ended (exit code {self.process.poll()}) during {what}")
                pieces.append(chunk)
        line, self._buffer = b"".join(pieces).split(b"\n", 1)
        return json.loads(line)

    def __call__(self, command, seconds=None, **arguments):
        """Runs a command of the bridge and returns its value."""
        if self.process.poll() is not None:
            raise Failure("Firefox's bridge has ended")
        self._next += 1
        seconds = seconds or self.seconds
        request = {"id": self._next, "cmd": command, "seconds": seconds, **arguments}
        self.process.stdin.write(json.dumps(request).encode() + b"\n")
        self.process.stdin.flush()
        # The bridge times the command out itself; this is for a bridge that hangs.
        said = self._answer(seconds + 10, command)
        if said.get("id") != self._next:
            raise Failure(f"Firefox's bridge answered out of turn: {said}")
        if "error" in said:
            raise Failure(f"Firefox ({command}): {said['error']}")
        return said["value"]

    def close(self):
        if self.process.poll() is None:
            try:
                self("quit", seconds=5)
                self.process.wait(timeout=15)
            except Exception:
                pass
        _kill_group(self.process)
        if self.firefox_pid:
            # puppeteer starts Firefox in a group of its own.
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(self.firefox_pid, sig)
                except ProcessLookupError:
                    break
                time.sleep(0.5)


class Element:
    """An element of the current tab, as a script found it."""

    def __init__(self, driver, reference):
        self._driver = driver
        self.reference = reference

    def click(self):
        self._driver.bridge("click", element=self.reference)

    def send_keys(self, text):
        """Into a file input, as WebDriver does: paths, one a line."""
        self._driver.bridge("upload", element=self.reference, paths=text.split("\n"))


class _SwitchTo:
    def __init__(self, driver):
        self._driver = driver

    def new_window(self, kind="tab"):
        self._driver.bridge("newTab")

    def window(self, handle):
        self._driver.bridge("switchTab", tab=handle)


class FirefoxDriver:
    """WebDriver's interface, as far as the scenarios use it, over the bridge."""

    def __init__(self, bridge):
        self.bridge = bridge
        self.switch_to = _SwitchTo(self)

    def _out(self, value):
        if isinstance(value, Element):
            return value.reference
        if isinstance(value, (list, tuple)):
            return [self._out(v) for v in value]
        return value

    def _in(self, value):
        if isinstance(value, dict) and set(value) == {"element"} and isinstance(value["element"], int):
            return Element(self, value)
        if isinstance(value, list):
            return [self._in(v) for v in value]
        return value

    def get(self, url):
        self.bridge("goto", url=url)

    def refresh(self):
        self.bridge("reload")

    @property
    def current_url(self):
        return self.bridge("url")

    def execute_script(self, body, *args):
        return self._in(self.bridge("script", body=body, args=self._out(list(args))))

    def execute_async_script(self, body, *args):
        return self._in(self.bridge("script", body=body, args=self._out(list(args)), **{"async": True}))

    def find_elements(self, by, value):
        if by == "id":
            value = '[id="%s"]' % value.replace("\\", "\\\\").replace('"', '\\"')
        elif by != "css selector":
            raise Failure(f"Firefox's driver finds elements by id or css selector, not {by}")
        return self._in(self.bridge("find", css=value, all=True))

    def find_element(self, by, value):
        found = self.find_elements(by, value)
        if not found:
            raise Failure(f"no element {by} {value!r}")
        return found[0]

    @property
    def current_window_handle(self):
        return self.bridge("tab")

    @property
    def window_handles(self):
        return self.bridge("tabs")

    def close(self):
        self.bridge("closeTab")

    def save_screenshot(self, path):
        self.bridge("screenshot", path=os.path.abspath(path))
        return True

    def quit(self):
        self.bridge.close()
