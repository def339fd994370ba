// Ordfange in the browser: the game, its window logic and its word lists,
// compiled to WebAssembly, over the page's elements (index.html, page.js).
//
// The page calls the functions below for what the user does; page.js calls
// none of them while a dialog or the editor is open, so the window logic
// sees one event at a time, as on the desktop.

#include <emscripten.h>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "page.hpp"
#include "webform1.hpp"
#include "webform2.hpp"
#include "weblists.hpp"
#include "webservices.hpp"

namespace {

PageListStore* store = nullptr;
WebForm1* form1 = nullptr;
WebForm2* form2 = nullptr;
WebForm1* pending_form1 = nullptr;  // built, not yet started

// The page's own menu "Lister", after the layout's items.
enum class ListMenu { Download = 11, Edit = 12, Delete = 13 };

bool Playing() { return form1 != nullptr && !form1->Ended(); }

}  // namespace

extern "C" {

// Gives what the control with the focus gets of the key: a
// Form1Controller::KeyRoute (0 NotTyped, 1 AsTyped, 2 AsQuestionMark,
// 3 Nothing).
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

// item: a Form1Menu of the layout, or a ListMenu.
EMSCRIPTEN_KEEPALIVE void web_menu(int item) {
  if (!Playing()) return;
  if (item >= 0 && item < static_cast<int>(forms::kForm1MenuItems)) {
    form1->Controller().MenuChosen(static_cast<forms::Form1Menu>(item));
    return;
  }
  const std::string& category = form1->Controller().Session().Category();
  switch (static_cast<ListMenu>(item)) {
    case ListMenu::Download: weblists::Download(*store, category); break;
    case ListMenu::Edit: weblists::Edit(*store, category); break;
    case ListMenu::Delete: weblists::Delete(*store, category); break;
  }
}

// page.js has put `count` files into /import.
EMSCRIPTEN_KEEPALIVE void web_import(int count) {
  if (Playing()) weblists::ImportFiles(*store, count);
}

EMSCRIPTEN_KEEPALIVE void web_dialog_closed(int id, int ok) { page::DialogClosed(id, ok != 0); }

EMSCRIPTEN_KEEPALIVE void web_editor_closed(int id, char* text) { page::EditorClosed(id, text); }

EMSCRIPTEN_KEEPALIVE void web_about_closed() {
  if (form2 != nullptr) form2->Controller().Closing();
}

// The page's fonts are loaded: the game starts (page.js calls this once).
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
