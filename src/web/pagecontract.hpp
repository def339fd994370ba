#pragma once
// Everything the page's script and the C++ must agree on, declared once.
//
// Each list is an X-macro PAGE_<NAME>(X). The build writes the script's side
// from this file (pagescript.py): the enums PAGE_ENUM names, read from their
// own headers, and each list of X(Name, value) entries become frozen objects
// of the module "@ordfange/contract" (`export const KeyRoute = {NotTyped: 0,
// ...}`, `export const Record = {...}`), PAGE_EXPORT the facade
// "@ordfange/exports" and the link's list of exported functions, and
// PAGE_CALL the game's imports of the page's functions (with their C++ side)
// and the page's object "@ordfange/calls".
//
// A value is an integer, a string (\t and \n the only escapes), or the
// name of a main window control (forms::Form1Control), which the script gets
// as the control's element id. Of this file the generator reads nothing but
// the lists' own lines: keep one entry to a line, no commas or parentheses
// inside a string.

#include <string_view>
#include <type_traits>

#include "../core/archive.hpp"
#include "../core/catalogue.hpp"
#include "../core/dialogs.hpp"
#include "../forms/form1layout.hpp"
#include "../windowlogic/form1controller.hpp"
#include "../windowlogic/keytable.hpp"
#include "../windowlogic/listscontroller.hpp"

// The window logic's enums that cross as numbers: X(Enum, "header"), the
// header the enum's own, as this file includes it. The script gets each as
// its enumerators and their values as C++ counts them, read from that header
// (Form1Controller::KeyRoute as `export const KeyRoute = {NotTyped: 0,
// ...}`), so an enumerator added, removed or moved there reaches the script
// with the next build. The generator reads an enum it can read plainly or
// fails the build: names, each with no initializer or a plain integer
// literal, comments, and nothing of the preprocessor.
// - DialogKind: the dialogs the page shows (page::ShowDialog).
// - Key: what the page reports as typed (web_key's `key`).
// - KeyRoute: what the focused control gets of a key (web_key's answer).
// - ListCommand: the commands of the page's menu "Lister"
//   (web_list_command); each item's id is IdPart MenuItem and the
//   command's name ("menu-Import").
// - LinkUnpacking: how the page's unpacking of a link's data went
//   (web_link_unpacked).
// - StorageFailure: why the browser did not keep a list (web_storage_failed).
// - ListsKeeping: how the browser keeps the lists (web_storage_state).
// - SiteListsFault: why the site's ordlister.zip gave no lists
//   (web_site_lists_failed).
#define PAGE_ENUM(X)                                                  \
  X(DialogKind, "../core/dialogs.hpp")                                \
  X(Key, "../windowlogic/keytable.hpp")                               \
  X(Form1Controller::KeyRoute, "../windowlogic/form1controller.hpp")  \
  X(ListCommand, "../windowlogic/listscontroller.hpp")                \
  X(LinkUnpacking, "../windowlogic/listscontroller.hpp")              \
  X(StorageFailure, "../windowlogic/listscontroller.hpp")             \
  X(ListsKeeping, "../core/catalogue.hpp")                            \
  X(SiteListsFault, "../core/catalogue.hpp")

// The focus as the page reports it (web_key's `focus`) when it is on no row
// of the main window's layout: on none, or in the category box's open list.
#define PAGE_FOCUS(X) \
  X(NoControl, -1)    \
  X(BoxList, -2)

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
  X(AboutClose, "Form2-close")       \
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
// its layout name, and so is a control's of the about window (a main
// window's control has its layout name alone); the category box's options
// are the box's id, the infix and their index; a picture is a file of the
// folder beside the page's script.
#define PAGE_ID_PART(X)          \
  X(MenuItem, "menu-")           \
  X(AboutControl, "Form2-")      \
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

// The page's functions that the C++ calls (page.cpp), each declared here
// once: X(name, result, parameters...), a parameter its kind and its name.
// The build writes from this the game's imports page_<name> (an emscripten
// library: each decodes its arguments and calls Module.page.<name>), their
// C++ declarations with pagecall::<name> over them (pagecalls.h), and the
// object the script hands the game as Module.page ("@ordfange/calls"),
// made of src/web/js/page.js's exports of these names; so a call renamed
// or removed on one side fails the build: the C++ (pagecall::<name>
// undeclared), or the script's bundle (an import page.js lacks). The kinds:
// - Text: UTF-8 (a std::string_view), a string in the script.
// - Bytes: a Uint8Array of its own, copied out of the game's memory, for a
//   function that keeps the bytes past the call.
// - View: a Uint8Array over the game's memory, for a function that is done
//   with the bytes (or has copied them) when it returns.
// - Int, Bool: a number; a boolean.
// The results: Void; Int, a number; Take, a text the script allocated
// (UTF-8), which the C++ takes over (page::Take), null for none.
#define PAGE_CALL(X)                                                               \
  X(setAttribute, Void, Text id, Text name, Text value)                            \
  X(setText, Void, Text id, Text text)                                             \
  X(announce, Void, Text text)                                                     \
  X(setValue, Void, Text id, Text text)                                            \
  X(value, Take, Text id)                                                          \
  X(setHidden, Void, Text id, Bool hidden)                                         \
  X(place, Void, Text id, Int left, Int top, Int width, Int height)                \
  X(measure, Int, Text id)                                                         \
  X(focus, Void, Text id)                                                          \
  X(showWindow, Void, Text id, Bool shown)                                         \
  X(clearOptions, Void)                                                            \
  X(addOption, Void, Text text)                                                    \
  X(showDialog, Void, Int kind, Text caption, Text text, Bool safe_default)        \
  X(openEditor, Void, Text name, Text text)                                        \
  X(keepList, Void, Text name, View bytes)                                         \
  X(removeList, Void, Text name)                                                   \
  X(setOffered, Void, Text record)                                                 \
  X(keepForGood, Void)                                                             \
  X(awaitWrites, Void)                                                             \
  X(setStoppedText, Void, Text text)                                               \
  X(chooseFiles, Void)                                                             \
  X(download, Void, Text name, View bytes)                                         \
  X(archiveAdd, Void, Text name, Bytes bytes)                                      \
  X(archiveOffer, Void, Text name, Text error_caption, Text error_text)            \
  X(packLink, Void, Bytes payload)                                                 \
  X(unpackLink, Void, Bytes packed, Int limit)                                     \
  X(showShare, Void, Text caption, Text link, Text words, Bool qr_code, Text note, \
    Text copied, Text not_copied)                                                  \
  X(forgetLink, Void)                                                              \
  X(ready, Void)                                                                   \
  X(ended, Void)

// The strings and numbers of the lists as C++ constants: pagecontract::k<Name>
// in a namespace for each list.
#define PAGECONTRACT_NUMBER(name, value) inline constexpr int k##name = value;
#define PAGECONTRACT_STRING(name, value) inline constexpr std::string_view k##name = value;
#define PAGECONTRACT_CONTROL_ID(name, control) inline constexpr std::string_view k##name = #control;

namespace pagecontract {
// A CSS pixel is a pixel of a screen of 96 dots per inch: the about window
// is written at that resolution's scale, and the game places its labels at
// it, as it follows the screen's resolution on the desktop.
inline constexpr double kCssPixelsPerInch = 96;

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

// What the C++ can check of the lists: every enum PAGE_ENUM names is one
// (the script reads its enumerators from the header named beside it), the
// measured extent's height fits below its width in one int, the import
// limit is the archive's, and every control the script names is a row of
// the main window's layout (whose table checks each row's name against
// Form1Control).
namespace pagecontract::checks {
#define PAGECONTRACT_IS_ENUM(type, header) static_assert(std::is_enum_v<type>, #type " is no enum");
PAGE_ENUM(PAGECONTRACT_IS_ENUM)
#undef PAGECONTRACT_IS_ENUM
static_assert(textextent::kMostHeight < (1 << textextent::kWidthShift));
static_assert(textextent::kMostWidth < (1 << (31 - textextent::kWidthShift)));
static_assert(importlimit::kLargestFile == kLargestImportedFile, "the page's LargestFile differs");
#define PAGECONTRACT_IS_CONTROL(name, control) \
  static_assert(forms::RowOf(forms::Form1Control::control) < forms::kForm1Controls);
PAGE_CONTROL(PAGECONTRACT_IS_CONTROL)
#undef PAGECONTRACT_IS_CONTROL
}  // namespace pagecontract::checks
