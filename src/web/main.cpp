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

#include <utility>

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

BrowserListStore* store = nullptr;
WebForm1* form1 = nullptr;
WebForm2* form2 = nullptr;
WebForm1* pending_form1 = nullptr;  // built, not yet started

// The bytes the page is handing over (web_buffer, for the Handed export
// that the facade calls next), the files imported, the site's lists as the
// page fetched them, and what of them was offered before this visit.
std::string incoming;
std::vector<ImportedFile> imported;
std::vector<std::pair<std::string, std::string>> site_lists;
BrowserListStore::OfferedLists offered;

// How the browser keeps the lists, and the lists whose last change it
// refused (their file names): the menu "Lister" says so, and so does the
// page if the game stops on a fault.
ListsKeeping keeping = ListsKeeping::NotKept;
std::vector<std::string> unsaved_lists;

void ShowListsState() {
  page::SetText(pagecontract::elementid::kListsState,
                cp1252::ToUtf8(Form1Controller::ListsStorageState(keeping, unsaved_lists)));
  page::SetStoppedText(cp1252::ToUtf8(StoppedText(keeping, unsaved_lists)));
}

// File names from the page, one a line (UTF-8), as the game spells them.
std::vector<std::string> Names(char* lines) {
  const std::string text = page::Take(lines);
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(pagecontract::record::kLineEnd, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) names.push_back(cp1252::FromUtf8Lossy(text.substr(start, end - start)));
    start = end + pagecontract::record::kLineEnd.size();
  }
  return names;
}

bool Playing() { return form1 != nullptr && !form1->Ended(); }

// The bytes handed over for this call (a Handed export of PAGE_EXPORT):
// taken, so that no later call sees them; empty when none were.
std::string TakeHanded() { return std::exchange(incoming, {}); }

}  // namespace

extern "C" {

// Gives what the control with the focus gets of the key (a ::Key):
// a Form1Controller::KeyRoute.
int web_key(int key, int code, int shortcut, int focus) {
  const bool known = key >= static_cast<int>(::Key::Character) && key <= static_cast<int>(::Key::Delete);
  if (!Playing() || !known) return static_cast<int>(Form1Controller::KeyRoute::Nothing);
  return static_cast<int>(form1->Typed(static_cast<::Key>(key), static_cast<char32_t>(code), shortcut != 0, focus));
}

void web_button() {
  if (Playing()) form1->ButtonClicked();
}

void web_box_edited() {
  if (Playing()) form1->BoxEdited();
}

void web_box_picked() {
  if (Playing()) form1->BoxItemPicked();
}

// item: a Form1Menu of the layout (the menu item's data-item).
void web_menu(int item) {
  if (!Playing()) return;
  if (item >= 0 && item < static_cast<int>(forms::kForm1MenuItems)) {
    form1->Controller().MenuChosen(static_cast<forms::Form1Menu>(item));
  }
}

// command: a ListCommand of the menu "Lister".
void web_list_command(int command) {
  if (Playing()) form1->Controller().ListCommandChosen(static_cast<ListCommand>(command));
}

// Room for `size` bytes that the page is about to hand over; the Handed
// export called next takes them (TakeHanded).
char* web_buffer(int size) {
  incoming.assign(static_cast<std::size_t>(size), '\0');
  return incoming.data();
}

// The browser's storage holds this list (name: allocated by the page), at
// the start or because another tab wrote it; web_list_unloaded: another tab
// deleted it.
void web_list_loaded(char* name) {
  if (store != nullptr) store->Load(cp1252::FromUtf8Lossy(page::Take(name)), TakeHanded());
}

void web_list_unloaded(char* name) {
  if (store != nullptr) store->Unload(cp1252::FromUtf8Lossy(page::Take(name)));
}

// One file the player imported (its bytes handed over by web_buffer), or
// why the browser could not read it, and then all of them.
void web_import_add(char* name, char* unreadable) {
  imported.push_back({cp1252::FromUtf8Lossy(page::Take(name)), TakeHanded(),
                      cp1252::FromUtf8Lossy(page::Take(unreadable))});
}

void web_import_done() {
  std::vector<ImportedFile> files = std::exchange(imported, {});
  if (Playing()) form1->Controller().FilesImported(std::move(files));
}

// failure: a StorageFailure; detail: the browser's name for it.
void web_storage_failed(int failure, char* detail) {
  const std::string reason = cp1252::FromUtf8Lossy(page::Take(detail));
  if (form1 != nullptr) form1->Controller().StorageFailed(static_cast<StorageFailure>(failure), reason);
}

void web_storage_works() {
  if (form1 != nullptr) form1->Controller().StorageWorks();
}

// keeping: a ListsKeeping, how the browser keeps the lists; the menu says so.
void web_storage_state(int kept) {
  keeping = static_cast<ListsKeeping>(kept);
  ShowListsState();
}

// The lists whose last change the browser refused, one name a line (none:
// every change asked so far is written); the menu names them.
void web_lists_unsaved(char* names) {
  unsaved_lists = Names(names);
  ShowListsState();
}

// Every change asked so far is written, or refused: these lists, one name
// a line (page::AwaitWrites).
void web_lists_written(char* names) {
  const std::vector<std::string> unsaved = Names(names);
  if (form1 != nullptr) form1->Controller().ListsWritten(unsaved);
}

// The dialog that the window logic showed is closed (ok: OK), and its
// editor: text, allocated by the page, when the player saved, else null.
// The window logic takes only the answer it awaits.
void web_dialog_closed(int ok) {
  if (form1 != nullptr) form1->Controller().DialogClosed(ok != 0);
}

void web_editor_closed(char* text) {
  std::optional<std::string> saved;
  if (text != nullptr) saved = cp1252::FromUtf8Lossy(page::Take(text));
  if (form1 != nullptr) form1->Controller().EditorClosed(std::move(saved));
}

// The page's address held this fragment ("#liste=..."), at the start or
// when it changed.
void web_link(char* fragment) {
  const std::string text = page::Take(fragment);
  if (form1 != nullptr && !form1->Ended()) form1->Controller().LinkOpened(text);
}

// A list's payload packed (its bytes handed over by web_buffer), or not
// (packed 0); address: the page's address, which the link starts with.
void web_link_packed(int packed, char* address) {
  std::optional<std::string> bytes = TakeHanded();
  if (packed == 0) bytes.reset();
  const std::string page_address = cp1252::FromUtf8Lossy(page::Take(address));
  if (form1 != nullptr) form1->Controller().LinkPacked(std::move(bytes), page_address);
}

// A link's data unpacked: result a LinkUnpacking, the payload handed over
// by web_buffer when it was unpacked whole.
void web_link_unpacked(int result) {
  std::string payload = TakeHanded();
  if (form1 != nullptr) form1->Controller().LinkUnpacked(static_cast<LinkUnpacking>(result), std::move(payload));
}

void web_about_closed() {
  if (form2 != nullptr) form2->Controller().Closing();
}

// A list of the site offered on an earlier visit, as the browser recorded
// it: its name and the digest of the bytes offered ("" when only the name
// was recorded).
void web_list_offered(char* name, char* digest) {
  std::string file_name = cp1252::FromUtf8Lossy(page::Take(name));
  offered[std::move(file_name)] = page::Take(digest);
}

// One list of the site (its bytes handed over by web_buffer), fetched for
// this visit.
void web_site_list(char* name) {
  site_lists.emplace_back(cp1252::FromUtf8Lossy(page::Take(name)), TakeHanded());
}

// The site's lists are handed over (web_site_list), after the stored lists
// and the record of what was offered (web_list_offered): the player gets
// what the rules give (BrowserListStore::OfferSiteLists), before the start
// or while the game runs. current: whether they are the site's as it is
// now, not the service worker's copy.
void web_site_lists(int current) {
  if (store == nullptr) return;
  BrowserListStore::OfferedLists now = store->OfferSiteLists(std::exchange(site_lists, {}), offered, current != 0);
  if (now == offered) return;
  offered = std::move(now);
  // One line a list: its name, the field's end (no list's name holds one),
  // its digest (PAGE_RECORD).
  using pagecontract::record::kFieldEnd;
  using pagecontract::record::kLineEnd;
  std::string record;
  for (const auto& [name, digest] : offered) {
    if (name.find(kFieldEnd) == std::string::npos && name.find(kLineEnd) == std::string::npos) {
      record.append(cp1252::ToUtf8(name)).append(kFieldEnd).append(digest).append(kLineEnd);
    }
  }
  page::SetOfferedLists(record);
}

// The site's ordlister.zip gave no lists (fault: a SiteListsFault); the
// player is told once, and plays on with the lists there are.
void web_site_lists_failed(int fault) {
  // Before the start too: the window logic holds it until it can tell it.
  if (pending_form1 != nullptr) pending_form1->Controller().SiteListsFailed(static_cast<SiteListsFault>(fault));
}

// The fonts are loaded and the stored lists taken in (web_list_loaded,
// web_list_offered, and on a first visit web_site_lists): the game starts
// (the page calls this once). stored: whether the browser's storage can
// keep lists at all.
void web_start(int stored) {
  if (form1 != nullptr || pending_form1 == nullptr) return;
  WebForm1& main_window = *pending_form1;
  main_window.Controller().Showing();
  form1 = &main_window;
  keeping = stored != 0 ? ListsKeeping::MayBeCleared : ListsKeeping::NotKept;
  ShowListsState();
  if (stored == 0) main_window.Controller().StorageFailed(StorageFailure::Unavailable, {});
  main_window.Controller().Init();
  main_window.FocusActiveControl();
  page::Ready();
}

}  // extern "C"

int main() {
  static PageKeeper keeper;
  static BrowserListStore lists(keeper);
  static BrowserServices services;
  static WebForm1 main_window(lists, services);
  static WebForm2 about;
  store = &lists;
  main_window.SetAbout(about);
  form2 = &about;
  pending_form1 = &main_window;
  return 0;
}
