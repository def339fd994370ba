// Ordfange in the browser: the game, its window logic and its word lists,
// compiled to WebAssembly, over the page's elements (index.html, js/).
//
// The page calls the functions below for what the user does; its script
// calls none of them while a dialog or the editor is open, so the window
// logic sees one event at a time, as on the desktop. The numbers they take
// and give are declared in pagecontract.hpp. Texts cross as UTF-8.

#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "../platform/browserliststore.hpp"
#include "page.hpp"
#include "pagecontract.hpp"
#include "webform1.hpp"
#include "webform2.hpp"

namespace {

// The sample lists, built into the page (CMakeLists.txt).
constexpr const char* kSampleFolder = "/eksempler";

// Every change the game makes to a list goes to the browser's storage.
class PageKeeper : public ListKeeper {
 public:
  void Kept(const std::string& file_name, std::string_view bytes) override {
    page::KeepList(cp1252::ToUtf8(file_name), bytes);
  }
  void Removed(const std::string& file_name) override { page::RemoveList(cp1252::ToUtf8(file_name)); }
};

// The clock; the page has no editor of its own beside the window's.
class PageServices : public Services {
 public:
  int CurrentSecond() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_sec;
  }
  EditorState EditList(const std::string&) override { return EditorState::InWindow; }
};

BrowserListStore* store = nullptr;
WebForm1* form1 = nullptr;
WebForm2* form2 = nullptr;
WebForm1* pending_form1 = nullptr;  // built, not yet started

// The bytes the page is handing over (web_buffer), and the files imported.
std::string incoming;
std::vector<ImportedFile> imported;

bool Playing() { return form1 != nullptr && !form1->Ended(); }

// A string the page allocated (allocateUTF8), taken over and freed.
std::string Take(char* text) {
  if (text == nullptr) return {};
  std::string result(text);
  std::free(text);
  return result;
}

// The sample lists built into the page: file name (Windows-1252) and bytes.
std::vector<std::pair<std::string, std::string>> SampleLists() {
  std::vector<std::pair<std::string, std::string>> samples;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kSampleFolder, error)) {
    std::ifstream file(entry.path(), std::ios::binary);
    samples.emplace_back(cp1252::FromUtf8Lossy(entry.path().filename().string()),
                         std::string(std::istreambuf_iterator<char>(file), {}));
  }
  return samples;
}

// Names one a line (UTF-8) as the game names them (Windows-1252).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    if (end > start) lines.push_back(cp1252::FromUtf8Lossy(text.substr(start, end - start)));
  }
  return lines;
}

}  // namespace

extern "C" {

// Gives what the control with the focus gets of the key (a WebForm1::Key):
// a Form1Controller::KeyRoute.
EMSCRIPTEN_KEEPALIVE int web_key(int key, int code, int shortcut, int focus) {
  if (!Playing()) return static_cast<int>(Form1Controller::KeyRoute::Nothing);
  return static_cast<int>(
      form1->Typed(static_cast<WebForm1::Key>(key), static_cast<char32_t>(code), shortcut != 0, focus));
}

EMSCRIPTEN_KEEPALIVE void web_button() {
  if (Playing()) form1->ButtonClicked();
}

EMSCRIPTEN_KEEPALIVE void web_box_edited() {
  if (Playing()) form1->BoxEdited();
}

EMSCRIPTEN_KEEPALIVE void web_box_picked() {
  if (Playing()) form1->BoxItemPicked();
}

// item: a Form1Menu of the layout (the menu item's data-item).
EMSCRIPTEN_KEEPALIVE void web_menu(int item) {
  if (!Playing()) return;
  if (item >= 0 && item < static_cast<int>(forms::kForm1MenuItems)) {
    form1->Controller().MenuChosen(static_cast<forms::Form1Menu>(item));
  }
}

// command: a ListCommand of the menu "Lister".
EMSCRIPTEN_KEEPALIVE void web_list_command(int command) {
  if (Playing()) form1->Controller().ListCommandChosen(static_cast<ListCommand>(command));
}

// Room for `size` bytes that the page is about to hand over; the next
// web_list_loaded or web_import_add takes them.
EMSCRIPTEN_KEEPALIVE char* web_buffer(int size) {
  incoming.assign(static_cast<std::size_t>(size), '\0');
  return incoming.data();
}

// The browser's storage holds this list (name: allocated by the page), at
// the start or because another tab wrote it; web_list_unloaded: another tab
// deleted it.
EMSCRIPTEN_KEEPALIVE void web_list_loaded(char* name) {
  if (store != nullptr) store->Load(cp1252::FromUtf8Lossy(Take(name)), std::move(incoming));
  incoming.clear();
}

EMSCRIPTEN_KEEPALIVE void web_list_unloaded(char* name) {
  if (store != nullptr) store->Unload(cp1252::FromUtf8Lossy(Take(name)));
}

// One file the player imported (its bytes handed over by web_buffer), and
// then all of them.
EMSCRIPTEN_KEEPALIVE void web_import_add(char* name) {
  imported.push_back({cp1252::FromUtf8Lossy(Take(name)), std::move(incoming)});
  incoming.clear();
}

EMSCRIPTEN_KEEPALIVE void web_import_done() {
  std::vector<ImportedFile> files = std::move(imported);
  imported.clear();
  if (Playing()) form1->Controller().FilesImported(std::move(files));
}

// failure: a StorageFailure; detail: the browser's name for it.
EMSCRIPTEN_KEEPALIVE void web_storage_failed(int failure, char* detail) {
  std::string reason = cp1252::FromUtf8Lossy(Take(detail));
  if (form1 != nullptr) form1->Controller().StorageFailed(static_cast<StorageFailure>(failure), reason);
}

EMSCRIPTEN_KEEPALIVE void web_storage_works() {
  if (form1 != nullptr) form1->Controller().StorageWorks();
}

// Whether the browser keeps the page's storage for good: the menu says so.
EMSCRIPTEN_KEEPALIVE void web_storage_state(int kept_for_good) {
  page::SetText(pagecontract::elementid::kListsState,
                cp1252::ToUtf8(Form1Controller::ListsStorageState(kept_for_good != 0)));
}

EMSCRIPTEN_KEEPALIVE void web_dialog_closed(int id, int ok) { page::DialogClosed(id, ok != 0); }

EMSCRIPTEN_KEEPALIVE void web_editor_closed(int id, char* text) { page::EditorClosed(id, text); }

EMSCRIPTEN_KEEPALIVE void web_about_closed() {
  if (form2 != nullptr) form2->Controller().Closing();
}

// The fonts are loaded and the stored lists taken in (web_list_loaded): the
// game starts (the page calls this once). offered: the sample lists offered
// before, one a line, or null when the browser never recorded any; stored:
// whether the browser's storage can keep lists at all.
EMSCRIPTEN_KEEPALIVE void web_start(char* offered, int stored) {
  if (form1 != nullptr || pending_form1 == nullptr) return;
  WebForm1& main_window = *pending_form1;
  main_window.Controller().Showing();
  const std::vector<std::string> before = Lines(Take(offered));
  const std::vector<std::string> after = store->OfferSamples(SampleLists(), before);
  std::vector<std::string> names;
  for (const std::string& name : after) names.push_back(cp1252::ToUtf8(name));
  if (after != before) page::SetOfferedSamples(names);
  form1 = &main_window;
  if (stored == 0) main_window.Controller().StorageFailed(StorageFailure::Unavailable, {});
  main_window.Controller().Init();
  main_window.FocusActiveControl();
  page::Ready();
}

}  // extern "C"

int main() {
  static PageKeeper keeper;
  static BrowserListStore lists(keeper);
  static PageServices services;
  static WebForm1 main_window(lists, services);
  static WebForm2 about;
  store = &lists;
  main_window.Build();
  main_window.SetAbout(about);
  form2 = &about;
  pending_form1 = &main_window;
  return 0;
}
