#pragma once
// The player's lists as a front end that keeps them itself offers them (the
// page's menu "Lister"): files imported as lists, the current category's
// list downloaded, edited in the window's own editor or deleted, and every
// list saved at once. Form1Controller owns it and drives it (see the top of
// form1controller.hpp), so that what the main window waits for is held in
// one place.
//
// Like a new word's flow, an action does not block: it stops where it asks
// or tells the player something, or opens the editor, and says so
// (ListsStop); Answer() or EditorClosed() take it on from there. Every
// failure of the store is shown as the error box and ends what it was doing,
// leaving nothing half-done: a list is written whole or not at all. An
// import of several files goes on with the next file after each answer and
// each failure, and ends with one message that names every list stored.
//
// All texts are Windows-1252; a front end converts its own at its boundary.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../core/dialogs.hpp"
#include "../core/liststore.hpp"

// The items of the menu "Lister", for the current category. The numbers are
// the page's too.
enum class ListCommand {
  Import = 0,    // the front end lets the player pick files (Form1View::ChooseFilesToImport)
  Download = 1,  // the list is offered for download, byte for byte
  Edit = 2,      // the list is opened in the window's editor
  Delete = 3,    // the list is deleted, after a question
  SaveAll = 4,   // every list is offered in one archive
};

// The menu item's caption of each command (catalogue.hpp), "&" before none.
std::string_view ListCommandCaption(ListCommand command);

// Why the browser did not keep the lists it was to store.
enum class StorageFailure {
  Unavailable,  // it lets the page keep nothing at all (a private window, storage turned off)
  Full,         // its storage is full
  Refused,      // it refused for another reason, which it names
};

// A file the player imported: its name (an archive's entry may carry a path,
// "mappe/Fugle.txt") and its bytes, as they are; or, when the front end
// could not read it, why not (in the system's words).
struct ImportedFile {
  std::string name;
  std::string bytes;
  std::string unreadable = {};
};

// A list as it goes into an archive: its file name, as the store names it,
// and its bytes.
struct ArchivedList {
  std::string file_name;
  std::string bytes;
  bool operator==(const ArchivedList&) const = default;
};

// What a front end that keeps the lists offers beyond a desktop's window. The
// desktops offer none of it and ignore every call; Form1View carries these.
class ListsView {
 public:
  virtual ~ListsView() = default;
  // The player picks files to import; they come back by
  // Form1Controller::FilesImported.
  virtual void ChooseFilesToImport();
  // The window's editor opens on a list's words (one a line, each ended by
  // "\n"), under the list's file name as its caption. It comes back by
  // Form1Controller::EditorClosed, with the text when the player saved it.
  virtual void OpenEditor(const std::string& caption, const std::string& text);
  // The player is offered these bytes to keep as a file of this name.
  virtual void OfferDownload(const std::string& file_name, std::string_view bytes);
  // The player is offered every list in one archive of this name.
  virtual void OfferArchive(const std::string& archive_name, const std::vector<ArchivedList>& lists);
  // The player has saved a list of their own (made, edited or imported):
  // the lists are worth keeping for good (a browser is asked not to clear them).
  virtual void KeepListsForGood();
};

// Where an action on the lists stopped: done, or waiting for the answer to a
// dialog (a question, a message or the error box), or for the window's editor.
struct ListsStop {
  enum class Waits { Nothing, Answer, Editor };
  Waits waits = Waits::Nothing;
  Dialog dialog;        // what is asked or told, when it waits for an answer
  std::string caption;  // the editor's caption (the list's file name), when it waits for the editor
  std::string text;     // the words the editor shows, one a line
};

class ListsController {
 public:
  // The store and the view must outlive the controller; the title is the
  // error box's caption.
  ListsController(ListStore& store, ListsView& view, std::string application_title);

  // The actions on the current category's list: the category as the game
  // holds it, normalised here. No category: the error box; no list: the
  // store's error for opening it.
  ListsStop Download(const std::string& category);
  ListsStop Edit(const std::string& category);
  ListsStop Delete(const std::string& category);
  // Every list the store lists, in its order, offered as kListsArchiveName;
  // a message when there is none.
  ListsStop SaveAll();
  // Stores each file as the list of the category its name stands for
  // (ImportedCategory), one after another: a file that is no list is
  // refused; a list of that name (in any letter case) is replaced only when
  // the player agrees, and keeps its name. Then one message names every list
  // stored.
  ListsStop Import(std::vector<ImportedFile> files);

  // The player's answer to the dialog the action waits for: true for OK.
  ListsStop Answer(bool ok);
  // The window's editor was closed: its text when the player saved it, which
  // is written as ListBytes; nothing when cancelled.
  ListsStop EditorClosed(std::optional<std::string> text);
  // Whether an action is stopped, waiting.
  bool Waiting() const { return step_ != Step::Done; }

 private:
  // Where an action goes on from, each step named for what it does next.
  enum class Step {
    Done,            // nothing: no action is under way
    End,             // the action ends (after its message or error box)
    ImportNext,      // the import goes on with its next file, or ends with its message
    ReplaceIfAsked,  // the imported file replaces the list, if the player agreed
    DeleteIfAsked,   // the list is deleted, if the player agreed
    SaveEdited,      // what the editor saved is written to the list
  };

  // Runs a step of an action; a failure of the store ends the action with
  // the error box.
  template <typename Action>
  ListsStop Run(Action action);
  ListsStop Go(bool ok, const std::optional<std::string>& edited);
  ListsStop Ask(Step next, Dialog dialog);
  ListsStop Fail(Step next, std::string_view message);
  ListsStop Finish();
  // The current category's list, which must exist: its entry as the store
  // names it. Throws IoError.
  DirEntry CurrentList(const std::string& category);
  // Writes an imported file as its category's list and notes the list stored.
  void StoreImported(const std::string& category, const std::string& bytes);

  ListStore& store_;
  ListsView& view_;
  std::string application_title_;
  Step step_ = Step::Done;
  std::string category_;              // the list acted on
  std::vector<ImportedFile> files_;   // the files being imported
  std::size_t next_ = 0;              // the next of them
  std::string asked_category_;        // the file asked about: its category
  std::string asked_bytes_;           // and its bytes
  std::vector<std::string> stored_;   // the file names of the lists imported
};
