#pragma once
// The player's lists as a front end that keeps them itself offers them (the
// page's menu "Lister"): files imported as lists, the current category's
// list downloaded, edited in the window's own editor, deleted or shared by a
// link, every list saved at once, and a list that a link brings taken in.
// Form1Controller owns it when its front end has a ListsView, and drives it
// (see the top of form1controller.hpp), so that what the main window waits
// for is held in one place.
//
// An action is a flow like a new word's: it does not block, but stops where
// it asks or tells the player something, opens the editor, or needs the
// front end to pack, unpack or write, and says so (FlowStop); Answer(),
// EditorClosed(), Packed(), Unpacked() or Written() take it on from there.
// Every failure of the store is shown as the error box and ends what it was doing,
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
#include "../core/flowstop.hpp"
#include "../core/listlink.hpp"
#include "../core/liststore.hpp"
#include "listsview.hpp"

// The items of the menu "Lister", for the current category. The numbers are
// the page's too, and each name is its menu item's id there ("menu-Import").
enum class ListCommand {
  Import = 0,    // the front end lets the player pick files (ListsView::ChooseFilesToImport)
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

class ListsController {
 public:
  // The store and the view must outlive the controller; the title is the
  // error box's caption.
  ListsController(ListStore& store, ListsView& view, std::string application_title);

  // The actions on the current category's list: the category as the game
  // holds it, normalised here. No category: the error box; no list: the
  // store's error for opening it.
  FlowStop Download(const std::string& category);
  FlowStop Edit(const std::string& category);
  FlowStop Delete(const std::string& category);
  // Every list the store lists, in its order, offered as kListsArchiveName;
  // a message when there is none.
  FlowStop SaveAll();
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
  FlowStop Import(std::vector<ImportedFile> files);
  // The current category's list as a link (listlink.hpp): its payload is
  // handed to be packed; Packed() takes it on with what came of it and the
  // page's address, and shows the sharing dialog, or tells that the link
  // would be longer than kLongestLink. A list without words is not shared,
  // nor one whose name a receiver refuses (ListLinkNameFault): a message
  // says why, with no link.
  FlowStop Share(const std::string& category);
  FlowStop Packed(std::optional<std::string> packed, const std::string& page_address);
  // A link that opened the page, by its fragment: nothing when it carries
  // no list. Its data is handed to be unpacked; Unpacked() takes it on and
  // asks whether to add the list, showing its name and word count but none
  // of its words. A list of a name that exists (in any letter case) is then
  // asked about: OK replaces it, Annuller keeps both, the new one under the
  // first free name ("Fugle 2"). Both questions have Annuller, the safe
  // answer, as their default. Nothing is stored without an OK to the first
  // question, and a link that brings no list is told by the error box
  // (BadLinkError). Once added, the list is the one to play (FlowStop::
  // play). However it ends, the view hears ForgetLink().
  FlowStop OpenLink(const std::string& fragment);
  FlowStop Unpacked(LinkUnpacking result, std::string payload);

  // The player's answer to the dialog the action waits for: true for OK.
  FlowStop Answer(bool ok);
  // The window's editor was closed: its text when the player saved it, which
  // is written as ListBytes; nothing when cancelled. When the list changed
  // meanwhile (another tab saved it), the player is asked first: OK
  // replaces it, Annuller (the default) keeps both, what was edited under
  // the first free name ("Fugle 2").
  FlowStop EditorClosed(std::optional<std::string> text);
  // The lists asked to be written are written, but for these (their file
  // names), which the browser refused.
  FlowStop Written(const std::vector<std::string>& unsaved);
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
  FlowStop Run(Action action);
  FlowStop Go(bool ok, const std::optional<std::string>& edited);
  FlowStop Ask(Step next, Dialog dialog);
  FlowStop Fail(Step next, std::string_view message);
  FlowStop Finish();
  // The current category's list, which must exist: its entry as the store
  // names it. Throws IoError.
  DirEntry CurrentList(const std::string& category);
  // Imports one file as a list: a stop when it asks or fails, else nothing.
  std::optional<FlowStop> ImportFile(ImportedFile file);
  // Opens a .zip for its lists to be imported: a stop when it is refused or
  // something is told, else nothing.
  std::optional<FlowStop> OpenArchive(ImportedFile file);
  // The next list of the open .zip: a stop when it is refused or waits for
  // the front end to unpack it, else nothing (the step unpacked is next).
  std::optional<FlowStop> NextArchiveList();
  // Writes an imported file as its category's list and notes the list stored.
  void StoreImported(const std::string& category, const std::string& bytes);
  // Waits for the front end to pack or unpack these bytes.
  FlowStop Await(Step next, FlowStop::Waits waits, std::string bytes, std::size_t limit = 0);
  // Writes what the editor saved under this category; the action ends.
  FlowStop StoreEdited(const std::string& category);
  // Stores the linked list under this name; the action ends, playing it.
  FlowStop StoreLinked(const std::string& category);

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
