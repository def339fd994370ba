// The packing of a list's link: raw deflate, by the page's .zip library
// (fflate, passed in). A module of its own, with nothing of the page in
// it, so that the tests under Node import it as it is. What the link
// holds, and every check of it, is the game's (listlink.hpp); this only
// packs and unpacks bytes.
//
// LinkPack.pack(fflate, bytes) -> Uint8Array
// LinkPack.unpack(fflate, packed, limit) -> {result, bytes}
//   result names an entry of the contract's LinkUnpacking:
//   "Unpacked" (bytes whole), "CutShort" (the data ends too soon),
//   "NotPacked" (it is no raw deflate) or "TooBig" (it grew past `limit`
//   bytes, where unpacking stopped, having held little more than that).

export const LinkPack = (function () {
  // Unpacking goes this many packed bytes at a time, so that one step
  // cannot grow by more than about a thousand times as much (deflate's
  // most) before the limit is looked at.
  const STEP = 256;
  // fflate's error code for data that ends too soon.
  const UNEXPECTED_END = 0;

  function pack(fflate, bytes) {
    return fflate.deflateSync(bytes, { level: 9 });
  }

  function unpack(fflate, packed, limit) {
    const parts = [];
    let size = 0;
    const inflater = new fflate.Inflate((chunk) => {
      size += chunk.length;
      if (size <= limit) parts.push(chunk);
    });
    if (!packed.length) return { result: "CutShort", bytes: null };
    try {
      for (let at = 0; at < packed.length; at += STEP) {
        inflater.push(packed.subarray(at, at + STEP), at + STEP >= packed.length);
        if (size > limit) return { result: "TooBig", bytes: null };
      }
    } catch (error) {
      const code = error && error.code;
      return { result: code === UNEXPECTED_END ? "CutShort" : "NotPacked", bytes: null };
    }
    const bytes = new Uint8Array(size);
    let offset = 0;
    for (const part of parts) {
      bytes.set(part, offset);
      offset += part.length;
    }
    return { result: "Unpacked", bytes };
  }

  return { pack, unpack };
})();
