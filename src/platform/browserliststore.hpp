#pragma once
// The page's word lists, held in memory. The browser keeps each list as a
// record of its own (written by the page's script, not here); this store is
// told what the browser holds (Load, Unload) and tells a keeper every change
// the game makes, so the script writes that list, and that list only, back.
//
// The lists follow the rules of the lists in a Linux folder: names are
// matched without regard to letter case and kept in their own case, and a
// name that could not name a file anywhere the list may be downloaded to (a
// "/", a "\", a NUL or other control character, a file name longer than 255
// bytes of UTF-8) is refused with the same IoError as there. There are no
// folders. Names are Windows-1252 file names ("Fugle.txt"), except where
// FileName says otherwise.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../core/liststore.hpp"

// Where the lists are kept for good: told of every change the game makes.
class ListKeeper {
 public:
  virtual ~ListKeeper() = default;
  // A list was written whole (name: the list's file name in Windows-1252, e.g. "Fugle.txt").
  virtual void Kept(const std::string& file_name, std::string_view bytes) = 0;
  // A list was deleted.
  virtual void Removed(const std::string& file_name) = 0;
};

class BrowserListStore : public ListStore {
 public:
  explicit BrowserListStore(ListKeeper& keeper);
  BrowserListStore(const BrowserListStore&) = delete;
  BrowserListStore& operator=(const BrowserListStore&) = delete;

  // What the browser's storage holds, taken in at the start or when another
  // tab changed it: not reported to the keeper. Load puts a list in under
  // exactly this name, in place of one of exactly this name (one whose name
  // differs in case stays); a name that is no list's file name is ignored.
  void Load(const std::string& file_name, std::string bytes);
  // Takes out the list of exactly this name, if there is one.
  void Unload(const std::string& file_name);

  // The site's lists (file name, bytes: the game's sample lists, or those a
  // school put beside the page) under the rules of the player's folder,
  // with `offered` the record of what was offered before (file name ->
  // Digest of the bytes offered; "" where only the name was recorded):
  // - a list never offered is copied in, unless a list of that name in any
  //   letter case is there already, which is never overwritten;
  // - a list offered before and deleted since is not brought back;
  // - a list offered before that still holds exactly the bytes offered (the
  //   player never changed it) follows the site's newer bytes, so that a
  //   teacher's correction reaches every player who did not edit the list;
  //   one the player changed is never overwritten. Only lists `current`
  //   (the site's as it is now, not a copy kept from an earlier visit, which
  //   may be older than what was offered since) are followed.
  // Each list copied or followed is reported to the keeper. Returns the new
  // record, to be kept by the caller: `offered` with what was offered now;
  // nothing in it is ever dropped, so a list the site leaves out and brings
  // back later is not offered again.
  using OfferedLists = std::map<std::string, std::string>;
  OfferedLists OfferSiteLists(const std::vector<std::pair<std::string, std::string>>& site_lists,
                              const OfferedLists& offered, bool current = true);
  // What the record keeps of a list's bytes: their length and a 64-bit hash.
  static std::string Digest(std::string_view bytes);

  // Names and the record cross to and from the page's script as UTF-8 text,
  // a line each: a list's name, or in the record its name, kFieldEnd and
  // its digest. No list's name holds either end (CheckName).
  static constexpr std::string_view kFieldEnd = "\t";
  static constexpr std::string_view kLineEnd = "\n";
  // The file names in `lines`, one a line, in Windows-1252; empty lines are none.
  static std::vector<std::string> NamesIn(std::string_view lines);
  // The record as that text, in the order of the names' bytes.
  static std::string RecordText(const OfferedLists& offered);

  // Every list, in the order of the bytes of their names.
  std::vector<DirEntry> Search() override;
  // Reads what the list holds when it is opened.
  std::unique_ptr<ListReader> OpenList(const std::string& category) override;
  void CheckName(const std::string& category) override;
  // The new list is there, empty, at once, but reaches the keeper only when
  // its writer is closed; a writer destroyed unclosed takes it away again,
  // so no half list is ever kept. The writer must not outlive the store.
  std::unique_ptr<ListWriter> CreateList(const std::string& category) override;
  // The list's name in UTF-8, as a download names its file.
  std::string FileName(const std::string& category) override;
  void ReplaceList(const std::string& category, std::string_view bytes) override;
  void DeleteList(const std::string& category) override;

 private:
  class Writer;
  struct List {
    std::shared_ptr<const std::string> bytes;  // shared with the readers open on it
    std::uint64_t writer = 0;  // the unclosed writer that made it, if any
  };

  // The list whose name equals file_name without regard to letter case (an
  // exact match preferred), or end().
  std::map<std::string, List>::iterator Find(const std::string& file_name);
  void Close(const std::string& file_name, std::string bytes);
  void Abandon(std::uint64_t writer, const std::string& file_name);

  ListKeeper& keeper_;
  std::map<std::string, List> lists_;  // by file name
  std::uint64_t last_writer_ = 0;
};
