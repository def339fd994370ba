// Ordfange in the browser: the game, its window logic and its word lists,
// compiled to WebAssembly, over the page's elements (index.html, js/).
//
// The page calls the functions below for what the user does, and to answer
// the game; they are declared, with what kind of call each is, in
// PAGE_EXPORT (pagecontract.hpp), from which the build exports them and
// writes the script's facade. The facade calls none of the player's events
// while a dialog or the editor is open, so the window logic sees one event
// at a time, as on the desktop. The numbers they take and give are declared
// in pagecontract.hpp too. Texts cross as UTF-8.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "../platform/browserliststore.hpp"
#include "../platform/browserservices.hpp"
#include "page.hpp"
#include "pagecontract.hpp"
#include "webform1.hpp"
#include "webform2.hpp"

namespace {

// Every change the game makes to a list goes to the browser's storage.
class PageKeeper : public ListKeeper {
 public:
  void Kept(const std::string& file_name, std::string_view bytes) override {
    page::KeepList(cp1252::ToUtf8(file_name), bytes);
  }
  void Removed(const std::string& file_name) override { page::RemoveList(cp1252::ToUtf8(file_name)); }
};

// The program: its lists, its services and its two windows, made at the
// start (main), before the page can call anything.
struct Program {
  PageKeeper keeper;
  BrowserListStore lists{keeper};
  BrowserServices services;
  WebForm2 about;
  WebForm1 main_window{lists, services, about};
  bool started = false;  // web_start

  // The bytes the page is handing over (web_buffer, for the Handed export
  // that the facade calls next), the files imported, the site's lists as the
  // page fetched them, and what of them was offered before this visit.
  std::string incoming;
  std::vector<ImportedFile> imported;
  std::vector<std::pair<std::string, std::string>> site_lists;
  BrowserListStore::OfferedLists offered;
};

Program& TheProgram() {
  static Program program;
  return program;
}

// The main window's logic.
Form1Controller& Logic() { return TheProgram().main_window.Controller(); }

// The main window's logic once the game has started, or none: until then
// the page's reports have nothing to go to.
Form1Controller* Started() { return TheProgram().started ? &Logic() : nullptr; }

// Whether the player's events count: the game has started and not ended.
bool Playing() { return TheProgram().started && !TheProgram().main_window.Ended(); }

// A name or a text the page allocated (UTF-8), taken over, as the game
// spells it.
std::string FromPage(char* text) { return cp1252::FromUtf8Lossy(page::Take(text)); }

// The records' lines are those the game's store reads and writes.
static_assert(pagecontract::record::kFieldEnd == BrowserListStore::kFieldEnd &&
              pagecontract::record::kLineEnd == BrowserListStore::kLineEnd);

// The bytes handed over for this call (a Handed export of PAGE_EXPORT):
// taken, so that no later call sees them; empty when none were.
std::string TakeHanded() { return std::exchange(TheProgram().incoming, {}); }

}  // namespace

extern "C" {

// Gives what the control with the focus gets of the key (a ::Key):
// a Form1Controller::KeyRoute.
int web_key(int key, int code, int shortcut, int focus) {
  const bool known = key >= static_cast<int>(::Key::Character) && key <= static_cast<int>(::Key::Delete);
  if (!Playing() || !known) return static_cast<int>(Form1Controller::KeyRoute::Nothing);
  return static_cast<int>(
      TheProgram().main_window.Typed(static_cast<::Key>(key), static_cast<char32_t>(code), shortcut != 0, focus));
}

void web_button() {
  if (Playing()) Logic().ButtonPressed();
}

void web_box_edited() {
  if (Playing()) TheProgram().main_window.BoxEdited();
}

void web_box_picked() {
  if (Playing()) TheProgram().main_window.BoxItemPicked();
}

// item: a Form1Menu of the layout (the menu item's data-item).
void web_menu(int item) {
  if (Playing() && item >= 0 && item < static_cast<int>(forms::kForm1MenuItems)) {
    Logic().MenuChosen(static_cast<forms::Form1Menu>(item));
  }
}

// command: a ListCommand of the menu "Lister".
void web_list_command(int command) {
  if (Playing()) Logic().ListCommandChosen(static_cast<ListCommand>(command));
}

// Room for `size` bytes that the page is about to hand over; the Handed
// export called next takes them (TakeHanded).
char* web_buffer(int size) {
  TheProgram().incoming.assign(static_cast<std::size_t>(size), '\0');
  return TheProgram().incoming.data();
}

// The browser's storage holds this list (name: allocated by the page), at
// the start or because another tab wrote it; web_list_unloaded: another tab
// deleted it.
void web_list_loaded(char* name) { TheProgram().lists.Load(FromPage(name), TakeHanded()); }

void web_list_unloaded(char* name) { TheProgram().lists.Unload(FromPage(name)); }

// One file the player imported (its bytes handed over by web_buffer), or
// why the browser could not read it, and then all of them.
void web_import_add(char* name, char* unreadable) {
  TheProgram().imported.push_back({FromPage(name), TakeHanded(), FromPage(unreadable)});
}

void web_import_done() {
  std::vector<ImportedFile> files = std::exchange(TheProgram().imported, {});
  if (Playing()) Logic().FilesImported(std::move(files));
}

// failure: a StorageFailure; detail: the browser's name for it.
void web_storage_failed(int failure, char* detail) {
  const std::string reason = FromPage(detail);
  if (Form1Controller* game = Started()) game->StorageFailed(static_cast<StorageFailure>(failure), reason);
}

void web_storage_works() {
  if (Form1Controller* game = Started()) game->StorageWorks();
}

// keeping: a ListsKeeping, how the browser keeps the lists; the menu says so.
void web_storage_state(int kept) { Logic().ListsKept(static_cast<ListsKeeping>(kept)); }

// The lists whose last change the browser refused, one name a line (none:
// every change asked so far is written); the menu names them.
void web_lists_unsaved(char* names) { Logic().ListsUnsaved(BrowserListStore::NamesIn(page::Take(names))); }

// Every change asked so far is written, or refused: these lists, one name
// a line (page::AwaitWrites).
void web_lists_written(char* names) {
  const std::vector<std::string> unsaved = BrowserListStore::NamesIn(page::Take(names));
  if (Form1Controller* game = Started()) game->ListsWritten(unsaved);
}

// The dialog that the window logic showed is closed (ok: OK), and its
// editor: text, allocated by the page, when the player saved, else null.
// The window logic takes only the answer it awaits.
void web_dialog_closed(int ok) {
  if (Form1Controller* game = Started()) game->DialogClosed(ok != 0);
}

void web_editor_closed(char* text) {
  std::optional<std::string> saved;
  if (text != nullptr) saved = FromPage(text);
  if (Form1Controller* game = Started()) game->EditorClosed(std::move(saved));
}

// The page's address held this fragment ("#liste=..."), at the start or
// when it changed.
void web_link(char* fragment) {
  const std::string text = page::Take(fragment);
  if (Playing()) Logic().LinkOpened(text);
}

// A list's payload packed (its bytes handed over by web_buffer), or not
// (packed 0); address: the page's address, which the link starts with.
void web_link_packed(int packed, char* address) {
  std::optional<std::string> bytes = TakeHanded();
  if (packed == 0) bytes.reset();
  const std::string page_address = FromPage(address);
  if (Form1Controller* game = Started()) game->LinkPacked(std::move(bytes), page_address);
}

// A link's data unpacked: result a LinkUnpacking, the payload handed over
// by web_buffer when it was unpacked whole.
void web_link_unpacked(int result) {
  std::string payload = TakeHanded();
  if (Form1Controller* game = Started()) game->LinkUnpacked(static_cast<LinkUnpacking>(result), std::move(payload));
}

void web_about_closed() { TheProgram().about.Controller().Closing(); }

// A list of the site offered on an earlier visit, as the browser recorded
// it: its name and the digest of the bytes offered ("" when only the name
// was recorded).
void web_list_offered(char* name, char* digest) {
  TheProgram().offered[FromPage(name)] = page::Take(digest);
}

// One list of the site (its bytes handed over by web_buffer), fetched for
// this visit.
void web_site_list(char* name) {
  TheProgram().site_lists.emplace_back(FromPage(name), TakeHanded());
}

// The site's lists are handed over (web_site_list), after the stored lists
// and the record of what was offered (web_list_offered): the player gets
// what the rules give (BrowserListStore::OfferSiteLists), before the start
// or while the game runs. current: whether they are the site's as it is
// now, not the service worker's copy.
void web_site_lists(int current) {
  Program& program = TheProgram();
  BrowserListStore::OfferedLists now =
      program.lists.OfferSiteLists(std::exchange(program.site_lists, {}), program.offered, current != 0);
  if (now == program.offered) return;
  program.offered = std::move(now);
  page::SetOfferedLists(BrowserListStore::RecordText(program.offered));
}

// The site's ordlister.zip gave no lists (fault: a SiteListsFault); the
// player is told once, and plays on with the lists there are. Before the
// start too: the window logic holds it until it can tell it.
void web_site_lists_failed(int fault) { Logic().SiteListsFailed(static_cast<SiteListsFault>(fault)); }

// The fonts are loaded and the stored lists taken in (web_list_loaded,
// web_list_offered, and on a first visit web_site_lists): the game starts
// (the page calls this once). stored: whether the browser's storage can
// keep lists at all.
void web_start(int stored) {
  Program& program = TheProgram();
  if (program.started) return;
  Logic().Showing();
  program.started = true;
  Logic().ListsKept(stored != 0 ? ListsKeeping::MayBeCleared : ListsKeeping::NotKept);
  if (stored == 0) Logic().StorageFailed(StorageFailure::Unavailable, {});
  Logic().Init();
  program.main_window.FocusActiveControl();
  page::Ready();
}

}  // extern "C"

int main() {
  TheProgram();
  return 0;
}
