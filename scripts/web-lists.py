#!/usr/bin/env python3
"""Puts a folder of word lists into a built site as the site's lists, and
writes the site's service worker for what the site then holds.

    web-lists.py SITE FOLDER
    web-lists.py --check FOLDER     checks the names only

SITE is a site put together by scripts/build-web.sh (its index.html and
app-<hash>/); FOLDER holds the lists, one file "<name>.txt" each (the ".txt"
in any letter case). Every list is copied byte for byte into SITE/lister/,
named by a hash of its bytes, and SITE/lister/index.json names them, as a
static host lists no folders:

    {"lists": [{"name": "Fugle.txt", "file": "3f2a....txt"}, ...]}

The names are those the page's store takes (src/platform/browserliststore):
Windows-1252 text ending in ".txt", with something before it, no "\\" and no
control character, at most 255 bytes of UTF-8, no two alike but for letter
case. A name that breaks a rule stops the build with the reason; other
files (no ".txt"; hidden ones, such as the "._Fugle.txt" that some systems
leave beside a copied file) are left out, and said so.

sw.js then caches exactly the site's files (the scripts' source maps aside),
under a version made of the app's and the lists' hashes, so that new lists
alone make a new version.
"""

import base64
import hashlib
import json
import os
import shutil
import stat
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAX_NAME_BYTES = 255


class ListError(Exception):
    pass


def name_fault(name):
    """Why a file name ending in .txt can be no list, or None."""
    stem = name[:-4]
    if not stem:
        return "there is no name before .txt"
    try:
        name.encode("utf-8")
    except UnicodeEncodeError:
        return "the name is not UTF-8"
    try:
        name.encode("cp1252")
    except UnicodeEncodeError:
        bad = "".join(sorted({c for c in name if not _cp1252(c)}))
        return f"the game's lists are named in Windows-1252, which has no {bad!r}"
    if "\\" in name:
        return 'the name holds a "\\"'
    if any(ord(c) < 32 for c in name):
        return "the name holds a control character"
    if len(name.encode("utf-8")) > MAX_NAME_BYTES:
        return f"the name is longer than {MAX_NAME_BYTES} bytes of UTF-8"
    return None


def _cp1252(character):
    try:
        character.encode("cp1252")
        return True
    except UnicodeEncodeError:
        return False


def read_lists(folder):
    """The lists of the folder: [(name, bytes)] sorted by name. Raises
    ListError naming every bad name; says on stderr what it leaves out."""
    if not os.path.isdir(folder):
        raise ListError(f"{folder}: no such folder")
    faults = []
    lists = []
    folded = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        shown = "".join(c if ord(c) >= 32 else f"\\x{ord(c):02x}"
                        for c in name.encode("utf-8", "surrogateescape").decode("utf-8", "replace"))
        if not name.lower().endswith(".txt") or name.startswith("."):
            print(f"web-lists: left out (no list): {shown}", file=sys.stderr)
            continue
        fault = name_fault(name)
        if fault is None:
            try:
                if not stat.S_ISREG(os.stat(path).st_mode):
                    fault = "it is not a file"
            except OSError as error:
                fault = f"it cannot be read ({error.strerror})"
        if fault is None:
            key = name.lower()
            if key in folded:
                fault = f'it differs from "{folded[key]}" only in letter case'
            folded[key] = name
        if fault:
            faults.append(f'"{shown}": {fault}')
            continue
        with open(path, "rb") as f:
            lists.append((name, f.read()))
    if faults:
        raise ListError("these files cannot be lists of the game:\n  " + "\n  ".join(faults))
    return lists


def put_lists(site, lists):
    """Writes SITE/lister/: the lists by the hash of their bytes, and the
    index. Gives the index's bytes."""
    target = os.path.join(site, "lister")
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    index = []
    for name, data in lists:
        file = hashlib.sha256(data).hexdigest()[:32] + ".txt"
        with open(os.path.join(target, file), "wb") as out:
            out.write(data)
        index.append({"name": name, "file": file})
    text = (json.dumps({"lists": index}, ensure_ascii=False, indent=1) + "\n").encode("utf-8")
    with open(os.path.join(target, "index.json"), "wb") as out:
        out.write(text)
    return text


def write_worker(site, lists_index):
    apps = [name for name in os.listdir(site) if name.startswith("app-")]
    if len(apps) != 1:
        raise ListError(f"{site}: not one app-<hash>/ folder but {len(apps)}: is it a site that build-web.sh made?")
    version = apps[0][len("app-"):] + "-" + hashlib.sha256(lists_index).hexdigest()[:8]
    files = {}
    for folder, folders, names in os.walk(site):
        folders.sort()
        for name in sorted(names):
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            # The scripts' source maps are for a developer's tools, which
            # fetch them when asked: no player's cache holds them. The site's
            # lister/ordlister.zip is the school's to replace at any time,
            # and the worker always asks the network for it.
            if path not in ("sw.js", "lister/ordlister.zip") and not path.endswith(".map"):
                with open(os.path.join(folder, name), "rb") as f:
                    files[path] = base64.b64encode(hashlib.sha256(f.read()).digest()).decode()
    # The start page by its folder's name too, as a player's address has it.
    files = {"./": files["index.html"], **files}
    with open(os.path.join(REPO, "src", "web", "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    assert "@VERSION@" in worker and "{/* @FILES@ */}" in worker
    worker = worker.replace("@VERSION@", version).replace("{/* @FILES@ */}", json.dumps(files, indent=2))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as out:
        out.write(worker)
    return version


def main(argv):
    if len(argv) != 3:
        print("usage: web-lists.py SITE FOLDER | --check FOLDER", file=sys.stderr)
        return 2
    site, folder = argv[1:]
    try:
        lists = read_lists(folder)
        if site == "--check":
            return 0
        version = write_worker(site, put_lists(site, lists))
    except ListError as error:
        print(f"web-lists: {error}", file=sys.stderr)
        return 1
    print(f"web-lists: {len(lists)} lists from {folder} (version {version})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
