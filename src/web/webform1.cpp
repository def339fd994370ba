/*
 * Carries events and requests between the page and the window logic. Keys and box text come in
 * from the page, the text turned from UTF-8 into Windows-1252, and go to controller_, which calls
 * back through the view methods to change the page. Those methods turn display text back into
 * UTF-8 and find controls by their layout names. ShowDialog returns before the player has
 * answered, so the logic must not count on an answer there.
 */
#include "webform1.hpp"

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "../forms/form1layout.hpp"
#include "page.hpp"
#include "pagecontract.hpp"
#include "webform2.hpp"

using forms::Form1Control;

namespace {

// A main window's control has its layout name for its element id.
std::string IdOf(Form1Control control) { return std::string(forms::Form1Layout.controls[forms::RowOf(control)].name); }

constexpr std::string_view kBox = pagecontract::control::kBox;

}  // namespace

// controller_ is declared before about_ and so is built first: its constructor must not call back
// into ShowAbout, as about_ is not bound yet.
WebForm1::WebForm1(ListStore& store, Services& services, WebForm2& about)
    : controller_(*this, store, services, std::string(kPageTitle), this), about_(about) {}

// A negative active_control stands for no control, and the focus is then left alone.
void WebForm1::FocusActiveControl() {
  const int active = forms::Form1Layout.active_control;
  if (active >= 0) page::Focus(forms::Form1Layout.controls[static_cast<std::size_t>(active)].name);
}

Form1Controller::KeyRoute WebForm1::Typed(::Key key, char32_t code, bool shortcut, int focus) {
  // focus: a row of Form1Layout, or a PAGE_FOCUS (pagecontract.hpp).
  const bool in_list = focus == pagecontract::focus::kBoxList;
  // With the focus in the box's open list the key still counts as typed in the box, but Enter
  // there skips both Enter steps below.
  const bool in_box = in_list || focus == static_cast<int>(forms::RowOf(Form1Control::ComboBox1));
  // The focus >= 0 test must come before the cast, since a negative focus is no row of the layout.
  // When the controller takes the Enter, the key goes no further.
  if (key == Key::Enter && !in_list && focus >= 0 && !shortcut &&
      controller_.EnterPressed(static_cast<Form1Control>(focus))) {
    return Form1Controller::KeyRoute::Nothing;
  }
  const char32_t text[1] = {code};
  // The text is empty for keys other than characters. It views the local array, so it is valid
  // only until Typed returns.
  const KeyPress press{key, key == Key::Character ? std::u32string_view(text, 1) : std::u32string_view(), shortcut};
  const Form1Controller::KeyRoute route = controller_.KeyTyped(press, in_box);
  // Runs after KeyTyped, and the box is read only now, so any change KeyTyped made to it is
  // included.
  if (key == Key::Enter && !in_list && in_box) controller_.BoxEnterPressed(cp1252::FromUtf8Lossy(page::Value(kBox)));
  return route;
}

// The controller gets the same text the box ends up showing. Typing "aЖ" gives "a?", which differs
// from what was typed and is written back; "aé" survives the round trip and the box is left
// untouched.
void WebForm1::BoxEdited() {
  const std::string typed = page::Value(kBox);
  const std::string text = cp1252::FromUtf8Lossy(typed);
  // A character that Windows-1252 lacks stands in the box as "?".
  if (const std::string shown = cp1252::ToUtf8(text); shown != typed) page::SetValue(kBox, shown);
  controller_.BoxEdited(text);
}

void WebForm1::BoxItemPicked() { controller_.BoxItemPicked(cp1252::FromUtf8Lossy(page::Value(kBox))); }

void WebForm1::SetFieldText(Form1Control field, const std::string& text) {
  page::SetValue(IdOf(field), cp1252::ToUtf8(text));
}

void WebForm1::ShowStage(Form1Control picture, std::string_view) {
  // Each picture carries its own description (formpage.cpp); only the
  // current stage's is shown.
  for (const Form1Control stage : Form1Controller::kStagePictures) page::SetHidden(IdOf(stage), stage != picture);
}

// The old options are cleared first so that the new items replace them.
void WebForm1::FillBox(const std::vector<std::string>& items, const std::string& text) {
  page::ClearOptions();
  for (const std::string& item : items) page::AddOption(cp1252::ToUtf8(item));
  page::SetValue(kBox, cp1252::ToUtf8(text));
}

void WebForm1::LimitBoxTyping(int characters) { page::SetAttribute(kBox, "maxlength", std::to_string(characters)); }

void WebForm1::AnnounceOutcome(const std::string& outcome) {
  page::SetText(pagecontract::elementid::kOutcomeLive, cp1252::ToUtf8(outcome));
}

void WebForm1::Announce(const std::string& text) { page::Announce(cp1252::ToUtf8(text)); }

std::optional<bool> WebForm1::ShowDialog(const Dialog& dialog) {
  // The page cannot wait: the answer comes when the player closes the dialog.
  page::ShowDialog(dialog.Kind, cp1252::ToUtf8(dialog.Caption), cp1252::ToUtf8(dialog.Text), dialog.SafeDefault);
  return std::nullopt;
}

void WebForm1::PressButton(Form1Control) { controller_.ButtonPressed(); }

void WebForm1::ShowAbout() { about_.Controller().Show(); }

// Control returns to the caller here; the exit code is not used, and Ended() tells the rest of the
// program.
void WebForm1::EndProgram(int) {
  ended_ = true;
  page::ShowEnded();
}

// No text is passed, just the element's id, so the label must hold its final text before it is
// measured.
forms::Size WebForm1::TextSize(Form1Control label) {
  const page::TextExtent extent = page::MeasureText(IdOf(label));
  return {extent.width, extent.height};
}

void WebForm1::PlaceLabel(Form1Control label, forms::Rect bounds) {
  page::Place(IdOf(label), bounds.left, bounds.top, bounds.width, bounds.height);
}

void WebForm1::ChooseFilesToImport() { page::ChooseFiles(); }

void WebForm1::OpenEditor(const std::string& caption, const std::string& text) {
  page::OpenEditor(cp1252::ToUtf8(caption), cp1252::ToUtf8(text));
}

// The name is converted, but the bytes are the file's own content and must go through unchanged.
void WebForm1::OfferDownload(const std::string& file_name, std::string_view bytes) {
  page::OfferDownload(cp1252::ToUtf8(file_name), bytes);
}

void WebForm1::OfferArchive(const std::string& archive_name, const std::vector<ArchivedList>& lists,
                            const Dialog& not_made) {
  // The lists are handed over one at a time before OfferArchive asks for the archive.
  for (const ArchivedList& list : lists) page::AddToArchive(cp1252::ToUtf8(list.file_name), list.bytes);
  page::OfferArchive(cp1252::ToUtf8(archive_name), cp1252::ToUtf8(not_made.Caption), cp1252::ToUtf8(not_made.Text));
}

void WebForm1::KeepListsForGood() { page::KeepStorageForGood(); }

bool WebForm1::AwaitWrites() {
  page::AwaitWrites();
  return true;
}

void WebForm1::ShowShare(const ListShare& share) {
  page::ShowShare({cp1252::ToUtf8(share.caption), cp1252::ToUtf8(share.link), cp1252::ToUtf8(share.words),
                   share.qr_code, cp1252::ToUtf8(share.note), cp1252::ToUtf8(share.copied),
                   cp1252::ToUtf8(share.not_copied)});
}

void WebForm1::ForgetLink() { page::ForgetLink(); }

void WebForm1::PackForLink(const std::string& payload) { page::PackForLink(payload); }

void WebForm1::UnpackLink(const std::string& packed, std::size_t limit) { page::UnpackLink(packed, limit); }

void WebForm1::ShowListsState(const std::string& menu_line, const std::string& stopped) {
  page::SetText(pagecontract::elementid::kListsState, cp1252::ToUtf8(menu_line));
  page::SetStoppedText(cp1252::ToUtf8(stopped));
}
