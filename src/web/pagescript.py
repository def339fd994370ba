"""Writes the script's side of the page's contract (pagecontract.hpp): the
constants both sides agree on, the facade through which the script calls the
game's exported functions, and the build's list of those exports.

    pagescript.py CONTRACT_HPP CONTRACT_JS EXPORTS_JS EXPORTS_JSON

CONTRACT_JS: an ES module with a frozen object for each list PAGE_<NAME>(X)
of the header but PAGE_EXPORT (KEY_ROUTE: export const KeyRoute); an
entry's third field, where a list has one, goes to <Name>Element.

EXPORTS_JS: an ES module with one function for each entry of PAGE_EXPORT,
named as the C++ function, that calls it in the game's instance (connect):
texts go in as UTF-8 the game takes over, an export of kind Handed takes
the bytes of its first argument (handed over through the Buffer export
first), and one of kind Event is heard only while the gate given to connect
says the game hears the player (else it answers undefined).

EXPORTS_JSON: the exported functions' symbols, for the link's
-sEXPORTED_FUNCTIONS (with main's).

Fails on anything in a list it cannot read.
"""

import json
import re
import sys

LIST = re.compile(r"^#define PAGE_([A-Z_]+)\(X\)((?:.*\\\n)*.*)$", re.MULTILINE)
ENTRY = re.compile(r"X\(([^()]*)\)")
NUMBER = re.compile(r"-?[0-9]+")
STRING = re.compile(r'"(?:[^"\\]|\\[tn])*"')
NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
PARAMETER = re.compile(r"(int|char\*)\s*([a-z_][a-z0-9_]*)")
EXPORT_KINDS = ("Event", "Answer", "Handed", "Buffer")
RESULTS = ("void", "int", "char*")


def value(field, where):
    if NUMBER.fullmatch(field):
        return int(field)
    if STRING.fullmatch(field):
        return json.loads(field)
    if NAME.fullmatch(field):
        return field  # a control's layout name: its element id
    sys.exit(f"pagescript.py: {where}: cannot read {field!r}")


def entries_of(match):
    body = match.group(2).replace("\\\n", " ")
    entries = [[field.strip() for field in entry.split(",")] for entry in ENTRY.findall(body)]
    if not entries or ENTRY.sub("", body).strip():
        sys.exit(f"pagescript.py: PAGE_{match.group(1)}: not a list of X(...) entries")
    return entries


def lists(header):
    found = {}
    exports = None
    for match in LIST.finditer(header):
        if match.group(1) == "EXPORT":
            exports = export_list(entries_of(match))
            continue
        name = "".join(part.capitalize() for part in match.group(1).split("_"))
        found[name] = {}
        for fields in entries_of(match):
            where = f"PAGE_{match.group(1)} {fields[0]}"
            if not NAME.fullmatch(fields[0]) or len(fields) not in (2, 3):
                sys.exit(f"pagescript.py: {where}: an entry is X(Name, value) or X(Name, value, id)")
            found[name][fields[0]] = value(fields[1], where)
            if len(fields) == 3:
                found.setdefault(name + "Element", {})[fields[0]] = value(fields[2], where)
    if not found or exports is None:
        sys.exit("pagescript.py: no PAGE_ lists, or no PAGE_EXPORT")
    return found, exports


def export_list(entries):
    exports = []
    buffers = 0
    for fields in entries:
        where = f"PAGE_EXPORT {fields[0]}"
        if len(fields) < 3 or not re.fullmatch(r"web_[a-z0-9_]+", fields[0]):
            sys.exit(f"pagescript.py: {where}: an entry is X(web_name, kind, result, parameter...)")
        name, kind, result, *parameters = fields
        if kind not in EXPORT_KINDS:
            sys.exit(f"pagescript.py: {where}: the kind is one of {', '.join(EXPORT_KINDS)}")
        if result not in RESULTS:
            sys.exit(f"pagescript.py: {where}: the result is one of {', '.join(RESULTS)}")
        read = []
        for parameter in parameters:
            typed = PARAMETER.fullmatch(parameter)
            if not typed:
                sys.exit(f"pagescript.py: {where}: a parameter is `int name` or `char* name`, not {parameter!r}")
            read.append((typed.group(1), typed.group(2)))
        if kind == "Handed" and "bytes" in [camel(n) for _, n in read]:
            sys.exit(f"pagescript.py: {where}: the bytes handed over are the facade's first argument, `bytes`")
        if kind == "Buffer":
            buffers += 1
            if result != "char*" or [t for t, _ in read] != ["int"]:
                sys.exit(f"pagescript.py: {where}: the Buffer export takes a size and gives the room")
        exports.append({"name": name, "kind": kind, "result": result, "parameters": read})
    if buffers != 1:
        sys.exit("pagescript.py: PAGE_EXPORT needs one export of kind Buffer")
    return exports


def contract_script(found):
    lines = [
        "// What the page's script and the C++ agree on, written by the build from",
        "// src/web/pagecontract.hpp (pagescript.py): change it there.",
        "",
    ]
    for name, entries in found.items():
        members = ", ".join(f"{key}: {json.dumps(item)}" for key, item in entries.items())
        lines.append(f"export const {name} = Object.freeze({{ {members} }});")
    return "\n".join(lines) + "\n"


def camel(name):
    head, *rest = name.split("_")
    return head + "".join(part.capitalize() for part in rest)


def exports_script(exports):
    buffer = next(item["name"] for item in exports if item["kind"] == "Buffer")
    lines = [
        "// The game's exported functions, the only way the page's script calls",
        "// the C++: written by the build from PAGE_EXPORT of",
        "// src/web/pagecontract.hpp (pagescript.py): change them there.",
        "",
        "// The facade's own names begin with $, which no parameter's does.",
        "let $game = null;",
        "let $hears = () => false;",
        "",
        "// The game's instance, once it runs, and the gate of its Event exports:",
        "// whether the game hears the player now.",
        "export function connect(instance, gate) {",
        "  $game = instance;",
        "  $hears = gate;",
        "}",
        "",
        "// A text the game takes over (UTF-8 in its memory); null for none.",
        "function $text(value) {",
        "  return value === null || value === undefined ? 0 : $game.allocateUTF8(String(value));",
        "}",
        "",
        "// Bytes for the export called next, copied into the room the game makes.",
        "function $handOver(bytes) {",
        "  if (!bytes) return;",
        f"  const at = $game._{buffer}(bytes.length);",
        "  $game.HEAPU8.set(bytes, at);",
        "}",
    ]
    for item in exports:
        if item["kind"] == "Buffer":
            continue
        names = [camel(name) for _, name in item["parameters"]]
        arguments = ", ".join(f"$text({camel(name)})" if kind == "char*" else camel(name)
                              for kind, name in item["parameters"])
        signature = (["bytes"] if item["kind"] == "Handed" else []) + names
        lines.append("")
        lines.append(f"export function {item['name']}({', '.join(signature)}) {{")
        if item["kind"] == "Event":
            lines.append("  if (!$game || !$hears()) return undefined;")
        if item["kind"] == "Handed":
            lines.append("  $handOver(bytes);")
        call = f"$game._{item['name']}({arguments})"
        lines.append(f"  {'return ' if item['result'] != 'void' else ''}{call};")
        lines.append("}")
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    header_path, contract_path, exports_path, symbols_path = argv[1:]
    with open(header_path, encoding="utf-8") as header:
        found, exports = lists(header.read())
    symbols = ["_main"] + ["_" + item["name"] for item in exports]
    outputs = (
        (contract_path, contract_script(found)),
        (exports_path, exports_script(exports)),
        (symbols_path, json.dumps(symbols) + "\n"),
    )
    for path, text in outputs:
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main(sys.argv)
