// Files in and out of the page: the player's files imported (the file
// picker of "Hent fra fil…", or dropped on the page) are handed to the game
// one by one (web_import_add, web_import_done), a .zip as it is (the game
// reads its directory, judges its entries against its limits and has each
// list unpacked through share.js's unpackLink); a list is offered for
// download, and every list in one .zip ("Gem alle lister…"). The .zip
// library (fflate, from npm) is fetched from the page's own folder when it
// is first needed.

(function () {
  const P = Page;
  const doc = document;
  const el = P.el;
  const DialogKind = PageContract.DialogKind;

  // The .zip library, loaded once.
  const zip = () => P.library("fflate.js", "fflate");
  P.zipLibrary = zip;

  // The files to import: {name, bytes} each, or {name, unreadable} for a
  // file the browser could not read, with the kind of error it named (the
  // game tells it in its own words); a file larger than the game takes is
  // not read at all.
  async function readFile(file) {
    if (file.size > PageContract.ImportLimit.LargestFile) return { name: file.name, unreadable: "FileTooBig" };
    try {
      return { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
    } catch (error) {
      return { name: file.name, unreadable: (error && error.name) || "UnknownError" };
    }
  }

  async function importFiles(files) {
    if (!files.length || !P.started || P.busy || P.over) return;
    const read = await P.waitFor(() => Promise.all(files.map(readFile)));
    if (!P.started || P.busy || P.over) return;
    for (const file of read) {
      if (file.bytes) P.handOver(file.bytes);
      Module._web_import_add(allocateUTF8(file.name), file.unreadable ? allocateUTF8(file.unreadable) : 0);
    }
    P.send("web_import_done");
  }

  P.chooseFiles = () => el("import-file").click();

  function offer(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const link = doc.createElement("a");
    link.href = url;
    link.download = name;
    link.hidden = true;
    doc.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }
  P.download = offer;

  // The files of the archive being offered, added one by one.
  let archive = {};
  P.archiveAdd = (name, bytes) => {
    archive[name] = bytes;
  };
  P.archiveOffer = (name, errorCaption, errorText) => {
    const files = archive;
    archive = {};
    zip().then(
      (fflate) => offer(name, fflate.zipSync(files, { level: 6, mtime: new Date() })),
      (error) => {
        console.error(error);
        P.dialog(DialogKind.Error, errorCaption, errorText);
      }
    );
  };

  doc.addEventListener("DOMContentLoaded", () => {
    el("import-file").addEventListener("change", (event) => {
      const files = [...event.target.files];
      event.target.value = "";
      importFiles(files);
    });
    doc.addEventListener("dragover", (event) => {
      if (event.dataTransfer && [...event.dataTransfer.types].includes("Files")) {
        event.preventDefault();
        event.dataTransfer.dropEffect = P.busy || P.over ? "none" : "copy";
      }
    });
    doc.addEventListener("drop", (event) => {
      if (!event.dataTransfer || !event.dataTransfer.files.length) return;
      event.preventDefault();
      importFiles([...event.dataTransfer.files]);
    });
  });
})();
