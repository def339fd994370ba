// The C++ side of the page's contract (pagecontract.hpp): each list tied to
// the enum or names it stands for, so that a change on one side that the
// other lacks fails the build. The script's side is written from the same
// lists.

#include "pagecontract.hpp"

#include "../core/archive.hpp"
#include "../forms/form1layout.hpp"
#include "../windowlogic/form1controller.hpp"
#include "../windowlogic/keytable.hpp"
#include "page.hpp"

namespace pagecontract::checks {

PAGECONTRACT_TIE(PAGE_DIALOG_KIND, DialogKind, DialogKindValue)
PAGECONTRACT_TIE(PAGE_KEY, ::Key, KeyValue)
PAGECONTRACT_TIE(PAGE_KEY_ROUTE, Form1Controller::KeyRoute, KeyRouteValue)
PAGECONTRACT_TIE(PAGE_LIST_COMMAND, ListCommand, ListCommandValue)
PAGECONTRACT_TIE(PAGE_STORAGE_FAILURE, StorageFailure, StorageFailureValue)
PAGECONTRACT_TIE(PAGE_LISTS_KEEPING, ListsKeeping, ListsKeepingValue)
PAGECONTRACT_TIE(PAGE_LINK_UNPACKING, LinkUnpacking, LinkUnpackingValue)
PAGECONTRACT_TIE(PAGE_SITE_LISTS_FAULT, SiteListsFault, SiteListsFaultValue)

// A height fits below the width in the measured extent's one int.
static_assert(textextent::kMostHeight < (1 << textextent::kWidthShift));
static_assert(textextent::kMostWidth < (1 << (31 - textextent::kWidthShift)));

static_assert(importlimit::kLargestFile == kLargestImportedFile, "the page's LargestFile differs");

// Every control the script names is a control of the main window's layout
// (whose table checks each row's name against Form1Control).
#define PAGECONTRACT_CONTROL(name, control) \
  static_assert(forms::RowOf(forms::Form1Control::control) < forms::kForm1Controls);
PAGE_CONTROL(PAGECONTRACT_CONTROL)
#undef PAGECONTRACT_CONTROL

}  // namespace pagecontract::checks
