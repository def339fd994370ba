// Small helpers of the page's modules: elements by id, the start's
// performance marks, the folder of the page's versioned files, work after
// the next paint, and the libraries fetched from that folder when first
// needed.

// Phases of the start, for bench/web.py (performance marks "ordfange:*").
export const mark = (name) => performance.mark && performance.mark("ordfange:" + name);
// The page's script runs (this module is evaluated before any that marks).
mark("script");

export const el = (id) => document.getElementById(id);

// The folder of the page's versioned files: this script's own.
export const base = new URL(".", import.meta.url).href;

// The element takes the focus back, if it still can.
export function restoreFocus(element) {
  if (element && element.isConnected && typeof element.focus === "function") element.focus();
}

// Runs work once the browser has painted what the page shows now (or
// soon, in a tab that paints nothing, being hidden).
export function afterPaint(work) {
  let done = false;
  const once = () => {
    if (!done) work();
    done = true;
  };
  requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, 100);
}

// A library of the page's folder (a plain script that sets a global),
// fetched the first time it is needed: the promise of that global. A fetch
// that fails is tried again at the next need.
const libraries = {};
export function library(file, global) {
  if (!libraries[file]) {
    libraries[file] = new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = base + file;
      script.onload = () => resolve(window[global]);
      script.onerror = () => {
        delete libraries[file];
        reject(new Error(file));
      };
      document.head.appendChild(script);
    });
  }
  return libraries[file];
}

// The .zip library (fflate, from npm): of the imported and downloaded .zip
// files, of the site's ordlister.zip, and of a list's link.
export const zipLibrary = () => library("fflate.js", "fflate");
