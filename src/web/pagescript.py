"""Writes the script's side of the page's contract (pagecontract.hpp): the
constants both sides agree on, the facade through which the script calls the
game's exported functions, the build's list of those exports, and the
page's functions that the game calls.

    pagescript.py CONTRACT_HPP CONTRACT_JS EXPORTS_JS EXPORTS_JSON CALLS_JS CALLS_LIBRARY CALLS_H DEPFILE

CONTRACT_JS: an ES module with a frozen object for each enum PAGE_ENUM names
(Form1Controller::KeyRoute: export const KeyRoute), its enumerators and
their values as read from the header named beside it (a path from the
contract's folder), and for each other list PAGE_<NAME>(X) of the contract
but PAGE_EXPORT and PAGE_CALL (IMPORT_LIMIT: export const ImportLimit).

EXPORTS_JS: an ES module with one function for each entry of PAGE_EXPORT,
named as the C++ function, that calls it in the game's instance (connect):
texts go in as UTF-8 the game takes over, an export of kind Handed takes
the bytes of its first argument (handed over through the Buffer export
first), and one of kind Event is heard only while the gate given to connect
says the game hears the player (else it answers undefined).

EXPORTS_JSON: the exported functions' symbols, for the link's
-sEXPORTED_FUNCTIONS (with main's).

CALLS_JS: an ES module exporting `page`, the object of the functions that
PAGE_CALL declares, each imported by its name from "@ordfange/page" (the
page's module page.js), so that one page.js lacks fails the bundle.

CALLS_LIBRARY: an emscripten library (the link's --js-library) with the
game's import page_<name> of each PAGE_CALL entry: it decodes the C++'s
arguments (a text or bytes as pointer and length) and calls
Module.page.<name>.

CALLS_H: the C++ declarations of those imports, and over each an inline
pagecall::<name> that takes its texts and bytes as std::string_view.

DEPFILE: the outputs' dependencies (the contract and the enums' headers),
for the build to run this again when one of them changes.

Fails on anything in a list it cannot read, and on an enum it cannot read
plainly: anything but names, each with no initializer or a plain integer
literal, between its braces (comments aside); a preprocessor line there; no
enum of that name in its header, or two.
"""

import json
import os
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
CALL_PARAMETER = re.compile(r"(Text|Bytes|View|Int|Bool)\s+([a-z_][a-z0-9_]*)")
CALL_RESULTS = ("Void", "Int", "Take")
QUALIFIED = re.compile(r"(?:[A-Za-z_][A-Za-z0-9_]*::)*[A-Za-z_][A-Za-z0-9_]*")
# An integer literal as plain as C++ and this script read alike: decimal,
# hexadecimal or binary, no suffix, no separator.
PLAIN_INTEGER = re.compile(r"-?(?:0|[1-9][0-9]*|0[xX][0-9a-fA-F]+|0[bB][01]+)")
# C++ source read as tokens only where it must be: comments (each becomes a
# space, or its newlines, so that lines stay lines), and the literals in
# which a comment's opening is text.
SOURCE_PIECE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.DOTALL)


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
    calls = None
    enums = None
    for match in LIST.finditer(header):
        if match.group(1) == "EXPORT":
            exports = export_list(entries_of(match))
            continue
        if match.group(1) == "CALL":
            calls = call_list(entries_of(match))
            continue
        if match.group(1) == "ENUM":
            enums = enum_list(entries_of(match))
            continue
        name = "".join(part.capitalize() for part in match.group(1).split("_"))
        found[name] = {}
        for fields in entries_of(match):
            where = f"PAGE_{match.group(1)} {fields[0]}"
            if not NAME.fullmatch(fields[0]) or len(fields) != 2:
                sys.exit(f"pagescript.py: {where}: an entry is X(Name, value)")
            found[name][fields[0]] = value(fields[1], where)
    if exports is None or calls is None or enums is None:
        sys.exit("pagescript.py: no PAGE_EXPORT, PAGE_CALL or PAGE_ENUM")
    return found, enums, exports, calls


def enum_list(entries):
    enums = []
    for fields in entries:
        where = f"PAGE_ENUM {fields[0]}"
        if len(fields) != 2 or not QUALIFIED.fullmatch(fields[0]) or not STRING.fullmatch(fields[1]):
            sys.exit(f"pagescript.py: {where}: an entry is X(Enum, \"header\"), Enum maybe Class::Enum")
        name = fields[0].split("::")[-1]
        if name in [item["name"] for item in enums]:
            sys.exit(f"pagescript.py: {where}: named twice")
        enums.append({"qualified": fields[0], "name": name, "header": json.loads(fields[1])})
    return enums


def without_comments(source):
    def blank(piece):
        text = piece.group(0)
        if text.startswith("//"):
            return " "
        if text.startswith("/*"):
            return " " + "\n" * text.count("\n")
        return text
    return SOURCE_PIECE.sub(blank, source)


def enumerators(item, folder):
    """The enumerators of the enum `item` names, in order, with their values."""
    where = f"PAGE_ENUM {item['qualified']} ({item['header']})"
    path = os.path.join(folder, item["header"])
    try:
        with open(path, encoding="utf-8", errors="surrogateescape") as header:
            source = without_comments(header.read())
    except OSError as error:
        sys.exit(f"pagescript.py: {where}: cannot read the header: {error.strerror}")
    # A class the enum is nested in must be in the header too.
    for scope in item["qualified"].split("::")[:-1]:
        if not re.search(rf"\b(?:class|struct)\s+{scope}\b", source):
            sys.exit(f"pagescript.py: {where}: no class {scope} in the header")
    # Its definitions: `enum [class|struct] Name [: type] {` (a declaration
    # without braces is none).
    opening = re.compile(rf"\benum\s+(?:(?:class|struct)\s+)?{item['name']}\s*(?::[^;{{}}]*)?\{{")
    found = list(opening.finditer(source))
    if not found:
        sys.exit(f"pagescript.py: {where}: no enum {item['name']} in the header")
    if len(found) > 1:
        sys.exit(f"pagescript.py: {where}: two enums {item['name']} in the header; the contract names one")
    start = found[0].end()
    end = source.find("}", start)
    body = source[start:end]
    if end < 0 or "{" in body:
        sys.exit(f"pagescript.py: {where}: the enum's braces do not close plainly")
    if any(line.strip().startswith("#") for line in body.splitlines()):
        sys.exit(f"pagescript.py: {where}: a preprocessor line inside the enum")
    read = {}
    next_value = 0
    names = [part.strip() for part in body.split(",")]
    if names[-1] == "":
        names.pop()  # the trailing comma
    if not names:
        sys.exit(f"pagescript.py: {where}: the enum has no enumerators")
    for part in names:
        name, equals, literal = (piece.strip() for piece in part.partition("="))
        if not NAME.fullmatch(name):
            sys.exit(f"pagescript.py: {where}: cannot read the enumerator {part!r}")
        if equals:
            if not PLAIN_INTEGER.fullmatch(literal):
                sys.exit(f"pagescript.py: {where}: {name}'s value {literal!r} is no plain integer literal")
            next_value = int(literal, 0)
        if name in read:
            sys.exit(f"pagescript.py: {where}: the enumerator {name} twice")
        read[name] = next_value
        next_value += 1
    return read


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


def call_list(entries):
    calls = []
    for fields in entries:
        where = f"PAGE_CALL {fields[0]}"
        if len(fields) < 2 or not re.fullmatch(r"[a-z][A-Za-z0-9]*", fields[0]):
            sys.exit(f"pagescript.py: {where}: an entry is X(name, result, parameter...), the name as the script's")
        name, result, *parameters = fields
        if result not in CALL_RESULTS:
            sys.exit(f"pagescript.py: {where}: the result is one of {', '.join(CALL_RESULTS)}")
        read = []
        for parameter in parameters:
            typed = CALL_PARAMETER.fullmatch(parameter)
            if not typed:
                sys.exit(f"pagescript.py: {where}: a parameter is `Kind name`, the kind Text, Bytes, View, Int "
                         f"or Bool, not {parameter!r}")
            read.append((typed.group(1), typed.group(2)))
        if name in [call["name"] for call in calls]:
            sys.exit(f"pagescript.py: {where}: declared twice")
        # A text's or bytes' length crosses as <name>_size beside it.
        taken = [name for _, name in read]
        taken += [name + "_size" for kind, name in read if kind in ("Text", "Bytes", "View")]
        if len(set(taken)) != len(taken):
            sys.exit(f"pagescript.py: {where}: two parameters of one name (a text's length is <name>_size)")
        calls.append({"name": name, "result": result, "parameters": read})
    return calls


def contract_script(found):
    lines = [
        "// What the page's script and the C++ agree on, written by the build from",
        "// src/web/pagecontract.hpp and the enums it names (pagescript.py): change",
        "// them there.",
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


def calls_script(calls):
    names = [call["name"] for call in calls]
    return "\n".join([
        "// The page's functions that the game calls, as the object the game's",
        "// module reaches as Module.page: written by the build from PAGE_CALL of",
        "// src/web/pagecontract.hpp (pagescript.py): change them there. Each is",
        "// page.js's export of that name.",
        "",
        "import {",
        *[f"  {name}," for name in names],
        '} from "@ordfange/page";',
        "",
        "export const page = Object.freeze({",
        *[f"  {name}," for name in names],
        "});",
        "",
    ])


# How the library takes each kind of parameter: the C++'s arguments, and
# the script's value made of them.
def decoded(kind, name):
    if kind == "Text":
        return [name, name + "_size"], f"UTF8ToString({name}, {name}_size)"
    if kind == "Bytes":
        return [name, name + "_size"], f"HEAPU8.slice({name}, {name} + {name}_size)"
    if kind == "View":
        return [name, name + "_size"], f"HEAPU8.subarray({name}, {name} + {name}_size)"
    if kind == "Bool":
        return [name], f"!!{name}"
    return [name], name


def calls_library(calls):
    lines = [
        "// The page's functions as the game's module imports them: written by the",
        "// build from PAGE_CALL of src/web/pagecontract.hpp (pagescript.py):",
        "// change them there. Each decodes what the C++ hands over and calls",
        "// the function of that name of the page (Module.page, which the script",
        "// hands the module when it starts it).",
        "",
        "mergeInto(LibraryManager.library, {",
    ]
    for call in calls:
        arguments, values = [], []
        for kind, name in call["parameters"]:
            taken, value = decoded(kind, name)
            arguments += taken
            values.append(value)
        invoke = f"Module.page.{call['name']}({', '.join(values)})"
        lines.append(f"  page_{call['name']}: function ({', '.join(arguments)}) {{")
        if call["result"] == "Take":
            # $ begins no parameter's name.
            lines.append(f"    const $text = {invoke};")
            lines.append("    return $text === null || $text === undefined ? 0 : allocateUTF8(String($text));")
        elif call["result"] == "Int":
            lines.append(f"    return {invoke} | 0;")
        else:
            lines.append(f"    {invoke};")
        lines.append("  },")
    lines.append("});")
    return "\n".join(lines) + "\n"


# The C++ side of each kind: the import's parameters, the wrapper's, and
# what the wrapper hands the import.
def cpp_parameter(kind, name):
    if kind in ("Text", "Bytes", "View"):
        return (f"const char* {name}, int {name}_size", f"std::string_view {name}",
                f"{name}.data(), static_cast<int>({name}.size())")
    return f"{kind.lower()} {name}", f"{kind.lower()} {name}", name


def calls_header(calls):
    results = {"Void": "void", "Int": "int", "Take": "char*"}
    imports, wrappers = [], []
    for call in calls:
        result = results[call["result"]]
        sides = [cpp_parameter(kind, name) for kind, name in call["parameters"]]
        taken, declared, handed = ([side[i] for side in sides] for i in range(3))
        imports.append(f"{result} page_{call['name']}({', '.join(taken)});")
        wrappers.append(f"inline {result} {call['name']}({', '.join(declared)}) {{\n"
                        f"  {'return ' if result != 'void' else ''}page_{call['name']}({', '.join(handed)});\n}}")
    return "\n".join([
        "// The page's functions that the game calls: written by the build from",
        "// PAGE_CALL of src/web/pagecontract.hpp (pagescript.py): change them",
        "// there. page_<name> is the game's import (pagecalls.lib.js), a text or",
        "// bytes as pointer and length; pagecall::<name> hands it std::string_view.",
        "// A char* is the script's text, for page::Take.",
        "#pragma once",
        "",
        "#include <string_view>",
        "",
        'extern "C" {',
        *imports,
        "}",
        "",
        "namespace pagecall {",
        "",
        "\n\n".join(wrappers),
        "",
        "}  // namespace pagecall",
        "",
    ])


def main(argv):
    if len(argv) != 9:
        sys.exit(__doc__)
    header_path, contract_path, exports_path, symbols_path, calls_path, library_path, cpp_path, depfile = argv[1:]
    with open(header_path, encoding="utf-8") as header:
        found, enums, exports, calls = lists(header.read())
    folder = os.path.dirname(os.path.abspath(header_path))
    read = {item["name"]: enumerators(item, folder) for item in enums}
    clash = sorted(set(read) & set(found))
    if clash:
        sys.exit(f"pagescript.py: PAGE_ENUM {clash[0]}: a list of that name too")
    symbols = ["_main"] + ["_" + item["name"] for item in exports]
    outputs = (
        (contract_path, contract_script({**read, **found})),
        (exports_path, exports_script(exports)),
        (symbols_path, json.dumps(symbols) + "\n"),
        (calls_path, calls_script(calls)),
        (library_path, calls_library(calls)),
        (cpp_path, calls_header(calls)),
    )
    for path, text in outputs:
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
    sources = [os.path.abspath(header_path)] + sorted({os.path.normpath(os.path.join(folder, item["header"]))
                                                      for item in enums})
    with open(depfile, "w", encoding="utf-8") as out:
        escaped = [path.replace(" ", "\\ ") for path in [os.path.abspath(contract_path)] + sources]
        out.write(f"{escaped[0]}: {' '.join(escaped[1:])}\n")


if __name__ == "__main__":
    main(sys.argv)
