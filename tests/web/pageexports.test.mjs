// The facade of the game's exports as the build writes it from
// src/web/pagecontract.hpp (src/web/pagescript.py), over a recording stand-in
// for the game's module: the player's events reach the game only through the
// gate, bytes are in the game's memory before the call that takes them,
// texts go in as the game's own strings and null as 0. The other way, the
// game's imports hand the page its calls' arguments as the script's values,
// and a call page.js lacks fails the bundle. The generator refuses a list it
// cannot turn into both sides.

import test from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import vm from "node:vm";
import { build } from "esbuild";

const root = fileURLToPath(new URL("../..", import.meta.url));
const generator = join(root, "src/web/pagescript.py");

function generate(header, folder = mkdtempSync(join(tmpdir(), "pageexports-"))) {
  const outputs = ["pagecontract.js", "pageexports.js", "pageexports.json", "pagecalls.js", "pagecalls.lib.js", "pagecalls.h"];
  const paths = outputs.map((name) => join(folder, name));
  const run = spawnSync("python3", [generator, header, ...paths], { encoding: "utf8" });
  return { folder, paths, run };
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
  const header = readFileSync(join(root, "src/web/pagecontract.hpp"), "utf8");
  const more = header.replace("  X(ended, Void)\n", "  X(ended, Void) X(vanished, Void)\n");
  assert.notEqual(more, header, "the case changes the header");
  const folder = mkdtempSync(join(tmpdir(), "pagecalls-"));
  try {
    writeFileSync(join(folder, "pagecontract.hpp"), more);
    const { paths, run } = generate(join(folder, "pagecontract.hpp"), folder);
    assert.equal(run.status, 0, run.stderr);
    await assert.rejects(bundleCalls(paths), /No matching export .* for import "vanished"/);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test("a list the generator cannot turn into both sides fails the build", () => {
  const header = readFileSync(join(root, "src/web/pagecontract.hpp"), "utf8");
  const broken = [
    // an unknown kind
    header.replace("X(web_button, Event, void)", "X(web_button, Whenever, void)"),
    // a parameter that is neither an int nor a text
    header.replace("X(web_menu, Event, void, int item)", "X(web_menu, Event, void, double item)"),
    // no room for handed bytes
    header.replace("X(web_buffer, Buffer, char*, int size)", "X(web_buffer, Answer, char*, int size)"),
    // a handed export whose own parameter would hide the bytes
    header.replace("X(web_site_list, Handed, void, char* name)", "X(web_site_list, Handed, void, char* bytes)"),
    // a page function's parameter of no kind, of an unknown kind, an unknown result
    header.replace("X(focus, Void, Text id)", "X(focus, Void, id)"),
    header.replace("X(focus, Void, Text id)", "X(focus, Void, Utf16 id)"),
    header.replace("X(focus, Void, Text id)", "X(focus, Text, Text id)"),
    // two parameters of one name, a text's length its name and _size
    header.replace("X(focus, Void, Text id)", "X(focus, Void, Text id, Int id_size)"),
    // a page function's name not as the script's, or declared twice
    header.replace("X(focus, Void, Text id)", "X(set_focus, Void, Text id)"),
    header.replace("X(focus, Void, Text id)", "X(focus, Void, Text id) X(focus, Void)"),
  ];
  for (const text of broken) {
    assert.notEqual(text, header, "the case changes the header");
    const folder = mkdtempSync(join(tmpdir(), "pagecontract-"));
    try {
      const path = join(folder, "pagecontract.hpp");
      writeFileSync(path, text);
      const { run } = generate(path, folder);
      assert.notEqual(run.status, 0, "refused");
      assert.match(run.stderr, /pagescript\.py: PAGE_(EXPORT|CALL)/);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  }
});
