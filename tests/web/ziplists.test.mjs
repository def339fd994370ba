// The site's ordlister.zip's reading (src/web/js/ziplists.js) with the page's pinned
// fflate: every file back as "Gem alle lister..." packed it, folders left
// out; an archive past its limits refused whole, also when its directory
// claims sizes smaller than the truth; data that is no .zip refused.

import test from "node:test";
import assert from "node:assert/strict";
import * as fflate from "fflate";
import { ZipLists } from "../../src/web/js/ziplists.js";

const bytes = (text) => new TextEncoder().encode(text);
const limits = { entries: 3, fileBytes: 1000, totalBytes: 2000 };

test("the files come back in the order of their names, folders left out", () => {
  const archive = fflate.zipSync({ "Dyr.txt": bytes("Ko\r\n"), "Alfa.txt": bytes("A\r\n"), "mappe/": new Uint8Array(0) });
  for (const given of [undefined, limits]) {
    assert.deepEqual(ZipLists.read(fflate, archive, given), [
      { name: "Alfa.txt", bytes: bytes("A\r\n") },
      { name: "Dyr.txt", bytes: bytes("Ko\r\n") },
    ]);
  }
});

test("an archive past a limit is refused whole", () => {
  const cases = {
    "too many files": { "a.txt": bytes("a"), "b.txt": bytes("b"), "c.txt": bytes("c"), "d.txt": bytes("d") },
    "one file too large": { "a.txt": new Uint8Array(1001) },
    "all too large together": { "a.txt": new Uint8Array(900), "b.txt": new Uint8Array(900), "c.txt": new Uint8Array(900) },
  };
  for (const [what, files] of Object.entries(cases)) {
    assert.throws(() => ZipLists.read(fflate, fflate.zipSync(files), limits), { name: "TooBig" }, what);
    assert.equal(ZipLists.read(fflate, fflate.zipSync(files)).length, Object.keys(files).length, what + " unlimited");
  }
});

test("a size that lies in the directory unpacks no further than it says", () => {
  const archive = fflate.zipSync({ "a.txt": new Uint8Array(100000) }, { level: 9 });
  // The central directory's uncompressed size (offset 24 of its entry) and
  // the local header's (offset 22) both claim 10 bytes.
  const view = new DataView(archive.buffer, archive.byteOffset, archive.byteLength);
  const central = archive.length - 22 - (46 + "a.txt".length);
  view.setUint32(central + 24, 10, true);
  view.setUint32(22, 10, true);
  const files = ZipLists.read(fflate, archive, limits);
  assert.deepEqual(files.map((file) => file.bytes.length), [10]);
});

test("data that is no .zip is refused", () => {
  for (const data of [new Uint8Array(0), bytes("Ko\r\nHest\r\n"), fflate.zipSync({ "a.txt": bytes("a") }).subarray(0, 20)]) {
    assert.throws(() => ZipLists.read(fflate, data, limits), (error) => error.name !== "TooBig");
  }
});
