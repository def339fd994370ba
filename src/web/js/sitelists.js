// The site's lists: the word lists put beside the page (the game's sample
// lists, or a school's: scripts/build-web.sh --lister), named in
// lister/index.json (a static host lists no folders):
//   {"lists": [{"name": "Fugle.txt", "file": "<hash of its bytes>.txt"}]}
// They are fetched as soon as this script runs, while the WebAssembly is
// still being compiled, and handed to the game (web_site_list,
// web_site_lists), which decides what the player gets of them
// (BrowserListStore::OfferSiteLists). Only a first visit (or one with no
// storage) waits for them to start: a later one starts on the stored lists.
//
// The index is asked of the network first, so that a list new on the site
// reaches the player at the next visit online; the service worker answers
// from its copy when the network does not (sw.js), marking its answer as a
// copy, which may be older than what the page got since: the game then
// takes new lists from it but follows no list to its bytes. A list's file
// is named by its bytes, so any copy of it is the right one. A list that
// cannot be fetched is left out of this visit, and offered at the next.

(function () {
  const P = Page;
  const kFolder = "lister/";
  // What the index may name: a list's file of the folder, and nothing else.
  const kFileName = /^[0-9a-f]{8,64}\.txt$/;
  // The service worker's mark on its copy of the index.
  const kCopyHeader = "Ordfange-Copy";
  // The longest the game waits for them: a host that stops answering must
  // not keep the first word away for good (they are offered at the next
  // visit).
  const kWaitMs = 10000;
  const abort = typeof AbortController === "function" ? new AbortController() : null;
  const signal = abort ? abort.signal : undefined;

  async function fetchList(list) {
    try {
      const answer = await fetch(kFolder + list.file, { signal });
      if (!answer.ok) throw new Error("HTTP " + answer.status);
      return { name: list.name, bytes: new Uint8Array(await answer.arrayBuffer()) };
    } catch (error) {
      console.warn("ordfange: the site's list " + list.name + " could not be fetched:", error);
      return null;
    }
  }

  async function fetchLists() {
    const answer = await fetch(kFolder + "index.json", { cache: "no-cache", signal });
    if (!answer.ok) throw new Error("HTTP " + answer.status);
    current = answer.headers.get(kCopyHeader) === null;
    const index = await answer.json();
    const named = index && Array.isArray(index.lists) ? index.lists : [];
    const lists = named.filter((list) => list && typeof list.name === "string" && kFileName.test(String(list.file)));
    return (await Promise.all(lists.map(fetchList))).filter(Boolean);
  }

  let fetched = null; // once fetched: the lists (none when they could not be)
  let current = true;
  let offerWhenFetched = false;
  P.mark("site-lists-open");
  const timer = abort ? setTimeout(() => abort.abort(), kWaitMs) : 0;
  P.siteListsReady = fetchLists().then(
    (lists) => {
      clearTimeout(timer);
      P.mark("site-lists");
      fetched = lists;
      if (offerWhenFetched) offer();
    },
    (error) => {
      clearTimeout(timer);
      console.warn("ordfange: the site's lists could not be fetched:", error);
      fetched = [];
    }
  );

  function offer() {
    if (!fetched.length) return;
    for (const list of fetched) {
      P.handOver(list.bytes);
      Module._web_site_list(allocateUTF8(list.name));
    }
    fetched = [];
    Module._web_site_lists(current ? 1 : 0);
  }

  // The game takes the site's lists: at its start when they are fetched by
  // then, else as soon as they are (the game meets them at its next new
  // word, as it meets a list that another tab saved). Called once, after
  // the stored lists and the record of what was offered are handed over.
  P.offerSiteLists = () => {
    if (fetched) offer();
    else offerWhenFetched = true;
  };
})();
