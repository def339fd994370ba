#include "form1controller.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "../core/catalogue.hpp"
#include "../core/ioerror.hpp"
#include "labelfitting.hpp"

using forms::Form1Control;

namespace {

const forms::Control& Row(Form1Control control) { return forms::Form1Layout.controls[forms::RowOf(control)]; }

}  // namespace

Form1Controller::Form1Controller(Form1View& view, ListStore& store, Services& services, std::string application_title,
                                 ListsView* lists)
    : view_(view), lists_view_(lists), session_(store, services), application_title_(std::move(application_title)) {
  if (lists_view_ != nullptr) lists_.emplace(store, *lists_view_, application_title_);
}

Form1Controller::~Form1Controller() = default;

template <typename Handler>
void Form1Controller::Guarded(Handler handler) {
  std::optional<std::string> error;
  try {
    handler();
  } catch (const IoError& failure) {
    // The game's own errors carry the whole message in the player's language.
    error = failure.what();
  } catch (const std::exception& failure) {
    // Anything else (out of memory, a fault) is told in the player's
    // language; what it says goes to the trace.
    std::fprintf(stderr, "ordfange: %s\n", failure.what());
    error = std::string(kUnexpectedError);
  } catch (...) {
    error = std::string(kUnexpectedError);
  }
  // A failure ends the flow, whatever it waited for. The window shows the
  // state reached, also behind the error box.
  if (error) awaited_ = Awaiting::Nothing;
  // A list the flow made or saved for the player, also when it failed later.
  if (session_.ListsSaved() != lists_saved_) {
    lists_saved_ = session_.ListsSaved();
    if (lists_view_ != nullptr) lists_view_->KeepListsForGood();
  }
  Refresh();
  if (error) ShowError(*error);
}

void Form1Controller::ShowError(const std::string& message) { Notify(ErrorDialog(message, application_title_)); }

void Form1Controller::Notify(const Dialog& dialog) {
  awaited_ = Awaiting::Notice;
  if (view_.ShowDialog(dialog)) awaited_ = Awaiting::Nothing;
}

void Form1Controller::Follow(Flow flow, FlowStop stop) {
  waiting_ = flow;
  for (;;) {
    switch (stop.waits) {
      case FlowStop::Waits::Nothing:
        awaited_ = Awaiting::Nothing;
        if (!stop.play.empty()) {
          // A list just added is played at once.
          session_.Omraade1(stop.play);
          Button1Click();
        }
        return;
      case FlowStop::Waits::Editor:
        awaited_ = Awaiting::Editor;
        return;
      case FlowStop::Waits::WindowEditor:
        if (lists_view_ == nullptr) {
          // A window without an editor of its own: as if the player
          // cancelled it.
          stop = EditorClosedIn(flow, std::nullopt);
          break;
        }
        Refresh();
        awaited_ = Awaiting::Editor;
        lists_view_->OpenEditor(stop.editor_caption, stop.editor_text);
        return;
      case FlowStop::Waits::Pack:
        awaited_ = Awaiting::Packing;
        lists_view_->PackForLink(stop.bytes);
        return;
      case FlowStop::Waits::Unpack:
        awaited_ = Awaiting::Packing;
        lists_view_->UnpackLink(stop.bytes, stop.limit);
        return;
      case FlowStop::Waits::Written:
        awaited_ = Awaiting::Writing;
        return;
      case FlowStop::Waits::Answer: {
        // A question sees the window as it is at that moment.
        Refresh();
        awaited_ = Awaiting::Answer;
        const std::optional<bool> answer = view_.ShowDialog(stop.dialog);
        if (!answer) return;  // the front end answers later, by DialogClosed
        awaited_ = Awaiting::Nothing;
        stop = AnswerTo(flow, *answer);
        break;
      }
    }
  }
}

FlowStop Form1Controller::AnswerTo(Flow flow, bool ok) {
  return flow == Flow::Lists ? lists_->Answer(ok) : session_.Answer(ok);
}

FlowStop Form1Controller::EditorClosedIn(Flow flow, std::optional<std::string> text) {
  return flow == Flow::Lists ? lists_->EditorClosed(std::move(text)) : session_.EditorClosed(std::move(text));
}

template <typename Resume>
void Form1Controller::GoOn(Resume resume) {
  awaited_ = Awaiting::Nothing;
  const Flow flow = waiting_;
  Guarded([this, flow, &resume] { Follow(flow, resume(flow)); });
  TellStorageFailure();
  OpenWaitingLink();
}

void Form1Controller::DialogClosed(bool ok) {
  switch (awaited_) {
    case Awaiting::Answer:
      GoOn([this, ok](Flow flow) { return AnswerTo(flow, ok); });
      break;
    case Awaiting::Notice:
      awaited_ = Awaiting::Nothing;
      TellStorageFailure();
      OpenWaitingLink();
      break;
    case Awaiting::Nothing:
    case Awaiting::Editor:
    case Awaiting::Packing:
    case Awaiting::Writing:
      break;  // no dialog is open: nothing to answer
  }
}

void Form1Controller::EditorClosed(std::optional<std::string> text) {
  if (awaited_ != Awaiting::Editor) return;
  GoOn([this, &text](Flow flow) { return EditorClosedIn(flow, std::move(text)); });
}

void Form1Controller::ListCommandChosen(ListCommand command) {
  if (!lists_ || Waiting()) return;
  const std::string& category = session_.Category();
  switch (command) {
    case ListCommand::Import: lists_view_->ChooseFilesToImport(); break;
    case ListCommand::Download: Guarded([&] { Follow(Flow::Lists, lists_->Download(category)); }); break;
    case ListCommand::Edit: Guarded([&] { Follow(Flow::Lists, lists_->Edit(category)); }); break;
    case ListCommand::Delete: Guarded([&] { Follow(Flow::Lists, lists_->Delete(category)); }); break;
    case ListCommand::SaveAll: Guarded([this] { Follow(Flow::Lists, lists_->SaveAll()); }); break;
    case ListCommand::Share: Guarded([&] { Follow(Flow::Lists, lists_->Share(category)); }); break;
  }
}

void Form1Controller::LinkOpened(const std::string& fragment) {
  if (!lists_) return;
  if (!started_ || Waiting()) {
    waiting_link_ = fragment;
    return;
  }
  Guarded([this, &fragment] { Follow(Flow::Lists, lists_->OpenLink(fragment)); });
  TellStorageFailure();
}

void Form1Controller::OpenWaitingLink() {
  if (!started_ || Waiting() || !waiting_link_) return;
  const std::string fragment = std::move(*waiting_link_);
  waiting_link_.reset();
  LinkOpened(fragment);
}

// Only an action on the lists waits for packing or writing.
void Form1Controller::LinkPacked(std::optional<std::string> packed, const std::string& page_address) {
  if (awaited_ != Awaiting::Packing) return;
  GoOn([&](Flow) { return lists_->Packed(std::move(packed), page_address); });
}

void Form1Controller::LinkUnpacked(LinkUnpacking result, std::string payload) {
  if (awaited_ != Awaiting::Packing) return;
  GoOn([&](Flow) { return lists_->Unpacked(result, std::move(payload)); });
}

void Form1Controller::ListsWritten(const std::vector<std::string>& unsaved) {
  if (awaited_ != Awaiting::Writing) return;
  GoOn([&](Flow) { return lists_->Written(unsaved); });
}

void Form1Controller::FilesImported(std::vector<ImportedFile> files) {
  if (!lists_ || Waiting() || files.empty()) return;
  Guarded([this, &files] { Follow(Flow::Lists, lists_->Import(std::move(files))); });
}

void Form1Controller::StorageFailed(StorageFailure failure, const std::string& detail) {
  if (storage_failing_) return;
  storage_failing_ = true;
  switch (failure) {
    case StorageFailure::Unavailable: untold_storage_ = MessageDialog(kNoStorageMessage); break;
    case StorageFailure::Full: untold_storage_ = ErrorDialog(kStorageFullError, application_title_); break;
    case StorageFailure::Refused: untold_storage_ = ErrorDialog(StorageFailedError(detail), application_title_); break;
  }
  TellStorageFailure();
}

void Form1Controller::StorageWorks() {
  storage_failing_ = false;
  untold_storage_.reset();
}

void Form1Controller::SiteListsFailed(SiteListsFault fault) {
  untold_site_lists_ = ErrorDialog(SiteListsFaultText(fault), application_title_);
  TellStorageFailure();
}

void Form1Controller::TellStorageFailure() {
  // Not before the window's start, nor over another dialog or an editor;
  // one at a time, the next when the first is closed.
  if (!started_ || Waiting()) return;
  std::optional<Dialog>& untold = untold_storage_ ? untold_storage_ : untold_site_lists_;
  if (!untold) return;
  const Dialog dialog = std::move(*untold);
  untold.reset();
  Notify(dialog);
}

void Form1Controller::ListsKept(ListsKeeping keeping) {
  keeping_ = keeping;
  TellListsState();
}

void Form1Controller::ListsUnsaved(std::vector<std::string> unsaved) {
  unsaved_ = std::move(unsaved);
  TellListsState();
}

void Form1Controller::TellListsState() {
  if (lists_view_ != nullptr) {
    lists_view_->ShowListsState(ListsStorageText(keeping_, unsaved_), StoppedText(keeping_, unsaved_));
  }
}

std::string Form1Controller::ListsStorageState(ListsKeeping keeping, const std::vector<std::string>& unsaved) {
  return ListsStorageText(keeping, unsaved);
}

void Form1Controller::Init() {
  started_ = true;
  Guarded([this] {
    Trace("Init");
    // The empty gallows is shown even when the first word fails to load.
    Refresh();
    Follow(Flow::NewWord, session_.Init());
  });
  TellStorageFailure();
  OpenWaitingLink();
}

Form1Controller::KeyRoute Form1Controller::KeyTyped(const KeyPress& press, bool in_box) {
  if (Waiting()) return KeyRoute::Nothing;
  const std::optional<TypedCharacter> typed = CharacterOf(press);
  if (!typed) return KeyRoute::NotTyped;
  // Key preview: the window judges the character before the control with
  // the focus has it; the category box's own handler comes second.
  if (typed->code) Guarded([this, key = *typed->code] { Tegn1(key); });
  if (in_box && !Waiting()) Guarded([this] { Tegn2(); });
  return typed->code ? KeyRoute::AsTyped : KeyRoute::AsQuestionMark;
}

bool Form1Controller::EnterPressed(Form1Control focused) {
  if (Waiting()) return true;
  // Enter presses the focused button, as on every desktop, and is then no
  // typed character.
  if (focused != Form1Control::Button1) return false;
  view_.PressButton(focused);
  return true;
}

void Form1Controller::ButtonPressed() {
  if (Waiting()) return;
  Guarded([this] { Button1Click(); });
}

void Form1Controller::BoxItemPicked(const std::string& box_text) {
  if (Waiting()) return;
  // The box has taken the item's text; the game ends, then the category
  // follows the text.
  Guarded([this] { finito2(); });
  Guarded([this, &box_text] { Omraade1(box_text); });
}

void Form1Controller::BoxEnterPressed(const std::string& box_text) {
  const std::vector<std::string>& items = session_.Box().Items;
  if (std::find(items.begin(), items.end(), box_text) != items.end()) BoxItemPicked(box_text);
}

void Form1Controller::BoxEdited(const std::string& box_text) {
  if (Waiting()) return;
  view_.LimitBoxTyping(BoxTypingLimit(box_text.size()));
  Guarded([this, &box_text] { Omraade1(box_text); });
}

void Form1Controller::MenuChosen(forms::Form1Menu item) {
  if (Waiting()) return;
  switch (item) {
    case forms::Form1Menu::E1: Guarded([this] { E1Click(); }); break;
    case forms::Form1Menu::Om1: Guarded([this] { Om1Click(); }); break;
    case forms::Form1Menu::N1: break;  // a separator
  }
}

// Intended: Exit ends with code 1, closing the window with 0 (Form1ControllerTest.EachEventRunsItsHandlersInTheWindowsOrder).
void Form1Controller::CloseRequested() { view_.EndProgram(0); }

std::vector<Form1Controller::MenuShortcut> Form1Controller::MenuShortcuts() {
  std::vector<MenuShortcut> shortcuts;
  const auto& menu = forms::Form1Layout.menu;
  for (std::size_t i = 0; i < menu.size(); ++i) {
    const forms::MenuItem& item = menu[i];
    const std::size_t mark = forms::AccessMark(item.caption);
    if (item.separator || mark == std::string_view::npos) continue;
    char letter = item.caption[mark + 1];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    shortcuts.push_back({letter, static_cast<forms::Form1Menu>(i)});
  }
  return shortcuts;
}

void Form1Controller::Showing() {
  if (fitted_) return;
  fitted_ = true;
  FitLabelsToTexts<forms::Form1Control>(forms::Form1Layout, 1.0, view_);
}

void Form1Controller::Button1Click() {
  Trace("Button1Click");
  Follow(Flow::NewWord, session_.NewWord(FallBack::Never));
}

void Form1Controller::Tegn1(unsigned char key) {
  Trace("Tegn1");
  const Guess guess = session_.Tegn1(key);
  to_announce_ = GuessToAnnounce(session_.game(), key, guess);
}

void Form1Controller::E1Click() {
  Trace("E1Click");
  view_.EndProgram(1);
}

void Form1Controller::Om1Click() {
  Trace("Om1Click");
  view_.ShowAbout();
}

void Form1Controller::Omraade1(const std::string& box_text) {
  Trace("Omraade1");
  session_.Omraade1(box_text);
}

void Form1Controller::Tegn2() {
  Trace("Tegn2");
  session_.Tegn2();
}

void Form1Controller::finito2() {
  Trace("finito2");
  session_.finito2();
}

int Form1Controller::BoxTypingLimit(std::size_t length) {
  const int limit = Row(Form1Control::ComboBox1).max_length;
  return length > static_cast<std::size_t>(limit) ? static_cast<int>(length) : limit;
}

std::string Form1Controller::OutcomeToAnnounce(const GameView& game) {
  std::string outcome = game.OutcomeLine + game.RevealedWord;
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  outcome.erase(0, std::min(outcome.size(), outcome.find_first_not_of(kSpace)));
  outcome.erase(outcome.find_last_not_of(kSpace) + 1);
  return outcome;
}

std::string Form1Controller::GuessToAnnounce(const Game& game, unsigned char key, Guess guess) {
  if (game.GameOver()) return {};
  switch (guess) {
    case Guess::Revealed: return RightGuessAnnouncement(key, game.CurrentWord(), game.ShownWord());
    case Guess::AlreadyShown: return RepeatedGuessAnnouncement(key);
    case Guess::Missed: return WrongGuessAnnouncement(key, game.Misses());
    case Guess::Nothing: break;
  }
  return {};
}

void Form1Controller::Refresh() {
  const GameView game = session_.View();
  const std::array<const std::string*, kFields.size()> texts = {&game.ShownWord, &game.WrongLetters,
                                                                 &game.OutcomeLine, &game.RevealedWord};
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    // A field shows at most its layout's number of characters of a longer word.
    const int limit = Row(kFields[i]).max_length;
    const std::string_view visible =
        limit > 0 ? std::string_view(*texts[i]).substr(0, static_cast<std::size_t>(limit)) : *texts[i];
    if (visible == shown_fields_[i]) continue;
    shown_fields_[i].assign(visible);
    view_.SetFieldText(kFields[i], shown_fields_[i]);
  }

  if (game.Stage != shown_stage_) {
    shown_stage_ = game.Stage;
    if (game.Stage >= 1 && game.Stage <= static_cast<int>(kStagePictures.size())) {
      const Form1Control picture = kStagePictures[static_cast<std::size_t>(game.Stage) - 1];
      view_.ShowStage(picture, Row(picture).accessible_description);
    }
  }

  if (std::string outcome = OutcomeToAnnounce(game); outcome != announced_) {
    announced_ = std::move(outcome);
    view_.AnnounceOutcome(announced_);
  }

  // A new game is told once it has begun; a question asked on the way to it
  // came before.
  const Game& played = session_.game();
  if (played.WordsStarted() != words_announced_) {
    words_announced_ = played.WordsStarted();
    to_announce_ = NewWordAnnouncement(session_.Category(), played.CurrentWord());
  }
  if (!to_announce_.empty()) view_.Announce(std::exchange(to_announce_, {}));

  // The box is written only when the program refilled it, so that what the
  // user is typing there is left alone.
  const CategoryBox& box = session_.Box();
  if (box.Revision != shown_box_revision_) {
    shown_box_revision_ = box.Revision;
    view_.LimitBoxTyping(BoxTypingLimit(box.Text.size()));
    view_.FillBox(box.Items, box.Text);
  }
}
