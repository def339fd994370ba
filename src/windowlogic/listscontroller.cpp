#include "listscontroller.hpp"

#include "../core/catalogue.hpp"
#include "../core/ioerror.hpp"
#include "../core/listtext.hpp"
#include "../core/text.hpp"

std::string_view ListCommandCaption(ListCommand command) {
  switch (command) {
    case ListCommand::Import: return kImportItem;
    case ListCommand::Download: return kDownloadItem;
    case ListCommand::Edit: return kEditItem;
    case ListCommand::Delete: return kDeleteItem;
    case ListCommand::SaveAll: return kSaveAllItem;
  }
  return {};
}

// A desktop offers none of these.
void ListsView::ChooseFilesToImport() {}
void ListsView::OpenEditor(const std::string&, const std::string&) {}
void ListsView::OfferDownload(const std::string&, std::string_view) {}
void ListsView::OfferArchive(const std::string&, const std::vector<ArchivedList>&) {}
void ListsView::KeepListsForGood() {}

ListsController::ListsController(ListStore& store, ListsView& view, std::string application_title)
    : store_(store), view_(view), application_title_(std::move(application_title)) {}

template <typename Action>
ListsStop ListsController::Run(Action action) {
  try {
    return action();
  } catch (const IoError& failure) {
    return Fail(Step::End, failure.what());
  } catch (...) {
    Finish();
    throw;
  }
}

ListsStop ListsController::Download(const std::string& category) {
  return Run([&] {
    const DirEntry list = CurrentList(category);
    view_.OfferDownload(list.Name, ReadWholeList(store_, category_));
    return Finish();
  });
}

ListsStop ListsController::Edit(const std::string& category) {
  return Run([&] {
    const DirEntry list = CurrentList(category);
    ListsStop stop;
    stop.waits = ListsStop::Waits::Editor;
    stop.text = EditorText(ReadWholeList(store_, category_));
    stop.caption = list.Name;
    step_ = Step::SaveEdited;
    return stop;
  });
}

ListsStop ListsController::Delete(const std::string& category) {
  return Run([&] {
    const DirEntry list = CurrentList(category);
    return Ask(Step::DeleteIfAsked, QuestionDialog(DeleteListQuestion(list.Name)));
  });
}

ListsStop ListsController::SaveAll() {
  return Run([&] {
    std::vector<ArchivedList> lists;
    for (const DirEntry& entry : store_.Search()) {
      // The bare ".txt" is no category's list.
      if (entry.Name.size() <= kListExtension.size()) continue;
      const std::string category = entry.Name.substr(0, entry.Name.size() - kListExtension.size());
      lists.push_back({entry.Name, ReadWholeList(store_, category)});
    }
    if (lists.empty()) return Ask(Step::End, MessageDialog(kNoListsToSave));
    view_.OfferArchive(std::string(kListsArchiveName), lists);
    return Finish();
  });
}

ListsStop ListsController::Import(std::vector<ImportedFile> files) {
  Finish();
  files_ = std::move(files);
  step_ = Step::ImportNext;
  return Run([this] { return Go(false, std::nullopt); });
}

ListsStop ListsController::Answer(bool ok) {
  return Run([this, ok] { return Go(ok, std::nullopt); });
}

ListsStop ListsController::EditorClosed(std::optional<std::string> text) {
  return Run([this, &text] { return Go(false, text); });
}

// An action from where it stopped to where it stops next: each case is one
// step, and a step that goes on names the next one and loops.
ListsStop ListsController::Go(bool ok, const std::optional<std::string>& edited) {
  for (;;) {
    switch (step_) {
      case Step::Done:
      case Step::End:
        return Finish();

      case Step::ImportNext: {
        if (next_ == files_.size()) {
          if (stored_.empty()) return Finish();
          view_.KeepListsForGood();
          return Ask(Step::End, MessageDialog(ListsImportedMessage(stored_)));
        }
        // Taken out of the files, so that each file's bytes are let go of
        // once it is stored.
        ImportedFile file = std::move(files_[next_++]);
        if (!file.unreadable.empty()) return Fail(Step::ImportNext, UnreadableFileError(file.name, file.unreadable));
        const std::optional<std::string> category = ImportedCategory(file.name);
        if (!category) return Fail(Step::ImportNext, NotAListFileError(file.name));
        try {
          store_.CheckName(*category);
          if (const std::optional<DirEntry> existing = FindList(store_, *category)) {
            asked_category_ = *category;
            asked_bytes_ = std::move(file.bytes);
            return Ask(Step::ReplaceIfAsked, QuestionDialog(ReplaceListQuestion(existing->Name)));
          }
          StoreImported(*category, file.bytes);
        } catch (const IoError& failure) {
          return Fail(Step::ImportNext, failure.what());
        }
        continue;
      }

      case Step::ReplaceIfAsked: {
        step_ = Step::ImportNext;
        const std::string category = std::move(asked_category_);
        const std::string bytes = std::move(asked_bytes_);
        asked_category_.clear();
        asked_bytes_.clear();
        if (!ok) continue;
        try {
          StoreImported(category, bytes);
        } catch (const IoError& failure) {
          return Fail(Step::ImportNext, failure.what());
        }
        continue;
      }

      case Step::DeleteIfAsked:
        if (ok) store_.DeleteList(category_);
        return Finish();

      case Step::SaveEdited:
        if (edited) {
          store_.ReplaceList(category_, ListBytes(*edited));
          view_.KeepListsForGood();
        }
        return Finish();
    }
  }
}

ListsStop ListsController::Ask(Step next, Dialog dialog) {
  step_ = next;
  ListsStop stop;
  stop.waits = ListsStop::Waits::Answer;
  stop.dialog = std::move(dialog);
  return stop;
}

ListsStop ListsController::Fail(Step next, std::string_view message) {
  return Ask(next, ErrorDialog(message, application_title_));
}

ListsStop ListsController::Finish() {
  step_ = Step::Done;
  category_.clear();
  files_.clear();
  next_ = 0;
  asked_category_.clear();
  asked_bytes_.clear();
  stored_.clear();
  return {};
}

DirEntry ListsController::CurrentList(const std::string& category) {
  category_ = NormalizeWord(category);
  if (category_.empty()) throw IoError(std::string(kNoCategoryChosen));
  // Opened first, so that a missing list, or a folder of that name, is told
  // as the store tells it.
  store_.OpenList(category_);
  std::optional<DirEntry> entry = FindList(store_, category_);
  return entry ? std::move(*entry) : DirEntry{ListFileName(category_), 0};
}

void ListsController::StoreImported(const std::string& category, const std::string& bytes) {
  store_.ReplaceList(category, bytes);
  const std::optional<DirEntry> entry = FindList(store_, category);
  stored_.push_back(entry ? entry->Name : ListFileName(category));
}
