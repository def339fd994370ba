#pragma once
// The main window's behaviour, without a toolkit: the order of its events,
// the one error guard around them, the dialogs of a new word's flow, the
// refresh before each of them, and what changed on the window since the last
// refresh. The Qt, the Win32 and the web front ends each build the window's
// controls from Form1Layout, translate their toolkit's events into the calls
// below and apply what the controller reports through Form1View; they decide
// nothing themselves.
//
// How to drive it. Make the window's controls, then one Form1Controller over
// the window (as Form1View), the word lists, the services (clock, editor) and
// the program's title, and call Init() while the window is still hidden: it
// empties the fields, sets the category "Dyr" and brings in the first word,
// asking any question about the lists before the window shows. From then on,
// one call for each thing the user does:
//
//   presses a key that may type, wherever     KeyTyped(press, in_box)
//   the focus is
//     once for each key, before the control with the focus gets it: the key
//     table (keytable.hpp) says whether it types and which code; in_box says
//     the category box has the focus. The guess is judged (Tegn1), then the
//     box ends the game (Tegn2). The answer says what the control gets: the
//     key as it is, "?" in place of a character the code page lacks, or
//     nothing (while a dialog is open).
//   presses Enter                              EnterPressed(focused)
//     on the button it presses the button and is used up (true); elsewhere
//     it goes on to KeyTyped like any other key (false).
//   presses the "Nyt ord" button               ButtonPressed()
//   picks an item from the category box        BoxItemPicked(box text)
//     after the box took the item's text: the game ends (finito2), then the
//     category follows the text (Omraade1).
//   edits the category box's text              BoxEdited(box text)
//   presses Enter in the category box's field  BoxEnterPressed(box text)
//     after KeyTyped, where the toolkit's box does not pick an item by its
//     text itself (the page): the item the text names exactly is picked,
//     as by BoxItemPicked.
//   chooses a menu item, or its Alt shortcut   MenuChosen(item)
//     (also from the about window: MenuShortcuts() lists the shortcuts)
//   closes the main window                     CloseRequested()
//     the program ends with exit code 0 (Exit in the menu ends it with 1).
//
// A front end that keeps the player's lists itself (the page) implements
// ListsView (listsview.hpp) too and hands it to the controller; it has the
// menu "Lister" and its storage's reports (listscontroller.hpp has what each
// action does). Without a ListsView (the desktops) the menu's, the imports'
// and the links' calls do nothing:
//
//   chooses an item of "Lister"                ListCommandChosen(command)
//     for the current category; Import only asks the view to let the player
//     pick files (ChooseFilesToImport).
//   picked files, or dropped them              FilesImported(files)
//     one or more (an archive's entries too), imported one after another.
//   the browser did not store the lists        StorageFailed(failure, detail)
//     told once, when nothing else is awaited, until StorageWorks().
//   the browser stored them again              StorageWorks()
//   the site's ordlister.zip gave no lists     SiteListsFailed(fault)
//     told once, when nothing else is awaited; the game plays on.
//   the browser keeps the lists so             ListsKept(keeping)
//   the browser refused to write these lists   ListsUnsaved(file names)
//     (none: every change asked so far is written); after either the view
//     hears what the menu, and the page should the game stop on a fault,
//     say of the lists (ListsView::ShowListsState). Until told, they are
//     not kept.
//   the page was opened by a link              LinkOpened(fragment)
//     its fragment, as it is ("#liste=..."): a list it carries is offered
//     to be added (ListsController::OpenLink), and once added it is played
//     at once. While a dialog or an editor is open, it waits for them.
//
// Sharing a list and opening a link need the front end to pack or unpack
// (raw deflate): the controller asks by ListsView::PackForLink and
// UnpackLink, and waits, as for a dialog, until the front end answers with
//
//   packed the payload, or could not            LinkPacked(packed, address)
//     with the page's address, which the link starts with.
//   unpacked the link's data                    LinkUnpacked(result, payload)
//
// A front end that writes the lists in the background (ListsView::
// AwaitWrites says true) is waited for in the same way after an import,
// whose message tells only what is written, until it answers with
//
//   every change asked so far is written         ListsWritten(unsaved)
//     or refused: the file names of the lists the browser refused.
//
// Whenever the player has saved a list of their own (made in a new word's
// flow, saved from the window's editor, imported), the ListsView hears
// KeepListsForGood().
//
// And when the window is about to show, however: Showing(). The first time,
// each label too small for its text in the face the system put in place of
// the layout's is made larger (labelfitting.hpp).
//
// Flows and dialogs. A new word's flow (GameSession::NewWord) and an action
// on the lists (ListsController) are flows: each stops where it asks the
// player something or waits for the front end, with a FlowStop
// (flowstop.hpp), and one loop follows every stop (Follow). For a dialog
// the controller brings the window up to date, holds the dialog and hands it
// to Form1View::ShowDialog. A front end with modal boxes (Qt, Win32) shows
// it, waits and returns the answer, and the flow goes on at once, inside the
// same call. A front end that cannot wait (a web page)
// returns nothing and calls DialogClosed(ok) when the player closes it;
// until then the controller ignores the user's calls above, as a modal box
// would (KeyTyped answers "nothing", EnterPressed "used up"). The error box
// is a dialog too, and so are the questions and messages of the lists'
// actions. The editor likewise: a desktop starts it and the flow goes on at
// once; services that say EditorState::Waits have the front end call
// EditorClosed() when its editor is closed; services that say
// EditorState::InWindow have the controller open the list in the window's
// own editor (ListsView::OpenEditor), and the front end calls
// EditorClosed(text) with the text saved, or nothing when cancelled. The
// flow then goes on with the list as it is. Each flow is an explicit state
// machine (GameSession::Go, ListsController::Go) rather than a coroutine: it
// reads top to bottom in one place, needs no coroutine support from the compiler (the
// page's compiler is older), and its state is a few members a test can
// reason about.
//
// What the controller waits for is one state (Awaited()), whichever flow
// waits: DialogClosed acts only when a dialog is awaited, EditorClosed only
// when an editor is, LinkPacked and LinkUnpacked only when packing is, and
// ListsWritten only when writing is; any other answer is ignored. The
// controller remembers which flow waits and takes that one on.
//
// Each call runs its handlers in the error guard: an error ends the handler
// (and the flow) where it arose, the window is brought up to date, and the
// error box shows the error's own text (IoError) or, for anything else,
// "Der skete en uventet fejl", with what the failure said on standard error.
// Every call, and every dialog on the way, ends with a refresh, which tells
// the view only what changed: a field's text, the stage picture with its
// description, the category box's items (each time the program refills them,
// never while the user types), and an outcome to announce to screen readers,
// once. Screen readers are also told, politely, what each guess did and which
// word came (Form1View::Announce): a wrong letter and how far the gallows has
// come, a right one and the word as it now stands, a new word's category and
// length; a guess that ends the game is told by the outcome alone.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../core/dialogs.hpp"
#include "../core/flowstop.hpp"
#include "../core/game.hpp"
#include "../core/liststore.hpp"
#include "../core/services.hpp"
#include "../core/session.hpp"
#include "../forms/form1layout.hpp"
#include "keytable.hpp"
#include "listscontroller.hpp"
#include "listsview.hpp"

// What the controller asks of the main window's front end; what only a front
// end that keeps the lists offers is ListsView's.
class Form1View {
 public:
  virtual ~Form1View() = default;
  // A field (Edit1 to Edit4) shows this text, already cut to the field's length.
  virtual void SetFieldText(forms::Form1Control field, const std::string& text) = 0;
  // The gallows shows this stage picture (one of kStagePictures) and hides
  // the others; screen readers describe it so.
  virtual void ShowStage(forms::Form1Control picture, std::string_view description) = 0;
  // The program refilled the category box: these items, in this order, and
  // this text; none of the box's handlers may run for it.
  virtual void FillBox(const std::vector<std::string>& items, const std::string& text) = 0;
  // The most characters the box's text may hold as the user types.
  virtual void LimitBoxTyping(int characters) = 0;
  // Screen readers are told this outcome of the game once; empty: there is
  // no outcome any more.
  virtual void AnnounceOutcome(const std::string& outcome) = 0;
  // Screen readers are told this once, politely, after what the window shows
  // changed: what a guess did, or that a new word came. Never empty; the
  // same text twice in a row (a letter guessed again) is told twice.
  virtual void Announce(const std::string& text) = 0;
  // Shows a dialog (dialogs.hpp: the one rule for its caption, text and
  // buttons). A front end whose boxes are modal shows it, waits and returns
  // the answer: true for OK. One that cannot wait returns nothing and calls
  // Form1Controller::DialogClosed(ok) when the player closes it.
  virtual std::optional<bool> ShowDialog(const Dialog& dialog) = 0;
  // Presses a button as the user would; its press comes back as ButtonPressed.
  virtual void PressButton(forms::Form1Control button) = 0;
  // Shows the about window, or brings it to the front.
  virtual void ShowAbout() = 0;
  // Ends the program at once with this exit code, asking nothing.
  virtual void EndProgram(int exit_code) = 0;
  // How much room a label's text takes in the label's font, in pixels.
  virtual forms::Size TextSize(forms::Form1Control label) = 0;
  // A label now lies at `bounds`, with room for its text.
  virtual void PlaceLabel(forms::Form1Control label, forms::Rect bounds) = 0;
};

class Form1Controller {
 public:
  // The stage pictures, for no miss up to kMaxMisses misses.
  static constexpr std::array<forms::Form1Control, kMaxMisses + 1> kStagePictures = {
      forms::Form1Control::Image1, forms::Form1Control::Image2, forms::Form1Control::Image3,
      forms::Form1Control::Image4, forms::Form1Control::Image5, forms::Form1Control::Image6,
      forms::Form1Control::Image7};

  // The text fields, in the order of GameView's.
  static constexpr std::array<forms::Form1Control, 4> kFields = {
      forms::Form1Control::Edit1, forms::Form1Control::Edit2, forms::Form1Control::Edit3,
      forms::Form1Control::Edit4};

  // A main menu item's Alt shortcut: Alt and this letter (upper case).
  struct MenuShortcut {
    char letter;
    forms::Form1Menu item;
    bool operator==(const MenuShortcut&) const = default;
  };

  // The views, store and services must outlive the controller; the title is
  // the error box's caption. `lists` is the front end's ListsView, if it
  // keeps the player's lists itself; without one there is no menu "Lister".
  // Nothing is shown or asked until Init().
  Form1Controller(Form1View& view, ListStore& store, Services& services, std::string application_title,
                  ListsView* lists = nullptr);
  ~Form1Controller();
  Form1Controller(const Form1Controller&) = delete;
  Form1Controller& operator=(const Form1Controller&) = delete;

  // The window's creation, in the error guard: the empty gallows, then the
  // start of the game.
  void Init();

  // What the control with the focus gets of a key after KeyTyped.
  enum class KeyRoute {
    NotTyped,        // the key as it is: it types nothing (Tab, a shortcut)
    AsTyped,         // the key as it is
    AsQuestionMark,  // "?" in place of a character the code page lacks
    Nothing,         // nothing: a dialog is open
  };

  // The user's actions, each in the error guard (see the top of this file).
  KeyRoute KeyTyped(const KeyPress& press, bool in_box);
  bool EnterPressed(forms::Form1Control focused);
  void ButtonPressed();
  void BoxItemPicked(const std::string& box_text);
  void BoxEdited(const std::string& box_text);
  void BoxEnterPressed(const std::string& box_text);
  void MenuChosen(forms::Form1Menu item);
  void CloseRequested();
  void Showing();

  // The menu "Lister" and the storage's reports (see the top of this file);
  // the menu's and the links' calls do nothing without a ListsView.
  void ListCommandChosen(ListCommand command);
  void FilesImported(std::vector<ImportedFile> files);
  void StorageFailed(StorageFailure failure, const std::string& detail);
  void StorageWorks();
  void SiteListsFailed(SiteListsFault fault);
  void LinkOpened(const std::string& fragment);
  void LinkPacked(std::optional<std::string> packed, const std::string& page_address);
  void LinkUnpacked(LinkUnpacking result, std::string payload);
  void ListsWritten(const std::vector<std::string>& unsaved);
  void ListsKept(ListsKeeping keeping);
  void ListsUnsaved(std::vector<std::string> unsaved);
  // Where the lists are kept, as the menu "Lister" tells it, naming the
  // lists the browser refused to write (their file names), if any.
  static std::string ListsStorageState(ListsKeeping keeping, const std::vector<std::string>& unsaved = {});

  // The front end's answers to what it was asked to wait for (see the top
  // of this file): the dialog it showed was closed, true for OK; the editor
  // was closed, with the text saved in the window's own editor (Windows-
  // 1252, lines ended by "\n"), or nothing (cancelled, or another editor).
  void DialogClosed(bool ok);
  void EditorClosed(std::optional<std::string> text = std::nullopt);

  // What the controller waits for from the front end.
  enum class Awaiting {
    Nothing,
    Answer,   // the answer to a dialog a flow asked (a question, a message, the error box)
    Editor,   // the editor a flow opened (the front end's or the window's)
    Packing,  // the front end packing or unpacking a link's data
    Writing,  // the front end writing the lists, before the import's message
    Notice,   // the error box or a storage message, after which nothing follows
  };
  Awaiting Awaited() const { return awaited_; }
  // Whether a dialog or an editor is open and the user's calls are ignored.
  bool Waiting() const { return awaited_ != Awaiting::Nothing; }

  // The menu items' Alt shortcuts, one for each item's access letter (the one
  // after "&"), which act wherever the focus is, in the about window too.
  static std::vector<MenuShortcut> MenuShortcuts();

  // Has each handler named ("Tegn1", "finito2", ...) as it starts, in the
  // order they run: for tests and for tracing a fault. Nothing by default.
  void TraceHandlers(std::function<void(std::string_view handler)> trace) { trace_ = std::move(trace); }

  // The game as it stands, to look at (for tests).
  const GameSession& Session() const { return session_; }

  // How many characters the user may type into a box that holds `length`:
  // 255, or what it holds, so that nothing the program put there is cut.
  static int BoxTypingLimit(std::size_t length);

  // The text to tell screen readers of a game's outcome: the outcome line
  // and the lost word, without the spaces around them.
  static std::string OutcomeToAnnounce(const GameView& game);
  // The text to tell screen readers of what a key did to the game (Game::
  // Tegn1's answer, the game as it is after it): empty when the key did
  // nothing, or ended the game (the outcome tells it).
  static std::string GuessToAnnounce(const Game& game, unsigned char key, Guess guess);

 private:
  template <typename Handler>
  void Guarded(Handler handler);
  // The flows the controller follows.
  enum class Flow {
    NewWord,  // a new word's flow (session_)
    Lists,    // an action on the lists (lists_)
  };
  // Takes a flow from a stop on: shows each dialog it asks, after a
  // refresh, for as long as the front end answers at once, and notes what
  // it then waits for and which flow waits.
  void Follow(Flow flow, FlowStop stop);
  // The flow taken on by the player's answer to its dialog, or by its
  // editor closed, with what was saved.
  FlowStop AnswerTo(Flow flow, bool ok);
  FlowStop EditorClosedIn(Flow flow, std::optional<std::string> text);
  // Takes the waiting flow on with what came (`resume` gives its next stop),
  // in the error guard; then what waited for it may be told.
  template <typename Resume>
  void GoOn(Resume resume);
  void ShowError(const std::string& message);
  // Shows a dialog after which nothing follows.
  void Notify(const Dialog& dialog);
  // Tells the storage's failure, and then the site's lists' failure, once
  // nothing else is awaited.
  void TellStorageFailure();
  // Opens the link that waited for the dialogs before it, once nothing is awaited.
  void OpenWaitingLink();
  // Tells the ListsView how the lists are kept.
  void TellListsState();

  // The window's handlers, without the guard: what each event does.
  void Button1Click();
  void Tegn1(unsigned char key);
  void E1Click();
  void Om1Click();
  void Omraade1(const std::string& box_text);
  void Tegn2();
  void finito2();

  // Tells the view what changed since the last refresh.
  void Refresh();
  void Trace(std::string_view handler) const {
    if (trace_) trace_(handler);
  }

  Form1View& view_;
  ListsView* lists_view_;  // none on a desktop
  GameSession session_;
  std::optional<ListsController> lists_;  // only with a ListsView
  std::string application_title_;
  Awaiting awaited_ = Awaiting::Nothing;
  Flow waiting_ = Flow::NewWord;  // the flow that waits, while something is awaited
  bool started_ = false;                     // Init() was called
  unsigned lists_saved_ = 0;                 // the session's saves the view was told of
  bool storage_failing_ = false;             // a failure was reported, and no success since
  std::optional<Dialog> untold_storage_;     // its dialog, until it is shown
  std::optional<Dialog> untold_site_lists_;  // the site's lists' failure, until it is shown
  std::optional<std::string> waiting_link_;  // a link's fragment, until nothing else is awaited
  ListsKeeping keeping_ = ListsKeeping::NotKept;
  std::vector<std::string> unsaved_;  // the lists whose last change the browser refused
  std::array<std::string, kFields.size()> shown_fields_;
  int shown_stage_ = 0;  // none yet: the layout shows all seven
  std::string announced_;
  std::string to_announce_;        // what the last key did or the new word, until a refresh tells it
  unsigned words_announced_ = 0;   // the games whose start was told (Game::WordsStarted)
  unsigned shown_box_revision_ = 0;
  bool fitted_ = false;
  std::function<void(std::string_view)> trace_;
};
