#include "session.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "builtinlist.hpp"
#include "catalogue.hpp"
#include "text.hpp"

namespace {

// Intended: two spaces end every item and the box's text (SessionTest.APickedItemKeepsItsSpacesInTheBox).
constexpr const char* kItemSuffix = "  ";
constexpr std::size_t kReadBlock = 256 * 1024;

// The category a list file stands for: its name without the extension,
// normalised; empty for the bare extension.
std::string CategoryOfFileName(const std::string& name) {
  const std::size_t stem = name.size() - std::min(name.size(), kListExtension.size());
  return stem == 0 ? std::string() : NormalizeWord(std::string_view(name).substr(0, stem));
}

// Whether a listed entry is left out of the categories: its length, cut to 32
// bits and read as a signed number, is negative.
bool TooBig(const DirEntry& entry) {
  // Intended: only the low 32 bits count, so 4 GiB + 5 bytes is listed (SessionTest.DirectoryEntriesBecomeCategories).
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.Size)) < 0;
}

// Whether the category has a list that the scan left out for its size: such
// a list is too big to read, but it is not missing either.
bool ListTooBig(const std::vector<DirEntry>& entries, const std::string& category) {
  return std::any_of(entries.begin(), entries.end(), [&category](const DirEntry& entry) {
    return TooBig(entry) && CategoryOfFileName(entry.Name) == category;
  });
}

}  // namespace

// Sorts positions rather than the items themselves, so that sorting moves
// small records instead of strings; each record carries the first four
// weights of its key, which settle most comparisons without reading the
// keys. Equal keys keep the order the items were added in. This counts when
// a folder holds thousands of lists.
void CategoryBox::Sort() {
  struct Entry {
    std::uint64_t head;  // the key's first four weights, zero where it is shorter
    std::size_t position;
  };
  std::vector<std::u16string> keys;
  keys.reserve(Items.size());
  std::vector<Entry> order;
  order.reserve(Items.size());
  for (const std::string& item : Items) {
    keys.push_back(CollationKey(item));
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 4; ++i) head = head << 16 | (i < keys.back().size() ? keys.back()[i] : 0u);
    order.push_back(Entry{head, order.size()});
  }
  std::sort(order.begin(), order.end(), [&keys](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    const int by_key = keys[a.position].compare(keys[b.position]);
    return by_key != 0 ? by_key < 0 : a.position < b.position;
  });
  std::vector<std::string> sorted;
  sorted.reserve(Items.size());
  for (const Entry& entry : order) sorted.push_back(std::move(Items[entry.position]));
  Items = std::move(sorted);
}

void GameSession::Init() {
  game_ = Game();
  category_ = kBuiltinCategory;
  NewWord(FallBack::ToFirstList);
}

void GameSession::NewWord(FallBack fall_back) {
  box_ = CategoryBox{.Text = category_ + kItemSuffix, .Items = {}, .Revision = box_.Revision + 1};
  const std::vector<DirEntry> entries = store_.Search();

  bool ListFound = false;
  std::vector<std::string> ListNames;
  category_ = NormalizeWord(category_);
  for (const DirEntry& entry : entries) {
    if (TooBig(entry)) continue;
    std::string stem = CategoryOfFileName(entry.Name);
    if (!category_.empty() && stem == category_) ListFound = true;
    if (stem.empty()) continue;
    box_.Items.push_back(stem + kItemSuffix);
    ListNames.push_back(std::move(stem));
  }
  box_.Sort();

  if (!ListFound && fall_back == FallBack::ToFirstList && !ListNames.empty()) {
    category_ = ListNames.front();
    box_.Text = category_ + kItemSuffix;
    ListFound = true;
  }
  if (category_.empty()) return;
  if (!ListFound && ListTooBig(entries, category_)) {
    desktop_.Tell(TooBigListMessage(category_));
    return;
  }
  if (!ListFound && !CreateMissingList()) return;

  const WordTable table = ReadList();
  if (table.WordCount == 0) {
    if (desktop_.Ask(EmptyListQuestion(category_))) {
      desktop_.LaunchEditor(store_.FileName(category_));
    }
    return;
  }
  game_.StartWord(ChooseWord(table));
}

bool GameSession::CreateMissingList() {
  if (!desktop_.Ask(MissingListQuestion(category_))) return false;
  // A list that differs from the category only in letter case that the
  // normalisation does not fold is never overwritten: it is opened as it is.
  if (auto file = store_.CreateList(category_)) {
    if (category_ == kBuiltinCategory) {
      for (const std::string& name : BuiltinAnimals()) WriteWordLine(*file, name);
    }
    file->Close();
  }
  desktop_.LaunchEditor(store_.FileName(category_));
  return true;
}

WordTable GameSession::ReadList() {
  WordListReader reader;
  {
    const auto file = store_.OpenList(category_);
    game_.ClearOutcome();
    // Left uninitialised: the block is large enough for big lists to read
    // quickly, and a short list should not have to clear all of it first.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kReadBlock);
    while (const std::size_t count = file->Read(buffer.get(), kReadBlock)) {
      reader.Feed(std::string_view(buffer.get(), count));
    }
  }
  WordTable table = reader.Finish();
  if (table.WordCount > kMaxWords) desktop_.Tell(TooManyWordsMessage(category_, table.WordCount));
  return table;
}

const std::string& GameSession::ChooseWord(const WordTable& table) {
  const auto n = static_cast<std::int32_t>(table.Words.size());
  const std::int32_t r = random_.RandomBelow(n) + 1;
  const int s = desktop_.CurrentSecond();
  // Intended: r and the index both count from 1 (SessionTest.FirstWordDependsOnTheClockAlone).
  const std::int32_t index = ((s + r) % n) + 1;
  return table.Words[static_cast<std::size_t>(index - 1)];
}
