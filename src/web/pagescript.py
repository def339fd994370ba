"""Joins the page's script: the constants of pagecontract.hpp first, as
PageContract, then the script's files in the order given, into the one
--pre-js of the web target (src/web/CMakeLists.txt).

    pagescript.py CONTRACT_HPP CONTRACT_JS OUT_JS FILE...

Writes CONTRACT_JS (the constants alone) and OUT_JS (everything). A list
PAGE_<NAME>(X) of the header becomes PageContract.<Name> (KEY_ROUTE:
KeyRoute); an entry's third field, where a list has one, becomes
PageContract.<Name>Element. Fails on anything in a list it cannot read.
"""

import json
import re
import sys

LIST = re.compile(r"^#define PAGE_([A-Z_]+)\(X\)((?:.*\\\n)*.*)$", re.MULTILINE)
ENTRY = re.compile(r"X\(([^()]*)\)")
NUMBER = re.compile(r"-?[0-9]+")
STRING = re.compile(r'"[^"\\]*"')
NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def value(field, where):
    if NUMBER.fullmatch(field):
        return int(field)
    if STRING.fullmatch(field):
        return json.loads(field)
    if NAME.fullmatch(field):
        return field  # a control's layout name: its element id
    sys.exit(f"pagescript.py: {where}: cannot read {field!r}")


def lists(header):
    found = {}
    for match in LIST.finditer(header):
        name = "".join(part.capitalize() for part in match.group(1).split("_"))
        body = match.group(2).replace("\\\n", " ")
        entries = [[field.strip() for field in entry.split(",")] for entry in ENTRY.findall(body)]
        if not entries or ENTRY.sub("", body).strip():
            sys.exit(f"pagescript.py: PAGE_{match.group(1)}: not a list of X(...) entries")
        found[name] = {}
        for fields in entries:
            where = f"PAGE_{match.group(1)} {fields[0]}"
            if not NAME.fullmatch(fields[0]) or len(fields) not in (2, 3):
                sys.exit(f"pagescript.py: {where}: an entry is X(Name, value) or X(Name, value, id)")
            found[name][fields[0]] = value(fields[1], where)
            if len(fields) == 3:
                found.setdefault(name + "Element", {})[fields[0]] = value(fields[2], where)
    if not found:
        sys.exit("pagescript.py: no PAGE_ lists")
    return found


def contract_script(found):
    lines = [
        "// What the page's script and the C++ agree on, written by the build from",
        "// src/web/pagecontract.hpp (pagescript.py): change it there.",
        "/* exported PageContract */",
        "",
        "const PageContract = Object.freeze({",
    ]
    for name, entries in found.items():
        members = ", ".join(f"{key}: {json.dumps(item)}" for key, item in entries.items())
        lines.append(f"  {name}: Object.freeze({{ {members} }}),")
    lines.append("});")
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    header_path, contract_path, out_path, *files = argv[1:]
    with open(header_path, encoding="utf-8") as header:
        contract = contract_script(lists(header.read()))
    parts = [contract]
    for path in files:
        with open(path, encoding="utf-8") as part:
            parts.append(part.read())
    for path, text in ((contract_path, contract), (out_path, "\n".join(parts))):
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main(sys.argv)
