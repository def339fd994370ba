/*
 * Runs each action on the player's lists as a state machine that never blocks. A public method
 * starts an action or hands in a result, and Go() then moves through the steps until a FlowStop
 * has to be returned. Ask(), Fail() and Await() record in step_ where to go on and build that
 * stop, so the step must be set before control leaves. Whatever an action needs after a stop is
 * kept in members, which Finish() resets together. Run() surrounds the work, so a store failure
 * becomes an error box instead of reaching the caller.
 */
#include "listscontroller.hpp"

#include <utility>
#include <variant>

#include <algorithm>

#include "../core/catalogue.hpp"
#include "../core/ioerror.hpp"
#include "../core/listlink.hpp"
#include "../core/listtext.hpp"
#include "../core/text.hpp"

std::string_view ListCommandCaption(ListCommand command) {
  switch (command) {
    case ListCommand::Import: return kImportItem;
    case ListCommand::Download: return kDownloadItem;
    case ListCommand::Edit: return kEditItem;
    case ListCommand::Delete: return kDeleteItem;
    case ListCommand::SaveAll: return kSaveAllItem;
    case ListCommand::Share: return kShareItem;
  }
  // A value outside the enumerators, as a cast number can be, gets an empty caption.
  return {};
}

ListsController::ListsController(ListStore& store, ListsView& view, std::string application_title)
    : store_(store), view_(view), application_title_(std::move(application_title)) {}

// An IoError keeps the members as they are until its box is answered; Go() then meets Step::End
// and Finish() clears them. The import catches its own store failures further in, since one that
// got here would end it with files still to come.
template <typename Action>
FlowStop ListsController::Run(Action action) {
  try {
    return action();
  } catch (const IoError& failure) {
    return Fail(Step::End, failure.what());
  } catch (...) {
    // Reset before the exception leaves, so that Waiting() is false again and no half-finished
    // step is left to resume.
    Finish();
    throw;
  }
}

FlowStop ListsController::Download(const std::string& category) {
  return Run([&] {
    // CurrentList() also sets category_, which the read below depends on, so it has to come first.
    const DirEntry list = CurrentList(category);
    view_.OfferDownload(list.Name, ReadWholeList(store_, category_));
    return Finish();
  });
}

FlowStop ListsController::Edit(const std::string& category) {
  return Run([&] {
    const DirEntry list = CurrentList(category);
    FlowStop stop;
    stop.waits = FlowStop::Waits::WindowEditor;
    // Kept as the list stood on opening: SaveEdited compares the store's bytes with these to
    // notice a change made meanwhile.
    opened_bytes_ = ReadWholeList(store_, category_);
    stop.editor_text = EditorText(opened_bytes_);
    stop.editor_caption = list.Name;
    step_ = Step::SaveEdited;
    return stop;
  });
}

FlowStop ListsController::Delete(const std::string& category) {
  return Run([&] {
    const DirEntry list = CurrentList(category);
    // category_ stays set across the question, and DeleteIfAsked deletes by it.
    return Ask(Step::DeleteIfAsked, QuestionDialog(DeleteListQuestion(list.Name)));
  });
}

FlowStop ListsController::SaveAll() {
  return Run([&] {
    std::vector<ArchivedList> lists;
    for (const DirEntry& entry : store_.Search()) {
      // The bare ".txt" is no category's list.
      if (entry.Name.size() <= kListExtension.size()) continue;
      const std::string category = entry.Name.substr(0, entry.Name.size() - kListExtension.size());
      lists.push_back({entry.Name, ReadWholeList(store_, category)});
    }
    if (lists.empty()) return Ask(Step::End, MessageDialog(kNoListsToSave));
    view_.OfferArchive(std::string(kListsArchiveName), lists, ErrorDialog(kArchiveNotMade, application_title_));
    return Finish();
  });
}

FlowStop ListsController::Import(std::vector<ImportedFile> files) {
  // Clears what an earlier action left, such as stored_ and next_, before the new files are put in
  // place; called after them it would empty files_.
  Finish();
  files_ = std::move(files);
  step_ = Step::ImportNext;
  // The steps reached from here read neither argument unless a question is answered first, so
  // false and nullopt merely fill the places.
  return Run([this] { return Go(false, std::nullopt); });
}

FlowStop ListsController::Share(const std::string& category) {
  return Run([&] {
    const DirEntry list = CurrentList(category);
    // Read under the normalised name, before category_ is given the store's spelling below.
    std::string bytes = ReadWholeList(store_, category_);
    shared_words_ = PreviewList(bytes).word_count;
    // The list's name as the store has it, in its letter case.
    category_ = list.Name.substr(0, list.Name.size() - kListExtension.size());
    // The receiver's own check: a name it would refuse gets no link.
    if (const std::optional<std::string> fault = ListLinkNameFault(category_)) {
      return Ask(Step::End, MessageDialog(NoLinkForNameMessage(category_, *fault)));
    }
    if (shared_words_ == 0) return Ask(Step::End, MessageDialog(NothingToShareMessage(category_)));
    return Await(Step::ShareLink, FlowStop::Waits::Pack, ListLinkPayload(category_, bytes));
  });
}

// An answer that arrives when no link is being made is dropped, with the state of any other action
// left untouched.
FlowStop ListsController::Packed(std::optional<std::string> packed, const std::string& page_address) {
  if (step_ != Step::ShareLink) return {};
  packed_ = std::move(packed);
  page_address_ = page_address;
  return Run([this] { return Go(false, std::nullopt); });
}

FlowStop ListsController::OpenLink(const std::string& fragment) {
  Finish();
  return Run([&] {
    std::optional<std::variant<std::string, LinkFault>> packed = PackedFromFragment(fragment);
    if (!packed) return FlowStop{};
    // Set before the fault is looked at, so that a damaged link is forgotten too when the action
    // finishes. A fragment without a list has returned already and leaves the address alone.
    from_link_ = true;
    if (const LinkFault* fault = std::get_if<LinkFault>(&*packed)) return Fail(Step::End, BadLinkError({*fault}));
    return Await(Step::AskToAdd, FlowStop::Waits::Unpack, std::get<std::string>(std::move(*packed)), kMaxLinkPayload);
  });
}

// Serves two flows, a link's data and a list of a .zip; step_ tells which of them was waiting, and
// Go() resumes there.
FlowStop ListsController::Unpacked(LinkUnpacking result, std::string payload) {
  if (step_ != Step::AskToAdd && step_ != Step::ImportUnpacked) return {};
  unpacking_ = result;
  payload_ = std::move(payload);
  return Run([this] { return Go(false, std::nullopt); });
}

FlowStop ListsController::Written(const std::vector<std::string>& unsaved) {
  if (step_ != Step::TellImported) return {};
  unsaved_ = unsaved;
  return Run([this] { return Go(false, std::nullopt); });
}

// The answer counts in the steps that follow a question; after a plain message, End and ImportNext
// go on the same way whatever it is.
FlowStop ListsController::Answer(bool ok) {
  return Run([this, ok] { return Go(ok, std::nullopt); });
}

FlowStop ListsController::EditorClosed(std::optional<std::string> text) {
  return Run([this, &text] { return Go(false, text); });
}

// An action from where it stopped to where it stops next: each case is one
// step, and a step that goes on names the next one and loops.
FlowStop ListsController::Go(bool ok, const std::optional<std::string>& edited) {
  // A `continue` in the cases below restarts this loop with the new step_, while a `break` in an
  // inner switch leaves just that switch.
  for (;;) {
    switch (step_) {
      case Step::Done:
      case Step::End:
        return Finish();

      case Step::ImportNext: {
        // An open .zip comes before the remaining files, so its lists are imported in its place in
        // the order. When NextArchiveList() gives no stop it has set ImportUnpacked, which the
        // loop takes next.
        if (next_entry_ < entries_.size()) {
          std::optional<FlowStop> stop = NextArchiveList();
          if (stop) return std::move(*stop);
          continue;
        }
        if (!entries_.empty()) {
          // Its last list is in: the .zip's memory is given back.
          archive_name_.clear();
          std::string().swap(archive_);
          entries_.clear();
          next_entry_ = 0;
        }
        if (next_ == files_.size()) {
          // With nothing stored there is no closing message: each refusal has been told already,
          // and an answer of Annuller needs none.
          if (stored_.empty()) return Finish();
          view_.KeepListsForGood();
          // Told only once they are written: the page writes in the background.
          if (view_.AwaitWrites()) return Await(Step::TellImported, FlowStop::Waits::Written, {});
          step_ = Step::TellImported;
          continue;
        }
        // Taken out of the files, so that each file's bytes are let go of
        // once it is stored.
        ImportedFile file = std::move(files_[next_++]);
        if (!file.unreadable.empty()) return Fail(Step::ImportNext, UnreadableFileError(file.name, file.unreadable));
        std::optional<FlowStop> stop = IsArchiveName(file.name) ? OpenArchive(std::move(file)) : ImportFile(std::move(file));
        if (stop) return std::move(*stop);
        continue;
      }

      case Step::ImportUnpacked: {
        // Set first, so that each way out below leads to the next list, unless ImportFile() stops
        // to ask and sets its own step.
        step_ = Step::ImportNext;
        std::string payload = std::exchange(payload_, {});
        switch (unpacking_) {
          case LinkUnpacking::Unpacked: break;
          case LinkUnpacking::TooBig:
            // A limit below the one for a single list means that the .zip's remaining total was
            // the tighter bound, so the archive is at fault and not this list.
            if (entry_limit_ < kLargestImportedList) {
              // The .zip's lists hold more than they declared: the rest is
              // refused.
              entries_.resize(next_entry_);
              return Fail(Step::ImportNext, ArchiveTooBigError(archive_name_, kLargestArchiveContents >> 20));
            }
            return Fail(Step::ImportNext, ListTooBigToImportError(entry_name_, kLargestImportedList >> 20));
          case LinkUnpacking::CutShort:
          case LinkUnpacking::NotPacked: return Fail(Step::ImportNext, UnreadableFileError(entry_name_, "CorruptZip"));
          case LinkUnpacking::Failed: return Fail(Step::ImportNext, UnreadableFileError(entry_name_, "ZipNotLoaded"));
        }
        // Counted even if the list is then refused or declined, since the total limits what is
        // unpacked, not what is stored.
        unpacked_ += payload.size();
        std::optional<FlowStop> stop = ImportFile({entry_name_, std::move(payload)});
        if (stop) return std::move(*stop);
        continue;
      }

      case Step::ReplaceIfAsked: {
        step_ = Step::ImportNext;
        const std::string category = std::move(asked_category_);
        const std::string bytes = std::move(asked_bytes_);
        // A moved-from string may still hold something, so both are emptied explicitly.
        asked_category_.clear();
        asked_bytes_.clear();
        if (!ok) continue;
        // Caught here because Run() would end the whole import; this way the next file still gets
        // its turn.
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

      case Step::SaveEdited: {
        // Tests whether there is a text at all: an empty text that was saved still goes on, and a
        // cancelled editor ends here.
        if (!edited) return Finish();
        edited_bytes_ = ListBytes(*edited);
        // Another tab may have saved the list since the editor opened: its
        // words are not overwritten unasked.
        if (const std::optional<DirEntry> now = FindList(store_, category_)) {
          if (ReadWholeList(store_, category_) != opened_bytes_) {
            const std::string name = now->Name.substr(0, now->Name.size() - kListExtension.size());
            free_name_ = FreeListName(name, [this](const std::string& taken) { return FindList(store_, taken).has_value(); });
            return Ask(Step::ReplaceOrKeepEdited, SafeQuestionDialog(ListChangedElsewhereQuestion(now->Name, free_name_)));
          }
        }
        return StoreEdited(category_);
      }

      case Step::TellImported:
        return Ask(Step::End, MessageDialog(ListsImportedMessage(stored_, std::exchange(unsaved_, {}))));

      case Step::ReplaceOrKeepEdited:
        return StoreEdited(ok ? category_ : free_name_);

      case Step::ShareLink: {
        // An empty packed_ means the front end could not pack the list.
        if (!packed_) return Fail(Step::End, kLinkNotMade);
        ListShare share;
        share.link = ListLink(page_address_, *packed_);
        if (share.link.size() > kLongestLink) {
          return Ask(Step::End, MessageDialog(ListTooBigForLinkMessage(category_, share.link.size())));
        }
        share.caption = ShareCaption(category_);
        share.words = ShareWordsText(category_, shared_words_);
        // A link between the two limits is still shown, with a note in place of the QR code.
        share.qr_code = share.link.size() <= kLongestQrLink;
        if (!share.qr_code) share.note = kShareNoQrCode;
        share.copied = kLinkCopied;
        share.not_copied = kLinkNotCopied;
        view_.ShowShare(share);
        return Finish();
      }

      case Step::AskToAdd: {
        const std::string payload = std::exchange(payload_, {});
        switch (unpacking_) {
          case LinkUnpacking::Unpacked: break;
          case LinkUnpacking::CutShort: return Fail(Step::End, BadLinkError({LinkFault::CutShort}));
          case LinkUnpacking::NotPacked: return Fail(Step::End, BadLinkError({LinkFault::NotPacked}));
          case LinkUnpacking::TooBig: return Fail(Step::End, BadLinkError({LinkFault::TooBig}));
          case LinkUnpacking::Failed: return Fail(Step::End, BadLinkError({LinkFault::Unreadable}));
        }
        std::variant<LinkedList, LinkRefusal> read = ReadListLinkPayload(payload);
        if (const LinkRefusal* refusal = std::get_if<LinkRefusal>(&read)) return Fail(Step::End, BadLinkError(*refusal));
        linked_ = std::get<LinkedList>(std::move(read));
        // A name the store cannot take is told before the player is asked.
        store_.CheckName(linked_.name);
        return Ask(Step::AddIfAsked,
                   SafeQuestionDialog(AddLinkedListQuestion(linked_.name, PreviewList(linked_.bytes).word_count)));
      }

      case Step::AddIfAsked: {
        if (!ok) return Finish();
        const std::optional<DirEntry> existing = FindList(store_, linked_.name);
        if (!existing) return StoreLinked(linked_.name);
        free_name_ = FreeListName(linked_.name, [this](const std::string& name) { return FindList(store_, name).has_value(); });
        return Ask(Step::ReplaceOrKeepBoth, SafeQuestionDialog(ReplaceLinkedListQuestion(existing->Name, free_name_)));
      }

      case Step::ReplaceOrKeepBoth:
        // Both answers store the list here, unlike in AddIfAsked, where Annuller ends the action.
        return StoreLinked(ok ? linked_.name : free_name_);
    }
  }
}

FlowStop ListsController::Ask(Step next, Dialog dialog) {
  step_ = next;
  return FlowStop::Asking(std::move(dialog));
}

// `next` decides what the error costs: End gives up the action, ImportNext just the current file
// or list.
FlowStop ListsController::Fail(Step next, std::string_view message) {
  return Ask(next, ErrorDialog(message, application_title_));
}

FlowStop ListsController::Finish() {
  step_ = Step::Done;
  category_.clear();
  files_.clear();
  next_ = 0;
  asked_category_.clear();
  asked_bytes_.clear();
  stored_.clear();
  shared_words_ = 0;
  packed_.reset();
  page_address_.clear();
  unpacking_ = LinkUnpacking::Failed;
  payload_.clear();
  linked_ = {};
  free_name_.clear();
  opened_bytes_.clear();
  edited_bytes_.clear();
  unsaved_.clear();
  archive_name_.clear();
  std::string().swap(archive_);
  entries_.clear();
  next_entry_ = 0;
  unpacked_ = 0;
  entry_name_.clear();
  entry_limit_ = 0;
  // The flag is cleared before the call, so the view hears of each link once, however often
  // Finish() runs.
  if (std::exchange(from_link_, false)) view_.ForgetLink();
  return {};
}

// The limit matters for unpacking; packing and waiting for writes leave it at 0.
FlowStop ListsController::Await(Step next, FlowStop::Waits waits, std::string bytes, std::size_t limit) {
  step_ = next;
  FlowStop stop;
  stop.waits = waits;
  stop.bytes = std::move(bytes);
  stop.limit = limit;
  return stop;
}

FlowStop ListsController::StoreLinked(const std::string& category) {
  store_.ReplaceList(category, linked_.bytes);
  view_.KeepListsForGood();
  std::string play = category;  // a member that Finish() clears
  FlowStop stop = Finish();
  stop.play = std::move(play);
  return stop;
}

// `category` may refer to category_ or free_name_, both cleared by Finish(), so it must not be
// used after that call.
FlowStop ListsController::StoreEdited(const std::string& category) {
  store_.ReplaceList(category, edited_bytes_);
  view_.KeepListsForGood();
  return Finish();
}

DirEntry ListsController::CurrentList(const std::string& category) {
  category_ = NormalizeWord(category);
  // Checked after normalising, so that a category which normalises to nothing counts as none
  // chosen.
  if (category_.empty()) throw IoError(std::string(kNoCategoryChosen));
  // Opened first, so that a missing list, or a folder of that name, is told
  // as the store tells it.
  store_.OpenList(category_);
  std::optional<DirEntry> entry = FindList(store_, category_);
  return entry ? std::move(*entry) : DirEntry{ListFileName(category_), 0};
}

// Without a stop, step_ is left at ImportNext, as both callers have it. Name and size are checked
// before the store is touched, and a file of exactly the largest size is accepted.
std::optional<FlowStop> ListsController::ImportFile(ImportedFile file) {
  const std::optional<std::string> category = ImportedCategory(file.name);
  if (!category) return Fail(Step::ImportNext, NotAListFileError(file.name));
  if (file.bytes.size() > kLargestImportedList) {
    return Fail(Step::ImportNext, ListTooBigToImportError(file.name, kLargestImportedList >> 20));
  }
  try {
    store_.CheckName(*category);
    if (const std::optional<DirEntry> existing = FindList(store_, *category)) {
      asked_category_ = *category;
      // Held here while the question is open; ReplaceIfAsked stores or drops them.
      asked_bytes_ = std::move(file.bytes);
      return Ask(Step::ReplaceIfAsked, QuestionDialog(ReplaceListQuestion(existing->Name)));
    }
    StoreImported(*category, file.bytes);
  } catch (const IoError& failure) {
    return Fail(Step::ImportNext, failure.what());
  }
  return std::nullopt;
}

std::optional<FlowStop> ListsController::OpenArchive(ImportedFile file) {
  std::variant<std::vector<ArchiveEntry>, ArchiveFault> read = ReadArchiveDirectory(file.bytes);
  if (const ArchiveFault* fault = std::get_if<ArchiveFault>(&read)) {
    return Fail(Step::ImportNext,
                UnreadableFileError(file.name, *fault == ArchiveFault::Corrupt ? "CorruptZip" : "UnsupportedZip"));
  }
  ArchiveContents contents = SortArchive(std::get<std::vector<ArchiveEntry>>(std::move(read)));
  if (contents.too_many_lists) {
    return Fail(Step::ImportNext, TooManyListsInArchiveError(file.name, contents.lists.size(), kMostArchiveLists));
  }
  if (contents.too_big) return Fail(Step::ImportNext, ArchiveTooBigError(file.name, kLargestArchiveContents >> 20));
  archive_name_ = file.name;
  // Each entry's data_offset counts from the start of these bytes, so they must stay unchanged
  // until the last list is taken.
  archive_ = std::move(file.bytes);
  entries_ = std::move(contents.lists);
  next_entry_ = 0;
  unpacked_ = 0;
  if (contents.not_lists > 0) return Ask(Step::ImportNext, MessageDialog(NotListsSkippedMessage(file.name, contents.not_lists)));
  return std::nullopt;
}

// Needs next_entry_ below entries_.size(), which ImportNext checks. The index moves on at once, so
// a refused list is skipped when the import resumes.
std::optional<FlowStop> ListsController::NextArchiveList() {
  const ArchiveEntry& entry = entries_[next_entry_++];
  entry_name_ = entry.name;
  if (entry.size > kLargestImportedList) {
    return Fail(Step::ImportNext, ListTooBigToImportError(entry.name, kLargestImportedList >> 20));
  }
  // In a .zip, method 0 is stored and 8 is deflate.
  if (entry.encrypted || (entry.method != 0 && entry.method != 8)) {
    return Fail(Step::ImportNext, UnreadableFileError(entry.name, "UnsupportedZip"));
  }
  // The smaller of the limit for one list and what is left of the archive's total. Were these 30
  // and 100, 80 bytes unpacked would leave 20. The inner min stops the unsigned subtraction from
  // wrapping: at 110 it gives 100 - 100, so 0.
  entry_limit_ = static_cast<std::size_t>(
      std::min<std::uint64_t>(kLargestImportedList, kLargestArchiveContents - std::min(unpacked_, kLargestArchiveContents)));
  std::string packed = archive_.substr(entry.data_offset, entry.packed_size);
  if (entry.method == 8) return Await(Step::ImportUnpacked, FlowStop::Waits::Unpack, std::move(packed), entry_limit_);
  // Stored as it is: nothing to unpack.
  step_ = Step::ImportUnpacked;
  // The front end never sees a stored list, so the limit it would apply in unpacking is applied
  // here.
  unpacking_ = packed.size() > entry_limit_ ? LinkUnpacking::TooBig : LinkUnpacking::Unpacked;
  payload_ = std::move(packed);
  return std::nullopt;
}

void ListsController::StoreImported(const std::string& category, const std::string& bytes) {
  store_.ReplaceList(category, bytes);
  // Looked up after writing, so that the closing message shows the name the store uses, which may
  // differ in letter case from the imported file's.
  const std::optional<DirEntry> entry = FindList(store_, category);
  stored_.push_back(entry ? entry->Name : ListFileName(category));
}
