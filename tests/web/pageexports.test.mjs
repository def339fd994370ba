// The facade of the game's exports as the build writes it from
// src/web/pagecontract.hpp (src/web/pagescript.py), over a recording stand-in
// for the game's module: the player's events reach the game only through the
// gate, bytes are in the game's memory before the call that takes them,
// texts go in as the game's own strings and null as 0. The other way, the
// game's imports hand the page its calls' arguments as the script's values,
// and a call page.js lacks fails the bundle. The contract's enums are read
// from their own headers. The generator refuses a list it cannot turn into
// both sides, and an enum it cannot read plainly.

import test from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import vm from "node:vm";
import { build } from "esbuild";

const root = fileURLToPath(new URL("../..", import.meta.url));
const generator = join(root, "src/web/pagescript.py");

function generate(header, folder = mkdtempSync(join(tmpdir(), "pageexports-"))) {
  const outputs = ["pagecontract.js", "pageexports.js", "pageexports.json", "pagecalls.js", "pagecalls.lib.js", "pagecalls.h"];
  const paths = outputs.map((name) => join(folder, name));
  const run = spawnSync("python3", [generator, header, ...paths, join(folder, "pagescript.d")], { encoding: "utf8" });
  return { folder, paths, run };
}

// The contract and the enums' headers copied into a folder of their own, as
// they stand under src/, each change [file under src/, text, replacement]
// made; generated there. The caller removes the folder.
const contractFile = "web/pagecontract.hpp";
const enumHeaders = [...readFileSync(join(root, "src", contractFile), "utf8").matchAll(/X\([\w:]+, "\.\.\/([^"]+)"\)/g)]
  .map((match) => match[1]);
function generateChanged(changes) {
  const folder = mkdtempSync(join(tmpdir(), "pagecontract-"));
  for (const file of [contractFile, ...new Set(enumHeaders)]) {
    let text = readFileSync(join(root, "src", file), "utf8");
    for (const [changed, from, to] of changes) {
      if (changed !== file) continue;
      assert.ok(text.includes(from), `${file} holds ${from}`);
      text = text.replace(from, to);
    }
    mkdirSync(dirname(join(folder, file)), { recursive: true });
    writeFileSync(join(folder, file), text);
  }
  return generate(join(folder, contractFile), folder);
}

// A stand-in for the game's module: its memory, the strings it was given,
// and every call in order.
function stubGame() {
  const calls = [];
  const strings = new Map();
  let next = 1000;
  const game = {
    HEAPU8: new Uint8Array(4096),
    calls,
    strings,
    allocateUTF8(text) {
      next += 16;
      strings.set(next, text);
      return next;
    },
    _web_buffer(size) {
      calls.push(["web_buffer", size]);
      return 64;
    },
  };
  return new Proxy(game, {
    get(target, name) {
      if (name in target) return target[name];
      if (typeof name === "string" && name.startsWith("_web_")) {
        return (...args) => {
          calls.push([name.slice(1), ...args]);
          return 7;
        };
      }
      return undefined;
    },
  });
}

const built = generate(join(root, "src/web/pagecontract.hpp"));
test.after(() => rmSync(built.folder, { recursive: true, force: true }));

test("the build's export list names main and every export of the facade", async () => {
  assert.equal(built.run.status, 0, built.run.stderr);
  const symbols = JSON.parse(readFileSync(built.paths[2], "utf8"));
  const facade = await import(pathToFileURL(built.paths[1]));
  const offered = Object.keys(facade).filter((name) => name !== "connect");
  assert.equal(symbols[0], "_main");
  // The room for bytes is the facade's own, not the script's to call.
  assert.deepEqual(symbols.slice(1).sort(), [...offered, "web_buffer"].map((name) => "_" + name).sort());
});

test("the player's events reach the game only while the gate is open; answers always", async () => {
  const facade = await import(pathToFileURL(built.paths[1]));
  const game = stubGame();
  let open = false;
  assert.equal(facade.web_key(0, 65, 0, 1), undefined, "before the game runs");
  facade.connect(game, () => open);
  assert.equal(facade.web_key(0, 65, 0, 1), undefined, "the gate shut");
  facade.web_button();
  facade.web_dialog_closed(1);
  open = true;
  assert.equal(facade.web_key(0, 65, 0, 1), 7, "the game's answer");
  assert.deepEqual(game.calls, [
    ["web_dialog_closed", 1],
    ["web_key", 0, 65, 0, 1],
  ]);
});

test("handed bytes are in the game's memory before the call that takes them; texts and null go in as the game's", async () => {
  const facade = await import(pathToFileURL(built.paths[1]));
  const game = stubGame();
  facade.connect(game, () => true);
  facade.web_list_loaded(Uint8Array.of(75, 111, 13, 10), "Dyr.txt");
  const [buffer, loaded] = game.calls;
  assert.deepEqual(buffer, ["web_buffer", 4]);
  assert.deepEqual([...game.HEAPU8.subarray(64, 68)], [75, 111, 13, 10]);
  assert.equal(loaded[0], "web_list_loaded");
  assert.equal(game.strings.get(loaded[1]), "Dyr.txt");

  // No bytes: no room asked for; null text: 0.
  game.calls.length = 0;
  facade.web_import_add(null, "stor.txt", "FileTooBig");
  facade.web_editor_closed(null);
  assert.deepEqual(
    game.calls.map(([name, ...args]) => [name, ...args.map((arg) => game.strings.get(arg) ?? arg)]),
    [
      ["web_import_add", "stor.txt", "FileTooBig"],
      ["web_editor_closed", 0],
    ]
  );
});

// The game's imports (the emscripten library) as emscripten links them: over
// the game's memory, its string helpers, and a page that records each call.
function linkCalls(library) {
  const calls = [];
  const strings = new Map();
  const HEAPU8 = new Uint8Array(256);
  // What each of the page's functions answers.
  const answer = { value: undefined };
  const page = new Proxy(
    {},
    {
      get: (target, name) =>
        (...args) => {
          calls.push([name, ...args]);
          return answer.value;
        },
    }
  );
  const context = {
    LibraryManager: { library: {} },
    mergeInto: (into, functions) => Object.assign(into, functions),
    Module: { page },
    HEAPU8,
    UTF8ToString: (at, size) => new TextDecoder().decode(HEAPU8.subarray(at, at + size)),
    allocateUTF8(text) {
      const at = 100 + strings.size;
      strings.set(at, text);
      return at;
    },
  };
  vm.runInNewContext(library, context);
  // Puts bytes in the game's memory at `at`: [pointer, length].
  const put = (at, bytes) => {
    const data = typeof bytes === "string" ? new TextEncoder().encode(bytes) : bytes;
    HEAPU8.set(data, at);
    return [at, data.length];
  };
  return { imports: context.LibraryManager.library, calls, strings, answer, HEAPU8, put };
}

test("the page's functions get the game's arguments as the script's values", () => {
  const { imports, calls, strings, answer, HEAPU8, put } = linkCalls(readFileSync(built.paths[4], "utf8"));
  const header = readFileSync(join(root, "src/web/pagecontract.hpp"), "utf8");
  const declared = [...header.matchAll(/X\(([a-z][A-Za-z0-9]*), (?:Void|Int|Take)\b/g)].map((match) => match[1]);
  assert.deepEqual(Object.keys(imports).sort(), declared.map((name) => "page_" + name).sort());

  // Texts in UTF-8 as strings, flags as booleans, numbers as they are.
  imports.page_showDialog(2, ...put(0, "Fejl"), ...put(16, "R\u00e6v"), 1);
  imports.page_place(...put(0, "Edit1"), 8, 16, 120, 0);
  imports.page_setHidden(...put(0, "Edit1"), 0);
  // Bytes the page keeps are its own copy; a view is the game's memory.
  imports.page_archiveAdd(...put(0, "Dyr.txt"), ...put(32, Uint8Array.of(75, 111)));
  imports.page_keepList(...put(0, "Dyr.txt"), ...put(32, Uint8Array.of(75, 111)));
  HEAPU8[32] = 0;
  assert.deepEqual(calls.slice(0, 3), [
    ["showDialog", 2, "Fejl", "R\u00e6v", true],
    ["place", "Edit1", 8, 16, 120, 0],
    ["setHidden", "Edit1", false],
  ]);
  const [[, , copy], [, , view]] = calls.slice(3);
  assert.deepEqual([...copy], [75, 111]);
  assert.deepEqual([...view], [0, 111]);

  // A text the page gives back is allocated for the game, none as 0; a
  // number comes back as an int.
  answer.value = "kat";
  assert.equal(strings.get(imports.page_value(...put(0, "Edit1"))), "kat");
  answer.value = null;
  assert.equal(imports.page_value(...put(0, "Edit1")), 0);
  answer.value = (40 << 16) | 12;
  assert.equal(imports.page_measure(...put(0, "Edit1")), (40 << 16) | 12);
});

// Bundles the object of the page's functions, as the build does, with
// page.js and what it imports.
function bundleCalls(paths) {
  return build({
    entryPoints: [paths[3]],
    bundle: true,
    write: false,
    format: "esm",
    logLevel: "silent",
    alias: {
      "@ordfange/page": join(root, "src/web/js/page.js"),
      "@ordfange/contract": paths[0],
      "@ordfange/exports": paths[1],
    },
  });
}

test("every page function the game calls is page.js's; one it lacks fails the bundle", async () => {
  await bundleCalls(built.paths);
  const { folder, paths, run } = generateChanged([[contractFile, "  X(ended, Void)\n", "  X(ended, Void) X(vanished, Void)\n"]]);
  try {
    assert.equal(run.status, 0, run.stderr);
    await assert.rejects(bundleCalls(paths), /No matching export .* for import "vanished"/);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

// Runs the generator on each case of changes; each must be refused with a
// message that matches `expected`.
function assertRefused(cases, expected) {
  for (const changes of cases) {
    const { folder, run } = generateChanged(changes);
    try {
      assert.notEqual(run.status, 0, `refused: ${JSON.stringify(changes)}`);
      assert.match(run.stderr, expected);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  }
}

test("a list the generator cannot turn into both sides fails the build", () => {
  const change = (from, to) => [[contractFile, from, to]];
  assertRefused(
    [
      // an unknown kind
      change("X(web_button, Event, void)", "X(web_button, Whenever, void)"),
      // a parameter that is neither an int nor a text
      change("X(web_menu, Event, void, int item)", "X(web_menu, Event, void, double item)"),
      // no room for handed bytes
      change("X(web_buffer, Buffer, char*, int size)", "X(web_buffer, Answer, char*, int size)"),
      // a handed export whose own parameter would hide the bytes
      change("X(web_site_list, Handed, void, char* name)", "X(web_site_list, Handed, void, char* bytes)"),
      // a page function's parameter of no kind, of an unknown kind, an unknown result
      change("X(focus, Void, Text id)", "X(focus, Void, id)"),
      change("X(focus, Void, Text id)", "X(focus, Void, Utf16 id)"),
      change("X(focus, Void, Text id)", "X(focus, Text, Text id)"),
      // two parameters of one name, a text's length its name and _size
      change("X(focus, Void, Text id)", "X(focus, Void, Text id, Int id_size)"),
      // a page function's name not as the script's, or declared twice
      change("X(focus, Void, Text id)", "X(set_focus, Void, Text id)"),
      change("X(focus, Void, Text id)", "X(focus, Void, Text id) X(focus, Void)"),
    ],
    /pagescript\.py: PAGE_(EXPORT|CALL)/
  );
});

test("the contract's enums are read from their headers as C++ counts them", async () => {
  const contract = await import(pathToFileURL(built.paths[0]));
  // Comments with commas and parentheses beside the enumerators; a nested enum.
  assert.deepEqual({ ...contract.DialogKind }, { Question: 0, Message: 1, Error: 2 });
  assert.deepEqual({ ...contract.KeyRoute }, { NotTyped: 0, AsTyped: 1, AsQuestionMark: 2, Nothing: 3 });
  assert.equal(contract.ListCommand.SaveAll, 4);

  // An initializer sets the count on; an enumerator added reaches the script.
  const { folder, paths, run } = generateChanged([
    ["core/catalogue.hpp", "enum class SiteListsFault { Unreadable, TooBig };",
      "enum class SiteListsFault : int { Unreadable = 0x4, /* } */ TooBig, Gone = -1, Back };"],
    ["windowlogic/keytable.hpp", "Tab, Delete }", "Tab, Delete, Insert, }"],
  ]);
  try {
    assert.equal(run.status, 0, run.stderr);
    const changed = await import(pathToFileURL(paths[0]));
    assert.deepEqual({ ...changed.SiteListsFault }, { Unreadable: 4, TooBig: 5, Gone: -1, Back: 0 });
    assert.equal(changed.Key.Insert, 6);
    // The build runs the generator again when a header it read changes.
    const depends = readFileSync(join(folder, "pagescript.d"), "utf8");
    for (const file of [contractFile, ...enumHeaders]) assert.ok(depends.includes(join(folder, file)), file);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test("an enum the generator cannot read plainly fails the build", () => {
  const keys = "enum class Key { Character, Backspace, Enter, Escape, Tab, Delete };";
  const inKeys = (replacement) => [["windowlogic/keytable.hpp", keys, replacement]];
  assertRefused(
    [
      // an initializer that is no plain integer literal
      inKeys("enum class Key { Character, Backspace = Character + 1, Enter, Escape, Tab, Delete };"),
      inKeys("enum class Key { Character = 1 << 2, Backspace, Enter, Escape, Tab, Delete };"),
      inKeys("enum class Key { Character = 0u, Backspace, Enter, Escape, Tab, Delete };"),
      inKeys("enum class Key { Character = 010, Backspace, Enter, Escape, Tab, Delete };"),
      // the preprocessor inside
      inKeys("enum class Key {\n  Character,\n#ifdef _WIN32\n  Backspace,\n#endif\n  Enter, Escape, Tab, Delete };"),
      // an attribute; an enumerator twice; no enumerators
      inKeys("enum class Key { Character [[deprecated]], Backspace, Enter, Escape, Tab, Delete };"),
      inKeys("enum class Key { Character, Character, Enter, Escape, Tab, Delete };"),
      inKeys("enum class Key {};"),
      // the enum missing from its header, there twice, its class missing
      inKeys("enum class Keys { Character, Backspace, Enter, Escape, Tab, Delete };"),
      inKeys(`${keys}\nnamespace old {\nenum Key { Character };\n}`),
      [["windowlogic/form1controller.hpp", "enum class Awaiting {", "enum class KeyRoute {"]],
      [["windowlogic/form1controller.hpp", "class Form1Controller", "class Form1Control"]],
      // a header that is not there; an enum named twice; an entry of no header
      [[contractFile, 'X(DialogKind, "../core/dialogs.hpp")', 'X(DialogKind, "../core/dialog.hpp")']],
      [[contractFile, 'X(Key, "../windowlogic/keytable.hpp")', 'X(Key, "../windowlogic/keytable.hpp") X(Key, "../windowlogic/keytable.hpp")']],
      [[contractFile, 'X(Key, "../windowlogic/keytable.hpp")', "X(Key, 0)"]],
    ],
    /pagescript\.py: PAGE_ENUM \w+/
  );
});
