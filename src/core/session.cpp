#include "session.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "builtinlist.hpp"
#include "cp1252.hpp"
#include "catalogue.hpp"
#include "listtext.hpp"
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

// Whether a listed entry is left out of the categories: its length is 2 GiB
// or more, the most a signed 32-bit length can hold. Judged on the whole
// length, so that 4 GiB + 5 bytes is as big as it is.
bool TooBig(const DirEntry& entry) { return entry.Size > std::int64_t{INT32_MAX}; }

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

FlowStop GameSession::Init() {
  game_ = Game();
  category_ = kBuiltinCategory;
  return NewWord(FallBack::ToFirstList);
}

FlowStop GameSession::NewWord(FallBack fall_back) {
  fall_back_ = fall_back;
  empty_list_edited_ = false;
  editor_in_window_ = false;
  edited_.reset();
  step_ = Step::ScanLists;
  return Run(false);
}

FlowStop GameSession::Answer(bool ok) { return Run(ok); }

FlowStop GameSession::EditorClosed(std::optional<std::string> text) {
  if (editor_in_window_) edited_ = std::move(text);
  editor_in_window_ = false;
  return Run(false);
}

FlowStop GameSession::Run(bool ok) {
  try {
    return Go(ok);
  } catch (...) {
    step_ = Step::Done;
    table_ = WordTable();
    editor_in_window_ = false;
    edited_.reset();
    throw;
  }
}

// The flow of a new word after the category is settled, from where it
// stopped to where it stops next, read top to bottom: each case is one step,
// and a step that goes on names the next one and loops.
FlowStop GameSession::Go(bool ok) {
  for (;;) {
    switch (step_) {
      case Step::Done:
        return Finish();

      case Step::ScanLists:
        ScanLists();
        if (category_.empty()) return Finish();
        // A list left out of the box for its size is there all the same:
        // the player is told so, rather than offered to create it.
        if (!list_found_ && list_too_big_) {
          return Stop(Step::End, MessageDialog(TooBigListMessage(category_)));
        }
        if (!list_found_) {
          // A name that can never be a list is refused rather than offered.
          if (category_.find(cp1252::kNotInCodePage) != std::string::npos) {
            return Stop(Step::End, MessageDialog(kCategoryNotInCodePage));
          }
          store_.CheckName(category_);
          return Stop(Step::CreateIfAsked, QuestionDialog(MissingListQuestion(category_)));
        }
        step_ = Step::ReadList;
        continue;

      case Step::End:
        return Finish();

      case Step::CreateIfAsked:
        if (!ok) return Finish();
        // A list another copy of the game made meanwhile is read as it is;
        // only the copy that made it opens the editor on it.
        if (!CreateMissingList()) {
          step_ = Step::ReadList;
          continue;
        }
        step_ = Step::TakeEditedList;
        if (auto stop = Edit()) return std::move(*stop);
        continue;

      case Step::TakeEditedList:
        // The list as the editor left it: empty on a desktop, whose editor
        // has only just started.
        if (edited_) {
          const std::string bytes = ListBytes(*edited_);
          edited_.reset();
          store_.ReplaceList(category_, bytes);
          ++lists_saved_;
        }
        step_ = Step::ReadList;
        continue;

      case Step::ReadList:
        table_ = ReadList();
        if (list_too_long_) {
          table_ = WordTable();
          return Stop(Step::End, MessageDialog(TooLongListMessage(category_)));
        }
        step_ = Step::StartGame;
        if (table_.WordCount > kMaxWords) {
          return Stop(Step::StartGame, MessageDialog(TooManyWordsMessage(category_, table_.WordCount)));
        }
        continue;

      case Step::StartGame:
        if (table_.WordCount != 0) {
          game_.StartWord(ChooseWord(table_));
          return Finish();
        }
        // A list still empty after the editor closed is left as it is.
        if (empty_list_edited_) return Finish();
        return Stop(Step::EditIfAsked, QuestionDialog(EmptyListQuestion(category_)));

      case Step::EditIfAsked:
        if (!ok) return Finish();
        empty_list_edited_ = true;
        step_ = Step::TakeEditedList;
        if (auto stop = Edit()) return std::move(*stop);
        // A desktop's editor has only just started: no word this time.
        return Finish();
    }
  }
}

std::optional<FlowStop> GameSession::Edit() {
  switch (services_.EditList(category_)) {
    case EditorState::GoesOn:
      return std::nullopt;
    case EditorState::Waits: {
      FlowStop stop;
      stop.waits = FlowStop::Waits::Editor;
      return stop;
    }
    case EditorState::InWindow: {
      FlowStop stop;
      stop.waits = FlowStop::Waits::WindowEditor;
      stop.editor_text = EditorText(ReadWholeList(store_, category_));
      const std::optional<DirEntry> entry = FindList(store_, category_);
      stop.editor_caption = entry ? entry->Name : ListFileName(category_);
      editor_in_window_ = true;
      return stop;
    }
  }
  return std::nullopt;
}

FlowStop GameSession::Stop(Step next, Dialog dialog) {
  step_ = next;
  return FlowStop::Asking(std::move(dialog));
}

FlowStop GameSession::Finish() {
  step_ = Step::Done;
  table_ = WordTable();
  return {};
}

void GameSession::ScanLists() {
  box_ = CategoryBox{.Text = category_ + kItemSuffix, .Items = {}, .Revision = box_.Revision + 1};
  const std::vector<DirEntry> entries = store_.Search();

  list_found_ = false;
  list_too_big_ = false;
  list_size_ = 0;
  std::vector<std::string> ListNames;
  std::vector<std::int64_t> sizes;
  category_ = NormalizeWord(category_);
  for (const DirEntry& entry : entries) {
    if (TooBig(entry)) {
      if (!category_.empty() && CategoryOfFileName(entry.Name) == category_) list_too_big_ = true;
      continue;
    }
    std::string stem = CategoryOfFileName(entry.Name);
    if (!category_.empty() && stem == category_) {
      list_found_ = true;
      if (FoldCase(entry.Name) == FoldCase(ListFileName(category_))) list_size_ = entry.Size;
    }
    if (stem.empty()) continue;
    box_.Items.push_back(stem + kItemSuffix);
    ListNames.push_back(std::move(stem));
    sizes.push_back(entry.Size);
  }
  box_.Sort();

  if (!list_found_ && fall_back_ == FallBack::ToFirstList && !ListNames.empty()) {
    category_ = ListNames.front();
    list_size_ = sizes.front();
    box_.Text = category_ + kItemSuffix;
    list_found_ = true;
  }
}

bool GameSession::CreateMissingList() {
  // A list that differs from the category only in letter case that the
  // normalisation does not fold is never overwritten: it is opened as it is.
  auto file = store_.CreateList(category_);
  if (!file) return false;
  if (category_ == kBuiltinCategory) {
    for (const std::string& name : BuiltinAnimals()) WriteWordLine(*file, name);
  }
  file->Close();
  if (!file->Created()) return false;
  ++lists_saved_;
  return true;
}

WordTable GameSession::ReadList() {
  WordListReader reader;
  list_too_long_ = false;
  // A list the scan found too long is not opened at all.
  if (list_size_ > kMaxListBytes) {
    list_too_long_ = true;
    return {};
  }
  {
    const auto file = store_.OpenList(category_);
    game_.ClearOutcome();
    std::int64_t read = 0;
    // Left uninitialised (new char[] without braces): the block is large
    // enough for big lists to read quickly, and a short list should not have
    // to clear all of it first. Written out rather than through
    // make_unique_for_overwrite, which older standard libraries lack.
    const std::unique_ptr<char[]> buffer(new char[kReadBlock]);
    while (const std::size_t count = file->Read(buffer.get(), kReadBlock)) {
      read += static_cast<std::int64_t>(count);
      if (read > kMaxListBytes) {
        list_too_long_ = true;
        return {};
      }
      reader.Feed(std::string_view(buffer.get(), count));
    }
  }
  return reader.Finish();
}

const std::string& GameSession::ChooseWord(const WordTable& table) {
  const auto n = static_cast<std::int32_t>(table.Words.size());
  const std::int32_t r = random_.RandomBelow(n) + 1;
  const int s = services_.CurrentSecond();
  // Intended: r and the index both count from 1 (SessionTest.FirstWordDependsOnTheClockAlone).
  const std::int32_t index = ((s + r) % n) + 1;
  return table.Words[static_cast<std::size_t>(index - 1)];
}
