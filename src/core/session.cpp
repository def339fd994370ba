#include "session.hpp"

#include <algorithm>

#include "builtinlist.hpp"
#include "text.hpp"

namespace {

constexpr const char* kItemSuffix = "  ";
constexpr std::size_t kReadBlock = 256 * 1024;

std::string Quoted(const std::string& category) { return "\"" + category + ".txt\""; }

}  // namespace

void CategoryBox::Sort() {
  std::vector<std::pair<std::u16string, std::string>> keyed;
  keyed.reserve(Items.size());
  for (std::string& item : Items) keyed.emplace_back(CollationKey(item), std::move(item));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) Items[i] = std::move(keyed[i].second);
}

std::string CategoryOfFileName(const std::string& name) {
  return name.size() <= 4 ? std::string() : NormalizeWord(std::string_view(name).substr(0, name.size() - 4));
}

bool SkipsEntry(const DirEntry& entry) {
  const auto low32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.Size));
  return entry.Name == "." || entry.Name == ".." || entry.VolumeLabel || low32 < 0;
}

void GameSession::Init() {
  game_.View = GameView{};
  Category = kBuiltinCategory;
  game_.GameOver = false;
  NewWord(true);
}

void GameSession::NewWord(bool FallBack) {
  box_ = CategoryBox{.Text = Category + kItemSuffix, .Items = {}, .Revision = box_.Revision + 1};
  const std::vector<DirEntry> entries = store_.Search();

  bool ListFound = false;
  std::vector<std::string> ListNames;
  Category = NormalizeWord(Category);
  for (const DirEntry& entry : entries) {
    if (SkipsEntry(entry)) continue;
    std::string stem = CategoryOfFileName(entry.Name);
    if (!Category.empty() && stem == Category) ListFound = true;
    if (stem.empty()) continue;
    box_.Items.push_back(stem + kItemSuffix);
    ListNames.push_back(std::move(stem));
  }
  box_.Sort();

  if (!ListFound && FallBack && !ListNames.empty()) {
    Category = ListNames.front();
    box_.Text = Category + kItemSuffix;
    ListFound = true;
  }
  if (Category.empty()) return;
  if (!ListFound && !CreateMissingList()) return;

  const WordTable table = ReadList();
  if (table.WordCount == 0) {
    if (desktop_.Ask("Filen " + Quoted(Category) + Ansi(" er tom. Vil du redigere filen nu?"))) {
      desktop_.LaunchEditor(store_.FileName(Category));
    }
    return;
  }
  game_.StartWord(ChooseWord(table));
}

bool GameSession::CreateMissingList() {
  if (!desktop_.Ask("Filen " + Quoted(Category) + " findes ikke. Vil du lave filen nu?")) return false;
  // A list that differs from the category only in letter case that the
  // normalisation does not fold is never overwritten: it is opened as it is.
  if (auto file = store_.CreateList(Category)) {
    if (Category == kBuiltinCategory) {
      for (const std::string& name : BuiltinAnimals()) WriteWordLine(*file, name);
    }
    file->Close();
  }
  desktop_.LaunchEditor(store_.FileName(Category));
  return true;
}

WordTable GameSession::ReadList() {
  WordListReader reader;
  {
    const auto file = store_.OpenList(Category);
    game_.ClearOutcome();
    std::vector<char> buffer(kReadBlock);
    while (const std::size_t count = file->Read(buffer.data(), buffer.size())) {
      reader.Feed(std::string_view(buffer.data(), count));
    }
  }
  WordTable table = reader.Finish();
  if (table.WordCount > kMaxWords) desktop_.Tell(TooManyWordsMessage(Category, table.WordCount));
  return table;
}

const std::string& GameSession::ChooseWord(const WordTable& table) {
  const auto n = static_cast<std::int32_t>(table.Words.size());
  const std::int32_t r = Random.RandomBelow(n) + 1;
  const int s = desktop_.CurrentSecond();
  const std::int32_t index = ((s + r) % n) + 1;  // 1 to n
  return table.Words[static_cast<std::size_t>(index - 1)];
}
