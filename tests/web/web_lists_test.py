#!/usr/bin/env python3
"""scripts/web-lists.py: which names a folder's lists may have on the site,
and what it puts into a site."""

import base64
import hashlib
import importlib.util
import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
loading = importlib.util.spec_from_file_location("weblists", os.path.join(ROOT, "scripts", "web-lists.py"))
weblists = importlib.util.module_from_spec(loading)
loading.loader.exec_module(weblists)


def folder_of(files):
    folder = tempfile.TemporaryDirectory()
    for name, data in files.items():
        with open(os.path.join(folder.name, name), "wb") as out:
            out.write(data)
    return folder


class NamesTest(unittest.TestCase):
    def test_names_the_store_takes_and_those_it_refuses(self):
        cases = [
            ("Fugle.txt", None),
            ("bjørn.TXT", None),
            ("Fugle € Œ.txt", None),
            ("Straße.txt", None),
            (".txt", "no name before"),
            ("a\\b.txt", '"\\"'),
            ("a\tb.txt", "control character"),
            ("Ω.txt", "Windows-1252"),
            ("æ" * 126 + ".txt", "longer than 255"),
        ]
        for name, fault in cases:
            with self.subTest(name=name):
                found = weblists.name_fault(name)
                if fault is None:
                    self.assertIsNone(found)
                else:
                    self.assertIn(fault, found or "")

    def test_a_folder_with_a_bad_name_is_refused_whole_and_other_files_left_out(self):
        with folder_of({"Dyr.txt": b"Ko", "DYR.txt": b"Gris", "a\\b.txt": b"x", "noter.md": b"x",
                        "._Dyr.txt": b"\0"}) as folder:
            with self.assertRaises(weblists.ListError) as refused:
                weblists.read_lists(folder)
            message = str(refused.exception)
            self.assertIn("only in letter case", message)
            self.assertIn('"a\\b.txt": the name holds', message)
            self.assertNotIn("noter.md", message)
        with folder_of({"Dyr.txt": b"Ko", "noter.md": b"x", "._Dyr.txt": b"\0"}) as folder:
            self.assertEqual(weblists.read_lists(folder), [("Dyr.txt", b"Ko")])
        with self.assertRaises(weblists.ListError):
            weblists.read_lists(os.path.join(ROOT, "no such folder"))


class SiteTest(unittest.TestCase):
    def test_lists_copied_byte_for_byte_named_in_the_index_and_cached_by_a_new_version(self):
        every = bytes(range(256))
        with tempfile.TemporaryDirectory() as site:
            os.makedirs(os.path.join(site, "app-0123abcd"))
            open(os.path.join(site, "index.html"), "w").close()
            versions = []
            for lists in ([("Bjørn.txt", every), ("Dyr.txt", b"Ko\r\n")], [("Bjørn.txt", every)]):
                versions.append(weblists.write_worker(site, weblists.put_lists(site, lists)))
                with open(os.path.join(site, "lister", "index.json"), encoding="utf-8") as f:
                    index = json.load(f)["lists"]
                self.assertEqual([entry["name"] for entry in index], [name for name, _ in lists])
                for entry, (_, data) in zip(index, lists):
                    with open(os.path.join(site, "lister", entry["file"]), "rb") as f:
                        self.assertEqual(f.read(), data)
                with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
                    worker = f.read()
                self.assertEqual(sorted(os.listdir(os.path.join(site, "lister"))),
                                 sorted(["index.json"] + [entry["file"] for entry in index]))
                # Each file by the SHA-256 of its bytes, which the worker checks
                # before it caches what the network gave; the start page twice.
                files = json.loads(worker[worker.index("const FILES = ") + 14:worker.index(";\n", worker.index("const FILES = "))])
                for entry, (_, data) in zip(index, lists):
                    self.assertEqual(files[f"lister/{entry['file']}"],
                                     base64.b64encode(hashlib.sha256(data).digest()).decode())
                self.assertEqual(files["./"], files["index.html"])
            self.assertNotEqual(versions[0], versions[1])
            self.assertTrue(all(version.startswith("0123abcd-") for version in versions))


if __name__ == "__main__":
    unittest.main()
