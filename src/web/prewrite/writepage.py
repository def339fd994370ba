#!/usr/bin/env python3
"""Puts the main window that ordfange_prewrite wrote (one step to a line,
see prewrite.cpp) into the page, for scripts/build-web.sh:

    writepage.py css STEPS STYLESHEET
        appends the window's styles to the style sheet, one rule per
        element ("#Edit1{left:8px;...}"): the page's Content-Security-Policy
        allows no style written into the markup;
    writepage.py html STEPS SHELL OUT ASSETS PRELOADS FIT STYLESHEET
        writes the page: SHELL (shell.html) with the window's elements put
        in, ASSETS (the versioned folder, "app-<hash>/") for "@ASSETS@",
        PRELOADS for "@FONT_PRELOADS@", and the script FIT put in for
        "@FIRST_FIT@" with the window's size (its client area from the
        steps, its menu bar from STYLESHEET), its hash allowed by the
        page's policy.

The shell's markup is kept as written; only the elements the steps touch
are written anew.
"""

import base64
import hashlib
import html
import html.parser
import json
import re
import sys

# Attributes whose presence is their value: written bare ("hidden"), as the
# live page's setAttribute(name, "") makes them.
BOOLEAN = {"checked", "disabled", "hidden", "inert", "multiple", "readonly", "required", "selected"}
VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}
ID = re.compile(r"[A-Za-z][A-Za-z0-9_-]*\Z")


class Element:
    def __init__(self, tag, attributes, raw=None):
        self.tag = tag
        self.attributes = attributes   # [name, value or None], in order
        self.raw = raw                 # the start tag as written, while untouched
        self.children = []             # Elements and markup as written

    def set(self, name, value):
        self.raw = None
        for pair in self.attributes:
            if pair[0] == name:
                pair[1] = value
                return
        self.attributes.append([name, value])

    def remove(self, name):
        self.raw = None
        self.attributes = [pair for pair in self.attributes if pair[0] != name]

    def markup(self):
        start = self.raw
        if start is None:
            start = "<" + self.tag + "".join(
                f" {name}" if value is None else f' {name}="{html.escape(value, quote=True)}"'
                for name, value in self.attributes) + ">"
        if self.tag in VOID:
            return start
        inner = "".join(child if isinstance(child, str) else child.markup() for child in self.children)
        return f"{start}{inner}</{self.tag}>"


class Document:
    """What the shell holds around and before its root element: the doctype,
    comments, and the <html> element. Not an element itself, so it writes no
    tag of its own: a nameless "<>" before the doctype would put the page in
    quirks mode and move its <head> (the policy with it) into the body."""

    def __init__(self):
        self.children = []

    def markup(self):
        return "".join(child if isinstance(child, str) else child.markup() for child in self.children)


class Parser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.root = Document()
        self.open = [self.root]
        self.ids = {}

    def _add(self, tag, attributes, raw):
        element = Element(tag, [[name, value] for name, value in attributes], raw)
        self.open[-1].children.append(element)
        for name, value in attributes:
            if name == "id":
                self.ids[value] = element
        return element

    def handle_starttag(self, tag, attributes):
        element = self._add(tag, attributes, self.get_starttag_text())
        if tag not in VOID:
            self.open.append(element)

    def handle_startendtag(self, tag, attributes):
        self._add(tag, attributes, self.get_starttag_text())

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        while len(self.open) > 1:
            if self.open.pop().tag == tag:
                return
        raise SystemExit(f"writepage: </{tag}> closes nothing")

    def handle_data(self, data):
        self.open[-1].children.append(data)

    def handle_entityref(self, name):
        self.open[-1].children.append(f"&{name};")

    def handle_charref(self, name):
        self.open[-1].children.append(f"&#{name};")

    def handle_comment(self, data):
        self.open[-1].children.append(f"<!--{data}-->")

    def handle_decl(self, decl):
        self.open[-1].children.append(f"<!{decl}>")


def steps(path):
    with open(path, encoding="utf-8") as lines:
        return [json.loads(line) for line in lines if line.strip()]


def styles(all_steps):
    rules = {}
    for step in all_steps:
        if step[0] == "style":
            _, element, name, value = step
            if not ID.match(element) or any(c in value for c in "{};<"):
                raise SystemExit(f"writepage: no rule for {element!r}: {name}: {value!r}")
            rules.setdefault(element, {})[name] = value
    return "".join(f"#{element}{{{';'.join(f'{n}:{v}' for n, v in props.items())}}}\n"
                   for element, props in rules.items())


def write_css(steps_path, stylesheet):
    with open(stylesheet, "a", encoding="utf-8") as out:
        out.write("\n/* The main window, as its layout places it (written by the build). */\n")
        out.write(styles(steps(steps_path)))


def window_size(steps_path, stylesheet):
    """The main window's size in CSS pixels: its client area, as the layout
    has it, under the menu bar, as the style sheet has it."""
    client = {}
    for step in steps(steps_path):
        if step[0] == "style" and step[1] == "Form1-client" and step[2] in ("width", "height"):
            client[step[2]] = int(step[3].removesuffix("px"))
    with open(stylesheet, encoding="utf-8") as source:
        menu = re.search(r"#menubar \{[^}]*?\bheight: (\d+)px", source.read())
    if len(client) != 2 or not menu:
        raise SystemExit("writepage: the main window's size is not to be found")
    return client["width"], client["height"] + int(menu.group(1))


def write_html(steps_path, shell, out_path, assets, preloads, fit_path, stylesheet):
    parser = Parser()
    with open(shell, encoding="utf-8") as source:
        parser.feed(source.read().replace("@ASSETS@", assets))
    parser.close()
    ids = parser.ids

    def find(element_id):
        if element_id not in ids:
            raise SystemExit(f"writepage: the page has no element {element_id!r}")
        return ids[element_id]

    for step in steps(steps_path):
        kind, element_id, *rest = step
        if kind == "create":
            tag, new_id, before = rest
            parent = find(element_id)
            element = Element(tag, [["id", new_id]])
            ids[new_id] = element
            at = parent.children.index(ids[before]) if before and ids.get(before) in parent.children \
                else len(parent.children)
            parent.children.insert(at, element)
        elif kind == "attribute":
            name, value = rest
            find(element_id).set(name, None if value == "" and name in BOOLEAN else value)
        elif kind == "text":
            find(element_id).children = [html.escape(rest[0], quote=False)]
        elif kind == "value":
            if rest[0]:
                find(element_id).set("value", rest[0])
        elif kind == "hidden":
            if rest[0] == "1":
                find(element_id).set("hidden", None)
            else:
                find(element_id).remove("hidden")
        elif kind == "picture":
            find(element_id).set("src", assets + "pictures/" + rest[0])
        elif kind != "style":
            raise SystemExit(f"writepage: unknown step {step!r}")

    page = parser.root.markup()
    if not page.lstrip().startswith("<!DOCTYPE html>"):
        raise SystemExit("writepage: the page does not begin with <!DOCTYPE html>")
    with open(fit_path, encoding="utf-8") as source:
        fit = source.read()
    width, height = window_size(steps_path, stylesheet)
    fit = fit.replace("@WINDOW_WIDTH@", str(width)).replace("@WINDOW_HEIGHT@", str(height))
    digest = base64.b64encode(hashlib.sha256(fit.encode("utf-8")).digest()).decode()
    policy = "script-src 'self' 'wasm-unsafe-eval'"
    for marker, value in (("@FONT_PRELOADS@\n", preloads), ("@FIRST_FIT@", f"<script>{fit}</script>"),
                          (policy, f"{policy} 'sha256-{digest}'")):
        if page.count(marker) != 1:
            raise SystemExit(f"writepage: the page holds {marker!r} {page.count(marker)} times, not once")
        page = page.replace(marker, value)
    with open(out_path, "w", encoding="utf-8") as out:
        out.write(page)


if __name__ == "__main__":
    if sys.argv[1:2] == ["css"] and len(sys.argv) == 4:
        write_css(*sys.argv[2:])
    elif sys.argv[1:2] == ["html"] and len(sys.argv) == 9:
        write_html(*sys.argv[2:])
    else:
        raise SystemExit(__doc__)
