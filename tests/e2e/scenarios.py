"""End-to-end scenarios of the built game in a real X server.

    scenarios.py [OPTIONS] PROGRAM NAME...   runs the named scenarios against PROGRAM
    scenarios.py [OPTIONS] PROGRAM --all     runs them all
    scenarios.py [OPTIONS] --list            prints the names the test run plays,
                                             one a line

    --wine            the Windows program (64-bit) under Wine
    --wine32          the 32-bit Windows program under the 32-bit Wine
                      (through qemu-user; see scripts/winerun.py)
    --codepage=N      with either: Wine's ANSI code page (1252, the default,
                      or 1250, as on a Polish or Czech Windows)
    --web             the web page in headless Chromium; PROGRAM is the built
                      site (build-web/site), served by scripts/serve-web.sh
    --webkit          the web page in WebKit (WebKitWebDriver under Xvfb)
    --without-simd    with --web: the page in a browser without WebAssembly's
                      vector instructions, which plays the build without them
    --firefox         the web page in headless Firefox ESR (WebDriver BiDi)
    --jobs=N          with several scenarios: N of them at a time

Each scenario starts the program in a fresh working directory, plays it with
the keyboard and the mouse, reads the window back and checks the files left
behind. A scenario passes only if the program ends with the expected exit
code at the end.

One table serves every build of the game, each through a driver of its own:
the Linux program through harness.py (xdotool and the accessibility bus), the
Windows program with --wine through wineharness.py (Wine and a Win32 test
driver), the web page with --web, --webkit or --firefox through
webharness.py (a driver per browser engine; the page's lists mirrored to and
from the working directory). A
scenario that needs what only some platforms have runs on those; one that
needs what a platform or a browser engine lacks is marked for it, with the
reason.
"""

import base64
import hashlib
import io
import itertools
import json
import os
import concurrent.futures
import re
import signal
import stat
import struct
import subprocess
import sys
import time
import traceback
import zipfile
import zlib

sys.dont_write_bytecode = True  # keep the source tree clean
WINE_OPTIONS = ("--wine", "--wine32")
WEB_OPTIONS = ("--web", "--webkit", "--firefox")
# Options of the page's run in Chromium.
PAGE_OPTIONS = ("--without-simd",)
WITHOUT_SIMD = "--without-simd" in sys.argv[1:]
PLATFORM = ("wine" if any(arg in WINE_OPTIONS for arg in sys.argv[1:]) else
            "web" if any(arg in WEB_OPTIONS for arg in sys.argv[1:]) else "linux")
# The browser engine of the web page's run.
ENGINE = ("webkit" if "--webkit" in sys.argv[1:] else "firefox" if "--firefox" in sys.argv[1:] else
          "chromium" if PLATFORM == "web" else None)
CODEPAGE = next((int(arg.split("=", 1)[1]) for arg in sys.argv[1:] if arg.startswith("--codepage=")), 1252)
if PLATFORM == "wine":
    from wineharness import Failure, Scenario  # noqa: E402
elif PLATFORM == "web":
    from webharness import Failure, Scenario  # noqa: E402
else:
    from harness import Failure, Scenario  # noqa: E402
from pagehooks import WITHOUT_VECTOR_INSTRUCTIONS  # noqa: E402

MISSING = 'Filen "{}.txt" findes ikke. Vil du lave filen nu?'
EMPTY = 'Filen "{}.txt" er tom. Vil du redigere filen nu?'
TOO_MANY = 'Filen "{}.txt" Indeholder mere end 1000 ord. Resten ({}) droppes'
WON = "Hurra, det er gættet"
LOST = "Du er hængt! Ordet var "
FIELD_LIMIT = 32767  # characters a word field shows of a longer word
QUESTION = "Meddelelse"
# The program file's name; the page has none, and names itself.
ERROR_CAPTION = "Ordfange" if PLATFORM == "web" else "ordfange"

ANIMALS = [
    "Gris", "Bamse", "Kanin", "Bjørn", "Ræv", "Måge", "Vibe", "Hund", "Kat", "Ko",
    "So", "Gris", "Ged", "Løve", "Tiger", "Panda", "Skade", "Solsort", "Får", "Lam",
    "Leopard", "Orm", "Lus", "Bladlus", "Sommerfugl", "Marsvin", "Bi", "Hveps", "Mus", "Hval",
    "Skovdue", "Ugle", "Natugle", "Sæl", "Kamel", "Flue", "Termit", "Edderkop", "Myre", "Mariehøne",
]
ANIMAL_LIST = b"".join(name.encode("cp1252") + b"\r\n" for name in ANIMALS)
assert len(ANIMAL_LIST) == 268

SCENARIO_SECONDS = 90

SCENARIOS = {}   # name -> scenario, for every platform
ONLY_ON = {}     # name -> the platforms a scenario needs
NOT_ON = {}      # name -> {platform or browser engine: why the scenario cannot run there}
SCREENS = {}     # name -> the screen's dots per inch, where a scenario needs a scaled desktop
SECONDS = {}     # name -> the scenario's own time limit, where it is longer than SCENARIO_SECONDS
READ_ALOUD = set()  # the scenarios that a screen reader follows (the page's in a browser of their own)


def scenario(name, only_on=None, dpi=None, not_on=None, seconds=None, read_aloud=False):
    """Registers a scenario for every platform, or with only_on ("linux",
    "wine", "web" or a tuple of them) for those that have what it needs; with
    not_on, a dictionary from a platform or a browser engine ("chromium",
    "webkit", "firefox") to the reason, not where that reason holds; with dpi, on a
    screen of that resolution; with seconds, a longer time limit; with
    read_aloud, with a screen reader (screen_reader(s))."""
    def register(function):
        SCENARIOS[name] = function
        if read_aloud:
            READ_ALOUD.add(name)
        if seconds:
            SECONDS[name] = seconds
        if only_on:
            ONLY_ON[name] = (only_on,) if isinstance(only_on, str) else tuple(only_on)
        if not_on:
            NOT_ON[name] = dict(not_on)
        if dpi:
            SCREENS[name] = dpi
        return function
    return register


# The scenarios that the test run plays a second time with an option. Under
# Wine at code page 1250: won and lost games with æ ø å, both answers to the
# first start's question, a typed category with æ ø å, the category box, the
# error box, the about window and both exit codes. --all plays the whole
# table there too.
SUBSETS = {
    "--codepage=1250": ["first_start_ok", "first_start_cancel", "win_phrase", "loss", "dos_letters", "utf8_list",
                        "new_category_with_danish_letters", "pick_category", "typing_with_list_open",
                        "slash_category", "too_many_words", "keys_in_about_window", "exit_alt_e"],
    # The page's build without vector instructions differs in its list
    # reader: the scenarios that read lists, of every kind and size.
    "--without-simd": ["first_start_ok", "win_phrase", "loss", "dos_letters", "utf8_list", "pick_category",
                       "too_many_words", "characters_the_code_page_lacks", "zero_byte_list", "control_bytes_list",
                       "huge_line", "import_three_encodings", "import_a_hundred_megabytes", "offline_reload_plays",
                       "a_thousand_and_one_words", "all_lists_in_a_zip_and_back", "plays_without_vector_instructions",
                       "cannot_run_is_told"],
}


def listed_scenarios(options):
    """The scenarios the test run plays with these options."""
    for option, names in SUBSETS.items():
        if option in options:
            return [name for name in platform_scenarios() if name in names]
    return platform_scenarios()


def platform_scenarios():
    return [name for name in SCENARIOS
            if PLATFORM in ONLY_ON.get(name, (PLATFORM,)) and not run_marks() & set(NOT_ON.get(name, {}))]


def run_marks():
    """What the run is, as not_on names it: its platform, its browser engine,
    and "without-simd" with --without-simd."""
    return {PLATFORM, ENGINE} | ({"without-simd"} if WITHOUT_SIMD else set())


def marked_out():
    """The scenarios of other platforms that this one does not play, with
    the reason: name -> reason."""
    reasons = {}
    for name in SCENARIOS:
        lacking = run_marks() & set(NOT_ON.get(name, {}))
        if lacking:
            reasons[name] = NOT_ON[name][sorted(lacking)[0]]
    return reasons


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def tree(path):
    """Everything below path: kind, permission bits, size and a digest of
    each file's bytes (files over 64 MiB by size alone)."""
    entries = {}
    for directory, dirs, files in os.walk(path):
        for name in dirs + files:
            full = os.path.join(directory, name)
            info = os.lstat(full)
            entry = (stat.S_IFMT(info.st_mode), stat.S_IMODE(info.st_mode), info.st_size)
            if stat.S_ISREG(info.st_mode) and info.st_size <= 64 << 20:
                with open(full, "rb") as data:
                    entry += (hashlib.sha256(data.read()).hexdigest(),)
            entries[os.path.relpath(full, path)] = entry
    return entries


def read_bytes(path):
    with open(path, "rb") as data:
        return data.read()


def close_normally(game):
    """Closes the main window and expects the program to end with exit code 0."""
    game.close_main()
    check_equal(game.wait_exit(), 0, "exit code after closing the main window")


def first_game(s):
    """Starts the game, whose list holds one two-letter word such as "Ko", and
    waits for that word to show, hidden."""
    game = s.game().start()
    game.wait_main(lambda v: v.text("Ordet") == "..", "the first game")
    return game


def check_error_box(game, file_name):
    box = game.wait_dialog(ERROR_CAPTION)
    check(box.text.endswith(".") and file_name in box.text,
          f"the error box should name {file_name!r} and end with a full stop: {box.text!r}")
    check_equal(box.buttons, ["OK"], "buttons of the error box")
    if PLATFORM == "wine":
        # The error icon: the box shows an icon, drawn in red (a warning's
        # is yellow, a question's or a notice's blue).
        check(box.icon, "the error box should show an icon")
        red, yellow, blue, pixels = game.colours(box.icon)
        check(red > pixels // 10 and yellow < red and blue < red,
              f"the error box's icon should be the red error icon: {red} red, {yellow} yellow, {blue} blue "
              f"of {pixels} pixels")
    return box


def play_out(game):
    """Guesses letters one at a time until the game is won or lost; returns
    the word as the window finally shows it."""
    for letter in "eaorniltsgkudmbvhfpæøåjcyw":
        before = game.view()
        game.type(letter)
        view = game.wait_main(
            lambda v: (v.text("Ordet"), v.text("Forkerte bogstaver"))
            != (before.text("Ordet"), before.text("Forkerte bogstaver")),
            f"the guess {letter!r} to reveal a letter or count as a miss")
        if view.text("Udfald") == WON:
            return view.text("Ordet")
        if view.text("Udfald") == LOST:
            return view.text("Ordet var")
    raise Failure(f"the game did not end after every letter; last view: {game.view()}")


def type_category(game, text):
    """Selects the category box's text and types a new one over it."""
    game.click("box")
    game.key("ctrl+a")
    game.type(text)
    game.wait_main(lambda v: v.box_text == text, f"the category box to read {text!r}")


# -- start-up ----------------------------------------------------------------

@scenario("first_start_ok")
def first_start_ok(s):
    game = s.game().start()
    box = game.wait_dialog(QUESTION, MISSING.format("Dyr"))
    check_equal(sorted(box.buttons), ["Cancel", "OK"], "buttons of the question")
    game.answer(QUESTION, "Return")

    view = game.wait_main(lambda v: v.text("Ordet"), "a word in play")
    word_shown = view.text("Ordet")
    check(set(word_shown) == {"."} and len(word_shown) in {len(a) for a in ANIMALS},
          f"the word should be an animal's length of dots: {word_shown!r}")
    check_equal((view.text("Forkerte bogstaver"), view.text("Udfald"), view.text("Ordet var")),
                ("", "", ""), "the other fields")
    check_equal(view.stage, 1, "gallows stage")
    check_equal(view.box_text, "Dyr  ", "category box")
    check_equal(read_bytes(s.path("Dyr.txt")), ANIMAL_LIST, "Dyr.txt")
    check_equal(game.wait_editor_calls(1), [[s.work, "[Dyr.txt]"]], "editor launches")

    word = play_out(game)
    check(word in ANIMALS, f"the game was played on {word!r}, not one of the animals")
    check_equal(len(word), len(word_shown), "length of the word")
    close_normally(game)
    check_equal(sorted(os.listdir(s.work)), ["Dyr.txt"], "files left behind")


@scenario("first_start_cancel")
def first_start_cancel(s):
    game = s.game().start()
    game.wait_dialog(QUESTION, MISSING.format("Dyr"))
    game.answer(QUESTION, "Escape")

    view = game.wait_main()
    check_equal(view.text("Ordet"), "", "the word field without a game")
    check_equal(view.stage, 1, "gallows stage")
    check_equal(view.box_items, [], "category box items")
    # With no word in play a letter is no guess: no miss and no win. It is
    # typed into the category box so that seeing it there shows it was handled.
    game.click("box")
    game.type("x")
    view = game.wait_main(lambda v: v.box_text.endswith("x"), "the letter in the category box")
    check_equal((view.text("Forkerte bogstaver"), view.text("Udfald")), ("", ""),
                "misses and outcome after a key press without a game")
    close_normally(game)
    check_equal(os.listdir(s.work), [], "files left behind")
    check_equal(game.editor_calls(), [], "editor launches")


# -- playing -----------------------------------------------------------------

@scenario("win_phrase")
def win_phrase(s):
    s.write("Dyr.txt", b"is bil\r\n")
    game = s.game().start()
    game.wait_main(lambda v: v.text("Ordet") == ".. ...", "the phrase hidden with its space shown")
    game.type("x")
    game.wait_main(lambda v: v.text("Forkerte bogstaver") == "x" and v.stage == 2, "one miss")
    game.type("IsbL")
    view = game.wait_main(lambda v: v.text("Udfald") == WON, "the win")
    check_equal((view.text("Ordet"), view.text("Forkerte bogstaver"), view.text("Ordet var"), view.stage),
                ("Is Bil", "x", "", 2), "the won game")
    close_normally(game)
    check_equal(read_bytes(s.path("Dyr.txt")), b"is bil\r\n", "the list")


@scenario("loss")
def loss(s):
    s.write("Dyr.txt", b"Kat\r\n")
    game = s.game().start()
    game.wait_main(lambda v: v.text("Ordet") == "...", "the word hidden")
    game.type("A")
    game.wait_main(lambda v: v.text("Ordet") == ".a.", "the capital revealing the small letter")
    game.type("xæøåw")
    view = game.wait_main(lambda v: v.text("Forkerte bogstaver") == "xæøåw", "five misses")
    check_equal((view.stage, view.text("Udfald"), view.text("Ordet var")), (6, "", ""), "after five misses")
    game.type("x")
    view = game.wait_main(lambda v: v.text("Udfald") == LOST, "the loss")
    check_equal((view.text("Ordet"), view.text("Forkerte bogstaver"), view.text("Ordet var"), view.stage),
                (".a.", "xæøåwx", "Kat", 7), "the lost game")
    close_normally(game)


def won_from_list(listed, hidden, typed, shown):
    """A list in another encoding: its word is hidden, won by typing its
    letters, shown as it is meant, and the list is left as it was."""
    def run(s):
        s.write("Dyr.txt", listed)
        game = s.game().start()
        game.wait_main(lambda v: v.text("Ordet") == hidden, "the word hidden")
        game.type(typed)
        view = game.wait_main(lambda v: v.text("Udfald") == WON, "the win")
        check_equal((view.text("Ordet"), view.text("Forkerte bogstaver")), (shown, ""), "the won game")
        close_normally(game)
        check_equal(read_bytes(s.path("Dyr.txt")), listed, "the list")
    return run


for _name, _listed, _hidden, _typed, _shown in [
    ("dos_letters", b"bl\x86b\x91r gr\x9bd\r\n", "...... ....", "blåærgød", "Blåbær Grød"),
    # As a current editor saves it: UTF-8, here with a byte-order mark and LF.
    ("utf8_list", "\ufeffbjørn\n".encode("utf-8"), ".....", "bjørn", "Bjørn"),
    # As Notepad saves "Unicode": UTF-16 with its mark, in either byte order.
    ("utf16_list", "\ufeffbjørn\r\n".encode("utf-16-le"), ".....", "bjørn", "Bjørn"),
    ("utf16_big_endian_list", "\ufeffål\r\n".encode("utf-16-be"), "..", "ål", "Ål"),
    # Hard spaces, zero-width and ideographic spaces and DEL are blank: the
    # lines of nothing else are no words, and no word ends in them.
    ("blank_characters_are_spaces", b"\xa0\xa0\r\n\x7f\r\n" + "\u200b\u3000\r\nko\u00a0\r\n".encode("utf-8"),
     "..", "ko", "Ko"),
]:
    scenario(_name)(won_from_list(_listed, _hidden, _typed, _shown))


@scenario("read_only_list")
def read_only_list(s):
    s.write("Dyr.txt", b"Ugle\r\n")
    os.chmod(s.path("Dyr.txt"), 0o444)
    before = tree(s.work)
    game = s.game().start()
    game.wait_main(lambda v: v.text("Ordet") == "....", "a game on the read-only list")
    game.type("ugle")
    game.wait_main(lambda v: v.text("Udfald") == WON and v.text("Ordet") == "Ugle", "the win")
    close_normally(game)
    check_equal(tree(s.work), before, "the working directory")


# -- categories --------------------------------------------------------------

@scenario("new_category_empty_list")
def new_category_empty_list(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    type_category(game, "frugt")
    game.click("Nyt ord")

    game.wait_dialog(QUESTION, MISSING.format("Frugt"))
    game.answer(QUESTION, "Return")
    game.wait_dialog(QUESTION, EMPTY.format("Frugt"))
    check_equal(read_bytes(s.path("Frugt.txt")), b"", "the new list")
    check_equal(game.wait_editor_calls(1), [[s.work, "[Frugt.txt]"]], "editor launches after creating")
    game.answer(QUESTION, "Return")
    check_equal(game.wait_editor_calls(2), [[s.work, "[Frugt.txt]"]] * 2, "editor launches after both questions")

    # The list held no word: the outcome is cleared, the old word stays.
    view = game.wait_main()
    check_equal((view.text("Ordet"), view.text("Forkerte bogstaver"), view.text("Udfald")), ("..", "", ""),
                "the fields after the empty list")
    check_equal(view.box_text, "frugt  ", "category box")
    close_normally(game)
    check_equal(sorted(os.listdir(s.work)), ["Dyr.txt", "Frugt.txt"], "files left behind")
    check_equal(read_bytes(s.path("Dyr.txt")), b"Ko\r\n", "the first list")


@scenario("new_category_with_danish_letters",
          not_on={"web": "the list is written beside the running game, as the player's editor would; the page "
                         "reads its storage once, at its start, and has its own editor: "
                         "editor_category_with_danish_letters plays this through it"})
def new_category_with_danish_letters(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    type_category(game, "blåbær")
    game.click("Nyt ord")
    game.wait_dialog(QUESTION, MISSING.format("Blåbær"))
    game.answer(QUESTION, "Return")
    game.wait_dialog(QUESTION, EMPTY.format("Blåbær"))
    game.answer(QUESTION, "Escape")
    game.wait_main()
    # The file's name is the category's, as the file manager shows it.
    check_equal(sorted(os.listdir(s.work)), ["Blåbær.txt", "Dyr.txt"], "files in the working directory")
    check_equal(game.wait_editor_calls(1), [[s.work, "[Blåbær.txt]"]], "editor launches")

    # With a word in it, the next new word lists the category and plays it.
    s.write("Blåbær.txt", "ørred\r\n".encode("cp1252"))
    game.click("Nyt ord")
    view = game.wait_main(lambda v: v.text("Ordet") == ".....", "a word from the new list")
    check_equal(view.box_items, ["Blåbær  ", "Dyr  "], "category box items")
    game.type("ØRED")
    view = game.wait_main(lambda v: v.text("Udfald") == WON, "the win")
    check_equal(view.text("Ordet"), "Ørred", "the won word")
    close_normally(game)


@scenario("pick_category")
def pick_category(s):
    s.write("Dyr.txt", b"Ko\r\n")
    s.write("frugt.txt", b"Kiwi\r\n")
    s.write("Lande.txt", b"Norge\r\n")
    game = s.game().start()
    view = game.wait_main(lambda v: v.text("Ordet") == "..", "the first game")
    check_equal(view.box_items, ["Dyr  ", "Frugt  ", "Lande  "], "category box items")

    # The arrow keys choose from the box's list: up to its first item, then
    # down to "Frugt".
    game.click("box")
    game.key(*["Up"] * 3, "Down")
    game.wait_main(lambda v: v.box_text == "Frugt  ", "the chosen category in the box")
    game.click("Nyt ord")
    view = game.wait_main(lambda v: v.text("Ordet") == "....", "a word from the chosen list")
    check_equal(view.box_text, "Frugt    ", "category box after the new word")
    game.type("kiw")
    game.wait_main(lambda v: v.text("Udfald") == WON and v.text("Ordet") == "Kiwi", "the win")
    close_normally(game)


# The accessibility bus hands the Linux driver a box's items one call each;
# the Windows driver reads all of them in one command, and so does the page's.
@scenario("ten_thousand_lists", only_on=("wine", "web"), seconds=240)
def ten_thousand_lists(s):
    s.write("Dyr.txt", b"Ko\r\n")
    names = [f"Liste{number:05}" for number in range(10000)]
    for name in names:
        s.write(name + ".txt", b"Kat\r\n")
    started = time.monotonic()
    game = s.game().start()
    view = game.wait_main(lambda v: v.text("Ordet") == "..", "the first game", timeout=200 if PLATFORM == "web" else 60)
    # Reported, not checked: speed is measured in bench/.
    print(f"the first game with 10,001 lists showed after {time.monotonic() - started:.1f} s")
    check_equal(len(view.box_items), 10001, "number of categories in the box")
    check_equal(view.box_items[:2] + view.box_items[-1:], ["Dyr  ", "Liste00000  ", "Liste09999  "],
                "the box's first and last items")
    game.type("k")
    game.wait_main(lambda v: v.text("Ordet") == "K.", "a guess with 10,000 lists in the box")
    close_normally(game)


# The page's store holds lists and nothing else.
NO_FOLDERS = {"web": "the page's store of lists holds no folders, so none can be named like a list"}


def slash_category(typed, file_name):
    def run(s):
        s.write("Dyr.txt", b"Ko\r\n")
        os.mkdir(s.path("A"))
        os.mkdir(s.path("Mappe.txt"))
        game = first_game(s)
        before = tree(s.root)
        type_category(game, typed)
        game.click("Nyt ord")
        view = game.wait_for("a question or the error box",
                             lambda v: v.dialog(QUESTION) or v.dialog(ERROR_CAPTION))
        # A name that can never be a list is refused, not offered.
        check(not view.dialog(QUESTION), f"no question should come before {typed!r} is refused")
        check_error_box(game, file_name)
        game.answer(ERROR_CAPTION, "Return")
        game.wait_main()
        check_equal(tree(s.root), before, "files in and around the working directory")
        close_normally(game)
    return run


for _name, _typed, _file, _only_on in [
    ("slash_category", "a/b", "A/b.txt", None),          # a folder "A" exists in the working directory
    ("parent_category", "../ud", "../ud.txt", None),     # would land beside the working directory
    # Names that only Windows refuses: its other path separator and a device.
    ("backslash_category", "a\\b", "A\\b.txt", "wine"),
    ("device_name_category", "con", "Con.txt", "wine"),
    ("printer_name_category", "LPT1", "Lpt1.txt", "wine"),
    ("superscript_port_category", "COM\u00b9", "Com\u00b9.txt", "wine"),
    ("reserved_character_category", "a*b", "A*b.txt", "wine"),
    # A folder named like the list is found, and is no list.
    ("folder_category", "mappe", "Mappe.txt", None),
]:
    scenario(_name, _only_on, not_on=NO_FOLDERS if _name == "folder_category" else None)(
        slash_category(_typed, _file))


@scenario("too_many_words")
def too_many_words(s):
    # 1000 words with blank lines among them, then 500 more that must be dropped.
    s.write("Dyr.txt", b"Kat\r\n" * 600 + b"\r\n   \r\n\t\r\n" + b"Kat\r\n" * 400 + b"Elefant\r\n" * 500)
    game = s.game().start()
    box = game.wait_dialog(QUESTION, TOO_MANY.format("Dyr", 500))
    check_equal(box.buttons, ["OK"], "buttons of the message")
    game.answer(QUESTION, "Return")
    game.wait_main(lambda v: v.text("Ordet") == "...", "a game on one of the first 1000 words")
    close_normally(game)


# -- the folder of lists (the Linux command line) -----------------------------
# The Windows program takes no command line: its lists are its working
# directory's.

@scenario("list_folder_option", only_on="linux")
def list_folder_option(s):
    folder = os.path.join(s.root, "mine lister")
    os.mkdir(folder)
    with open(os.path.join(folder, "Dyr.txt"), "wb") as out:
        out.write(b"Ko\r\n")
    game = s.game().start("--ordlister", folder)
    game.wait_main(lambda v: v.text("Ordet") == "..", "a game on the list of the chosen folder")
    game.type("ko")
    game.wait_main(lambda v: v.text("Udfald") == WON, "the win")
    # A new list goes into the chosen folder too, and the editor opens it there.
    type_category(game, "frugt")
    game.click("Nyt ord")
    game.answer(QUESTION, "Return")
    game.answer(QUESTION, "Escape")
    check_equal(game.wait_editor_calls(1), [[folder, "[Frugt.txt]"]], "editor launches")
    check_equal(game.editor_qt_settings(), [], "the game's own Qt settings in the editor's environment")
    close_normally(game)
    check_equal(os.listdir(s.work), [], "files in the directory the game was started in")
    check_equal(sorted(os.listdir(folder)), ["Dyr.txt", "Frugt.txt"], "files in the chosen folder")


def list_folder_missing_named(name):
    def run(s):
        list_folder_missing(s, name)
    return run


# A folder's name that looks like markup is shown as it is, never rendered.
scenario("list_folder_named_like_markup", only_on="linux")(
    list_folder_missing_named(os.path.join("nope", "<b>fed</b> <i>x</i>")))


@scenario("list_folder_missing", only_on="linux")
def list_folder_missing(s, name="findes ikke"):
    folder = os.path.join(s.root, name)
    game = s.game().start(f"--ordlister={folder}")
    box = game.wait_dialog(ERROR_CAPTION)
    check_equal(box.text, f"Mappen »{folder}« kan ikke bruges: findes ikke.", "the error box")
    game.key("Return", title=ERROR_CAPTION, main=None)
    check_equal(game.wait_exit(), 1, "exit code after a folder that cannot be used")
    check(not os.path.exists(folder), "the folder should not have been created")


# -- leaving -----------------------------------------------------------------

def leave(how, about, from_box=False):
    def run(s):
        s.write("Dyr.txt", b"Ko\r\n")
        before = tree(s.work)
        game = first_game(s)
        if from_box:
            game.click("box")
        if about:
            game.key("alt+o")
            game.wait_for("the about window", lambda v: v.windows.count("Ordfange") == 2)
        if how == "alt+e":
            # With the about window open, the shortcut goes to it.
            game.key("alt+e", main=not about)
            check_equal(game.wait_exit(), 1, "exit code after Alt+E")
        else:
            close_normally(game)
        check_equal(tree(s.work), before, "the working directory")
    return run


for _name, _how, _about, _from_box in [
    ("exit_alt_e", "alt+e", False, False),
    ("exit_alt_e_from_box", "alt+e", False, True),
    ("exit_alt_e_about_open", "alt+e", True, False),
    ("close_main", "close", False, False),
    ("close_main_about_open", "close", True, False),
]:
    scenario(_name)(leave(_how, _about, _from_box))


@scenario("tab_to_button_and_enter")
def tab_to_button_and_enter(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.type("x")
    game.wait_main(lambda v: v.text("Forkerte bogstaver") == "x", "one miss")
    # The focus starts in the word; Tab takes it to Nyt ord, and Enter presses it.
    game.key("Tab", "Return")
    view = game.wait_main(lambda v: v.text("Forkerte bogstaver") == "", "a new word")
    check_equal((view.text("Ordet"), view.stage), ("..", 1), "the new game")
    close_normally(game)


@scenario("characters_the_code_page_lacks", only_on=("wine", "web"))
def characters_the_code_page_lacks(s):
    """A character that Windows-1252 lacks is no guess. Typed into the category
    box it still ends the game, and stands there as "?": one "?" also for a
    character beyond the basic plane, which comes as two halves."""
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.type("\u0142x")
    game.wait_main(lambda v: v.text("Forkerte bogstaver") == "x", "one miss, and no guess before it")
    game.click("box")
    game.key("ctrl+a")
    game.type("\u0142\U0001F600o")
    # The Windows game keeps what was typed; the page's box shows "?".
    typed = "??o" if PLATFORM == "web" else "\u0142\U0001F600o"
    view = game.wait_main(lambda v: v.box_text == typed, f"the box to read {typed!r}")
    check_equal((view.text("Ordet"), view.text("Forkerte bogstaver")), ("..", "x"),
                "the game ended by the first character, so \"o\" revealed nothing")
    close_normally(game)


TAB_ORDER = ["Nyt ord", "Forkerte bogstaver", "Udfald", "Ordet var", "Område", "Ordet"]


@scenario("tab_round")
def tab_round(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.type("x")
    game.wait_main(lambda v: v.text("Forkerte bogstaver") == "x", "one miss")
    game.focus()
    game.wait_focused("Ordet")
    if PLATFORM == "linux":
        from harness import EventLog
        with EventLog(game.process.pid) as log:
            # A screen reader hears each control's Danish name as Tab reaches it, and
            # the round ends where it began.
            for name in TAB_ORDER:
                game.key("Tab")
                game.wait_focused(name)
            log.pump(1.0)
            # With the name goes the text of each word field.
            heard = {r[2]: r[4] for r in log.records if r[0] == "object:state-changed:focused" and r[3] == 1}
            check_equal({name: heard.get(name, "<not focused>") for name in ["Forkerte bogstaver", "Udfald", "Ordet"]},
                        {"Forkerte bogstaver": "x", "Udfald": "", "Ordet": ".."},
                        f"texts heard with the focus in {log.records}")
    else:
        # Exactly the six controls, forwards with Tab and back with Shift+Tab;
        # Tab types nothing into the word fields.
        for name in TAB_ORDER:
            game.key("Tab")
            game.wait_focused(name)
        for name in reversed(TAB_ORDER[:-1]):
            game.key("shift+Tab")
            game.wait_focused(name)
        game.key("shift+Tab")
        view = game.wait_main(lambda v: v.focused == "Ordet", "the focus back in the word")
        check_equal((view.text("Ordet"), view.text("Forkerte bogstaver"), view.text("Udfald")), ("..", "x", ""),
                    "the word fields after the Tab round")
    close_normally(game)


# Qt shows rich text where it guesses markup, and a page would where it put
# text in as HTML; a Windows box never does.
@scenario("markup_category_shown_literally", only_on=("linux", "web"))
def markup_category_shown_literally(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    type_category(game, "<b>fed")
    game.click("Nyt ord")
    question = game.wait_dialog(QUESTION)
    check_equal(question.text, MISSING.format("<b>fed"), "the question, markup and all")
    game.answer(QUESTION, "Escape")
    game.wait_main()
    close_normally(game)


@scenario("typing_with_list_open")
def typing_with_list_open(s):
    s.write("Dyr.txt", b"Ko\r\n")
    s.write("Frugt.txt", b"Kiwi\r\n")
    game = first_game(s)
    game.click("box")
    game.key("alt+Down")
    game.wait_for("the box's list to open", lambda v: game.list_open())
    # "o" typed into the open list is a guess that ends the game, and goes
    # into the box's text.
    game.type("o")
    game.wait_main(lambda v: v.text("Ordet") == ".o", "the guess from the open list")
    game.key("Escape")
    game.type("k")
    # Windows selects the box's text when its list opens: the letter replaces it.
    typed = "ok" if PLATFORM == "wine" else "Dyr  ok"
    view = game.wait_main(lambda v: v.box_text == typed, "the letters in the box")
    check_equal(view.text("Ordet"), ".o", "the word once the game has ended")
    close_normally(game)


# The accessibility bus and Orca are Linux's; Wine's oleacc answers no
# screen reader for standard controls.
@scenario("screen_reader_hears_a_game", only_on="linux")
def screen_reader_hears_a_game(s):
    from harness import EventLog
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    with EventLog(game.process.pid) as log:
        # A won game: the word's letters, then the outcome as a notification.
        game.type("ko")
        game.wait_main(lambda v: v.text("Udfald") == WON, "the win")
        log.pump(1.5)
        check_equal(log.notifications(), ["Rigtigt: k. K, streg.", WON], "notifications of the win")
        check(any(r[0].startswith("object:text-changed:insert") and r[2] == "Udfald" for r in log.records),
              f"the outcome line's text event: {log.records}")

        # A lost game: each wrong letter alone, each new stage's description,
        # and the loss with the word, told once.
        game.click("Nyt ord")
        game.wait_main(lambda v: v.text("Udfald") == "", "a new game")
        log.pump(1.0)
        log.records.clear()
        game.type("bcdefgh")
        game.wait_main(lambda v: v.text("Udfald") == LOST, "the loss")
        log.pump(1.5)
        wrong = [r[4] for r in log.records if r[2] == "Forkerte bogstaver" and r[0].startswith("object:text-changed")]
        check_equal(wrong, list("bcdefg"), "text events of the wrong letters")
        stages = [r for r in log.records if r[0] == "object:property-change:accessible-description" and r[2] == "Galge"]
        check_equal(len(stages), 6, f"stage description changes in {log.records}")
        check_equal(log.notifications(), [f"Forkert: {letter}. {n} af 6." for n, letter in enumerate("bcdef", 1)]
                    + [LOST + "Ko"], "notifications of the loss")
    close_normally(game)


def screen_reader(s):
    """Orca, reading the scenario's game (harness.ScreenReader)."""
    if PLATFORM == "web":
        return s.screen_reader()
    from harness import ScreenReader
    return ScreenReader(s.environment, s.root)


def _plain(utterance):
    """An utterance as said, whoever said it: Orca calls a desktop
    announcement a notification and ends every utterance in a full stop."""
    utterance = utterance.strip()
    if utterance.startswith("notification "):
        utterance = utterance[len("notification "):]
    return utterance.rstrip(".\u00a0 ")


def heard(reader, text, after=0):
    """Waits until the screen reader has said text (an announcement, or a
    control's name and role) after the first `after` utterances; returns
    the index of the utterance."""
    wanted = _plain(text)
    found = []

    def said(utterances):
        found[:] = [i for i in range(after, len(utterances)) if _plain(utterances[i]) == wanted]
        return bool(found)
    reader.wait_until(said, repr(text))
    return found[0]


def heard_name(reader, name, after=0):
    """Waits until the screen reader has named a control on its focus: its
    name and its role, whatever words the platform gives the role."""
    pattern = re.compile(re.escape(name) + r" (read only|push button|button|editable|combo box|entry|text)")
    found = []

    def said(utterances):
        found[:] = [i for i in range(after, len(utterances)) if pattern.match(utterances[i])]
        return bool(found)
    reader.wait_until(said, f"{name!r} named on its focus")
    return found[0]


# Orca reads the Linux program and the page in Chromium; WebKit's driver has
# no display or accessibility bus of the run's own, and Wine's oleacc
# answers no screen reader.
READ_BY_ORCA = {"webkit": "Orca reads the page in Chromium; WebKit's driver runs the browser without a screen reader",
                "firefox": "Orca reads the page in Chromium; Firefox runs headless here, without a screen reader"}


@scenario("screen_reader_speaks_a_game", only_on=("linux", "web"), not_on=READ_BY_ORCA, read_aloud=True,
          seconds=180)
def screen_reader_speaks_a_game(s):
    s.write("Dyr.txt", b"Ko\r\n")
    with screen_reader(s) as reader:
        game = first_game(s)
        game.focus()
        # The word field is introduced by its name and its text.
        heard_name(reader, "Ordet")
        # A won game by ear: the right letter and the word as it stands, then
        # the outcome alone.
        game.type("k")
        at = heard(reader, "Rigtigt: k. K, streg.")
        game.type("o")
        heard(reader, WON, at)
        won_at = at
        # The six names on Tab.
        at = len(reader.spoken())
        for name in TAB_ORDER:
            game.key("Tab")
            game.wait_focused(name)
            at = heard_name(reader, name, at) + 1
            if name == TAB_ORDER[0]:
                # Until the focus moves, the win is told once (the outcome
                # field reads it again when it has the focus).
                check_equal([_plain(u) for u in reader.spoken()[won_at:at]].count(_plain(WON)), 1,
                            "the win told once")
        # A lost game by ear: the new word, each wrong letter with the
        # gallows' stage, and the loss once.
        start = len(reader.spoken())
        game.click("Nyt ord")
        game.wait_main(lambda v: v.text("Udfald") == "", "a new game")
        heard(reader, "Nyt ord fra Dyr: 2 bogstaver.", start)
        game.focus()
        # As a listener plays: each guess heard before the next.
        for n, letter in enumerate("bcdef", 1):
            game.type(letter)
            heard(reader, f"Forkert: {letter}. {n} af 6.", start)
        game.type("g")
        game.wait_main(lambda v: v.text("Udfald") == LOST, "the loss")
        heard(reader, LOST + "Ko", start)
        told = ["Nyt ord fra Dyr: 2 bogstaver."] + [f"Forkert: {letter}. {n} af 6." for n, letter in
                                                   enumerate("bcdef", 1)] + [LOST + "Ko"]
        said = [_plain(u) for u in reader.spoken()[start:]]
        check_equal([u for u in said if u in map(_plain, told)], [_plain(t) for t in told],
                    "the announcements of the lost game, in order, each once")

        if PLATFORM == "web":
            # The page's own editor is heard by its caption and its label;
            # the desktop's editor is another program.
            game.editor_stand_in = False
            focused = game.view().focused
            game.key("alt+l")
            game.wait_for("the menu Lister open", lambda v: v.raw["focus"] == "menu-Import")
            game.key("Down", "Down")
            game.wait_for("Ret listen", lambda v: v.raw["focus"] == "menu-Edit")
            start = len(reader.spoken())
            game.key("Return")
            game.wait_for("the list editor", lambda v: v.editor is not None)
            heard(reader, "Dyr.txt dialog", start)
            heard_name(reader, "Ét ord eller udtryk på hver linje:", start)
            closed_at = len(reader.spoken())
            game.key("Escape")
            game.wait_for("the editor to close", lambda v: v.editor is None and v.focused == focused)
            heard_name(reader, focused, closed_at)
            # A question is heard, and the focus it leaves is named. (On
            # the desktop Orca hears a message box through the activation of
            # its window, which a display without a window manager gives
            # only now and then.)
            type_category(game, "Fugle")
            start = len(reader.spoken())
            game.click("Nyt ord")
            game.wait_dialog(QUESTION)
            asked = heard(reader, MISSING.format("Fugle"), start)
            game.answer(QUESTION, "Escape")
            game.wait_main()
            heard_name(reader, "Nyt ord", asked)
    close_normally(game)


@scenario("about_shown_and_hidden")
def about_shown_and_hidden(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    for _ in range(2):  # the second time brings the same window to the front
        game.key("alt+o")
        game.wait_for("the about window", lambda v: v.windows.count("Ordfange") == 2)
    game.close_about()
    game.wait_for("the about window to hide", lambda v: v.windows.count("Ordfange") == 1)
    game.type("k")
    game.wait_main(lambda v: v.text("Ordet") == "K.", "a guess after the about window closed")
    game.key("alt+o")
    game.wait_for("the about window once more", lambda v: v.windows.count("Ordfange") == 2)
    close_normally(game)


def layout_rows(source):
    """Each control's row of a window's layout: name -> (left, top, width,
    height), read from the layout's source file."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "forms", source)
    with open(path, encoding="latin-1") as text:
        code = text.read()
    number = r"\s*(-?\d+)\s*"
    bounds = r"\.bounds\s*=\s*\{" + ",".join([number] * 4) + r"\}"
    rows = {name: tuple(map(int, box)) for name, *box in re.findall(r'\.name\s*=\s*"(\w+)",\s*' + bounds, code)}
    # Rows built by a helper function with the bounds inside it.
    for helper, *box in re.findall(r"constexpr Control (\w+)\(std::string_view name[^{]*\{.*?" + bounds, code,
                                   re.DOTALL):
        for name in re.findall(helper + r'\("(\w+)"', code):
            rows[name] = tuple(map(int, box))
    return rows


# On Linux the window tests compare the layout at each scale.
@scenario("layout_at_96_dpi", only_on="wine")
def layout_at_96_dpi(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    view = game.view()
    rows = layout_rows("form1layout.cpp")
    boxes = game.layout(view.handles["main"])
    expected = {name: row for name, row in rows.items() if not name.startswith(("Bevel", "Label"))}
    check_equal({name: boxes.get(name) for name in expected}, expected,
                "each control's client rectangle against its row of the layout")
    # A label may have grown to its text in the face the system put in place
    # of the layout's, around its place: it holds its row, centred alike.
    for name in (name for name in rows if name.startswith("Label")):
        left, top, width, height = rows[name]
        box = boxes.get(name)
        check(box is not None and box[0] <= left and box[1] <= top and box[0] + box[2] >= left + width
              and box[1] + box[3] >= top + height and abs(2 * box[1] + box[3] - (2 * top + height)) <= 2,
              f"{name} at {box} holds its row {rows[name]} around its place")
    close_normally(game)


@scenario("keys_in_about_window")
def keys_in_about_window(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.key("alt+o")
    game.wait_for("the about window", lambda v: v.windows.count("Ordfange") == 2)
    # Characters typed while the about window is active never reach the game.
    game.type("kxæ", main=False)
    game.key("Return", "Escape", "BackSpace", main=False)
    view = game.wait_for("the about window after the keys", lambda v: v.windows.count("Ordfange") == 2)
    check_equal((view.text("Ordet"), view.text("Forkerte bogstaver"), view.text("Udfald"), view.stage),
                ("..", "", "", 1), "the game after keys typed in the about window")
    game.close_about()
    game.wait_for("the about window to hide", lambda v: v.windows.count("Ordfange") == 1)
    game.type("k")
    game.wait_main(lambda v: v.text("Ordet") == "K.", "a guess in the main window")
    close_normally(game)


# -- scaled screens ----------------------------------------------------------

# From the main window's layout, in its own pixels: the client area below the
# menu bar, the place it opens at, the wrong letters' teal field and the
# gallows picture, whose background is amber.
MAIN_CLIENT = (537, 427)
MAIN_AT = (323, 125)
WRONG_LETTERS = (8, 320, 249, 41)
GALLOWS = (424, 248, 97, 153)
TEAL, AMBER = (0, 128, 128), (224, 160, 0)
# The about window's client area and place.
ABOUT_CLIENT = (489, 627)
ABOUT_AT = (435, 55)


def areas_of(rows, colours):
    """For each colour the smallest (left, top, right, bottom) holding all its
    pixels, right and bottom exclusive, or None."""
    wanted = {bytes(colour): colour for colour in colours}
    found = {colour: None for colour in colours}
    for y, row in enumerate(rows):
        for x in range(len(row) // 3):
            colour = wanted.get(row[3 * x:3 * x + 3])
            if colour is None:
                continue
            area = found[colour]
            found[colour] = ((x, y, x + 1, y + 1) if area is None else
                             (min(area[0], x), area[1], max(area[2], x + 1), y + 1))
    return found


def check_near(actual, expected, what, tolerance=1):
    check(all(abs(a - e) <= tolerance for a, e in zip(actual, expected)),
          f"{what}: expected {tuple(round(e, 1) for e in expected)} within {tolerance}, got {tuple(actual)}")


def scaled_screen(dpi):
    """On a desktop scaled by dpi / 96 both windows come out stretched by that
    factor, as on a screen of 96 dots per inch but physically as large: the
    client area and every control in proportion, the menu bar too."""
    def run(s):
        scale = dpi / 96
        s.write("Dyr.txt", b"Vild Dyr\r\n")
        game = s.game().start()
        game.wait_main(lambda v: v.text("Ordet") == ".... ...", "the first game")
        game.type("xq")
        game.wait_main(lambda v: v.text("Forkerte bogstaver") == "xq", "two misses")

        window = game.main_window()
        left, top, width, height = game.x.geometry(window)
        check_near((left, top), (MAIN_AT[0] * scale, MAIN_AT[1] * scale), "the main window's place")
        check_near((width,), (MAIN_CLIENT[0] * scale,), "the main window's width")
        menu = height - MAIN_CLIENT[1] * scale
        check(18 <= menu / scale <= 36,
              f"the menu bar should be as high as on an unscaled screen, times {scale}: {menu} pixels")

        def place(rect):
            x, y, w, h = rect
            return (x * scale, menu + y * scale, (x + w) * scale, menu + (y + h) * scale)

        # What the window shows once painted: the teal field inside its
        # frame, and the picture filling its place.
        deadline = time.monotonic() + 20
        while True:
            _, _, rows = game.x.image(window)
            found = areas_of(rows, (TEAL, AMBER))
            if all(found.values()) or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        check(all(found.values()), f"the teal field and the amber picture should show: {found}")
        field, frame = place(WRONG_LETTERS), 3 * scale
        teal = found[TEAL]
        check(field[0] - 1 <= teal[0] <= field[0] + frame and field[1] - 1 <= teal[1] <= field[1] + frame
              and field[2] - frame <= teal[2] <= field[2] + 1 and field[3] - frame <= teal[3] <= field[3] + 1,
              f"the wrong letters' field: expected {field} less its frame, got {teal}")
        check_near(found[AMBER], place(GALLOWS), "the gallows picture")

        game.key("alt+o")
        game.wait_for("the about window", lambda v: v.windows.count("Ordfange") == 2)
        about = game.x.geometry(game.about_window())
        check_near(about, (ABOUT_AT[0] * scale, ABOUT_AT[1] * scale, ABOUT_CLIENT[0] * scale,
                           ABOUT_CLIENT[1] * scale), "the about window")
        close_normally(game)
    return run


for _dpi in (144, 192):
    scenario(f"scaled_screen_{_dpi}_dpi", only_on="linux", dpi=_dpi)(scaled_screen(_dpi))


# -- bad input ---------------------------------------------------------------

def empty_list(data, key):
    def run(s):
        s.write("Dyr.txt", data)
        before = tree(s.work)
        game = s.game().start()
        game.wait_dialog(QUESTION, EMPTY.format("Dyr"))
        game.answer(QUESTION, key)
        view = game.wait_main()
        check_equal(view.text("Ordet"), "", "the word field without a game")
        expected_calls = [[s.work, "[Dyr.txt]"]] if key == "Return" else []
        check_equal(game.wait_editor_calls(len(expected_calls)), expected_calls, "editor launches")
        close_normally(game)
        check_equal(tree(s.work), before, "the working directory")
    return run


for _name, _data, _key in [
    ("zero_byte_list", b"", "Return"),
    ("control_bytes_list", bytes(range(32)) + b"   \r\n\x1a", "Escape"),
    ("blank_characters_list", b"\xa0\xa0\r\n\x7f\x7f\r\n" + "\u200b\u3000\r\n\ufeff\u2060".encode("utf-8"), "Escape"),
]:
    scenario(_name)(empty_list(_data, _key))


@scenario("huge_line")
def huge_line(s):
    size = 50 << 20
    with open(s.path("Dyr.txt"), "wb") as out:
        out.write(b"a" * size)
    before = tree(s.work)
    game = s.game().start()
    view = game.wait_main(lambda v: v.lengths.get("Ordet"), "a game on the 50 MB word", timeout=60)
    check(set(view.text("Ordet")) == {"."}, "the word should be hidden")
    # The game plays the whole word; the field shows as much of it as a line
    # edit holds, so that every key press stays instant.
    check_equal(view.lengths["Ordet"], FIELD_LIMIT, "length of the word field")
    game.type("a")
    view = game.wait_main(lambda v: v.text("Udfald") == WON, "the win", timeout=60)
    check(view.text("Ordet").startswith("Aaaa"), "the word should be revealed")
    close_normally(game)
    check_equal(tree(s.work), before, "the working directory")


@scenario("sparse_list_over_2gib",
          not_on={"web": "a browser's storage has no sparse files: a 2 GiB file would be held in memory whole; "
                         "huge_line plays a list of 50 MB"})
def sparse_list_over_2gib(s):
    with open(s.path("Stor.txt"), "wb") as out:
        out.truncate((2 << 30) + 4096)
    before = tree(s.work)
    game = s.game().start()
    # The huge file is no list, so there is none at all: the question for Dyr comes.
    game.wait_dialog(QUESTION, MISSING.format("Dyr"))
    game.answer(QUESTION, "Escape")
    view = game.wait_main()
    check_equal(view.box_items, [], "category box items")
    check_equal(view.text("Ordet"), "", "the word field without a game")
    close_normally(game)
    check_equal(tree(s.work), before, "the working directory")


def unreadable_kind(make):
    def run(s):
        make(s.path("Dyr.txt"))
        before = tree(s.work)
        game = s.game().start()
        check_error_box(game, "Dyr.txt")
        game.answer(ERROR_CAPTION, "Return")
        view = game.wait_main()
        check_equal(view.text("Ordet"), "", "the word field without a game")
        check_equal(view.stage, 1, "gallows stage after a failed start")
        close_normally(game)
        check_equal(tree(s.work), before, "the working directory")
    return run


for _name, _make, _only_on in [
    ("directory_named_like_list", os.mkdir, None),
    ("fifo_named_like_list", os.mkfifo, "linux"),   # Windows has no FIFOs in the file system
]:
    scenario(_name, _only_on, not_on=NO_FOLDERS if _make is os.mkdir else None)(unreadable_kind(_make))


# A file-size limit stands in for the full disk; Wine cannot set one for a Windows program.
@scenario("disk_full_on_creation", only_on="linux")
def disk_full_on_creation(s):
    limit = 100
    game = s.game(file_size_limit=limit).start()
    game.wait_dialog(QUESTION, MISSING.format("Dyr"))
    game.answer(QUESTION, "Return")
    check_error_box(game, "Dyr.txt")
    game.answer(ERROR_CAPTION, "Return")
    view = game.wait_main()
    check_equal(view.text("Ordet"), "", "the word field without a game")
    # No list cut off or empty, which the next start would call empty, and
    # no file half written under another name either.
    check_equal(tree(s.work), {}, "the working directory")
    check_equal(game.editor_calls(), [], "editor launches")
    close_normally(game)


TOO_BIG = 'Filen "{}.txt" er for stor (2 GB eller mere)'
TOO_LONG = 'Filen "{}.txt" er for stor: en ordliste kan højst fylde 128 MB. Der er ikke valgt et nyt ord'
NOT_IN_CODE_PAGE = "Navnet kan ikke bruges til en ordliste. En listes navn kan kun have bogstaverne A-Z, Æ, Ø, Å"


@scenario("huge_sparse_and_lying_lists",
          not_on={"web": "a browser's storage has no sparse files; huge_line plays a list of 50 MB"})
def huge_sparse_and_lying_lists(s):
    """Lists no game could read to the end, all sparse: 1 TiB and 16 GiB + 10
    bytes (whose low 32 bits look small) are too big to be lists at all; a
    sparse Dyr.txt of 1 GiB is longer than any list is read, as is a link to
    a file of the system that reports no size (Linux). The window answers
    each at once; the time it took for the 1 TiB list is printed."""
    s.write("Ko.txt", b"Ko\r\n")
    for name, size in [("Stor.txt", 1 << 40), ("Seksten.txt", (16 << 30) + 10), ("Dyr.txt", 1 << 30)]:
        with open(s.path(name), "wb") as out:
            out.truncate(size)
    if PLATFORM == "linux":
        os.symlink("/proc/self/pagemap", s.path("Kort.txt"))
    game = s.game().start()
    game.wait_dialog(QUESTION, TOO_LONG.format("Dyr"))
    game.answer(QUESTION, "Return")
    view = game.wait_main()
    check_equal(view.text("Ordet"), "", "the word field without a game")
    for category, told in [("Stor", TOO_BIG), ("Seksten", TOO_BIG), ("Dyr", TOO_LONG)]:
        type_category(game, category)
        asked = time.monotonic()
        game.click("Nyt ord")
        game.wait_dialog(QUESTION, told.format(category))
        print(f"    {category}.txt was answered in {time.monotonic() - asked:.2f} s", flush=True)
        game.answer(QUESTION, "Return")
    if PLATFORM == "linux":
        type_category(game, "Kort")
        game.click("Nyt ord")
        check_error_box(game, "Kort.txt")
        game.answer(ERROR_CAPTION, "Return")
    type_category(game, "Ko")
    asked = time.monotonic()
    game.click("Nyt ord")
    game.wait_main(lambda v: v.text("Ordet") == "..", "a game on the list that is one")
    print(f"    a list of one word, for comparison: {time.monotonic() - asked:.2f} s", flush=True)
    close_normally(game)


@scenario("two_copies_create_one_list", only_on="linux")
def two_copies_create_one_list(s):
    """Two copies of the game started in one folder both ask for Dyr.txt
    and are both answered OK: one creates the list and opens it in the
    editor, the other finds it made meanwhile and plays from the whole list;
    neither calls it empty. (Under Wine the driver runs one program.)"""
    games = [s.game().start() for _ in range(2)]
    for game in games:
        game.wait_dialog(QUESTION, MISSING.format("Dyr"))
    for window in s.environment.x.windows(QUESTION):
        games[0]._xdotool("windowfocus", "--sync", str(window.id))
        games[0]._xdotool("key", "Return")
    for game in games:
        view = game.wait_main(lambda v: not v.dialogs and v.text("Ordet") and set(v.text("Ordet")) == {"."},
                              "a game on one of the animals")
    check_equal(len(game.wait_editor_calls(1)), 1, "editor launches of both copies")
    time.sleep(1)
    check_equal(len(game.editor_calls()), 1, "editor launches of both copies, a while later")
    check_equal(read_bytes(s.path("Dyr.txt")), ANIMAL_LIST, "the list")
    check_equal(sorted(os.listdir(s.work)), ["Dyr.txt"], "files left behind")
    for game in games:
        close_normally(game)


@scenario("category_in_another_script", not_on={"web": "the page's box is the page's own"})
def category_in_another_script(s):
    """A category typed in letters Windows-1252 lacks names no list: it is
    refused with the letters a list's name may have, nothing is created, and
    the box keeps what was typed."""
    s.write("Dyr.txt", b"Ko\r\n")
    s.write("???.txt", b"Hest\r\n")
    game = first_game(s)
    type_category(game, "Ζώα")
    game.click("Nyt ord")
    box = game.wait_dialog(QUESTION)
    check(box.text.startswith(NOT_IN_CODE_PAGE), f"the message should say which letters a name may have: {box.text!r}")
    game.answer(QUESTION, "Return")
    view = game.wait_main()
    check_equal(view.box_text, "Ζώα  ", "the category box")
    check_equal(view.text("Ordet"), "..", "the game on screen")
    check_equal(game.editor_calls(), [], "editor launches")
    close_normally(game)
    check_equal(sorted(os.listdir(s.work)), ["???.txt", "Dyr.txt"], "files left behind")


@scenario("start_folder_gone", only_on="linux")
def start_folder_gone(s):
    """Started in a folder deleted meanwhile, the game says so by its name
    and ends, rather than offer lists it could never keep."""
    game = s.game()
    wrapper = os.path.join(s.root, "start-in-gone-folder")
    with open(wrapper, "w") as script:
        script.write(f'#!/bin/sh\nrmdir "$PWD" || exit 9\nexec "{s.program}" "$@"\n')
    os.chmod(wrapper, 0o755)
    game.program = wrapper
    game.start()
    box = check_error_box(game, s.work)
    game.key("Return", title=ERROR_CAPTION, main=None)
    check_equal(game.wait_exit(), 1, "exit code")
    check("Dyr.txt" not in box.text, f"no list is offered: {box.text!r}")


@scenario("start_folder_unusable", only_on="wine")
def start_folder_unusable(s):
    """A folder with no path Windows can give (under Wine one longer than
    259 characters) leaves a program in the system's own folder, as if
    started there: the game then uses the folder of ORDFANGE.EXE, as the
    README says, and writes nothing into the system's folder. (The driver
    starts it there itself: Wine's own start of a program in such a folder
    fails before the program runs.)"""
    with open(os.path.join(os.path.dirname(s.exe), "Dyr.txt"), "wb") as out:
        out.write(b"Ko\r\n")
    game = s.game().start("C:\\windows")
    view = game.wait_main(lambda v: v.text("Ordet") or v.dialogs, "a game or a message")
    check(not view.dialogs, f"no message: {view.dialogs}")
    check_equal(view.text("Ordet"), "..", "the game on the list beside the program")
    close_normally(game)
    check(not os.path.exists(os.path.join(s.wine.prefix, "drive_c", "windows", "Dyr.txt")),
          "nothing written into the system's folder")


@scenario("list_held_open_by_another_program", only_on="wine")
def list_held_open_by_another_program(s):
    """A list another program holds open for writing, sharing it, is read:
    the game only reads."""
    s.write("Dyr.txt", b"Ko\r\n")
    game = s.game()
    game.hold(s.path("Dyr.txt"))
    game.start()
    game.wait_main(lambda v: v.text("Ordet") == ".." or v.dialogs, "the first game")
    check_equal(game.view().dialogs, [], "messages")
    close_normally(game)


# -- the web page's own -------------------------------------------------------
# The page keeps its lists in the browser's storage, has its own list editor,
# dialogs, menu "Lister", service worker and accessibility tree.

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CDP_ONLY = {engine: "needs the DevTools protocol, which only Chromium's driver speaks"
            for engine in ("webkit", "firefox")}
# Steps that Chromium's and Firefox's drivers take, and WebKit's does not.
NO_DOWNLOADS = {"webkit": "WebKit's driver sets no folder for downloads"}
NO_PAGE_SCRIPT = {"webkit": "WebKit's driver runs no script of its own before the page's"}


def sample_lists():
    folder = os.path.join(REPO, "ordlister")
    return {name: read_bytes(os.path.join(folder, name)) for name in sorted(os.listdir(folder))
            if name.lower().endswith(".txt")}


def listed(game, s):
    """The lists in the browser's storage, by name, read back."""
    s.mirror(settle=True)
    return {name: read_bytes(s.path(name)) for name in sorted(os.listdir(s.work))}


@scenario("first_visit_and_reload", only_on="web")
def first_visit_and_reload(s):
    samples = sample_lists()
    names = [name[:-4].capitalize() + "  " for name in samples]
    game = s.game().start(first_visit=True)
    # The sample lists are copied in, and the game plays the first of them.
    view = game.wait_main(lambda v: v.text("Ordet"), "a word in play")
    check_equal(view.box_items, names, "category box items")
    check_equal(view.box_text, names[0], "the category in play")
    check_equal(listed(game, s), samples, "the lists of the first visit")

    # A deleted sample list stays deleted after a reload, and the others stay.
    game.menu("menu-Lister", "menu-Delete")
    game.wait_dialog(QUESTION)
    game.answer(QUESTION, "Return")
    game.wait_for("the list to go", lambda v: not v.dialogs and list(samples)[0] not in os.listdir(s.work))
    game.reload()
    view = game.wait_main(lambda v: v.text("Ordet"), "a word after the reload")
    check_equal(view.box_items, names[1:], "category box items after the reload")
    check_equal(listed(game, s), dict(list(samples.items())[1:]), "the lists after the reload")



@scenario("question_dialog_in_the_page", only_on="web")
def question_dialog_in_the_page(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    type_category(game, "frugt")
    game.click("Nyt ord")
    view = game.wait_for("the question", lambda v: v.dialog(QUESTION))
    dialog = view.raw["dialog"]
    check_equal((dialog["role"], dialog["caption"], dialog["ok_text"], dialog["cancel_text"]),
                ("alertdialog", QUESTION, "OK", "Annuller"), "the question's role, caption and buttons")
    check_equal(view.raw["focus"], "dialog-ok", "the focus in the question")
    # Typing does nothing while a dialog is open.
    before = (view.text("Ordet"), view.text("Forkerte bogstaver"), view.box_text)
    game.type("ko")
    view = game.wait_for("the question still open", lambda v: v.dialog(QUESTION))
    check_equal((view.text("Ordet"), view.text("Forkerte bogstaver"), view.box_text), before,
                "the game under the question")
    # Esc answers Annuller; the focus goes back where it was.
    game.answer(QUESTION, "Escape")
    view = game.wait_main()
    check_equal(view.focused, "Nyt ord", "the focus after the question")
    check_equal(os.listdir(s.work), ["Dyr.txt"], "the lists after Annuller")
    # Enter answers OK: the empty list is made, and then its question comes.
    game.click("Nyt ord")
    game.answer(QUESTION, "Return")
    game.wait_dialog(QUESTION, EMPTY.format("Frugt"))
    check_equal(read_bytes(s.path("Frugt.txt")), b"", "the new list")
    game.answer(QUESTION, "Escape")
    game.wait_main()


@scenario("question_that_cannot_show", only_on="web")
def question_that_cannot_show(s):
    # A question the page fails to show (putting its caption in throws
    # once, here) is answered as Esc answers it, and leaves nothing out of
    # reach: the game hears the next click and shows the next question.
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    type_category(game, "frugt")
    game.script("const caption = document.getElementById('dialog-caption');"
                "Object.defineProperty(caption, 'textContent', {configurable: true, set() {"
                " delete caption.textContent; window.showThrew = true; throw new Error('show'); }});")
    game.click("Nyt ord")
    game.wait_main()
    check_equal(game.script("return [window.showThrew === true, document.getElementById('Form1').inert,"
                            " document.getElementById('dialog-layer').hidden]"),
                [True, False, True], "the failed question: thrown, the window in reach, no layer left")
    check_equal(os.listdir(s.work), ["Dyr.txt"], "the lists after the question answered Annuller")
    game.click("Nyt ord")
    game.answer(QUESTION, "Escape")
    game.wait_main()


@scenario("editor_category_with_danish_letters", only_on="web")
def editor_category_with_danish_letters(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.editor_stand_in = False
    type_category(game, "blåbær")
    game.click("Nyt ord")
    game.answer(QUESTION, "Return")
    view = game.wait_for("the list editor", lambda v: v.editor is not None)
    check("Blåbær.txt" in view.editor["label"], f"the editor should name Blåbær.txt: {view.editor['label']!r}")
    check_equal(view.editor["text"], "", "the new list in the editor")
    game.edit("ørred\nålen\n")
    # The game goes on with the list as saved, written as the game writes lists.
    view = game.wait_main(lambda v: v.text("Ordet") in (".....", "...."), "a word from the saved list")
    check_equal(read_bytes(s.path("Blåbær.txt")), "ørred\r\nålen\r\n".encode("cp1252"), "the saved list")
    game.type("ørdeåln")
    view = game.wait_main(lambda v: v.text("Udfald") == WON, "the win")
    check(view.text("Ordet") in ("Ørred", "Ålen"), f"the won word: {view.text('Ordet')!r}")
    # A reload keeps the list.
    game.reload()
    view = game.wait_main(lambda v: v.text("Ordet"), "a word after the reload")
    check_equal(view.box_items, ["Blåbær  ", "Dyr  "], "category box items after the reload")
    check_equal(read_bytes(s.path("Blåbær.txt")), "ørred\r\nålen\r\n".encode("cp1252"), "the list after the reload")


@scenario("import_three_encodings", only_on="web")
def import_three_encodings(s):
    s.write("Dyr.txt", b"Ko\r\n")
    files = {"Utf.txt": "blåbær\n".encode("utf-8"), "Ansi.txt": "blåbær\r\n".encode("cp1252"),
             "Dos.txt": "blåbær\r\n".encode("cp850")}
    outside = os.path.join(s.root, "hentes")
    os.makedirs(outside)
    for name, data in files.items():
        with open(os.path.join(outside, name), "wb") as out:
            out.write(data)
    game = first_game(s)
    game.import_files([os.path.join(outside, name) for name in files])
    told = game.wait_dialog(QUESTION)
    check(all(name in told.text for name in files), f"the message should name the imported lists: {told.text!r}")
    game.answer(QUESTION, "Return")
    check_equal(sorted(listed(game, s)), ["Ansi.txt", "Dos.txt", "Dyr.txt", "Utf.txt"], "the stored lists")
    # The box is filled anew with the next word, as on the desktop.
    game.click("Nyt ord")
    view = game.wait_main(lambda v: len(v.box_items) == 4, "the imported lists in the box")
    check_equal(view.box_items, ["Ansi  ", "Dos  ", "Dyr  ", "Utf  "], "category box items")
    for name in files:
        game.pick(name[:-4] + "  ")
        game.click("Nyt ord")
        game.wait_main(lambda v: v.text("Ordet") == "......", f"the word of {name}")
        game.type("blåær")
        view = game.wait_main(lambda v: v.text("Udfald") == WON, f"the win on {name}")
        check_equal((view.text("Ordet"), view.text("Forkerte bogstaver")), ("Blåbær", ""), f"the game on {name}")


@scenario("import_a_hundred_megabytes", only_on="web", seconds=240)
def import_a_hundred_megabytes(s):
    """A list file of 100 MB is no list a class types: it is refused unread,
    in Danish, and the game plays on."""
    s.write("Dyr.txt", b"Ko\r\n")
    outside = os.path.join(s.root, "hentes")
    os.makedirs(outside)
    big = os.path.join(outside, "Stor.txt")
    with open(big, "wb") as out:
        block = b"".join(b"ord%07d\r\n" % n for n in range(100_000))
        while out.tell() < 100_000_000:
            out.write(block)
    game = first_game(s)
    game.import_files([big])
    told = game.wait_dialog(ERROR_CAPTION).text
    check_equal(told, 'Filen "Stor.txt" kan ikke læses: filen er for stor til at være ordlister.', "the message")
    game.answer(ERROR_CAPTION, "Return")
    game.wait_main(lambda v: v.text("Ordet") == "..", "the game playing on")
    check_equal(sorted(game.stored_lists()), ["Dyr.txt"], "nothing stored")


def zip_of(entries):
    """A .zip of (name, data, declared size or None) entries, the data put in
    as deflated, the size declared as given (a hostile file may lie), the
    names in UTF-8, marked so."""
    out = io.BytesIO()
    directory = b""
    for name, data, declared in entries:
        raw = name.encode("utf-8")
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = packer.compress(data) + packer.flush()
        size = len(data) if declared is None else declared
        at = out.tell()
        head = struct.pack("<HHHHHIII", 20, 0x800, 8, 0, 0, 0, len(packed), size)
        out.write(b"PK\x03\x04" + head + struct.pack("<HH", len(raw), 0) + raw + packed)
        directory += (b"PK\x01\x02" + struct.pack("<HHHHHHIII", 20, 20, 0x800, 8, 0, 0, 0, len(packed), size) +
                      struct.pack("<HHHHHII", len(raw), 0, 0, 0, 0, 0, at) + raw)
    start = out.tell()
    out.write(directory)
    out.write(b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, len(entries), len(entries), len(directory), start, 0))
    return out.getvalue()


@scenario("zip_limits_told", only_on="web", seconds=240)
def zip_limits_told(s):
    """A .zip past the page's limits is told in Danish, one message each,
    nothing of it stored and the game playing on; what is no list is
    skipped with one message, a Mac's extra files without a word."""
    s.write("Dyr.txt", b"Ko\r\n")
    outside = os.path.join(s.root, "hentes")
    os.makedirs(outside, exist_ok=True)
    files = {
        "bombe.zip": zip_of([("Bombe.txt", b"a" * 300_000_000, None)]),
        "kaempe.zip": zip_of([("Kæmpe.txt", b"a", 2**31)]),
        "mange.zip": zip_of([(f"L{n}.txt", b"Ko\r\n", None) for n in range(10_000)]),
        "noter.zip": zip_of([(f"noter{n}.md", b"x", None) for n in range(10_000)] +
                            [("__MACOSX/._Kasus.txt", b"mac", None), ("Kasus.txt", b"Kasus\r\n", None)]),
    }
    told = {
        "bombe.zip": 'Filen "Bombe.txt" er for stor til en ordliste: over 1 MB. Den er ikke hentet.',
        "kaempe.zip": 'Filen "Kæmpe.txt" er for stor til en ordliste: over 1 MB. Den er ikke hentet.',
        "mange.zip": 'Filen "mange.zip" har 10000 lister, og Ordfange henter højst 300 fra én fil. Ingen af dem er '
                     'hentet. Del dem op i flere, mindre filer.',
    }
    game = first_game(s)
    heap = {}
    for name, data in files.items():
        path = os.path.join(outside, name)
        with open(path, "wb") as out:
            out.write(data)
        game.import_files([path])
        if name in told:
            check_equal(game.wait_dialog(ERROR_CAPTION).text, told[name], f"{name}: the message")
            game.answer(ERROR_CAPTION, "Return")
        else:
            check_equal(game.wait_dialog(QUESTION).text,
                        '10000 filer i "noter.zip" er ikke ordlister og er sprunget over: kun filer, hvis navn ender '
                        'på .txt, kan hentes.', f"{name}: one message for what is no list")
            game.answer(QUESTION, "Return")
            game.wait_dialog(QUESTION, 'Listen "Kasus.txt" er hentet.')
            game.answer(QUESTION, "Return")
        game.wait_main(lambda v: v.text("Ordet") == "..", f"{name}: the game playing on")
        if ENGINE == "chromium":
            s.browser.cdp("HeapProfiler.collectGarbage")
            heap[name] = s.browser.cdp("Runtime.getHeapUsage")["usedSize"] // 1_000_000
        del data
    check_equal(sorted(game.stored_lists()), ["Dyr.txt", "Kasus.txt"], "nothing stored of what was refused")
    if heap:
        print(f"zip_limits_told: {len(files['bombe.zip'])} bytes of bomb; script heap after each, MB: {heap}")
        check(max(heap.values()) < 100, f"the memory given back: {heap}")


@scenario("download_bytes", only_on="web", not_on=NO_DOWNLOADS)
def download_bytes(s):
    listed_bytes = b"bl\x86b\x91r gr\x9bd\r\n"   # as DOS wrote it
    s.write("Dyr.txt", listed_bytes)
    downloads = os.path.join(s.root, "downloads")
    os.makedirs(downloads, exist_ok=True)
    game = s.game().start()
    game.browser.download_to(downloads)
    game.wait_main(lambda v: v.text("Ordet") == "...... ....", "the first game")
    game.menu("menu-Lister", "menu-Download")
    path = os.path.join(downloads, "Dyr.txt")
    wait_download(path, "the download")
    check_equal(read_bytes(path), listed_bytes, "the downloaded list, byte for byte as stored")


SHARE_STATE_JS = r"""
const $ = (id) => document.getElementById(id);
const shown = (e) => !!e && !e.closest('[hidden]');
if (!shown($('share'))) return null;
return {caption: $('share-caption').textContent, words: $('share-words').textContent, link: $('share-link').value,
        note: shown($('share-note')) ? $('share-note').textContent : null,
        version: shown($('share-qr')) ? Number($('share-qr').dataset.version) : null,
        focus: document.activeElement ? document.activeElement.id : null};
"""


def share_list(game):
    """Shares the list in play by "Del listen…" and gives the sharing
    dialog as it shows once its link is there with its QR code (or the note
    that there is none)."""
    game.menu("menu-Lister", "menu-Share")
    state = None
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        state = game.script(SHARE_STATE_JS)
        if state and (state["version"] is not None or state["note"]):
            return state
        time.sleep(0.1)
    raise Failure(f"the sharing dialog with its link; last seen: {state}")


def close_share(game):
    game.key("Escape", title=None, main=None)
    game.wait_for("the sharing dialog to close", lambda view: game.script(SHARE_STATE_JS) is None)


def link_fragment(payload):
    """The fragment of a link to the page that carries this payload, packed
    as the page packs it (raw deflate, base64url)."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(payload) + packer.flush()
    return "#liste=" + base64.urlsafe_b64encode(packed).decode("ascii").rstrip("=")


def list_payload(name, data):
    return b"\x01" + name.encode("cp1252") + b"\0" + data


def check_link_gone(game):
    check_equal(game.script("return location.hash"), "", "the address's fragment after the link")


@scenario("share_list_by_link", only_on="web")
def share_list_by_link(s):
    birds = "Grågås\r\nStær\r\n".encode("cp1252")
    s.write("Dyr.txt", b"Ko\r\n")
    s.write("Fugle.txt", birds)
    game = first_game(s)
    play_category(game, "Fugle  ")
    shared = share_list(game)
    link = shared["link"]
    check(link.startswith(s.url + "#liste="), f"the link to the page: {link!r}")
    check_equal((shared["caption"], shared["focus"], shared["note"]), ('Del listen "Fugle"', "share-copy", None),
                "the sharing dialog")
    check(" med 2 ord" in shared["words"], f"what the link holds: {shared['words']!r}")
    # The QR code, read from a screenshot of the dialog, is the link.
    shot = os.path.join(s.root, "share.png")
    check(game.driver.save_screenshot(shot), "a screenshot of the sharing dialog")
    read = subprocess.run(["zbarimg", "--raw", "-q", shot], capture_output=True, text=True, timeout=30)
    check_equal(read.stdout.rstrip("\n"), link, f"the QR code of version {shared['version']}, as zbarimg reads it")
    close_share(game)
    # Back where the menu left it.
    check_equal(game.script("return document.activeElement.id"), "Edit1", "the focus after the sharing dialog")

    # Another device, with nothing stored, follows the link.
    other = s.visitor().open(link)
    asked = other.wait_dialog(QUESTION).text
    check('Linket giver listen "Fugle" med 2 ord.\n' in asked and "Grågås" not in asked and "Stær" not in asked,
          f"the question of the link, naming no word it is to hide: {asked!r}")
    add_linked_list(other)
    other.wait_main(lambda v: v.box_text.startswith("Fugle") and v.text("Ordet") in ("......", "...."),
                    "the linked list in play at once")
    other.type("gråsæt")
    other.wait_main(lambda v: v.text("Udfald") == WON, "a word of the linked list won")
    check_link_gone(other)
    check_equal(other.stored_lists().get("Fugle.txt"), birds, "the linked list, byte for byte")
    other.reload()
    other.wait_main(lambda v: v.text("Ordet"), "the page again, asking nothing")


def add_linked_list(game):
    """Answers OK to the question a link asks, whose default is Annuller."""
    asked = game.wait_dialog(QUESTION).text
    check_equal(game.script("return document.activeElement.id"), "dialog-cancel", "the default of the link's question")
    game.click("#dialog-ok")
    game.wait_for("the link's question to close", lambda view: all(d.text != asked for d in view.dialogs))


@scenario("link_to_a_list_that_exists", only_on="web")
def link_to_a_list_that_exists(s):
    s.write("Dyr.txt", b"Ko\r\n")
    s.write("Fugle.txt", b"Ugle\r\n")
    game = first_game(s)
    play_category(game, "Fugle  ")
    link = share_list(game)["link"]
    close_share(game)
    game.editor_stand_in = False
    open_editor(game)
    fill_editor(game, "Ravn\n")
    close_editor(game, "editor-save")

    # Two presses of Enter, or of Space, replace nothing: each question's
    # default is its safe answer. (Space only where the driver presses it on
    # the focused button: Firefox's bridge delivers it to the page's box.)
    for key in ("Return", " ") if ENGINE == "chromium" else ("Return",):
        game.open(link)
        asked = game.wait_dialog(QUESTION).text
        check('listen "Fugle" med 1 ord.\n' in asked and "Ugle" not in asked, f"the question of the link: {asked!r}")
        game.key(key, title=QUESTION, main=None)
        game.wait_main(lambda v: not v.dialogs, f"{key}: the question answered")
        game.key(key, title=None, main=None)
        check_equal(game.stored_lists().get("Fugle.txt"), b"Ravn\r\n", f"{key} twice: the list as it was")
        check_equal(sorted(game.stored_lists()), ["Dyr.txt", "Fugle.txt"], f"{key} twice: nothing added")

    # Annuller keeps both, the linked list under a free name.
    game.open(link)
    add_linked_list(game)
    asked = game.wait_dialog(QUESTION).text
    check_equal(game.script("return document.activeElement.id"), "dialog-cancel", "the default of the name's question")
    check('allerede en liste "Fugle.txt"' in asked and '"Fugle 2"' in asked, f"the question of the name: {asked!r}")
    game.answer(QUESTION, "Escape")
    game.wait_main(lambda v: v.box_text.startswith("Fugle 2") and v.text("Ordet") == "....", "the new list in play")
    check_link_gone(game)
    stored = game.stored_lists()
    check_equal((stored.get("Fugle.txt"), stored.get("Fugle 2.txt")), (b"Ravn\r\n", b"Ugle\r\n"), "both lists")

    # OK replaces it.
    game.open(link)
    add_linked_list(game)
    asked = game.wait_dialog(QUESTION).text
    check('"Fugle 3"' in asked, f"the question of the name: {asked!r}")
    add_linked_list(game)
    view = game.wait_main(lambda v: v.box_text.startswith("Fugle") and v.text("Ordet") == "....", "the list in play")
    check_equal(view.box_text.rstrip(), "Fugle", "the replaced list in play")
    game.type("ugle")
    game.wait_main(lambda v: v.text("Udfald") == WON, "the word of the replaced list")
    stored = game.stored_lists()
    check_equal(sorted(stored), ["Dyr.txt", "Fugle 2.txt", "Fugle.txt"], "the stored lists")
    check_equal(stored["Fugle.txt"], b"Ugle\r\n", "the replaced list")


@scenario("bad_links_told", only_on="web")
def bad_links_told(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    before = game.stored_lists()
    good = link_fragment(list_payload("Fugle", b"Ugle\r\n"))
    cases = [
        ("not base64url", good[:12] + "*" + good[12:], "indeholder tegn, som et link til en liste ikke har"),
        ("cut short", good[:len(good) // 2], "afkortet undervejs"),
        ("not deflate", "#liste=__8BAgM", "ødelagt eller ikke lavet af Ordfange"),
        ("over 1 MB", link_fragment(list_payload("Stor", b"a\r\n" * 400_000)), "over 1 MB"),
        ("markup", link_fragment(list_payload("<img src=x onerror=document.title=1>", b"Ugle\r\n")),
         'navnet må ikke indeholde "<"'),
        ("a device", link_fragment(list_payload("CON", b"Ugle\r\n")), "enhed i Windows"),
        ("no words", link_fragment(list_payload("Fugle", b"\r\n  \r\n")), 'Listen "Fugle" i linket har ingen ord'),
    ]
    for what, fragment, said in cases:
        game.open(s.url + fragment)
        told = game.wait_dialog(ERROR_CAPTION).text
        check(said in told and told.endswith("Ingen liste er gemt."), f"{what}: the message {told!r}")
        game.answer(ERROR_CAPTION, "Return")
        game.wait_main(lambda v: v.text("Ordet") == "..", f"{what}: the game playing on")
        check_link_gone(game)
        check_equal(game.stored_lists(), before, f"{what}: the stored lists")
        check_equal(game.script("return document.title"), "Ordfange", f"{what}: markup shown as text")


@scenario("offline_link_opens", only_on="web")
def offline_link_opens(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.service_worker_ready()
    s.stop_server()
    # A page load of its own (another address of the page), with no network.
    game.open(s.url + "?fra=link" + link_fragment(list_payload("Fugle", b"Ugle\r\n")))
    add_linked_list(game)
    game.wait_main(lambda v: v.box_text.startswith("Fugle") and v.text("Ordet") == "....", "the linked list offline")
    game.type("ugle")
    game.wait_main(lambda v: v.text("Udfald") == WON, "the win offline")


@scenario("offline_reload_plays", only_on="web")
def offline_reload_plays(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.service_worker_ready()
    s.stop_server()
    game.reload()
    game.wait_main(lambda v: v.text("Ordet") == "..", "the game with no network")
    # The browser compiled the module as the service worker's answer
    # streamed in: it took that answer for WebAssembly (its type kept), and
    # the page did not fall back to compiling the bytes.
    compiled = game.script("return performance.getEntriesByType('mark').map(m => m.name)"
                           ".filter(name => name.startsWith('ordfange:compiled'))")
    check_equal(compiled, ["ordfange:compiled"], "how the module was compiled from the service worker's answer")
    game.type("ko")
    game.wait_main(lambda v: v.text("Udfald") == WON, "the win with no network")


# Holds a write to the page's storage open until window.__release is set,
# so that a page opened meanwhile waits for its lists: its start waits.
# Arguments: the database's name and version.
HOLD_STORAGE_JS = r"""
const [name, version, done] = arguments;
const request = indexedDB.open(name, version);
request.onerror = () => done(String(request.error));
request.onsuccess = () => {
  const db = request.result;
  const meta = db.transaction(['lists', 'meta'], 'readwrite').objectStore('meta');
  const again = () => { if (!window.__release) meta.get('offered').onsuccess = again; else db.close(); };
  again();
  done(null);
};
"""


@scenario("window_with_the_first_paint", only_on="web")
def window_with_the_first_paint(s):
    # The page as the server sends it holds the whole main window, inert,
    # with no word in it.
    import urllib.request
    with urllib.request.urlopen(s.url, timeout=10) as answer:
        page = answer.read().decode("utf-8")
    for name in [*layout_rows("form1layout.cpp"), "ComboBox1", "menu-E1", "menu-Om1", "menu-Lister"]:
        check(f'id="{name}"' in page, f"the page as it arrives has no element {name}")
    check(re.search(r'<div id="Form1"[^>]*\binert\b', page), "the window as it arrives is inert")
    check(not re.search(r'<input id="Edit1"[^>]*\bvalue=', page), "the window as it arrives shows a word")

    # While the start waits (here for the lists), the window is painted and
    # shows no word; keys typed then are guesses once the word shows.
    import webharness
    s.write("Dyr.txt", b"Ko\r\n")
    s.seed()
    driver = s.browser.driver
    driver.get(s.storage_url)
    holder = driver.current_window_handle
    error = driver.execute_async_script(HOLD_STORAGE_JS, webharness.DATABASE, webharness.DATABASE_VERSION)
    check(error is None, f"the storage could not be held: {error}")
    driver.switch_to.new_window("tab")
    game = s.game().start(seeded=True)
    time.sleep(0.5)
    raw = game._raw()
    check_equal((raw["ready"], raw["main"], raw["fields"]["Edit1"], raw["stages"]),
                ("", True, "", [True] + [False] * 6), "the window before the start")
    places = ("return ['Form1', 'Edit1', 'Button1', 'ComboBox1', 'menu-E1', 'Bevel1'].map(id => {"
              " const r = document.getElementById(id).getBoundingClientRect();"
              " return [id, Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)]; })")
    before = driver.execute_script(places)
    game.type("xk")
    time.sleep(0.3)
    check_equal((game.view().text("Ordet"), game.view().text("Forkerte bogstaver")), ("", ""),
                "the keys typed before the start, while it waits")
    page_tab = driver.current_window_handle
    driver.switch_to.window(holder)
    driver.execute_script("window.__release = true")
    driver.switch_to.window(page_tab)
    view = game.wait_main(lambda v: v.text("Ordet") == "K.", "the keys typed before the start, as guesses")
    check_equal(view.text("Forkerte bogstaver"), "x", "the miss typed before the start")
    check_equal(driver.execute_script(places), before, "the window's places after the start (no jump)")
    game.type("o")
    game.wait_main(lambda v: v.text("Udfald") == WON, "the game won after the start")


@scenario("soft_keyboard_games", only_on="web",
          not_on={"webkit": "WebKit's driver types only key presses, not an on-screen keyboard's input"})
def soft_keyboard_games(s):
    s.write("Dyr.txt", "Blåbær\r\n".encode("cp1252"))
    game = s.game().start()
    game.wait_main(lambda v: v.text("Ordet") == "......", "the first game")
    # A tap on the word brings up the on-screen keyboard, which types text.
    game.click("Ordet")
    game.type("xBLÅæ", soft=True)
    game.type("r", soft=True)
    view = game.wait_main(lambda v: v.text("Udfald") == WON, "the win from the on-screen keyboard")
    check_equal((view.text("Ordet"), view.text("Forkerte bogstaver")), ("Blåbær", "x"), "the won game")
    game.click("Nyt ord")
    game.wait_main(lambda v: v.text("Udfald") == "", "a new game")
    game.click("Ordet")
    game.type("øqwzyæ\u0142v", soft=True)
    view = game.wait_main(lambda v: v.text("Udfald") == LOST, "the loss from the on-screen keyboard")
    check_equal(view.text("Forkerte bogstaver"), "øqwzyv", "the misses; æ is in the word, and ł is no guess")


# A phone, in CSS pixels, and the height its on-screen keyboard leaves.
PHONES = [("portrait", 390, 844, 508), ("landscape", 844, 390, 190)]

# The controls that the player follows while typing, each shown one (the
# gallows: the current stage), and whether each lies inside the visual
# viewport; and whether the main window fills the viewport's width or height.
IN_VIEW = """
    const v = visualViewport;
    const box = {left: v.offsetLeft, top: v.offsetTop, right: v.offsetLeft + v.width, bottom: v.offsetTop + v.height};
    const ids = ['Edit1', 'Edit2', 'Edit3', 'ComboBox1', 'Image1', 'Image2', 'Image3', 'Image4', 'Image5', 'Image6', 'Image7'];
    const out = ids.map((id) => document.getElementById(id)).filter((e) => e && e.getClientRects().length > 0)
        .filter((e) => { const r = e.getBoundingClientRect();
                         return r.left < box.left - 1 || r.top < box.top - 1 || r.right > box.right + 1 || r.bottom > box.bottom + 1; })
        .map((e) => e.id);
    const main = document.getElementById('Form1').getBoundingClientRect();
    const fills = main.width >= 0.97 * v.width || main.height >= 0.97 * v.height;
    return {out, fills, gallows: document.querySelectorAll('[id^=Image]:not([hidden])').length};
"""


def keyboard_keeps_game_in_view(over_page):
    """With over_page, the keyboard shrinks only the visual viewport, as in
    iOS Safari and Android Chrome by default (Chromium's emulation cannot,
    so the page's visualViewport is made to say so); otherwise it shrinks
    the page too, as where the page's size follows the keyboard."""
    def play(s):
        s.write("Dyr.txt", "Blåbær\r\n".encode("cp1252"))
        browser = s.browser
        try:
            browser.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
            for orientation, width, height, left in PHONES:
                def phone(visible):
                    browser.cdp("Emulation.setDeviceMetricsOverride",
                                {"width": width, "height": visible, "deviceScaleFactor": 3, "mobile": True})

                def wait_in_view(what):
                    deadline = time.monotonic() + 10
                    while True:
                        seen = game.script(IN_VIEW)
                        if not seen["out"] and seen["fills"] and seen["gallows"] == 1:
                            return
                        check(time.monotonic() < deadline, f"{orientation}, {what}: {seen}")
                        time.sleep(0.1)

                phone(height)
                game = s.game().start()
                game.wait_main(lambda v: v.text("Ordet") == "......", f"{orientation}: the first game")
                wait_in_view("no keyboard")
                game.click("Ordet")
                if over_page:
                    game.script("""
                        Object.defineProperty(visualViewport, 'height', {configurable: true, get: () => arguments[0]});
                        visualViewport.dispatchEvent(new Event('resize'));""", left)
                else:
                    phone(left)
                wait_in_view("the keyboard up")
                # The player types with the keyboard up, and sees each guess.
                game.type("x", soft=True)
                game.wait_main(lambda v: v.text("Forkerte bogstaver") == "x", f"{orientation}: the miss")
                game.type("b", soft=True)
                game.wait_main(lambda v: v.text("Ordet") == "B..b..", f"{orientation}: the hit")
                wait_in_view("after two guesses")
                # The keyboard goes down: the window takes the page again.
                if over_page:
                    game.script("delete visualViewport.height; visualViewport.dispatchEvent(new Event('resize'));")
                else:
                    phone(height)
                wait_in_view("the keyboard down")
        finally:
            browser.cdp("Emulation.clearDeviceMetricsOverride")
            browser.cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})
    return play


for _name, _over_page in [
    ("phone_keyboard_shrinks_page", False),
    ("phone_keyboard_over_page", True),
]:
    scenario(_name, only_on="web", not_on=CDP_ONLY)(keyboard_keeps_game_in_view(_over_page))


@scenario("accessibility_tree", only_on="web", not_on=CDP_ONLY)
def accessibility_tree(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    nodes = game.ax_tree()

    def value(node, key):
        return (node.get(key) or {}).get("value")

    def described(name):
        # The controls and pictures, not the text inside them.
        return [(value(n, "role"), value(n, "description")) for n in nodes
                if value(n, "name") == name and not n.get("ignored")
                and value(n, "role") not in ("StaticText", "InlineTextBox")]

    roles = {name: sorted({role for role, _ in described(name)}) for name in
             ["Ordet", "Forkerte bogstaver", "Udfald", "Ordet var", "Nyt ord", "Område"]}
    check_equal(roles, {"Ordet": ["textbox"], "Forkerte bogstaver": ["textbox"], "Udfald": ["textbox"],
                        "Ordet var": ["textbox"], "Nyt ord": ["button"], "Område": ["combobox"]},
                "the six controls by their names and roles")
    galge = [d for role, d in described("Galge") if role == "image"]
    check(len(galge) == 1 and galge[0], f"one gallows picture, described by its stage: {galge}")
    live = [n for n in nodes if any(p.get("name") == "live" and value(p, "value") == "polite"
                                    for p in n.get("properties", []))]
    check(live, "a polite live region")

    # The outcome is announced once, without moving the focus.
    game.script("window.__heard = []; new MutationObserver(() => window.__heard.push("
                "document.getElementById('outcome-live').textContent)).observe("
                "document.getElementById('outcome-live'), {childList: true, characterData: true, subtree: true});")
    before = game.view().raw["focus"]
    game.type("ko")
    view = game.wait_main(lambda v: v.text("Udfald") == WON, "the win")
    time.sleep(0.5)
    heard = [text for text in game.script("return window.__heard") if text.strip()]
    check_equal(heard, [WON], "what the live region said")
    check_equal(view.raw["focus"], before, "the focus after the outcome")


@scenario("a_thousand_and_one_words", only_on="web")
def a_thousand_and_one_words(s):
    s.write("Dyr.txt", b"Kat\r\n" * 1000 + b"Elefant\r\n")
    game = s.game().start()
    game.wait_dialog(QUESTION, TOO_MANY.format("Dyr", 1))
    game.answer(QUESTION, "Return")
    game.wait_main(lambda v: v.text("Ordet") == "...", "a game on one of the first 1000 words")


@scenario("markup_shown_literally", only_on="web")
def markup_shown_literally(s):
    # A file name holds no "/": the markup opens and is never closed.
    s.write("Dyr.txt", b"Ko\r\n")
    s.write("<b>x.txt", b"<i>ab\r\n")
    game = first_game(s)
    game.editor_stand_in = False
    view = game.view()
    check_equal(view.box_items, ["<b>x  ", "Dyr  "], "category box items, markup and all")
    game.pick("<b>x  ")
    game.click("Nyt ord")
    game.wait_main(lambda v: v.box_text.startswith("<b>x"), "the category in play")
    game.menu("menu-Lister", "menu-Edit")
    view = game.wait_for("the list editor", lambda v: v.editor is not None)
    check("<b>x.txt" in view.editor["label"], f"the editor's caption: {view.editor['label']!r}")
    check_equal(view.editor["text"].split(), ["<i>ab"], "the list in the editor")
    check_equal(game.script("return document.querySelectorAll('b, i').length"), 0, "elements made from the text")
    game.driver.find_element("id", "editor-cancel").click()
    game.wait_main()


@scenario("requests_stay_on_the_origin", only_on="web")
def requests_stay_on_the_origin(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.type("k")
    game.wait_main(lambda v: v.text("Ordet") == "K.", "a guess")
    asked = game.script("return [location.href].concat(performance.getEntriesByType('resource').map(e => e.name))")
    check(all(url.startswith(s.origin + "/") for url in asked), f"requests beyond the page's own files: {asked}")


# What the browser made of the page's markup: its mode, where it put the
# page's head, and any text of the body outside an element.
PARSED_JS = r"""
const policy = document.querySelector('meta[http-equiv="Content-Security-Policy"]');
const manifest = document.querySelector('link[rel="manifest"]');
return {mode: document.compatMode,
        policyInHead: !!policy && policy.parentNode === document.head,
        manifestInHead: !!manifest && manifest.parentNode === document.head,
        strayText: Array.from(document.body.childNodes).filter(n => n.nodeType === 3 && n.textContent.trim())
                        .map(n => n.textContent.trim())};
"""

# Inserts an inline script into the page and gives what happened: whether
# it ran, and the policy violations the document heard.
INLINE_SCRIPT_JS = r"""
const done = arguments[arguments.length - 1];
const heard = [];
document.addEventListener('securitypolicyviolation',
    (e) => heard.push({directive: e.effectiveDirective || e.violatedDirective, blocked: e.blockedURI}));
window.__inlineRan = false;
const script = document.createElement('script');
script.textContent = 'window.__inlineRan = true;';
document.head.appendChild(script);
setTimeout(() => done({ran: window.__inlineRan, heard}), 500);
"""


@scenario("page_in_standards_mode_with_its_policy", only_on="web")
def page_in_standards_mode_with_its_policy(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    parsed = game.script(PARSED_JS)
    check_equal(parsed["mode"], "CSS1Compat", "the document's mode")
    check(parsed["policyInHead"] and parsed["manifestInHead"], f"the page's head as the browser read it: {parsed}")
    check_equal(parsed["strayText"], [], "text shown outside the page's elements")
    # The policy is in force: a script written into the page does not run.
    inserted = game.async_script(INLINE_SCRIPT_JS)
    check(not inserted["ran"], "an inline script inserted into the page ran")
    check(any(v["directive"].startswith("script-src") for v in inserted["heard"]),
          f"the browser should report the refused script as a policy violation: {inserted['heard']}")


NO_MANIFEST_VERDICT = {engine: "only Chromium's DevTools protocol tells the web app manifest the browser found "
                               "and its installability errors" for engine in ("webkit", "firefox")}


@scenario("manifest_found_and_installable", only_on="web", not_on=NO_MANIFEST_VERDICT)
def manifest_found_and_installable(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.service_worker_ready()
    manifest = game.browser.cdp("Page.getAppManifest")
    check(manifest.get("url", "").endswith("/manifest.webmanifest"), f"the manifest the browser found: {manifest}")
    check_equal(manifest.get("errors"), [], "errors in the manifest")
    check_equal(game.browser.cdp("Page.getInstallabilityErrors").get("installabilityErrors"), [],
                "the browser's installability errors")


@scenario("no_console_error_in_a_game", only_on="web",
          not_on={"webkit": "WebKit's driver does not hand over what the console logged"})
def no_console_error_in_a_game(s):
    s.write("Dyr.txt", b"Ko\r\nHest\r\n")
    game = s.game()
    s.seed()
    game.browser.console_errors()   # what came before this game
    game.start(seeded=True)
    game.wait_main(lambda v: v.text("Ordet"), "the first game")
    play_out(game)
    game.click("Nyt ord")
    game.wait_main(lambda v: v.text("Udfald") == "", "the next game")
    play_out(game)
    game.key("alt+o")
    game.wait_for("the about window", lambda v: v.windows.count("Ordfange") == 2)
    game.close_about()
    game.wait_for("the about window to hide", lambda v: v.windows.count("Ordfange") == 1)
    # A site may hold lists as lister/ordlister.zip; the page asks for it at
    # every start, and a host without it answers 404, which Chromium logs.
    errors = [e for e in game.browser.console_errors() if "/lister/ordlister.zip " not in e]
    check_equal(errors, [], "errors on the browser's console during the game")


def make_list_in_page_editor(game, category, text):
    """Types a new category, accepts the offer to make its list and saves
    text in the page's list editor."""
    game.editor_stand_in = False
    type_category(game, category)
    game.click("Nyt ord")
    game.answer(QUESTION, "Return")
    game.edit(text)


# The browser's storage full while window.__full is set: every write of a
# list is refused as a full storage refuses it.
STORAGE_FULL_JS = """
    const put = IDBObjectStore.prototype.put;
    window.__full = true;
    IDBObjectStore.prototype.put = function (...args) {
        if (window.__full) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        return put.apply(this, args);
    };
"""


@scenario("failed_write_written_again", only_on="web")
def failed_write_written_again(s):
    """A list whose write the browser refused stays in the page, the menu
    names it, and it is written at the next write that succeeds."""
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.script(STORAGE_FULL_JS)
    make_list_in_page_editor(game, "bær", "kiwi\n")
    full = game.wait_dialog(ERROR_CAPTION)
    check(full.text.startswith("Browserens lager er fuldt"), f"the message of a full storage: {full.text!r}")
    game.answer(ERROR_CAPTION, "Return")
    state = game.script("return document.getElementById('menu-State').textContent")
    check(state.startswith('Listen "Bær.txt" er ikke gemt') and "gemt i browseren" not in state,
          f"the menu names the list not saved: {state!r}")
    game.script("window.__full = false")
    make_list_in_page_editor(game, "fisk", "gedde\n")
    game.wait_for("the refused list written again",
                  lambda view: sorted(game.stored_lists()) == ["Bær.txt", "Dyr.txt", "Fisk.txt"], timeout=20)
    check_equal(game.stored_lists()["Bær.txt"], b"kiwi\r\n", "the list written again")
    state = game.script("return document.getElementById('menu-State').textContent")
    check("ikke gemt" not in state, f"the menu once every list is saved: {state!r}")


@scenario("second_tab_sees_saved_lists", only_on="web")
def second_tab_sees_saved_lists(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    driver = game.driver
    first = driver.current_window_handle
    driver.switch_to.new_window("tab")
    driver.get(s.url)
    game.wait_main(lambda v: v.text("Ordet") == "..", "the game in the second tab")
    # The second tab makes a list in its editor ...
    make_list_in_page_editor(game, "frugt", "kiwi\n")
    game.wait_main(lambda v: v.text("Ordet") == "....", "a word from the new list")
    # ... and the first tab plays it.
    driver.switch_to.window(first)
    type_category(game, "frugt")
    game.click("Nyt ord")
    game.wait_main(lambda v: v.text("Ordet") == "....", "the first tab playing the second tab's list")
    game.type("kiw")
    game.wait_main(lambda v: v.text("Udfald") == WON, "the win in the first tab")


@scenario("storage_full_keeps_playing", only_on="web", not_on=CDP_ONLY)
def storage_full_keeps_playing(s):
    samples = sample_lists()
    names = [name[:-4].capitalize() + "  " for name in samples]
    # The browser gives the page no room: the first visit's sample lists
    # cannot be stored.
    s.browser.cdp("Storage.overrideQuotaForOrigin", {"origin": s.origin, "quotaSize": 1})
    game = s.game().start(first_visit=True)
    full = game.wait_dialog("Ordfange")
    check(full.text.startswith("Browserens lager er fuldt, så listerne kan ikke gemmes."),
          f"the message of a full storage: {full.text!r}")
    game.answer("Ordfange", "Return")
    # The game plays on with the lists it has in the page, and a list made
    # now is played too; the message is not shown again.
    view = game.wait_main(lambda v: v.text("Ordet"), "a word from a sample list")
    check_equal(view.box_items, names, "category box items")
    make_list_in_page_editor(game, "bær", "kiwi\n")
    game.wait_main(lambda v: v.text("Ordet") == "....", "a word from the list made")
    game.type("kiw")
    game.wait_main(lambda v: v.text("Udfald") == WON, "the win on a list that could not be stored")
    check_equal(s.storage()[0], {}, "what the browser stored")


@scenario("storage_denied_plays_on", only_on="web", not_on=NO_PAGE_SCRIPT)
def storage_denied_plays_on(s):
    samples = sample_lists()
    names = [name[:-4].capitalize() + "  " for name in samples]
    # A browser that keeps nothing for the page (a private window in some
    # browsers, or site data blocked): its storage refuses to open.
    added = s.browser.add_page_script("""
        Object.defineProperty(window, '__harnessIndexedDB', {value: window.indexedDB});
        Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('denied', 'SecurityError'); }});
    """)
    try:
        game = s.game().start(first_visit=True)
        told = game.wait_dialog("Meddelelse")
        check(told.text.startswith("Browseren lader ikke Ordfange gemme noget"), f"the message: {told.text!r}")
        game.answer("Meddelelse", "Return")
        # The game plays on the sample lists it holds in the page.
        view = game.wait_main(lambda v: v.text("Ordet"), "a word from a sample list")
        check_equal(view.box_items, names, "category box items")
        check_equal(s.storage()[0], {}, "what the browser stored")
        check_equal(game.script("return document.getElementById('menu-State').textContent"),
                    "Browseren gemmer ikke listerne: de er væk, når siden lukkes. "
                    "Gem dem på computeren med \"Gem alle lister…\".", "the menu's word on the storage")
    finally:
        # The browser goes on to other scenarios: their pages keep their storage.
        s.browser.remove_page_script(added)


# -- the builds of the page's WebAssembly, and browsers that can run neither --

class injected:
    """A script run in every document the scenario's browser opens from
    here on, before the page's own, until the block ends."""

    def __init__(self, s, source):
        self.browser, self.source = s.browser, source

    def __enter__(self):
        driver = self.browser.driver
        self.tab = driver.current_window_handle
        self.added = self.browser.add_page_script(self.source)
        return self

    def __exit__(self, *exc):
        # The browser goes on to other scenarios: their pages run as they
        # are. The script belongs to the tab it was added in, which need not
        # be the scenario's last.
        driver = self.browser.driver
        if self.tab not in driver.window_handles:
            return
        try:
            current = driver.current_window_handle
        except Exception:  # the last tab was closed
            current = None
        driver.switch_to.window(self.tab)
        self.browser.remove_page_script(self.added)
        if current and current != self.tab:
            driver.switch_to.window(current)


def wasm_fetched(game):
    """The names of the WebAssembly files the page has fetched."""
    return sorted(set(game.script("""
        return performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname)
            .filter((path) => path.endsWith('.wasm')).map((path) => path.replace(/.*\\//, ''));""")))


def plays_its_build(without_vector, wasm):
    def play(s):
        # Longer than a vector of lines: every word made of the letters of
        # "måge", so that those four letters win whichever is drawn.
        words = sorted({"".join(letters).capitalize() for letters in itertools.permutations("måge")})
        s.write("Fugle.txt", "".join(word + "\r\n" for word in words).encode("cp1252"))
        with injected(s, WITHOUT_VECTOR_INSTRUCTIONS if without_vector else ""):
            game = s.game().start()
            game.wait_main(lambda v: v.text("Ordet"), "the first word")
            # The page fetched only the build it plays, and that build reads
            # a list (the reader is where the builds differ).
            check_equal(wasm_fetched(game), [wasm], "the WebAssembly fetched")
            type_category(game, "Fugle")
            game.click("Nyt ord")
            game.wait_main(lambda v: v.box_text.strip() == "Fugle" and v.text("Ordet") == "....", "a word from the list")
            game.type("måge")
            game.wait_main(lambda v: v.text("Udfald") == WON, "the win")
            close_normally(game)
    return play


for _name, _without, _wasm in [
    ("plays_with_vector_instructions", False, "ordfange.wasm"),
    ("plays_without_vector_instructions", True, "ordfange-nosimd.wasm"),
]:
    scenario(_name, only_on="web", not_on={**NO_PAGE_SCRIPT, **({} if _without else {
        "without-simd": "the whole run is without vector instructions"})})(plays_its_build(_without, _wasm))


# What takes away, before the page's scripts run, what the game needs; and
# whether the page should have fetched its WebAssembly meanwhile.
CANNOT_RUN = [
    ("no WebAssembly", "Object.defineProperty(window, 'WebAssembly', {value: undefined});", False),
    ("no WebAssembly exceptions", "WebAssembly.validate = () => false;", False),
    ("a module that fails to compile", """
        for (const name of ['instantiate', 'instantiateStreaming', 'compile', 'compileStreaming']) {
            WebAssembly[name] = () => Promise.reject(new WebAssembly.CompileError('refused'));
        }""", True),
]


@scenario("cannot_run_is_told", only_on="web", not_on=NO_PAGE_SCRIPT)
def cannot_run_is_told(s):
    for case, source, fetched in CANNOT_RUN:
        with injected(s, source):
            game = s.game().start(first_visit=True)
            deadline = time.monotonic() + 20
            while game.script("return document.documentElement.dataset.unsupported") != "1":
                check(time.monotonic() < deadline, f"{case}: no word that the game cannot run")
                time.sleep(0.1)
            # Long enough for the page's load to finish and any later abort.
            time.sleep(1)
            shown = game.script("""
                const shown = (id) => { const e = document.getElementById(id); return !!e && e.getClientRects().length > 0; };
                return {text: document.getElementById('unsupported').innerText, ready: document.documentElement.dataset.ready || '',
                        form1: shown('Form1'), ended: shown('ended'), lister: shown('menu-Lister'), dialog: shown('dialog-layer')};""")
            check(shown["text"].startswith("Ordfange kan ikke køre i denne browser\n"), f"{case}: the message: {shown['text']!r}")
            for what in ("Opdatér browseren", "Chrome eller Edge 95", "Firefox 100", "Safari 15.2", "Samsung Internet 17"):
                check(what in shown["text"], f"{case}: the message should name {what!r}: {shown['text']!r}")
            check_equal({key: shown[key] for key in ("ready", "form1", "ended", "lister", "dialog")},
                        {"ready": "", "form1": False, "ended": False, "lister": False, "dialog": False},
                        f"{case}: what else the page shows")
            check_equal(len(wasm_fetched(game)), 1 if fetched else 0, f"{case}: the WebAssembly files fetched")


# -- the lists kept by an earlier page, and by several tabs -------------------

def categories(view):
    """The category box's items as names, without the box's padding."""
    return sorted(item.strip() for item in view.box_items)


def check_former_folder_gone(s):
    state = s.storage_state()
    check(state["databases"] is None or "/ordlister" not in state["databases"],
          f"the former folder should be deleted: {state['databases']}")
    return state


@scenario("upgrade_keeps_every_list", only_on="web")
def upgrade_keeps_every_list(s):
    # The folder as the page before left it: a sample list the player
    # changed, lists of the player's own, and every sample counted as
    # offered (the others deleted).
    samples = list(sample_lists())
    lists = {samples[0]: b"Odense\r\n", "Dyr.txt": b"Ko\r\n", "Bjørn.txt": "bjørn\r\nbamse\r\n".encode("cp1252"),
             "FUGLE.TXT": b"and\r\ng\xe5s\r\n"}
    s.seed_old_folder(files=lists, offered=samples)
    game = s.game().start(seeded=True)
    expected = sorted(name[:-4].capitalize() for name in lists)
    view = game.wait_main(lambda v: v.text("Ordet"), "a word from the lists taken in")
    check_equal(categories(view), expected, "the categories taken in")
    check_equal(listed(game, s), lists, "the lists taken in, byte for byte")
    state = check_former_folder_gone(s)
    check_equal(state["offered"], samples, "the sample lists offered")
    check(state["upgraded"], "the store should know the former folder was taken in")
    # Taken in once: a list deleted now stays deleted.
    game.pick("Dyr  ")
    game.click("Nyt ord")
    game.wait_main(lambda v: v.box_text.startswith("Dyr"), "the category Dyr in play")
    game.menu("menu-Lister", "menu-Delete")
    game.answer(QUESTION, "Return")
    game.wait_for("the list to go", lambda v: not v.dialogs and "Dyr.txt" not in os.listdir(s.work))
    game.reload()
    view = game.wait_main(lambda v: v.text("Ordet"), "a word after the reload")
    del lists["Dyr.txt"]
    check_equal(categories(view), sorted(name[:-4].capitalize() for name in lists), "the categories after the reload")
    check_equal(listed(game, s), lists, "the lists after the reload")


@scenario("upgrade_interrupted", only_on="web")
def upgrade_interrupted(s):
    # The former folder was taken in but not deleted (the tab closed at that
    # moment); since then the player changed a list, deleted one and made
    # one. Nothing comes back from the former folder, and nothing is lost.
    now = {"Dyr.txt": b"Ko\r\nHest\r\n", "Heste.txt": b"F\xf8l\r\n"}
    for name, data in now.items():
        s.write(name, data)
    s.seed(upgraded=True)
    s.seed_old_folder(files={"Dyr.txt": b"Ko\r\n", "Fugle.txt": b"And\r\n"}, offered=[])
    game = s.game().start(seeded=True)
    for visit in ("first", "reloaded"):
        if visit == "reloaded":
            game.reload()
        view = game.wait_main(lambda v: v.text("Ordet"), f"a word ({visit})")
        check_equal(categories(view), ["Dyr", "Heste"], f"the categories ({visit})")
        check_equal(listed(game, s), now, f"the lists ({visit})")
        state = check_former_folder_gone(s)
        check_equal(state["offered"], list(sample_lists()), f"the sample lists offered ({visit})")


@scenario("site_lists_over_two_versions", only_on="web", seconds=240)
def site_lists_over_two_versions(s):
    # A school's lists beside the page, over two versions of its site: the
    # player edits one and deletes another, and then the site changes the
    # first and adds a third.
    first = {"Alfa.txt": b"Ko\r\nGris\r\n", "Beta.txt": b"Ugle\r\n"}
    second = {"Alfa.txt": b"Ko\r\nGris\r\nHest\r\n", "Beta.txt": b"Ugle\r\n",
              "Bær.txt": "Jordbær\r\n".encode("cp1252")}
    s.site_versions({"v1": first, "v2": second})
    game = s.game().start(first_visit=True)
    view = game.wait_main(lambda v: v.text("Ordet"), "a word from the site's lists")
    check_equal(categories(view), ["Alfa", "Beta"], "the categories of the first version")
    check_equal(listed(game, s), first, "the site's lists, byte for byte")

    game.editor_stand_in = False
    play_category(game, "Alfa  ")
    game.menu("menu-Lister", "menu-Edit")
    game.edit("Ko\nFår\n")
    mine = "Ko\r\nFår\r\n".encode("cp1252")
    game.wait_for("the edited list", lambda v: not v.dialogs and read_bytes(s.path("Alfa.txt")) == mine)
    play_category(game, "Beta  ")
    game.menu("menu-Lister", "menu-Delete")
    game.answer(QUESTION, "Return")
    game.wait_for("the list to go", lambda v: not v.dialogs and "Beta.txt" not in os.listdir(s.work))
    game.service_worker_ready()

    s.serve_version("v2")
    expected = {"Alfa.txt": mine, "Bær.txt": second["Bær.txt"]}
    for visit in ("the second version", "no network"):
        if visit == "no network":
            s.stop_server()
        game.reload()
        game.wait_main(lambda v: v.text("Ordet"), f"a word ({visit})")
        # A later visit starts on the stored lists; the site's come as it
        # starts or a moment after, and the box shows them at the next word.
        game.wait_for(f"the lists ({visit})", lambda v: sorted(os.listdir(s.work)) == sorted(expected))
        check_equal(listed(game, s), expected, f"the lists ({visit})")
        game.click("Nyt ord")
        view = game.wait_main(lambda v: "Bær  " in v.box_items, f"the new list in the box ({visit})")
        check_equal(categories(view), ["Alfa", "Bær"], f"the categories ({visit})")
    play_category(game, "Bær  ")
    game.wait_main(lambda v: v.text("Ordet") == ".......", "the new list's word with no network")
    game.type("jordbær")
    game.wait_main(lambda v: v.text("Udfald") == WON, "the win with no network")


# Keeps every file the page offers for download (a Blob made into an
# address), so that a scenario reads what "Gem alle lister..." wrote in every
# browser, WebKit's too, whose driver sets no folder for downloads.
KEEP_DOWNLOADS_JS = """
window.ordfangeDownloads = [];
const made = URL.createObjectURL;
URL.createObjectURL = function (blob) { window.ordfangeDownloads.push(blob); return made.call(URL, blob); };
"""
LAST_DOWNLOAD_JS = """
const done = arguments[arguments.length - 1];
const wait = () => {
  const kept = window.ordfangeDownloads;
  if (!kept.length) return setTimeout(wait, 100);
  kept[kept.length - 1].arrayBuffer().then((buffer) => {
    let text = "";
    for (const byte of new Uint8Array(buffer)) text += String.fromCharCode(byte);
    done(btoa(text));
  });
};
wait();
"""


def unpacked(archive):
    with zipfile.ZipFile(io.BytesIO(archive)) as packed:
        return {entry.filename: packed.read(entry) for entry in packed.infolist()}


@scenario("site_lists_from_saved_zip", only_on="web", seconds=240)
def site_lists_from_saved_zip(s):
    # A teacher plays the page, changes a list and saves every list with
    # "Gem alle lister..."; that one file, put beside the page as
    # lister/ordlister.zip, gives a pupil's fresh browser those lists.
    # The pupil's browser waits on a file of the site that is no page, where
    # the harness reads its storage while the teacher plays.
    s.browser.driver.get(s.storage_url)
    teacher = s.visitor().open(s.url)
    teacher.wait_main(lambda v: v.text("Ordet"), "the teacher's first word")
    teacher.editor_stand_in = False
    teacher.script(KEEP_DOWNLOADS_JS)
    play_category(teacher, "Frugt  ")
    teacher.menu("menu-Lister", "menu-Edit")
    teacher.edit("Kiwi\nMango\n")
    teacher.wait_main()
    teacher.menu("menu-Lister", "menu-SaveAll")
    first = base64.b64decode(teacher.async_script(LAST_DOWNLOAD_JS))
    lists = unpacked(first)
    check_equal(lists["Frugt.txt"], b"Kiwi\r\nMango\r\n", "the teacher's list in the saved .zip")

    # The school's next version: a new list, and new words in two lists, one
    # of which the pupil changes meanwhile.
    names = sorted(lists)
    changed, untouched = names[0], names[-1]
    second = dict(lists, **{"Dyr.txt": b"Ko\r\nHest\r\n", changed: lists[changed] + b"Nyt\r\n",
                            untouched: lists[untouched] + b"Nyt\r\n"})
    packed = io.BytesIO()
    with zipfile.ZipFile(packed, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in second.items():
            archive.writestr(name, data)
    s.site_archives({"v1": first, "v2": packed.getvalue(), "v3": b"PK\x03\x04 no archive"})

    game = s.game().start(first_visit=True)
    view = game.wait_main(lambda v: v.text("Ordet"), "a word from the site's lists")
    check_equal(categories(view), sorted(name[:-4] for name in lists), "the categories of the saved .zip")
    check_equal(listed(game, s), lists, "the site's lists, byte for byte as saved")
    game.editor_stand_in = False
    play_category(game, changed[:-4] + "  ")
    game.menu("menu-Lister", "menu-Edit")
    game.edit("Mit\n")
    mine = b"Mit\r\n"
    game.wait_for("the edited list", lambda v: not v.dialogs and read_bytes(s.path(changed)) == mine)

    s.serve_version("v2")
    game.reload()
    game.wait_main(lambda v: v.text("Ordet"), "a word after the site changed")
    expected = dict(second, **{changed: mine})
    game.wait_for("the new version's lists", lambda v: sorted(os.listdir(s.work)) == sorted(expected))
    check_equal(listed(game, s), expected, "the lists after the site changed")

    # A file that is no .zip is told once; the pupil plays on.
    s.serve_version("v3")
    game.reload()
    game.wait_dialog("Ordfange", "Sidens ordlister i lister/ordlister.zip kan ikke læses: filen er ikke en hel "
                                 ".zip-fil. Du spiller videre med de lister, du har.")
    game.answer("Ordfange", "Return")
    game.click("Nyt ord")
    view = game.wait_main(lambda v: v.text("Ordet") and not v.dialogs, "a word after the broken file")
    check_equal(categories(view), sorted(name[:-4] for name in expected), "the categories kept")
    check_equal(listed(game, s), expected, "the lists kept")


CACHES_JS = "const done = arguments[0]; caches.keys().then(done, (e) => done(String(e)));"


def worker_version(site):
    """The version that the service worker of a site caches."""
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        return re.search(r'const VERSION = "([^"]+)";', f.read()).group(1)


@scenario("two_copies_on_one_host", only_on="web", seconds=180)
def two_copies_on_one_host(s):
    # Two copies of the site in two folders of one host, each with lists of
    # its own: visiting one leaves the other's offline copy and lists alone.
    copies = {"a": {"Alfa.txt": b"Ko\r\n"}, "b": {"Beta.txt": b"Ugle\r\n"}}
    words = {"a": "ko", "b": "ugle"}
    s.site_copies(copies)
    game = s.game()
    for folder in copies:
        game.open(f"{s.origin}/{folder}/")
        game.wait_main(lambda v: v.text("Ordet"), f"a word of /{folder}/")
        game.service_worker_ready()
    s.stop_server()
    for folder, lists in copies.items():
        game.open(f"{s.origin}/{folder}/")
        view = game.wait_main(lambda v: v.text("Ordet") == "." * len(words[folder]), f"/{folder}/ with no network")
        check_equal(categories(view), [name[:-4] for name in lists], f"the categories of /{folder}/")
        game.type(words[folder])
        game.wait_main(lambda v: v.text("Udfald") == WON, f"the win in /{folder}/ with no network")
    names = game.async_script(CACHES_JS)
    for folder in copies:
        check(sum(name.startswith(f"ordfange {s.origin}/{folder}/ ") for name in names) == 1,
              f"one cache of /{folder}/'s copy: {names}")


@scenario("old_tab_keeps_every_feature_after_an_update", only_on="web", seconds=240)
def old_tab_keeps_every_feature_after_an_update(s):
    # A tab stays open while the host gets a new build: the tab fetches its
    # libraries (the .zip's, the QR code's) only when first needed, from its
    # own version's folder, which the host no longer has.
    lists = {"Dyr.txt": b"Ko\r\nHest\r\n"}
    s.site_versions({"v1": lists, "v2": lists}, new_apps=True)
    game = s.game().start(first_visit=True)
    game.wait_main(lambda v: v.text("Ordet"), "the first game")
    game.service_worker_ready()
    s.serve_version("v2")
    old, new = (worker_version(os.path.join(s.root, "sites", version)) for version in ("v1", "v2"))

    def cached_versions():
        names = game.async_script(CACHES_JS)
        return [version for version in (old, new) if any(version in name for name in names)]

    game.async_script("const done = arguments[0];"
                      "navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => done(), () => done());")
    game.wait_for("the new version to take over", lambda v: game.script(
        "return navigator.serviceWorker.controller && navigator.serviceWorker.controller.state") == "activated"
        and new in cached_versions())
    state = share_list(game)
    check(state["version"] is not None, f"the old tab's link with its QR code: {state}")
    close_share(game)
    if ENGINE != "webkit":   # WebKit's driver sets no folder for downloads
        downloads = os.path.join(s.root, "downloads")
        os.makedirs(downloads)
        game.browser.download_to(downloads)
        game.menu("menu-Lister", "menu-SaveAll")
        wait_download(os.path.join(downloads, "ordlister.zip"), "the old tab's .zip of every list")
    else:
        game.menu("menu-Lister", "menu-SaveAll")
        time.sleep(2)
    check_equal(game.view().dialogs, [], "messages in the old tab")
    # Once no page of the old version is open, its files go.
    game.reload()
    game.wait_main(lambda v: v.text("Ordet"), "the game of the new version")
    game.wait_for("the old version's files to go", lambda v: cached_versions() == [new])


@scenario("a_file_not_the_builds_is_not_cached", only_on="web", seconds=180)
def a_file_not_the_builds_is_not_cached(s):
    # The host is half deployed: the new version's list holds bytes other
    # than those its build named. The new version is not taken in, and the
    # one before keeps the page playing with no network.
    s.site_versions({"v1": {"Dyr.txt": b"Ko\r\n"}, "v2": {"Dyr.txt": b"Ko\r\n", "Fugle.txt": b"Ugle\r\n"}})
    game = s.game().start(first_visit=True)
    game.wait_main(lambda v: v.text("Ordet") == "..", "the first game")
    game.service_worker_ready()
    site = os.path.join(s.root, "sites", "v2")
    with open(os.path.join(site, "lister", "index.json"), encoding="utf-8") as f:
        changed = next(entry["file"] for entry in json.load(f)["lists"] if entry["name"] == "Fugle.txt")
    with open(os.path.join(site, "lister", changed), "wb") as out:
        out.write(b"Gribbe\r\n")
    s.serve_version("v2")
    game.async_script("const done = arguments[0];"
                      "navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => done(), () => done());")
    # The new worker, once it has given up.
    game.wait_for("the new version's install to end", lambda v: game.async_script(
        "const done = arguments[0]; navigator.serviceWorker.getRegistration()"
        ".then((r) => done(!r.installing && !r.waiting), () => done(false));"))
    names = game.async_script(CACHES_JS)
    check(not any(worker_version(site) in name for name in names), f"the version with the changed file cached: {names}")
    s.stop_server()
    game.reload()
    game.wait_main(lambda v: v.text("Ordet") == "..", "the version before, with no network")


@scenario("unknown_address_not_the_start_page", only_on="web")
def unknown_address_not_the_start_page(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.service_worker_ready()
    unknown = s.origin + "/findes/ikke.html"
    for network in ("online", "offline"):
        if network == "offline":
            s.stop_server()
        game.open(unknown)
        page = game.script(
            "const entry = performance.getEntriesByType('navigation')[0];"
            "return {game: !!document.getElementById('Form1'), text: document.body ? document.body.innerText : '',"
            " status: entry && 'responseStatus' in entry ? entry.responseStatus : null};")
        check(not page["game"], f"the start page at an unknown address ({network})")
        if page["status"] is not None:   # where the browser tells it
            check_equal(page["status"], 404, f"the status of an unknown address ({network})")
        if network == "online":
            status = game.async_script("const done = arguments[1];"
                                       "fetch(arguments[0]).then((r) => done(r.status), (e) => done(String(e)));", unknown)
            check_equal(status, 404, "the status of an unknown address fetched by a page of the site")
        else:
            check("Siden findes ikke" in page["text"], f"the answer with no network: {page['text']!r}")


def open_second_tab(game, s):
    """Opens the page in a second tab of the browser and waits for its
    first word; gives the handles of the first tab and the second."""
    driver = game.driver
    first = driver.current_window_handle
    driver.switch_to.new_window("tab")
    driver.get(s.url)
    game.wait_main(lambda v: v.text("Ordet"), "the game in the second tab")
    return first, driver.current_window_handle


def play_category(game, item):
    game.pick(item)
    game.click("Nyt ord")
    game.wait_main(lambda v: v.box_text.startswith(item.strip()), f"the category {item.strip()} in play")


def open_editor(game):
    """Opens the list editor on the list in play."""
    game.menu("menu-Lister", "menu-Edit")
    return game.wait_for("the list editor", lambda v: v.editor is not None).editor


def fill_editor(game, text):
    area = game.driver.find_element("id", "editor-text")
    game.driver.execute_script("arguments[0].value = arguments[1];"
                               "arguments[0].dispatchEvent(new Event('input', {bubbles: true}));", area, text)


def close_editor(game, button):
    game.driver.find_element("id", button).click()
    game.wait_for("the list editor to close", lambda v: v.editor is None)


def wait_words(game, handle, words, what):
    """Waits until the list in play in this tab holds these words, as its
    editor shows them (another tab's save reaches a tab a moment later)."""
    game.driver.switch_to.window(handle)
    deadline = time.monotonic() + 10
    while True:
        shown = open_editor(game)["text"].split()
        close_editor(game, "editor-cancel")
        if shown == words:
            return
        if time.monotonic() > deadline:
            raise Failure(f"{what}: expected {words!r}, got {shown!r}")
        time.sleep(0.3)


@scenario("two_tabs_save_while_loading", only_on="web")
def two_tabs_save_while_loading(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    game.editor_stand_in = False
    driver = game.driver
    first = driver.current_window_handle
    type_category(game, "frugt")
    game.click("Nyt ord")
    game.answer(QUESTION, "Return")
    game.wait_for("the list editor", lambda v: v.editor is not None)
    fill_editor(game, "kiwi\n")
    # A second tab starts to load, and the first tab saves its new list
    # meanwhile.
    driver.switch_to.new_window("tab")
    second = driver.current_window_handle
    driver.execute_script("location.href = arguments[0]", s.url)
    driver.switch_to.window(first)
    close_editor(game, "editor-save")
    game.wait_main(lambda v: v.text("Ordet") == "....", "a word from the new list")
    # The second tab has it, and both lists are stored.
    driver.switch_to.window(second)
    game.wait_main(lambda v: v.text("Ordet"), "the game in the second tab")
    deadline = time.monotonic() + 10
    while categories(game.view()) != ["Dyr", "Frugt"] and time.monotonic() < deadline:
        time.sleep(0.3)
    check_equal(categories(game.view()), ["Dyr", "Frugt"], "the second tab's categories")
    play_category(game, "Frugt  ")
    game.wait_main(lambda v: v.text("Ordet") == "....", "the second tab playing the list saved while it loaded")
    check_equal(listed(game, s), {"Dyr.txt": b"Ko\r\n", "Frugt.txt": b"kiwi\r\n"}, "the lists stored")


@scenario("two_tabs_save_same_list", only_on="web")
def two_tabs_save_same_list(s):
    s.write("Dyr.txt", b"Ko\r\n")
    s.write("Fugle.txt", b"And\r\n")
    game = s.game().start()
    game.wait_main(lambda v: v.text("Ordet"), "the game in the first tab")
    game.editor_stand_in = False
    play_category(game, "Dyr  ")
    first, second = open_second_tab(game, s)
    play_category(game, "Dyr  ")
    # Both tabs edit the list; the first saves, the second the moment after.
    for handle, text in ((first, "ko\nhest\n"), (second, "ko\nged\n")):
        game.driver.switch_to.window(handle)
        open_editor(game)
        fill_editor(game, text)
    game.driver.switch_to.window(first)
    close_editor(game, "editor-save")
    # The second tab's editor opened before the first tab saved: its save
    # asks first, keeping both by default; OK replaces.
    game.driver.switch_to.window(second)
    game.driver.find_element("id", "editor-save").click()
    asked = game.wait_dialog(QUESTION).text
    check("et andet sted" in asked, f"the question of a list changed meanwhile: {asked!r}")
    check_equal(game.script("return document.activeElement.id"), "dialog-cancel", "the default of that question")
    game.click("#dialog-ok")
    game.wait_for("the editor and its question to close",
                  lambda v: v.editor is None and all(d.text != asked for d in v.dialogs))
    stored = {"Dyr.txt": b"ko\r\nged\r\n", "Fugle.txt": b"And\r\n"}
    check_equal(listed(game, s), stored, "the lists after both saved")
    for handle in (first, second):
        wait_words(game, handle, ["ko", "ged"], "the later save in each tab")
    # The first tab saves again: both tabs end with it, the other list untouched.
    game.driver.switch_to.window(first)
    open_editor(game)
    fill_editor(game, "ko\nfår\n")
    close_editor(game, "editor-save")
    stored["Dyr.txt"] = "ko\r\nfår\r\n".encode("cp1252")
    check_equal(listed(game, s), stored, "the lists after the first tab saved again")
    for handle in (first, second):
        wait_words(game, handle, ["ko", "får"], "the last save in each tab")


@scenario("delete_while_other_tab_edits", only_on="web")
def delete_while_other_tab_edits(s):
    lists = {"Dyr.txt": b"Ko\r\n", "Fugle.txt": b"And\r\n", "Heste.txt": b"Hest\r\n"}
    for name, data in lists.items():
        s.write(name, data)
    game = s.game().start()
    game.wait_main(lambda v: v.text("Ordet"), "the game in the first tab")
    game.editor_stand_in = False
    first, second = open_second_tab(game, s)
    driver = game.driver

    def delete_in_second(item):
        driver.switch_to.window(second)
        play_category(game, item)
        game.menu("menu-Lister", "menu-Delete")
        game.answer(QUESTION, "Return")
        game.wait_main()

    # The first tab edits a list, the second deletes it, the first cancels:
    # it stays deleted, in both tabs.
    driver.switch_to.window(first)
    play_category(game, "Dyr  ")
    open_editor(game)
    delete_in_second("Dyr  ")
    del lists["Dyr.txt"]
    check_equal(listed(game, s), lists, "the lists once the second tab deleted one")
    driver.switch_to.window(first)
    close_editor(game, "editor-cancel")
    check_equal(listed(game, s), lists, "the lists once the first tab cancelled")
    # The category box shows the lists as the next new word finds them.
    play_category(game, "Fugle  ")
    game.wait_main(lambda v: categories(v) == ["Fugle", "Heste"], "the deleted list gone from the first tab")
    # This time the first tab saves what it edits: the list is back, in both.
    play_category(game, "Heste  ")
    open_editor(game)
    fill_editor(game, "hest\nføl\n")
    delete_in_second("Heste  ")
    driver.switch_to.window(first)
    close_editor(game, "editor-save")
    lists["Heste.txt"] = "hest\r\nføl\r\n".encode("cp1252")
    check_equal(listed(game, s), lists, "the lists once the first tab saved the deleted list")
    driver.switch_to.window(second)
    play_category(game, "Fugle  ")
    game.wait_main(lambda v: categories(v) == ["Fugle", "Heste"], "the saved list back in the second tab")


# -- every list in one .zip, and where the browser keeps them ----------------

def wait_download(path, what):
    """Waits until the browser has saved a download in full: a browser may
    put the file's name in place (empty) before it has written it, beside a
    partial file (Chromium's .crdownload, Firefox's .part)."""
    folder, name = os.path.split(path)

    def saved():
        partial = [n for n in os.listdir(folder) if n != name and n.startswith(name)]
        return os.path.exists(path) and os.path.getsize(path) > 0 and not partial

    deadline = time.monotonic() + 20
    while not saved() and time.monotonic() < deadline:
        time.sleep(0.1)
    check(saved(), f"{what}: {os.listdir(folder)}")


@scenario("all_lists_in_a_zip_and_back", only_on="web", not_on=NO_DOWNLOADS)
def all_lists_in_a_zip_and_back(s):
    lists = {"Blåbær.txt": "blåbær\r\n".encode("cp1252"), "Dyr.txt": b"Ko\r\nHest\r\n",
             "Fugle.txt": b"\x86nd\r\n\x00\xff"}
    for name, data in lists.items():
        s.write(name, data)
    downloads = os.path.join(s.root, "downloads")
    os.makedirs(downloads)
    game = s.game().start()
    game.browser.download_to(downloads)
    game.wait_main(lambda v: v.text("Ordet"), "the first game")
    game.editor_stand_in = False
    game.menu("menu-Lister", "menu-SaveAll")
    archive = os.path.join(downloads, "ordlister.zip")
    wait_download(archive, "the .zip of every list")
    with zipfile.ZipFile(archive) as packed:
        check_equal({entry.filename: packed.read(entry) for entry in packed.infolist()}, lists,
                    "the lists in the .zip, byte for byte, named as the desktop's files")
    # Since then one list was deleted and one changed; the .zip brings both
    # back, asking before it replaces a list, and leaves one the player keeps.
    play_category(game, "Fugle  ")
    game.menu("menu-Lister", "menu-Delete")
    game.answer(QUESTION, "Return")
    game.wait_main()
    play_category(game, "Blåbær  ")
    open_editor(game)
    fill_editor(game, "tranebær\n")
    close_editor(game, "editor-save")
    play_category(game, "Dyr  ")
    open_editor(game)
    fill_editor(game, "ko\n")
    close_editor(game, "editor-save")
    game.wait_main()
    game.import_files([archive])
    game.wait_dialog(QUESTION, 'Listen "Blåbær.txt" findes allerede. Vil du erstatte den med den hentede fil?')
    game.answer(QUESTION, "Escape")
    game.wait_dialog(QUESTION, 'Listen "Dyr.txt" findes allerede. Vil du erstatte den med den hentede fil?')
    game.answer(QUESTION, "Return")
    told = game.wait_dialog(QUESTION)
    check_equal(told.text, 'Listerne "Dyr.txt", "Fugle.txt" er hentet.', "the message after the import")
    game.answer(QUESTION, "Return")
    game.wait_main()
    lists["Blåbær.txt"] = "tranebær\r\n".encode("cp1252")
    check_equal(listed(game, s), lists, "the lists after the .zip came back")


@scenario("lister_menu_from_the_keyboard", only_on="web")
def lister_menu_from_the_keyboard(s):
    s.write("Dyr.txt", b"Ko\r\n")
    game = first_game(s)
    menu = ("return [document.getElementById('menu-Lister').textContent,"
            " document.getElementById('menu-Lister-key').textContent,"
            " Array.from(document.querySelectorAll('#menu-Lister-items > button'), b => b.textContent)]")
    check_equal(game.script(menu), ["Lister", "L", ["Hent fra fil…", "Gem på computeren…", "Ret listen…",
                                                   "Slet listen…", "Del listen…", "Gem alle lister…"]],
                "the menu Lister, its access letter and its items")
    # Alt+L opens it with the focus on its first item; Esc closes it again.
    game.key("alt+l")
    game.wait_for("the menu Lister open", lambda v: v.raw["focus"] == "menu-Import")
    game.key("Escape")
    game.wait_for("the menu Lister closed", lambda v: v.raw["focus"] == "menu-Lister")
    game.key("Escape")
    game.wait_for("the focus back in the game", lambda v: v.raw["focus"] == "Edit1")
    # F10 puts the focus on the menu bar's first menu; Esc gives it back.
    game.key("F10")
    game.wait_for("the focus on the menu bar", lambda v: v.raw["focus"] == "menu-E1")
    game.key("Escape")
    game.wait_for("the focus back in the game after F10", lambda v: v.raw["focus"] == "Edit1")


@scenario("a_broken_zip_is_told", only_on="web")
def a_broken_zip_is_told(s):
    s.write("Dyr.txt", b"Ko\r\n")
    outside = os.path.join(s.root, "hentes")
    os.makedirs(outside)
    with open(os.path.join(outside, "lister.zip"), "wb") as out:
        out.write(b"PK\x03\x04 no more than the start of a .zip")
    with open(os.path.join(outside, "Heste.txt"), "wb") as out:
        out.write(b"Hest\r\n")
    game = first_game(s)
    game.import_files([os.path.join(outside, "lister.zip"), os.path.join(outside, "Heste.txt")])
    told = game.wait_dialog(ERROR_CAPTION)
    check_equal(told.text, 'Filen "lister.zip" kan ikke læses: den er ikke en hel .zip-fil; den er ødelagt eller af en '
                'anden slags.', "the error, in Danish words only")
    game.answer(ERROR_CAPTION, "Return")
    # The import goes on with the next file.
    game.wait_dialog(QUESTION, 'Listen "Heste.txt" er hentet.')
    game.answer(QUESTION, "Return")
    game.wait_main()
    check_equal(listed(game, s), {"Dyr.txt": b"Ko\r\n", "Heste.txt": b"Hest\r\n"}, "the lists")


# What the page's storage tells of itself: persisted() and persist() answer
# as given, and each call of persist() is counted.
PERSIST_JS = """
    window.__persistCalls = 0;
    const kept = {value: %s};
    Object.defineProperty(navigator.storage, 'persisted', {value: () => Promise.resolve(kept.value)});
    Object.defineProperty(navigator.storage, 'persist', {value: () => {
        window.__persistCalls++; kept.value = %s; return Promise.resolve(kept.value); }});
"""


def kept_for_good(kept_before, granted):
    def run(s):
        s.write("Dyr.txt", b"Ko\r\n")
        added = s.browser.add_page_script(PERSIST_JS % (str(kept_before).lower(), str(granted).lower()))
        try:
            game = s.game().start()
            game.wait_main(lambda v: v.text("Ordet"), "the first game")
            state = lambda: game.script("return document.getElementById('menu-State').textContent")
            calls = lambda: game.script("return window.__persistCalls")
            kept = "Listerne er gemt i browseren og bliver der, til du sletter dem."
            may_go = ("Listerne er gemt i browseren, men browseren kan slette dem, hvis den mangler plads. "
                      "Gem dem på computeren med \"Gem alle lister…\".")
            game.wait_for("the menu's word on the storage", lambda v: state() == (kept if kept_before else may_go))
            # Playing asks nothing of the browser; the player's own list does.
            check_equal(calls(), 0, "requests to keep the storage before the player saved a list")
            game.editor_stand_in = False
            open_editor(game)
            fill_editor(game, "ko\nhest\n")
            close_editor(game, "editor-save")
            game.wait_main()
            check_equal(calls(), 0 if kept_before else 1, "requests to keep the storage after a save")
            game.wait_for("the menu's word after the save",
                          lambda v: state() == (kept if kept_before or granted else may_go))
            check(not game.script("return document.getElementById('menu-State').hidden"), "the menu's word shown")
        finally:
            s.browser.remove_page_script(added)
    return run


for _name, _before, _granted in [
    ("lists_kept_for_good_when_granted", False, True),
    ("lists_may_be_cleared_when_refused", False, False),
    ("lists_kept_for_good_already", True, True),
]:
    scenario(_name, only_on="web", not_on=NO_PAGE_SCRIPT)(kept_for_good(_before, _granted))


# -- running -----------------------------------------------------------------

def _timeout(signum, frame):
    raise Failure("the scenario took longer than its time limit")


def _stopped(signum, frame):
    raise Failure(f"stopped by signal {signum}")


def run_one(program, name, options):
    # Turn these into exceptions, so that every process and file of the
    # scenario is still cleaned up.
    signal.signal(signal.SIGTERM, _stopped)
    signal.signal(signal.SIGINT, _stopped)
    signal.signal(signal.SIGALRM, _timeout)
    signal.alarm(SECONDS.get(name, SCENARIO_SECONDS))
    try:
        if name in SCREENS:
            options = {**options, "dpi": SCREENS[name]}
        if name in READ_ALOUD and PLATFORM == "web":
            options = {**options, "read_aloud": True}
        with Scenario(program, **options) as s:
            if WITHOUT_SIMD:
                with injected(s, WITHOUT_VECTOR_INSTRUCTIONS):
                    SCENARIOS[name](s)
            else:
                SCENARIOS[name](s)
    except Exception:
        traceback.print_exc()
        print(f"FAIL {name}")
        return 1
    finally:
        signal.alarm(0)
    print(f"PASS {name}")
    return 0


def run_in_one_browser(program, names, options):
    """The page's scenarios one after another in one browser, each on an
    origin of its own; a failed scenario's browser is not used again."""
    from webharness import Session
    failed = []
    session = None
    for name in names:
        signal.signal(signal.SIGALRM, _timeout)
        signal.alarm(SCENARIO_SECONDS)
        try:
            if session is None:
                session = Session(options["engine"])
        except Exception:
            traceback.print_exc()
            print(f"FAIL {name} (the browser did not start)", flush=True)
            failed.append(name)
            continue
        finally:
            signal.alarm(0)
        if run_one(program, name, {**options, "session": session}):
            failed.append(name)
            session.close()
            session = None
        sys.stdout.flush()
    if session is not None:
        session.close()
    return failed


def main(argv):
    jobs = next((int(arg.split("=", 1)[1]) for arg in argv[1:] if arg.startswith("--jobs=")), 1)
    in_process = "--in-process" in argv
    argv = [arg for arg in argv if not arg.startswith("--jobs=") and arg != "--in-process"]
    options = [arg for arg in argv[1:]
               if arg in WINE_OPTIONS + WEB_OPTIONS + PAGE_OPTIONS or arg.startswith("--codepage=")]
    if WITHOUT_SIMD and ENGINE != "chromium":
        print("--without-simd goes with --web", file=sys.stderr)
        return 2
    argv = [argv[0]] + [arg for arg in argv[1:] if arg not in options]
    if argv[1:] == ["--list"]:
        print("\n".join(listed_scenarios(options)))
        return 0
    if argv[1:] == ["--marked"]:
        for name, reason in marked_out().items():
            print(f"{name}: {reason}")
        return 0
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    scenario_options = {}
    if PLATFORM == "web":
        scenario_options = {"engine": ENGINE}
    if PLATFORM == "wine":
        scenario_options = {"wine32": "--wine32" in options, "codepage": CODEPAGE}
        if "--wine32" in options:
            # Before anything else: the run goes on in a namespace of its own.
            from winerun import enter_wine32_namespace
            enter_wine32_namespace()
    program, names = os.path.abspath(argv[1]), argv[2:]
    if names == ["--all"]:
        names = platform_scenarios()
    unknown = [name for name in names if name not in platform_scenarios()]
    if unknown:
        print(f"unknown scenarios: {unknown}", file=sys.stderr)
        return 2
    if len(names) == 1:
        return run_one(program, names[0], scenario_options)
    if PLATFORM == "web":
        if in_process:
            return 1 if run_in_one_browser(program, names, scenario_options) else 0
        # A browser for each job, which plays its share of the scenarios; the
        # long ones go first to the share with the least time so far.
        shares, loads = [[] for _ in range(max(1, jobs))], [0] * max(1, jobs)
        for name in sorted(names, key=lambda n: -SECONDS.get(n, SCENARIO_SECONDS)):
            least = loads.index(min(loads))
            shares[least].append(name)
            loads[least] += SECONDS.get(name, SCENARIO_SECONDS)
        shares = [[name for name in names if name in share] for share in shares]

        def play_share(share):
            try:
                run = subprocess.run([sys.executable, argv[0], *options, "--in-process", program, *share],
                                     timeout=sum(SECONDS.get(name, SCENARIO_SECONDS) + 30 for name in share),
                                     stdout=subprocess.PIPE,
                                     text=True)
                said = run.stdout
            except subprocess.TimeoutExpired as expired:
                said = (expired.stdout or b"").decode() if isinstance(expired.stdout, bytes) else expired.stdout or ""
                said += "\nthe browser's share of the scenarios took too long\n"
            print(said, end="", flush=True)
            passed = {line.split()[1] for line in said.splitlines() if line.startswith("PASS ")}
            return [name for name in share if name not in passed]

        with concurrent.futures.ThreadPoolExecutor(max_workers=len(shares)) as pool:
            failed = [name for share_failed in pool.map(play_share, [s for s in shares if s]) for name in share_failed]
        failed = [name for name in names if name in failed]
        print(f"{len(names) - len(failed)} of {len(names)} scenarios passed" + (f"; failed: {failed}" if failed else ""))
        return 1 if failed else 0
    # The accessibility library stays bound to the first bus it meets, so
    # every scenario runs in a process of its own.
    def failed_run(name):
        try:
            return subprocess.run([sys.executable, argv[0], *options, program, name],
                                  timeout=SECONDS.get(name, SCENARIO_SECONDS) + 30).returncode != 0
        except subprocess.TimeoutExpired:
            print(f"FAIL {name} (no end within {SECONDS.get(name, SCENARIO_SECONDS) + 30} s)")
            return True

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        failed = [name for name, failed in zip(names, pool.map(failed_run, names)) if failed]
    print(f"{len(names) - len(failed)} of {len(names)} scenarios passed" + (f"; failed: {failed}" if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
