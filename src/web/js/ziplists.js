// The files of a .zip, read by the page's .zip library (fflate, passed in):
// the site's ordlister.zip (sitelists.js). An imported .zip is read by the
// game itself, under its own limits. A module of its own, with nothing of
// the page in it, so that the tests under Node import it as it is. Which entries are lists, and what a list may hold, is
// the game's to say; this only unpacks bytes.
//
// ZipLists.read(fflate, bytes, limits) -> [{name, bytes}]
//   every file of the archive (folders left out), in the order of their
//   names. limits, when given, is {entries, fileBytes, totalBytes}: an
//   archive with more files, or a file or all of them larger than that, is
//   refused whole before anything is unpacked, by the sizes its directory
//   declares (an entry never unpacks past its declared size, so a size that
//   lies cannot make it larger). Throws an Error named "TooBig" then, and
//   fflate's error for data that is no .zip.

export const ZipLists = (function () {
  const isFolder = (name) => name.endsWith("/");

  function read(fflate, bytes, limits) {
    if (limits) {
      let entries = 0;
      let total = 0;
      let tooBig = false;
      // A first pass reads the archive's directory and unpacks nothing.
      fflate.unzipSync(bytes, {
        filter(file) {
          if (isFolder(file.name)) return false;
          entries++;
          total += file.originalSize;
          if (file.originalSize > limits.fileBytes) tooBig = true;
          return false;
        },
      });
      if (tooBig || entries > limits.entries || total > limits.totalBytes) {
        const error = new Error("the archive is larger than its limits");
        error.name = "TooBig";
        throw error;
      }
    }
    const files = fflate.unzipSync(bytes, { filter: (file) => !isFolder(file.name) });
    return Object.keys(files)
      .sort()
      .map((name) => ({ name, bytes: files[name] }));
  }

  return { read };
})();
