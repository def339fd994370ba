// Ordfange in the browser: the game, its window logic and its word lists,
// compiled to WebAssembly, over the page's elements (index.html, js/).
//
// The page calls the functions below for what the user does; its script
// calls none of them while a dialog or the editor is open, so the window
// logic sees one event at a time, as on the desktop. The numbers they take
// and give are declared in pagecontract.hpp.

#include <emscripten.h>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "page.hpp"
#include "pagecontract.hpp"
#include "webform1.hpp"
#include "webform2.hpp"
#include "weblists.hpp"
#include "webservices.hpp"

namespace {

PageListStore* store = nullptr;
WebForm1* form1 = nullptr;
WebForm2* form2 = nullptr;
WebForm1* pending_form1 = nullptr;  // built, not yet started

// The commands of the page's own menu "Lister" (PAGE_LIST_COMMAND).
enum class ListCommand { Import = 0, Download = 1, Edit = 2, Delete = 3, SaveAll = 4 };
PAGECONTRACT_TIE(PAGE_LIST_COMMAND, ListCommand, ListCommandValue)

bool Playing() { return form1 != nullptr && !form1->Ended(); }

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

// command: a ListCommand. Import is the page's own (web_import); the page
// has no "Gem alle lister" yet.
EMSCRIPTEN_KEEPALIVE void web_list_command(int command) {
  if (!Playing()) return;
  const std::string& category = form1->Controller().Session().Category();
  switch (static_cast<ListCommand>(command)) {
    case ListCommand::Download: weblists::Download(*store, category); break;
    case ListCommand::Edit: weblists::Edit(*store, category); break;
    case ListCommand::Delete: weblists::Delete(*store, category); break;
    case ListCommand::Import:
    case ListCommand::SaveAll: break;
  }
}

// The page has put `count` files into the import folder (PAGE_FOLDER).
EMSCRIPTEN_KEEPALIVE void web_import(int count) {
  if (Playing()) weblists::ImportFiles(*store, count);
}

EMSCRIPTEN_KEEPALIVE void web_dialog_closed(int id, int ok) { page::DialogClosed(id, ok != 0); }

EMSCRIPTEN_KEEPALIVE void web_editor_closed(int id, char* text) { page::EditorClosed(id, text); }

EMSCRIPTEN_KEEPALIVE void web_about_closed() {
  if (form2 != nullptr) form2->Controller().Closing();
}

// The page's fonts are loaded: the game starts (the page calls this once).
EMSCRIPTEN_KEEPALIVE void web_start() {
  if (form1 != nullptr || pending_form1 == nullptr) return;
  WebForm1& main_window = *pending_form1;
  main_window.Controller().Showing();
  weblists::PrepareFolder();
  if (const std::string problem = page::StorageProblem(); !problem.empty()) {
    page::ShowDialog(page::DialogKind::Message, kMessageCaption, problem);
  }
  form1 = &main_window;
  main_window.Controller().Init();
  main_window.FocusActiveControl();
  page::Ready();
}

}  // extern "C"

int main() {
  static PageListStore lists;
  static WebServices services(lists);
  static WebForm1 main_window(lists, services);
  static WebForm2 about;
  store = &lists;
  services.WhenEditorCloses([] { main_window.Controller().EditorClosed(); });
  main_window.Build();
  main_window.SetAbout(about);
  form2 = &about;
  pending_form1 = &main_window;
  return 0;
}
