/*
 * Keeps the player's lists in memory under their file names and tells a ListKeeper of each
 * finished change, so that it can be kept beyond the store. Load and Unload change only the memory
 * and tell the keeper nothing. A category is checked and made into a file name first, then looked
 * up without regard to case. A new list holds its name at once as an empty entry marked with its
 * writer's number; closing the writer fills it, and dropping the writer unclosed removes it again.
 */
#include "browserliststore.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "../core/ioerror.hpp"
#include "../core/text.hpp"

namespace {

// The longest file name, in bytes of UTF-8, that file systems take.
constexpr std::size_t kMaxFileName = 255;

[[noreturn]] void Fail(ListOperation operation, const std::string& category, FileError error) {
  throw IoError(ListFileError(operation, category, FileErrorText(error)));
}

// Why a category cannot name a list, or nothing: "/" and NUL are refused as
// the POSIX store refuses them, "\" and the control characters as Windows
// does, since a list may be downloaded to either.
std::optional<std::string> NameFault(std::string_view category) {
  for (const char c : category) {
    if (c == '/' || c == '\0') return ForbiddenCharacterText('/');
    if (c == '\\') return ForbiddenCharacterText('\\');
    // Without the cast, characters above 127 would be negative where char is signed and be refused
    // as control characters.
    if (static_cast<unsigned char>(c) < 32) return FileErrorText(FileError::ControlCharacterInName);
  }
  return std::nullopt;
}

// Names are held in code page 1252 but measured in UTF-8, where a character may take more bytes:
// 200 times "é" is 400 bytes and too long. The extension counts as well.
bool TooLong(std::string_view file_name) { return cp1252::ToUtf8(file_name).size() > kMaxFileName; }

// The file name of a category, refusing a name no list may have.
std::string PlainFileName(ListOperation operation, const std::string& category) {
  if (const auto fault = NameFault(category)) throw IoError(ListFileError(operation, category, *fault));
  return ListFileName(category);
}

// Used to open, create and save. Deleting and FileName skip the length check and use
// PlainFileName.
std::string CheckedFileName(ListOperation operation, const std::string& category) {
  std::string name = PlainFileName(operation, category);
  if (TooLong(name)) Fail(operation, category, FileError::NameTooLong);
  return name;
}

// Whether a name from the browser's storage is one a list of the game could have.
bool IsListFileName(std::string_view file_name) {
  // The extension is tested first because the subtraction below needs a name at least that long.
  if (!HasListExtension(file_name) || TooLong(file_name)) return false;
  return !NameFault(file_name.substr(0, file_name.size() - kListExtension.size()));
}

// The bytes are never changed in place: a change puts a new string into the entry, and whoever
// still holds the old pointer keeps the old contents.
std::shared_ptr<const std::string> Shared(std::string bytes) {
  return std::make_shared<const std::string>(std::move(bytes));
}

}  // namespace

// Gathers what is written and hands it to the store only on Close, so a half-written list is never
// seen. It holds a reference to the store, which must outlive it.
class BrowserListStore::Writer : public ListWriter {
 public:
  Writer(BrowserListStore& store, std::uint64_t id, std::string file_name)
      : store_(store), id_(id), file_name_(std::move(file_name)) {}
  ~Writer() override {
    if (!closed_) store_.Abandon(id_, file_name_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Write(std::string_view bytes) override { bytes_ += bytes; }
  void Close() override {
    // Set first, so that the destructor leaves the entry alone even if the store's Close throws.
    closed_ = true;
    store_.Close(file_name_, std::move(bytes_));
  }

 private:
  BrowserListStore& store_;
  // The number CreateList gave this writer; Abandon compares it with the one in the entry.
  std::uint64_t id_;
  std::string file_name_;
  std::string bytes_;
  bool closed_ = false;
};

BrowserListStore::BrowserListStore(ListKeeper& keeper) : keeper_(keeper) {}

void BrowserListStore::Load(const std::string& file_name, std::string bytes) {
  // Names that could not be a list's are passed over silently. The 0 means that no writer holds
  // the entry.
  if (IsListFileName(file_name)) lists_[file_name] = List{Shared(std::move(bytes)), 0};
}

// Takes the exact name only, and does nothing if it is not held.
void BrowserListStore::Unload(const std::string& file_name) { lists_.erase(file_name); }

// Brings in the site's lists without undoing what the player did, and returns the new record of
// what was offered. A name not in the record is added unless the player has a list of that name. A
// recorded one is replaced only if `current` is set and the held bytes still have the recorded
// digest: with d1 recorded and d2 on the site, a held d1 becomes d2, while a held d3 stays and the
// record keeps d1.
BrowserListStore::OfferedLists BrowserListStore::OfferSiteLists(
    const std::vector<std::pair<std::string, std::string>>& site_lists, const OfferedLists& offered, bool current) {
  OfferedLists record = offered;
  for (const auto& [file_name, bytes] : site_lists) {
    if (!IsListFileName(file_name)) continue;
    const std::string digest = Digest(bytes);
    const auto before = record.find(file_name);
    const auto list = Find(file_name);
    if (before == record.end()) {
      // Recorded even if the player's own list has the name, so the site's is not taken for a new
      // one next time, should the player delete theirs.
      record.emplace(file_name, digest);
      if (list != lists_.end()) continue;  // the player's own list of that name
      lists_[file_name] = List{Shared(bytes), 0};
      keeper_.Kept(file_name, bytes);
      continue;
    }
    // Deleted, as offered, or perhaps older than what was offered.
    if (list == lists_.end() || before->second == digest || !current) continue;
    const std::string held = Digest(*list->second.bytes);
    if (held == digest) {
      before->second = digest;  // the player has the site's bytes already
    } else if (held == before->second) {
      // Unchanged since it was offered: it follows the site.
      before->second = digest;
      list->second = List{Shared(bytes), 0};
      // The player's spelling of the name is kept, which may differ in case from the site's.
      keeper_.Kept(list->first, bytes);
    }
  }
  return record;
}

std::vector<std::string> BrowserListStore::NamesIn(std::string_view lines) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find(kLineEnd, start);
    // The last line may lack its end. Then start moves past the size below, and the loop stops.
    if (end == std::string_view::npos) end = lines.size();
    if (end > start) names.push_back(cp1252::FromUtf8Lossy(lines.substr(start, end - start)));
    start = end + kLineEnd.size();
  }
  return names;
}

std::string BrowserListStore::RecordText(const OfferedLists& offered) {
  std::string text;
  for (const auto& [name, digest] : offered) {
    // A name with either end would break its line; no list has one.
    if (name.find(kFieldEnd) != std::string::npos || name.find(kLineEnd) != std::string::npos) continue;
    text.append(cp1252::ToUtf8(name)).append(kFieldEnd).append(digest).append(kLineEnd);
  }
  return text;
}

// Gives the length, a colon and 16 hex digits; no bytes at all give "0:cbf29ce484222325". Digests
// are compared with recorded ones, so with another form no unchanged list would be recognised, and
// none would follow the site any more.
std::string BrowserListStore::Digest(std::string_view bytes) {
  // FNV-1a: a change of the list that keeps its length is still seen.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : bytes) {
    // The cast keeps a byte above 127 from being sign-extended over the upper bits, so the digest
    // is the same whether char is signed or not.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digest = std::to_string(bytes.size()) + ":";
  // Goes from the highest four bits to the lowest, keeping leading zeros.
  for (int shift = 60; shift >= 0; shift -= 4) digest += kHex[(hash >> shift) & 0xF];
  return digest;
}

// The exact name wins, since Load can bring in two names that differ only in case. Otherwise the
// first match in the map's order is taken.
std::map<std::string, BrowserListStore::List>::iterator BrowserListStore::Find(const std::string& file_name) {
  if (const auto exact = lists_.find(file_name); exact != lists_.end()) return exact;
  const std::string wanted = FoldCase(file_name);
  return std::find_if(lists_.begin(), lists_.end(), [&](const auto& list) { return FoldCase(list.first) == wanted; });
}

std::vector<DirEntry> BrowserListStore::Search() {
  std::vector<DirEntry> entries;
  entries.reserve(lists_.size());
  // A list still being written is among them, with size 0.
  for (const auto& [name, list] : lists_) entries.push_back({name, static_cast<std::int64_t>(list.bytes->size())});
  return entries;
}

std::unique_ptr<ListReader> BrowserListStore::OpenList(const std::string& category) {
  constexpr ListOperation what = ListOperation::Open;
  const auto list = Find(CheckedFileName(what, category));
  if (list == lists_.end()) Fail(what, category, FileError::NotFound);
  return std::make_unique<MemoryListReader>(list->second.bytes);
}

// Only the throw matters here; a list that already has the name is no fault.
void BrowserListStore::CheckName(const std::string& category) { CheckedFileName(ListOperation::Create, category); }

std::unique_ptr<ListWriter> BrowserListStore::CreateList(const std::string& category) {
  std::string name = CheckedFileName(ListOperation::Create, category);
  // A name taken in any case gives null rather than an exception.
  if (Find(name) != lists_.end()) return nullptr;
  // The empty entry reserves the name until the writer closes or is dropped. The keeper hears of
  // it only on Close.
  lists_[name] = List{Shared({}), ++last_writer_};
  return std::make_unique<Writer>(*this, last_writer_, std::move(name));
}

// Gives the name as it is held, in its own case, or else the name the list would get.
std::string BrowserListStore::FileName(const std::string& category) {
  const std::string plain = PlainFileName(ListOperation::Open, category);
  const auto list = Find(plain);
  return cp1252::ToUtf8(list != lists_.end() ? list->first : plain);
}

void BrowserListStore::ReplaceList(const std::string& category, std::string_view bytes) {
  const std::string plain = CheckedFileName(ListOperation::Save, category);
  const auto found = Find(plain);
  // Saving over a list keeps the case of its existing name, so no second entry arises beside it.
  const std::string& name = found != lists_.end() ? found->first : plain;
  List& list = lists_[name];
  // With the number back at 0, dropping a writer that was still open no longer erases this entry.
  list = List{Shared(std::string(bytes)), 0};
  keeper_.Kept(name, *list.bytes);
}

void BrowserListStore::DeleteList(const std::string& category) {
  constexpr ListOperation what = ListOperation::Delete;
  const auto list = Find(PlainFileName(what, category));
  if (list == lists_.end()) Fail(what, category, FileError::NotFound);
  // Copied because erasing destroys the key, and the keeper needs the name as it was held.
  const std::string name = list->first;
  lists_.erase(list);
  keeper_.Removed(name);
}

void BrowserListStore::Close(const std::string& file_name, std::string bytes) {
  // Makes the entry anew if the list was deleted while it was being written.
  List& list = lists_[file_name];
  list = List{Shared(std::move(bytes)), 0};
  keeper_.Kept(file_name, *list.bytes);
}

void BrowserListStore::Abandon(std::uint64_t writer, const std::string& file_name) {
  const auto list = lists_.find(file_name);
  // The name alone is not enough: if writer 1's list was deleted and writer 2 has since created
  // one of that name, dropping writer 1 must leave it. The keeper is not told, as it never heard
  // of the unfinished list.
  if (list != lists_.end() && list->second.writer == writer) lists_.erase(list);
}
