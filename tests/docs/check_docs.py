#!/usr/bin/env python3
"""Fails when README.md or a document in docs/ names a file of the tree that is
not there, or tells the reader to run a command that nothing provides, so that
moving or renaming a file cannot leave the documents stale unseen.

Paths. A path is a word in inline code, in a shell code block (comments
included) or the target of a Markdown link or picture that contains a "/" or
ends in one of PATH_SUFFIXES, and that is not an address (scheme://,
mailto:), not a path of the system or of the player's home (/usr/..., ~/...,
$VAR/...), not a media type (application/wasm) and not an npm package
(@eslint/js); of a setting (NAME=value, --option=value) the value is the
word. Inline code and code blocks name paths from the tree's root; a link's
target is relative to the document, as it is when the document is read on a
forge. <...> in a path (<version>, <hash>) stands for any text.
A path with a "/" must exist from the root, or be a program that the tree
builds from the source of the same name (bench/win32/startup_timer). A bare
file name (game.cpp) must be the name of some file of the tree, but only for
the suffixes of sources and documents (BARE_SUFFIXES): a bare Frugt.txt or
Fugle.txt is a word list the player makes, not a file of the tree.
Produced, not committed: paths in a folder that builds or npm make (build*/,
dist/, node_modules/: PRODUCED_FOLDERS) are taken as they are, and so are the
few names of files a build makes that the documents name on their own
(PRODUCED_NAMES: the page's site).

Commands. Every command of a ```sh or ```bash block (each part of a line
joined by &&, ||, ; or |, after its VAR=value settings) starts with a path of
the tree (bash scripts/test.sh starts with bash, and scripts/test.sh is then
checked as a path) or with a program that is either standard (a shell
builtin or part of Debian's base system: STANDARD_PROGRAMS) or brought by a
package that scripts/install-deps.sh installs or debian/control builds
(INSTALLED_PROGRAMS). The rule reads only the tree, never the PATH of the
machine it runs on, so it says the same on a fresh machine as on one where
everything is installed. A program that is neither is refused: install it in
scripts/install-deps.sh and add it to INSTALLED_PROGRAMS, or do not tell the
reader to run it.

Usage: check_docs.py ROOT          checks ROOT/README.md and ROOT/docs/*.md
       check_docs.py --self-test   checks the checker
"""

import os
import pathlib
import re
import shlex
import sys
import tempfile

PATH_SUFFIXES = {".sh", ".py", ".cpp", ".hpp", ".c", ".h", ".cmake", ".md", ".png", ".bmp", ".ico", ".svg",
                 ".txt", ".json", ".js", ".html", ".css", ".webmanifest", ".in", ".rc"}
BARE_SUFFIXES = {".sh", ".py", ".cpp", ".hpp", ".c", ".h", ".cmake", ".md", ".js", ".css", ".json"}
PRODUCED_FOLDERS = re.compile(r"^(build[^/]*|dist|node_modules)(/|$)")
PRODUCED_NAMES = {"index.html", "ordfange.js", "fflate.js", "app-<hash>/", "LICENSES/", "icons/", "lister/",
                  "lister/index.json", "lister/ordlister.zip"}
MEDIA_TYPE = re.compile(r"^(application|audio|font|image|text|video)/[\w.+-]+$")
PROGRAM_SOURCES = (".cpp", ".c", ".py", ".sh")
SKIPPED_FOLDERS = {".git", "node_modules"}

# Shell builtins and what every Debian system has before anything is
# installed (coreutils, grep, sed, findutils, tar, gzip, apt, dpkg, ...), and
# git, since the tree itself is a checkout.
STANDARD_PROGRAMS = {
    ".", "[", "cd", "echo", "exec", "exit", "export", "false", "printf", "pwd", "set", "source", "test", "true",
    "unset", "bash", "sh", "env", "nice", "time", "timeout", "ls", "cat", "cp", "mv", "rm", "mkdir", "ln",
    "touch", "chmod", "grep", "sed", "awk", "find", "xargs", "sort", "uniq", "head", "tail", "wc", "du", "cut",
    "tr", "tee", "diff", "cmp", "tar", "gzip", "id", "uname", "date", "sleep", "kill", "apt", "apt-get",
    "apt-cache", "dpkg", "dpkg-query", "git",
}
# Each program the documents may run, with the packages that bring it (the
# program's own or one that depends on it); one of them must be installed
# by scripts/install-deps.sh or built from debian/control.
INSTALLED_PROGRAMS = {
    "cmake": {"cmake"}, "ctest": {"cmake"}, "ninja": {"ninja-build"}, "g++": {"g++"},
    "python3": {"fonttools", "python3-brotli", "python3-gi", "python3-selenium"},
    "node": {"nodejs"}, "npm": {"npm", "nodejs"}, "npx": {"npm", "nodejs"},
    "emcmake": {"emscripten"}, "emcc": {"emscripten"}, "em++": {"emscripten"}, "pyftsubset": {"fonttools"},
    "xvfb-run": {"xvfb"}, "Xvfb": {"xvfb"}, "xdotool": {"xdotool"}, "xdg-open": {"xdg-utils"},
    "dbus-run-session": {"dbus-daemon"}, "chromium": {"chromium"}, "chromedriver": {"chromium-driver"},
    "wine": {"wine"}, "wine64": {"wine64"}, "qemu-i386": {"qemu-user"}, "clang": {"clang"},
    "clang++": {"clang"}, "lintian": {"lintian"}, "dpkg-buildpackage": {"build-essential", "debhelper"},
    "desktop-file-validate": {"desktop-file-utils"}, "appstreamcli": {"appstream"},
    "zip": {"zip"}, "unzip": {"unzip"}, "localedef": {"locales"},
    "ordfange": {"ordfange"},
}

INLINE_CODE = re.compile(r"(`+)(.+?)\1", re.S)
LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"(?m)^[ ]{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(\s|$)")
FENCE = re.compile(r"^\s{0,3}(```+|~~~+)\s*([\w+-]*)")
SHELL_LANGUAGES = {"sh", "bash", "shell", "console"}
OPERATORS = {"&&", "||", ";", "|", "&", "(", ")"}
REDIRECTIONS = {">", ">>", "<", "<<", ">&", "<&", "&>", "2>", "2>>"}


def _suffix(word):
    return os.path.splitext(word.rstrip("/"))[1]


def _path_candidate(word):
    """The word as a path of the tree, or None when it names none."""
    word = word.strip(".,:;!?\"'()[]{}")
    if word.startswith("-") and "=" not in word:
        return None
    if "=" in word:
        word = word.split("=", 1)[1]
    if not word or "://" in word or word.startswith(("/", "~", "$", "@", "mailto:", "#")):
        return None
    if MEDIA_TYPE.match(word) or not re.search(r"[\w<]", os.path.basename(word.rstrip("/")) or word):
        return None
    if "/" in word:
        return word
    stem, suffix = os.path.splitext(word)
    return word if stem and suffix in PATH_SUFFIXES else None


class Tree:
    def __init__(self, root):
        self.root = pathlib.Path(root)
        self.names = set()
        for folder, folders, files in os.walk(self.root):
            relative = os.path.relpath(folder, self.root)
            folders[:] = [f for f in folders if f not in SKIPPED_FOLDERS
                          and not (relative == "." and PRODUCED_FOLDERS.match(f))]
            self.names.update(files)
        # The packages in the arrays of the install script, and those that
        # the tree builds itself.
        self.packages = set()
        script = self.root / "scripts/install-deps.sh"
        if script.is_file():
            text = re.sub(r"#.*", "", script.read_text(encoding="utf-8"))
            for array in re.findall(r"\w+\+?=\(([^)]*)\)", text):
                self.packages.update(word.split(":")[0] for word in array.split())
        control = self.root / "debian/control"
        if control.is_file():
            self.packages.update(re.findall(r"(?m)^Package:\s*(\S+)", control.read_text(encoding="utf-8")))

    def has_path(self, path, base):
        """Whether path, read from the folder base of the tree, is there."""
        if path in PRODUCED_NAMES or PRODUCED_FOLDERS.match(os.path.normpath(os.path.join(base, path))):
            return True
        if "/" not in path:
            if _suffix(path) not in BARE_SUFFIXES:
                return True
            pattern = re.compile(_glob_regex(path))
            return any(pattern.fullmatch(name) for name in self.names)
        target = os.path.normpath(os.path.join(base, path.rstrip("/")))
        if target.startswith(".."):
            return False
        if "<" in target or "*" in target:
            return any(True for _ in self.root.glob(re.sub(r"<[^>]*>", "*", target)))
        if (self.root / target).exists():
            return True
        # A program that the tree builds from the source of the same name
        # (bench/win32/startup_timer from startup_timer.cpp).
        return not _suffix(target) and any((self.root / (target + s)).is_file() for s in PROGRAM_SOURCES)

    def has_program(self, program):
        name = os.path.basename(program) if program.startswith("/") else program
        return name in STANDARD_PROGRAMS or bool(INSTALLED_PROGRAMS.get(name, set()) & self.packages)


def _glob_regex(name):
    return "".join(".*" if part.startswith("<") or part == "*" else re.escape(part)
                   for part in re.split(r"(<[^>]*>|\*)", name))


def _commands(line):
    """The words of each simple command of a shell line, comments left out."""
    lexer = shlex.shlex(line, posix=True, punctuation_chars=True)
    lexer.whitespace_split = True
    lexer.commenters = "#"
    commands, words = [], []
    try:
        tokens = list(lexer)
    except ValueError:
        tokens = line.split()
    skip_next = False
    for token in tokens:
        if skip_next:
            skip_next = False
        elif token in OPERATORS:
            commands.append(words)
            words = []
        elif token in REDIRECTIONS or re.fullmatch(r"\d?[<>]+&?", token):
            skip_next = True
        elif words or not re.fullmatch(r"[A-Za-z_]\w*=.*", token):
            words.append(token)
    commands.append(words)
    return [c for c in commands if c]


def problems(document, text, tree):
    """(line, message) for every fault of a document, given by its path from
    the root and its text."""
    found = []
    base = os.path.dirname(document)
    fence = None
    shell = False
    pending = ""
    paragraph = []  # (number, line) of the lines since the last blank line

    def check_path(number, word):
        path = _path_candidate(word)
        if path and not tree.has_path(path, "."):
            found.append((number, f"names {path}, which is not in the tree"))

    def check_paragraph():
        # Inline code and links may run over the end of a line, not of a
        # paragraph.
        text = "\n".join(line for _, line in paragraph)
        first = paragraph[0][0] if paragraph else 0
        for code in INLINE_CODE.finditer(text):
            for word in re.finditer(r"\S+", code.group(2)):
                check_path(first + text.count("\n", 0, code.start(2) + word.start()), word.group(0))
        # Code blanked out, keeping the offsets, so that a link's brackets in
        # code are no link.
        outside_code = INLINE_CODE.sub(lambda code: re.sub(r"[^\n]", " ", code.group(0)), text)
        targets = [(m.start(1), m.group(1)) for m in LINK.finditer(outside_code)]
        targets += [(m.start(1), m.group(1)) for m in REFERENCE.finditer(outside_code)]
        for offset, target in targets:
            if re.match(r"^[a-z][a-z0-9+.-]*:", target) or target.startswith("#"):
                continue
            target = target.split("#", 1)[0].split("?", 1)[0]
            if target and not tree.has_path(target, base):
                number = first + outside_code.count("\n", 0, offset)
                found.append((number, f"links to {target}, which is not in the tree"))
        paragraph.clear()

    for number, line in enumerate(text.splitlines(), 1):
        opening = FENCE.match(line)
        if fence:
            if opening and opening.group(1)[0] == fence[0] and len(opening.group(1)) >= len(fence) \
                    and not opening.group(2):
                fence = None
                continue
            if not shell:
                continue
            if line.rstrip().endswith("\\"):
                pending += line.rstrip()[:-1] + " "
                continue
            line, pending = pending + line, ""
            line = re.sub(r"^\s*\$\s+", "", line)
            comment = re.search(r"(^|\s)#.*", line)
            if comment:
                for word in comment.group(0).split():
                    check_path(number, word)
            for words in _commands(line):
                for word in words[1:]:
                    check_path(number, word)
                program = words[0]
                if "/" in program and not program.startswith("/"):
                    check_path(number, program)
                elif not tree.has_program(program):
                    found.append((number, f"runs {program}, which is neither a standard program nor one that "
                                          "scripts/install-deps.sh installs"))
            continue
        if opening:
            check_paragraph()
            fence = opening.group(1)
            shell = opening.group(2).lower() in SHELL_LANGUAGES
            continue
        if not line.strip():
            check_paragraph()
            continue
        paragraph.append((number, line))
    check_paragraph()
    return sorted(found)


def documents(root):
    root = pathlib.Path(root)
    names = ["README.md"] + sorted(p.relative_to(root).as_posix() for p in (root / "docs").glob("*.md"))
    return [name for name in names if (root / name).is_file()]


def check(root):
    tree = Tree(root)
    failed = False
    for document in documents(root):
        text = (pathlib.Path(root) / document).read_text(encoding="utf-8")
        for line, message in problems(document, text, tree):
            print(f"{document}:{line}: {message}")
            failed = True
    return 1 if failed else 0


# The tree the cases are checked against.
SELF_TEST_FILES = {
    "README.md": "",
    "scripts/play.sh": "",
    "bench/timer.cpp": "",
    "scripts/install-deps.sh": "packages=(cmake fonttools)  # and not wine\nwine=1\n",
    "debian/control": "Source: ordfange\n\nPackage: ordfange\n",
    "src/core/game.cpp": "",
    "src/platform/systemerror_win32.cpp": "",
    "docs/ordfange.png": "",
    "docs/building.md": "",
}
# A line of README.md, or of docs/NAME.md when it starts with "docs/NAME.md:",
# and what the check says of it ("" when nothing).
SELF_TEST_CASES = [
    ("Run `bash scripts/play.sh`, or `scripts/play.sh --web`.", ""),
    ("Run `scripts/plays.sh`.", "1: names scripts/plays.sh, which is not in the tree"),
    ("See `src/core/game.cpp` and `game.cpp`, `src/core/` and `src/platform/systemerror*.cpp`.", ""),
    ("See `session.cpp`.", "1: names session.cpp, which is not in the tree"),
    ("See `src/core/session.cpp`.", "1: names src/core/session.cpp"),
    ("A list such as `Fugle.txt`, or `<Category>.txt`, is the player's.", ""),
    ("Not the tree's: `~/.local/share/x`, `/usr/games`, `$XDG_DATA_HOME/a/b`, `http://127.0.0.1:8080/`, "
     "`application/wasm`, `@eslint/js`, `NODE_PATH=/usr/share/nodejs`, `\\ / : * ? \" < > |`, `.wasm`.", ""),
    ("`--site=build-web/site`, `LIST=ordlister/Frugt.txt`", "1: names ordlister/Frugt.txt"),
    ("Built: `build-web/site/`, `dist/ordfange-<version>-web.zip`, `build/ordfange`, `app-<hash>/`.", ""),
    ("`src/platform/systemerror_<name>.cpp` and `src/nowhere/<name>.cpp`",
     "1: names src/nowhere/<name>.cpp"),
    ("![A picture](docs/ordfange.png) and [more](docs/building.md#quick) and [site](https://example.org/a.md)", ""),
    ("![A picture](docs/missing.png)", "1: links to docs/missing.png, which is not in the tree"),
    ("docs/building.md:[Back](../README.md), ![picture](ordfange.png), `scripts/play.sh`", ""),
    ("docs/building.md:[Building](docs/building.md)", "1: links to docs/building.md"),
    ("[ref]: scripts/gone.sh", "1: links to scripts/gone.sh"),
    ("```sh\nbash scripts/play.sh   # starts scripts/play.sh\ncmake -S . -B build && ctest --test-dir build\n```", ""),
    ("```sh\nFOO=1 cmake --build build | tee build/log.txt > /dev/null\nbuild/tests/core_tests\n```", ""),
    ("```bash\nbash scripts/test.sh\n```", "2: names scripts/test.sh, which is not in the tree"),
    ("```sh\ncmake .\nwine x.exe\n```", "3: runs wine, which is neither a standard program nor one that "
                                       "scripts/install-deps.sh installs"),
    ("```sh\necho ok   # see scripts/old.sh\n```", "2: names scripts/old.sh"),
    ("```sh\nordfange --help\n```", ""),
    ("```sh\nbash \\\n  scripts/missing.sh\n```", "3: names scripts/missing.sh"),
    ("```sh\n/usr/bin/python3 scripts/play.sh --site=build-web/site\n```", ""),
    ("```text\nfrobnicate nothing/here.sh\n```\n`scripts/play.sh`", ""),
    ("Built from its source: `bench/timer`; `bench/clock` is not.", "1: names bench/clock,"),
    ("Code that runs over a line: `bash\nscripts/nothing.sh` and `scripts/play.sh`.",
     "2: names scripts/nothing.sh"),
    ("[A link\nover two lines](docs/gone.md)\n\n[fine](docs/building.md)", "2: links to docs/gone.md"),
]


def self_test():
    failures = 0
    with tempfile.TemporaryDirectory() as root:
        for name, text in SELF_TEST_FILES.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        tree = Tree(root)
        for case, expected in SELF_TEST_CASES:
            document, text = "README.md", case
            if re.match(r"^docs/\w+\.md:", case):
                document, text = case.split(":", 1)
            said = "\n".join(f"{line}: {message}" for line, message in problems(document, text, tree))
            if (not expected and said) or (expected and expected not in said) or (expected and "\n" in said):
                print(f"{case!r}: said {said!r}, expected {expected!r}")
                failures += 1
        # The whole run names the document and fails.
        pathlib.Path(root, "README.md").write_text("Intro\n\nRun `scripts/gone.sh`.\n", encoding="utf-8")
        if check(root) != 1:
            print("a stale README passed the whole check")
            failures += 1
    print(f"{len(SELF_TEST_CASES) + 1 - failures} of {len(SELF_TEST_CASES) + 1} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(check(sys.argv[1]))
