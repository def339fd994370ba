#!/usr/bin/env python3
"""Fails when a source file of the core or the layouts holds text that is not
plain ASCII outside its comments.

Game text is Windows-1252 bytes in std::string. A literal typed with a letter
such as "ae" in the editor's UTF-8 would compile and put two wrong bytes in the
game, so in these layers every character beyond ASCII is written as a \\xNN
escape of its Windows-1252 code ("g\\xE6ttet"). Comments may show the letters
themselves. A hex escape takes every hex digit after it, so one of more than
two digits is refused too: "Bl\\xE5b" must be written "Bl\\xE5" "b".

Usage: check_source_encoding.py DIRECTORY...   checks every C++ source below
       check_source_encoding.py --self-test   checks the checker
"""

import pathlib
import sys

SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".cc"}
RAW_PREFIXES = {b"R", b"u8R", b"uR", b"UR", b"LR"}
HEX_DIGITS = b"0123456789abcdefABCDEF"


def _literal_end(source, start, quote):
    """The index just past the ordinary string or character literal at start,
    and the problems of its escapes."""
    problems = []
    i = start + 1
    while i < len(source) and source[i:i + 1] not in (quote, b"\n"):
        if source[i:i + 1] == b"\\":
            if source[i + 1:i + 2] == b"x":
                digits = 0
                while source[i + 2 + digits:i + 3 + digits] and source[i + 2 + digits] in HEX_DIGITS:
                    digits += 1
                if digits > 2:
                    problems.append((i, "a hex escape of more than two digits; end the literal after two"))
            i += 2
        else:
            i += 1
    return i + 1, problems


def problems(source):
    """(line, message) for every fault in a C++ source given as bytes."""
    found = []
    word = b""  # the identifier or number just before the current byte

    def report(index, message):
        found.append((source.count(b"\n", 0, index) + 1, message))

    i = 0
    while i < len(source):
        byte = source[i:i + 1]
        if source.startswith(b"//", i):
            end = source.find(b"\n", i)
            i = len(source) if end < 0 else end
            continue
        if source.startswith(b"/*", i):
            end = source.find(b"*/", i + 2)
            i = len(source) if end < 0 else end + 2
            continue
        if byte == b'"' or (byte == b"'" and not word[:1].isdigit()):
            if byte == b'"' and word in RAW_PREFIXES:
                open_paren = source.find(b"(", i)
                close = b")" + source[i + 1:open_paren] + b'"'
                end = source.find(close, open_paren)
                end = len(source) if end < 0 or open_paren < 0 else end + len(close)
                escapes = []
            else:
                end, escapes = _literal_end(source, i, byte)
            for index, message in escapes:
                report(index, message)
            for index in range(i, min(end, len(source))):
                if source[index] >= 0x80:
                    report(index, "a non-ASCII byte in a literal; write Windows-1252 text as \\xNN escapes")
                    break
            i = end
            word = b""
            continue
        if source[i] >= 0x80:
            report(i, "a non-ASCII byte outside comments and literals")
        word = word + byte if (byte.isalnum() or byte in b"_'") else b""
        i += 1
    return found


def check_directories(directories):
    failed = False
    for directory in map(pathlib.Path, directories):
        if not directory.is_dir():
            print(f"{directory}: no such directory")
            failed = True
            continue
        for path in sorted(p for p in directory.rglob("*") if p.suffix in SOURCE_SUFFIXES):
            for line, message in problems(path.read_bytes()):
                print(f"{path}:{line}: {message}")
                failed = True
    return 1 if failed else 0


# Sources and whether the check must pass them.
SELF_TEST_CASES = [
    ('const char* won = "Hurra, det er g\\xE6ttet";\n', True),
    ('const char* won = "Hurra, det er gættet";\n', False),
    ("// gættet\nint x = 1;\n", True),
    ("/* æ\n   ø */ int x = 1;\n", True),
    ('const char* url = "a//b"; const char* s = "ø";\n', False),
    ('const char* s = "\\"//"; // å\n', True),
    ("int n = 1'000; char c = 'æ';\n", False),
    ("char quote = '\"'; // æ\n", True),
    ('auto raw = R"x(")")x"; // æ\n', True),
    ('auto raw = R"(æ)";\n', False),
    ("int bjørn = 0;\n", False),
    ('const char* s = "Bl\\xE5be";\n', False),
    ('const char* s = "Bl\\xE5" "be";\n', True),
    ('const char* s = "\\\\xE5be";\n', True),
]


def self_test():
    failures = 0
    for source, passes in SELF_TEST_CASES:
        found = problems(source.encode("utf-8"))
        if (not found) != passes:
            print(f"{'passed' if not found else 'refused'} but should not have: {source!r} {found}")
            failures += 1
    print(f"{len(SELF_TEST_CASES) - failures} of {len(SELF_TEST_CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(check_directories(sys.argv[1:]))
