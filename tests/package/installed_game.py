"""Starts the installed game as the desktop's menu starts it and checks the
player's own folder of lists.

    installed_game.py DESKTOP_FILE SAMPLE_LISTS_FOLDER

The command comes from the desktop entry's Exec line; HOME is a fresh
folder, so this is the player's first start. The first start must create the
list folder with copies of the sample lists and begin a game on one of them;
a second start must keep a list the player changed byte for byte and not
bring back a sample list the player deleted. Both starts must end with exit
code 0 when the window is closed.
"""

import configparser
import os
import shlex
import signal
import sys
import traceback

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Failure, Scenario  # noqa: E402

SECONDS = 120


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def exec_line(desktop_file):
    entry = configparser.ConfigParser(interpolation=None, strict=False)
    entry.optionxform = str
    entry.read(desktop_file, encoding="utf-8")
    command = entry["Desktop Entry"]["Exec"]
    if "%" in command:
        raise Failure(f"the Exec line has field codes this check does not fill in: {command!r}")
    return shlex.split(command)


def read_bytes(path):
    with open(path, "rb") as data:
        return data.read()


def play_until_shown(s, command, home):
    """Starts the game; returns it once a word of one of the lists is hidden."""
    game = s.game()
    game.env["HOME"] = home
    game.program = command[0]
    game.start(*command[1:])
    view = game.wait_main(lambda v: v.text("Ordet") and set(v.text("Ordet")) <= {".", " "},
                          "a game on one of the lists")
    return game, view


def run(desktop_file, samples):
    command = exec_line(desktop_file)
    sample_names = sorted(name for name in os.listdir(samples) if name.endswith(".txt"))
    categories = [name[:-len(".txt")] + "  " for name in sample_names]
    with Scenario(command[0]) as s:
        home = os.path.join(s.root, "home")
        os.mkdir(home)
        lists = os.path.join(home, ".local", "share", "ordfange", "ordlister")

        game, view = play_until_shown(s, command, home)
        check_equal(view.box_items, categories, "categories on the first start")
        for name in sample_names:
            check_equal(read_bytes(os.path.join(lists, name)), read_bytes(os.path.join(samples, name)),
                        f"the copy of {name}")
        game.close_main()
        check_equal(game.wait_exit(), 0, "exit code after closing the window")

        changed = "Ærø\r\nSamsø\r\n".encode("cp1252")
        with open(os.path.join(lists, sample_names[0]), "wb") as out:
            out.write(changed)
        os.remove(os.path.join(lists, sample_names[-1]))
        game, view = play_until_shown(s, command, home)
        check_equal(view.box_items, categories[:-1], "categories on the second start")
        game.close_main()
        check_equal(game.wait_exit(), 0, "exit code after closing the window again")
        check_equal(read_bytes(os.path.join(lists, sample_names[0])), changed, "the list the player changed")
        check_equal(sorted(name for name in os.listdir(lists) if name.endswith(".txt")), sample_names[:-1],
                    "the lists after the second start")


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2

    def timed_out(signum, frame):
        raise Failure(f"the check took longer than {SECONDS} s")

    signal.signal(signal.SIGALRM, timed_out)
    signal.alarm(SECONDS)
    try:
        run(argv[1], argv[2])
    except Exception:
        traceback.print_exc()
        print("FAIL installed game")
        return 1
    print("PASS installed game")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
