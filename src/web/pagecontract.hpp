#pragma once
// Everything the page's script and the C++ must agree on, declared once.
//
// Each list is an X-macro PAGE_<NAME>(X) whose entries are X(Name, value)
// or, for the list commands, X(Name, value, "element id"). The build writes
// the script's side from this file (pagescript.py): the list PAGE_KEY_ROUTE
// becomes `export const KeyRoute = {NotTyped: 0, ...}` of the module
// "@ordfange/contract", and PAGE_EXPORT the facade "@ordfange/exports" and
// the link's list of exported functions. The C++ ties each list to its own
// enum with PAGECONTRACT_TIE (pagecontract.cpp): an entry the enum lacks, an
// enumerator the list lacks, or a value that differs fails the build.
//
// A value is an integer, a string (\t and \n the only escapes), or the
// name of a main window control (forms::Form1Control), which the script gets
// as the control's element id. The generator reads nothing but the lists'
// own lines: keep one entry to a line, no commas or parentheses inside a
// string.

#include <string_view>

// DialogKind (dialogs.hpp): the dialogs the page shows (page::ShowDialog).
#define PAGE_DIALOG_KIND(X) \
  X(Question, 0)            \
  X(Message, 1)             \
  X(Error, 2)

// ::Key (keytable.hpp): what the page reports as typed (web_key's `key`).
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
// of the main window's layout: on none, or in the category box's open list.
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
  X(ListerItems, "menu-Lister-items") \
  X(ListsState, "menu-State")        \
  X(ShareWindow, "share")            \
  X(AboutCaption, "Form2-caption")   \
  X(OutcomeLive, "outcome-live")     \
  X(GameLive, "game-live")           \
  X(Ruler, "measure")

// What ids and addresses are made of: a menu item's id is the prefix and
// its layout name; the category box's options are the box's id, the
// infix and their index; a picture is a file of the folder beside the
// page's script.
#define PAGE_ID_PART(X)          \
  X(MenuItem, "menu-")           \
  X(BoxOption, "-option-")       \
  X(PictureFolder, "pictures/")

// The room a text takes (page::MeasureText) crosses as one number: the
// width shifted left by WidthShift, or'ed with the height, each cut to its
// most in CSS pixels.
#define PAGE_TEXT_EXTENT(X) \
  X(WidthShift, 16)         \
  X(MostWidth, 32767)       \
  X(MostHeight, 65535)

// The records of names that cross as one text: the lists the browser did
// not save (web_lists_unsaved, web_lists_written), a name a line; the
// record of the site's lists offered (page::SetOfferedLists), a line for
// each, its name, FieldEnd and the digest of the bytes offered. No list's
// name holds either. The game's store reads and writes them
// (BrowserListStore::NamesIn, RecordText).
#define PAGE_RECORD(X)  \
  X(FieldEnd, "\t")     \
  X(LineEnd, "\n")

// Attributes the C++ writes on the page's elements and the script reads.
#define PAGE_ATTRIBUTE(X)                  \
  X(Row, "data-row")                       \
  X(TabOrder, "data-tab")                  \
  X(KeepSelection, "data-keep-selection")  \
  X(MenuItem, "data-item")                 \
  X(AccessKey, "data-key")

// The game's functions that the script calls (main.cpp), each declared
// here once: X(name, kind, result, parameters...). The build exports these
// and no others, and writes the script's facade from them, so that an
// export renamed or removed fails the link (a declared symbol undefined)
// and the script's build (an import the facade lacks). A parameter is an
// int or a char* the page allocated (UTF-8, the C++ takes it over: Take;
// null where the script passes null). The kinds:
// - Event: what the player does; the facade calls it only while the game
//   hears the player (started, not ended, no dialog or other wait open),
//   else it answers undefined.
// - Answer: the page answering the game, or the browser telling it
//   something; always called.
// - Handed: as Answer, with bytes: the facade first copies them into the
//   room the Buffer export makes, and the call takes them (TakeHanded in
//   main.cpp); no bytes hands over none, and the call takes an empty text.
// - Buffer: that room (the facade's own, not the script's to call).
#define PAGE_EXPORT(X)                                                      \
  X(web_key, Event, int, int key, int code, int shortcut, int focus)        \
  X(web_button, Event, void)                                                \
  X(web_box_edited, Event, void)                                            \
  X(web_box_picked, Event, void)                                            \
  X(web_menu, Event, void, int item)                                        \
  X(web_list_command, Event, void, int command)                             \
  X(web_about_closed, Event, void)                                          \
  X(web_import_done, Event, void)                                           \
  X(web_buffer, Buffer, char*, int size)                                    \
  X(web_list_loaded, Handed, void, char* name)                              \
  X(web_list_unloaded, Answer, void, char* name)                            \
  X(web_import_add, Handed, void, char* name, char* unreadable)             \
  X(web_storage_failed, Answer, void, int failure, char* detail)            \
  X(web_storage_works, Answer, void)                                        \
  X(web_storage_state, Answer, void, int kept)                              \
  X(web_lists_unsaved, Answer, void, char* names)                           \
  X(web_lists_written, Answer, void, char* names)                           \
  X(web_dialog_closed, Answer, void, int ok)                                \
  X(web_editor_closed, Answer, void, char* text)                            \
  X(web_link, Answer, void, char* fragment)                                 \
  X(web_link_packed, Handed, void, int packed, char* address)               \
  X(web_link_unpacked, Handed, void, int result)                            \
  X(web_list_offered, Answer, void, char* name, char* digest)               \
  X(web_site_list, Handed, void, char* name)                                \
  X(web_site_lists, Answer, void, int current)                              \
  X(web_site_lists_failed, Answer, void, int fault)                         \
  X(web_start, Answer, void, int stored)

#define PAGECONTRACT_DECLARE_EXPORT(name, kind, result, ...) result name(__VA_ARGS__);
extern "C" {
PAGE_EXPORT(PAGECONTRACT_DECLARE_EXPORT)
}
#undef PAGECONTRACT_DECLARE_EXPORT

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
namespace idpart {
PAGE_ID_PART(PAGECONTRACT_STRING)
}
namespace textextent {
PAGE_TEXT_EXTENT(PAGECONTRACT_NUMBER)
}
namespace record {
PAGE_RECORD(PAGECONTRACT_STRING)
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
