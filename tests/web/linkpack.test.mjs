// The packing of a list's link (src/web/js/linkpack.js) with the page's
// pinned fflate: every byte back as it went in, and data that is cut short,
// no deflate, or that unpacks past the limit told apart, the last stopped
// early.

import test from "node:test";
import assert from "node:assert/strict";
import * as fflate from "fflate";
import { LinkPack } from "../../src/web/js/linkpack.js";

const MB = 1024 * 1024;
const everyByte = Uint8Array.from({ length: 256 * 40 }, (_, i) => (i * 7) % 256);

test("what is packed unpacks to the same bytes", () => {
  for (const bytes of [new Uint8Array(0), Uint8Array.of(1, 70, 0, 255), everyByte]) {
    const unpacked = LinkPack.unpack(fflate, LinkPack.pack(fflate, bytes), MB);
    assert.equal(unpacked.result, "Unpacked");
    assert.deepEqual(unpacked.bytes, bytes);
  }
});

test("data cut short, and data that is no deflate, are told apart", () => {
  const packed = LinkPack.pack(fflate, everyByte);
  for (const cut of [1, 10, packed.length >> 1, packed.length - 4]) {
    assert.equal(LinkPack.unpack(fflate, packed.subarray(0, cut), MB).result, "CutShort", `cut at ${cut}`);
  }
  assert.equal(LinkPack.unpack(fflate, Uint8Array.of(0xff, 0xff, 0xff, 1, 2, 3), MB).result, "NotPacked");
  assert.equal(LinkPack.unpack(fflate, new Uint8Array(0), MB).result, "CutShort");
});

test("data that unpacks past the limit is refused, and unpacking stops soon after it", () => {
  const exact = new Uint8Array(MB);
  assert.equal(LinkPack.unpack(fflate, LinkPack.pack(fflate, exact), MB).result, "Unpacked");
  assert.equal(LinkPack.unpack(fflate, LinkPack.pack(fflate, new Uint8Array(MB + 1)), MB).result, "TooBig");

  // 20 MB of zeros pack into some 20 kB; counting what the inflater hands
  // over shows where it stopped.
  const bomb = LinkPack.pack(fflate, new Uint8Array(20 * MB));
  let seen = 0;
  const counting = {
    Inflate: class extends fflate.Inflate {
      constructor(ondata) {
        super((chunk, final) => {
          seen += chunk.length;
          ondata(chunk, final);
        });
      }
    },
  };
  const unpacked = LinkPack.unpack(counting, bomb, MB);
  assert.equal(unpacked.result, "TooBig");
  assert.equal(unpacked.bytes, null);
  assert.ok(seen < 2 * MB, `stopped after ${seen} bytes`);
});
