// Files in and out of the page: the player's files imported (the file
// picker of "Hent fra fil...", or dropped on the page) are handed to the
// game one by one (web_import_add, web_import_done), a .zip as it is (the
// game reads its directory, judges its entries against its limits and has
// each list unpacked through share.js's unpackLink); a list is offered for
// download, and every list in one .zip ("Gem alle lister..."). The .zip
// library (fflate, from npm) is fetched from the page's own folder when it
// is first needed.

import { DialogKind, ImportLimit } from "@ordfange/contract";
import { web_import_add, web_import_done } from "@ordfange/exports";
import { dialog } from "./dialogs.js";
import { hearsPlayer, waitFor } from "./state.js";
import { el, zipLibrary } from "./util.js";

// The files to import: {name, bytes} each, or {name, unreadable} for a file
// the browser could not read, with the kind of error it named (the game
// tells it in its own words); a file larger than the game takes is not
// read at all.
async function readFile(file) {
  if (file.size > ImportLimit.LargestFile) return { name: file.name, unreadable: "FileTooBig" };
  try {
    return { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
  } catch (error) {
    return { name: file.name, unreadable: (error && error.name) || "UnknownError" };
  }
}

async function importFiles(files) {
  if (!files.length || !hearsPlayer()) return;
  const read = await waitFor(() => Promise.all(files.map(readFile)));
  if (!hearsPlayer()) return;
  for (const file of read) web_import_add(file.bytes || null, file.name, file.unreadable || null);
  web_import_done();
}

export const chooseFiles = () => el("import-file").click();

export function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The files of the archive being offered, added one by one.
let archive = {};
export function archiveAdd(name, bytes) {
  archive[name] = bytes;
}
export function archiveOffer(name, errorCaption, errorText) {
  const files = archive;
  archive = {};
  zipLibrary().then(
    (fflate) => download(name, fflate.zipSync(files, { level: 6, mtime: new Date() })),
    (error) => {
      console.error(error);
      dialog(DialogKind.Error, errorCaption, errorText);
    }
  );
}

el("import-file").addEventListener("change", (event) => {
  const files = [...event.target.files];
  event.target.value = "";
  importFiles(files);
});
document.addEventListener("dragover", (event) => {
  if (event.dataTransfer && [...event.dataTransfer.types].includes("Files")) {
    event.preventDefault();
    event.dataTransfer.dropEffect = hearsPlayer() ? "copy" : "none";
  }
});
document.addEventListener("drop", (event) => {
  if (!event.dataTransfer || !event.dataTransfer.files.length) return;
  event.preventDefault();
  importFiles([...event.dataTransfer.files]);
});
