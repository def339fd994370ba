#pragma once
// Everything the page's script and the C++ must agree on, declared once.
//
// Each list is an X-macro PAGE_<NAME>(X) whose entries are X(Name, value)
// or, for the list commands, X(Name, value, "element id"). The build writes
// the script's constants from this file (pagescript.py): the list
// PAGE_KEY_ROUTE becomes PageContract.KeyRoute = {NotTyped: 0, ...}, at the
// head of the joined page script. The C++ ties each list to its own enum
// with PAGECONTRACT_TIE (pagecontract.cpp): an entry the enum lacks, an
// enumerator the list lacks, or a value that differs fails the build.
//
// A value is an integer, a string, or the name of a main window control
// (forms::Form1Control), which the script gets as the control's element id.
// The generator reads nothing but the lists' own lines: keep one entry to a
// line, no commas or parentheses inside a string.

#include <string_view>

// DialogKind (dialogs.hpp): the dialogs the page shows (page::ShowDialog).
#define PAGE_DIALOG_KIND(X) \
  X(Question, 0)            \
  X(Message, 1)             \
  X(Error, 2)

// WebForm1::Key: what the page reports as typed (web_key's `key`).
#define PAGE_KEY(X)  \
  X(Character, 0)    \
  X(Backspace, 1)    \
  X(Enter, 2)        \
  X(Escape, 3)       \
  X(Tab, 4)          \
  X(Delete, 5)

// Form1Controller::KeyRoute: what the focused control gets of a key
// (web_key's answer).
#define PAGE_KEY_ROUTE(X) \
  X(NotTyped, 0)          \
  X(AsTyped, 1)           \
  X(AsQuestionMark, 2)    \
  X(Nothing, 3)

// The focus as the page reports it (web_key's `focus`) when it is on no row
// of the main window's layout: WebForm1::kNoControl and kBoxList.
#define PAGE_FOCUS(X) \
  X(NoControl, -1)    \
  X(BoxList, -2)

// ListCommand: the commands of the page's menu "Lister" (web_list_command),
// each with the id of its menu item.
#define PAGE_LIST_COMMAND(X)         \
  X(Import, 0, "menu-Import")        \
  X(Download, 1, "menu-Download")    \
  X(Edit, 2, "menu-Edit")            \
  X(Delete, 3, "menu-Delete")        \
  X(SaveAll, 4, "menu-SaveAll")      \
  X(Share, 5, "menu-Share")

// LinkUnpacking (listscontroller.hpp): how the page's unpacking of a link's
// data went (web_link_unpacked).
#define PAGE_LINK_UNPACKING(X) \
  X(Unpacked, 0)               \
  X(CutShort, 1)               \
  X(NotPacked, 2)              \
  X(TooBig, 3)                 \
  X(Failed, 4)

// ListsKeeping (catalogue.hpp): how the browser keeps the lists
// (web_storage_state).
#define PAGE_LISTS_KEEPING(X) \
  X(NotKept, 0)               \
  X(MayBeCleared, 1)          \
  X(KeptForGood, 2)

// StorageFailure: why the browser did not keep a list (web_storage_failed).
#define PAGE_STORAGE_FAILURE(X) \
  X(Unavailable, 0)             \
  X(Full, 1)                    \
  X(Refused, 2)

// SiteListsFault (catalogue.hpp): why the site's ordlister.zip gave no
// lists (web_site_lists_failed).
#define PAGE_SITE_LISTS_FAULT(X) \
  X(Unreadable, 0)               \
  X(TooBig, 1)

// The largest file the page reads to import (kLargestImportedFile,
// archive.hpp): a larger one is reported unread, as "FileTooBig".
#define PAGE_IMPORT_LIMIT(X) \
  X(LargestFile, 16777216)

// The main window's controls that the script handles itself, by their
// layout names (their element ids).
#define PAGE_CONTROL(X) \
  X(Word, Edit1)        \
  X(Button, Button1)    \
  X(Box, ComboBox1)

// What the page adds to a combo box's element id for its parts
// (formpage.cpp): the frame placed on the window, the list, the button that
// opens the list.
#define PAGE_BOX_PART(X) \
  X(Frame, "-box")       \
  X(List, "-list")       \
  X(Open, "-open")

// Elements both sides address: the windows, their client areas, the menu bar.
#define PAGE_ELEMENT_ID(X)             \
  X(MainWindow, "Form1")             \
  X(MainClient, "Form1-client")      \
  X(AboutWindow, "Form2")            \
  X(AboutClient, "Form2-client")     \
  X(MenuBar, "menubar")              \
  X(ListerMenu, "menu-Lister-wrap")  \
  X(ListerItem, "menu-Lister")       \
  X(ListsState, "menu-State")        \
  X(ShareWindow, "share")

// Attributes the C++ writes on the page's elements and the script reads.
#define PAGE_ATTRIBUTE(X)                  \
  X(Row, "data-row")                       \
  X(TabOrder, "data-tab")                  \
  X(KeepSelection, "data-keep-selection")  \
  X(MenuItem, "data-item")                 \
  X(AccessKey, "data-key")

// The strings and numbers of the lists as C++ constants: pagecontract::k<Name>
// in a namespace for each list.
#define PAGECONTRACT_NUMBER(name, value) inline constexpr int k##name = value;
#define PAGECONTRACT_STRING(name, value) inline constexpr std::string_view k##name = value;
#define PAGECONTRACT_CONTROL_ID(name, control) inline constexpr std::string_view k##name = #control;

namespace pagecontract {
namespace focus {
PAGE_FOCUS(PAGECONTRACT_NUMBER)
}
namespace importlimit {
PAGE_IMPORT_LIMIT(PAGECONTRACT_NUMBER)
}
namespace control {
PAGE_CONTROL(PAGECONTRACT_CONTROL_ID)
}
namespace boxpart {
PAGE_BOX_PART(PAGECONTRACT_STRING)
}
namespace elementid {
PAGE_ELEMENT_ID(PAGECONTRACT_STRING)
}
namespace attribute {
PAGE_ATTRIBUTE(PAGECONTRACT_STRING)
}
}  // namespace pagecontract

// Ties the list LIST to the enum Enum: defines `constexpr int function(Enum)`,
// the list's value of each enumerator, which compiles only when every entry
// of the list names an enumerator of the same value and (a switch that
// misses an enumerator being an error here) every enumerator has an entry.
#define PAGECONTRACT_CASE(name, value, ...)                                          \
  case Enum::name: {                                                                 \
    static_assert(static_cast<int>(Enum::name) == (value), "the page's " #name " differs"); \
    return (value);                                                                  \
  }
#define PAGECONTRACT_TIE(LIST, EnumType, function)              \
  _Pragma("GCC diagnostic push")                                \
  _Pragma("GCC diagnostic error \"-Wswitch\"")                  \
  [[maybe_unused]] constexpr int function(EnumType item) {      \
    using Enum = EnumType;                                      \
    switch (item) { LIST(PAGECONTRACT_CASE) }                   \
    return -1;                                                  \
  }                                                             \
  _Pragma("GCC diagnostic pop")
