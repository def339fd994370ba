// Files in and out of the page: the player's files imported (the file
// picker of "Hent fra fil…", or dropped on the page) are put into the
// import folder for the game to take (web_import), and a list is offered
// for download (page.cpp's Download).

(function () {
  const P = Page;
  const doc = document;
  const el = P.el;
  const DialogKind = PageContract.DialogKind;
  const Folder = PageContract.Folder;

  async function importFiles(files) {
    if (!files.length || !P.started || P.busy || P.over) return;
    let failure = null;
    P.busy++;
    P.importNames = [];
    try {
      try {
        FS.mkdir(Folder.Import);
      } catch {
        // made by an import before
      }
      for (let i = 0; i < files.length; i++) {
        const bytes = new Uint8Array(await files[i].arrayBuffer());
        FS.writeFile(Folder.Import + "/" + i, bytes, { canOwn: true });
        P.importNames.push(files[i].name);
      }
    } catch (error) {
      failure = error;
    } finally {
      P.busy--;
    }
    if (failure) {
      P.dialog(DialogKind.Error, "Ordfange", "Filen kan ikke l\u00e6ses (" + ((failure && failure.name) || failure) + ").");
      return;
    }
    P.send("web_import", files.length);
  }

  P.download = (path, name) => {
    const bytes = FS.readFile(path);
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const link = doc.createElement("a");
    link.href = url;
    link.download = name;
    link.hidden = true;
    doc.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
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
