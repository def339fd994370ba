#pragma once
// The player's lists as a front end that keeps them itself offers them (the
// page's menu "Lister"): files imported as lists, the current category's
// list downloaded, edited in the window's own editor, deleted or shared by a
// link, every list saved at once, and a list that a link brings taken in. Form1Controller owns it and drives it (see the top of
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

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../core/archive.hpp"
#include "../core/dialogs.hpp"
#include "../core/listlink.hpp"
#include "../core/liststore.hpp"

// The items of the menu "Lister", for the current category. The numbers are
// the page's too.
enum class ListCommand {
  Import = 0,    // the front end lets the player pick files (Form1View::ChooseFilesToImport)
  Download = 1,  // the list is offered for download, byte for byte
  Edit = 2,      // the list is opened in the window's editor
  Delete = 3,    // the list is deleted, after a question
  SaveAll = 4,   // every list is offered in one archive
  Share = 5,     // a link that carries the list is shown, with its QR code
};

// How the front end's unpacking of a link's data went. The numbers are the
// page's too.
enum class LinkUnpacking {
  Unpacked = 0,   // the payload is whole
  CutShort = 1,   // the data ends before the packed stream does
  NotPacked = 2,  // the data is no raw deflate stream
  TooBig = 3,     // the payload grew past the limit; unpacking stopped there
  Failed = 4,     // the front end could not unpack at all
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

// A list's link as the sharing dialog shows it; all texts from the catalogue.
struct ListShare {
  std::string caption;     // ShareCaption
  std::string link;        // the whole link
  std::string words;       // what it holds (ShareWordsText)
  bool qr_code = false;    // whether the link fits a QR code (kLongestQrLink)
  std::string note;        // when it does not: kShareNoQrCode; else empty
  std::string copied;      // told when the link was copied (kLinkCopied)
  std::string not_copied;  // told when the browser refused (kLinkNotCopied)
  bool operator==(const ListShare&) const = default;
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
  // Shows the sharing dialog of a list's link; the player closes it, and
  // nothing comes back.
  virtual void ShowShare(const ListShare& share);
  // The link that opened the page has been dealt with: the address no
  // longer carries it, so that opening the page again does not ask again.
  virtual void ForgetLink();
  // Packs a list's payload for its link (raw deflate); the front end answers
  // with Form1Controller::LinkPacked.
  virtual void PackForLink(const std::string& payload);
  // Unpacks a link's data, stopping as soon as it grows past `limit` bytes;
  // the front end answers with Form1Controller::LinkUnpacked.
  virtual void UnpackLink(const std::string& packed, std::size_t limit);
  // Whether the front end writes the lists in the background: then it
  // answers, once every change asked so far is written or refused, with
  // Form1Controller::ListsWritten, naming the lists not saved. A front end
  // whose writes are done when they return says false.
  virtual bool AwaitWrites();
};

// Where an action on the lists stopped: done, or waiting for the answer to a
// dialog (a question, a message or the error box), or for the window's editor.
// Or for the front end to pack a payload for a link (Form1Controller::
// LinkPacked), or to unpack a link's data (LinkUnpacked), or for the lists
// to be written (ListsView::AwaitWrites, Form1Controller::ListsWritten).
struct ListsStop {
  enum class Waits { Nothing, Answer, Editor, Pack, Unpack, Written };
  Waits waits = Waits::Nothing;
  Dialog dialog;        // what is asked or told, when it waits for an answer
  std::string caption;  // the editor's caption (the list's file name), when it waits for the editor
  std::string text;     // the words the editor shows, one a line
  std::string bytes;    // what to pack or unpack, when it waits for that
  std::size_t limit = 0;  // when it unpacks: where the front end stops
  std::string play;     // when done: the category of a list just added, to be played now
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
  // the player agrees, and keeps its name. A .zip (IsArchiveName) is read
  // by its central directory and refused whole past its limits
  // (archive.hpp), each told; else its lists are imported one by one, each
  // unpacked by the front end (UnpackLink) up to the limit left for it,
  // and one message tells how many of its files were no lists. Then, once
  // the front end has
  // written them (Written), one message names every list stored, and those
  // not saved apart.
  ListsStop Import(std::vector<ImportedFile> files);
  // The current category's list as a link (listlink.hpp): its payload is
  // handed to be packed; Packed() takes it on with what came of it and the
  // page's address, and shows the sharing dialog, or tells that the link
  // would be longer than kLongestLink. A list without words is not shared,
  // nor one whose name a receiver refuses (ListLinkNameFault): a message
  // says why, with no link.
  ListsStop Share(const std::string& category);
  ListsStop Packed(std::optional<std::string> packed, const std::string& page_address);
  // A link that opened the page, by its fragment: nothing when it carries
  // no list. Its data is handed to be unpacked; Unpacked() takes it on and
  // asks whether to add the list, showing its name and word count but none
  // of its words. A list of a name that exists (in any letter case) is then
  // asked about: OK replaces it, Annuller keeps both, the new one under the
  // first free name ("Fugle 2"). Both questions have Annuller, the safe
  // answer, as their default. Nothing is stored without an OK to the first
  // question, and a link that brings no list is told by the error box
  // (BadLinkError). Once added, the list is the one to play (ListsStop::
  // play). However it ends, the view hears ForgetLink().
  ListsStop OpenLink(const std::string& fragment);
  ListsStop Unpacked(LinkUnpacking result, std::string payload);

  // The player's answer to the dialog the action waits for: true for OK.
  ListsStop Answer(bool ok);
  // The window's editor was closed: its text when the player saved it, which
  // is written as ListBytes; nothing when cancelled. When the list changed
  // meanwhile (another tab saved it), the player is asked first: OK
  // replaces it, Annuller (the default) keeps both, what was edited under
  // the first free name ("Fugle 2").
  ListsStop EditorClosed(std::optional<std::string> text);
  // The lists asked to be written are written, but for these (their file
  // names), which the browser refused.
  ListsStop Written(const std::vector<std::string>& unsaved);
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
    ShareLink,       // the packed list is made a link and shown
    AskToAdd,        // the unpacked link is checked and its list asked about
    AddIfAsked,      // the linked list is added, if the player agreed
    ReplaceOrKeepBoth,  // it replaces the list of its name (OK) or is added beside it
    TellImported,    // the import's message, once its lists are written
    ImportUnpacked,  // a list of a .zip, unpacked by the front end, is imported
    ReplaceOrKeepEdited,  // what the editor saved replaces the list another tab changed (OK) or goes beside it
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
  // Imports one file as a list: a stop when it asks or fails, else nothing.
  std::optional<ListsStop> ImportFile(ImportedFile file);
  // Opens a .zip for its lists to be imported: a stop when it is refused or
  // something is told, else nothing.
  std::optional<ListsStop> OpenArchive(ImportedFile file);
  // The next list of the open .zip: a stop when it is refused or waits for
  // the front end to unpack it, else nothing (the step unpacked is next).
  std::optional<ListsStop> NextArchiveList();
  // Writes an imported file as its category's list and notes the list stored.
  void StoreImported(const std::string& category, const std::string& bytes);
  // Waits for the front end to pack or unpack these bytes.
  ListsStop Await(Step next, ListsStop::Waits waits, std::string bytes, std::size_t limit = 0);
  // Writes what the editor saved under this category; the action ends.
  ListsStop StoreEdited(const std::string& category);
  // Stores the linked list under this name; the action ends, playing it.
  ListsStop StoreLinked(const std::string& category);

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
  std::int64_t shared_words_ = 0;     // the shared list's word count
  std::optional<std::string> packed_;  // what the front end packed, or nothing when it failed
  std::string page_address_;          // the page's address, for the link
  LinkUnpacking unpacking_ = LinkUnpacking::Failed;  // how the link's data was unpacked
  std::string payload_;               // and what it gave
  bool from_link_ = false;            // the action deals with a link that opened the page
  LinkedList linked_;                 // the list the link brings, once checked
  std::string free_name_;             // the name it takes beside a list of its name
  std::string opened_bytes_;          // the edited list's bytes when the editor opened
  std::string edited_bytes_;          // and what the editor saved
  std::vector<std::string> unsaved_;  // the lists the front end could not write
  std::string archive_name_;          // the .zip whose lists are being imported
  std::string archive_;               // its bytes, until its last list is imported
  std::vector<ArchiveEntry> entries_; // its lists
  std::size_t next_entry_ = 0;        // the next of them
  std::uint64_t unpacked_ = 0;        // the bytes of its lists imported so far
  std::string entry_name_;            // the list being unpacked
  std::size_t entry_limit_ = 0;       // and the limit it was unpacked to
};
