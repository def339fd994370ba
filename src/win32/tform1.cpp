#include "tform1.hpp"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "../core/cp1252.hpp"
#include "../forms/form1layout.hpp"
#include "../platform/desktopservices.hpp"
#include "../platform/widetext_win32.hpp"
#include "dialogbox.hpp"
#include "tform2.hpp"

TForm1* Form1 = nullptr;

using forms::Form1Control;
using forms::Form1Menu;

namespace {

// The menu's Alt shortcuts, which act wherever the focus is in either window.
HACCEL BuildShortcuts() {
  std::vector<ACCEL> keys;
  for (const Form1Controller::MenuShortcut& shortcut : Form1Controller::MenuShortcuts()) {
    keys.push_back({FVIRTKEY | FALT, static_cast<WORD>(static_cast<unsigned char>(shortcut.letter)),
                    FormWindow::MenuCommand(shortcut.item)});
  }
  return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

// A typed character (a UTF-16 unit of WM_CHAR) as the key table takes it.
Key KeyOf(char16_t unit) {
  switch (unit) {
    case 8: return Key::Backspace;
    case 13: return Key::Enter;
    case 27: return Key::Escape;
    case '\t': return Key::Tab;
    default: return Key::Character;
  }
}

bool KeyDown(int key) { return GetKeyState(key) < 0; }

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

TForm1::TForm1(HINSTANCE instance, ListStore& store, Services& services)
    : FormWindow(instance, forms::Form1Layout, 1.0), controller_(*this, store, services, ApplicationTitle()) {
  Form1 = this;
  shortcuts_ = BuildShortcuts();
  box_ = Control(Form1Control::ComboBox1);
  if (Layout().active_control >= 0) last_focus_ = ControlAt(static_cast<std::size_t>(Layout().active_control));
  Ready();
  controller_.Init();
}

TForm1::~TForm1() {
  if (shortcuts_ != nullptr) DestroyAcceleratorTable(shortcuts_);
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::Show() {
  ShowWindow(Handle(), SW_SHOWNORMAL);
  UpdateWindow(Handle());
  SetForegroundWindow(Handle());
  if (last_focus_ != nullptr) SetFocus(last_focus_);
}

int TForm1::Run() {
  // The loop takes messages as Unicode, so that a typed character the code
  // page lacks is told apart from a typed "?".
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got < 0) return 1;
    bool used = false;
    try {
      used = PreTranslate(message);
    } catch (...) {
      // The controller guards its handlers; nothing else in here throws.
    }
    if (used) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::optional<Form1Control> TForm1::ControlOf(HWND window) const {
  const auto row = RowIndexOf(window);
  if (!row) return std::nullopt;
  return static_cast<Form1Control>(*row);
}

bool TForm1::PreTranslate(const MSG& message) {
  const bool in_main = Contains(message.hwnd);
  const bool in_about = Form2 != nullptr && Form2->Contains(message.hwnd);
  if (!in_main && !in_about) return false;

  // The menu's shortcuts act from both windows while the main window takes input.
  if ((message.message == WM_SYSKEYDOWN || message.message == WM_KEYDOWN) && IsWindowEnabled(Handle()) &&
      TranslateAcceleratorW(Handle(), shortcuts_, const_cast<MSG*>(&message))) {
    return true;
  }
  if (!in_main) return false;

  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU)) {
    MoveFocus(KeyDown(VK_SHIFT));
    return true;
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && !KeyDown(VK_CONTROL) &&
      !KeyDown(VK_SHIFT) && !KeyDown(VK_MENU)) {
    if (const auto focused = ControlOf(message.hwnd); focused && controller_.EnterPressed(*focused)) return true;
  }
  // Tab is no typed character here (it moves the focus), whichever way it arrives.
  if (message.message == WM_CHAR && message.wParam != '\t') return OnCharacter(message);
  return false;
}

bool TForm1::OnCharacter(const MSG& message) {
  // Key preview: each character typed while this window is active is judged
  // once, before the control with the focus gets it. A character Windows-1252
  // lacks is no guess, and goes on as "?", the game's text for it; a
  // character beyond the basic plane comes as two halves, and is one "?".
  // The category box keeps such a character as typed, since its text may
  // name a list, which must then be refused rather than taken as "?"
  // (NarrowBox).
  const auto unit = static_cast<char16_t>(message.wParam);
  const bool in_box = ControlOf(message.hwnd) == Form1Control::ComboBox1;
  if (IsLowSurrogate(unit) && high_surrogate_typed_) {
    high_surrogate_typed_ = false;
    return !in_box;
  }
  high_surrogate_typed_ = IsHighSurrogate(unit);
  // A lone half of a pair is no character the code page has.
  const std::u32string text(1, static_cast<char32_t>(unit));
  const Form1Controller::KeyRoute route = controller_.KeyTyped({.key = KeyOf(unit), .text = text, .shortcut = false}, in_box);
  if (route == Form1Controller::KeyRoute::Nothing) return true;
  if (route != Form1Controller::KeyRoute::AsQuestionMark || in_box) return false;
  MSG question_mark = message;
  question_mark.wParam = '?';
  DispatchMessageW(&question_mark);
  return true;
}

void TForm1::MoveFocus(bool backwards) {
  const std::vector<HWND> order = TabOrder();
  if (order.empty()) return;
  HWND focus = GetFocus();
  // The edit inside the category box stands for the box.
  while (focus != nullptr && GetParent(focus) != Handle()) focus = GetParent(focus);
  std::size_t at = order.size() - 1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == focus) at = i;
  }
  const std::size_t next = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
  SetFocus(order[next]);
}

bool TForm1::OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (message) {
    case WM_SHOWWINDOW:
      // Measuring the labels' texts loads the fonts, so it waits for the first showing.
      if (wparam) controller_.Showing();
      return false;
    case WM_COMMAND: {
      const WORD id = LOWORD(wparam);
      const HWND from = reinterpret_cast<HWND>(lparam);
      if (from == nullptr && id >= kFirstMenuCommand && id < kFirstMenuCommand + forms::kForm1MenuItems) {
        controller_.MenuChosen(static_cast<Form1Menu>(id - kFirstMenuCommand));
      } else if (from == Control(Form1Control::Button1) && HIWORD(wparam) == BN_CLICKED) {
        controller_.ButtonPressed();
      } else if (from == box_) {
        OnBoxCommand(HIWORD(wparam));
      } else {
        return false;
      }
      result = 0;
      return true;
    }
    case WM_ACTIVATE:
      // The focus comes back to the control that had it when the window was left.
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Handle(), focus)) last_focus_ = focus;
        return false;
      }
      if (last_focus_ != nullptr && IsWindow(last_focus_)) SetFocus(last_focus_);
      result = 0;
      return true;
    case WM_SETFOCUS:
      if (last_focus_ != nullptr && IsWindow(last_focus_)) SetFocus(last_focus_);
      result = 0;
      return true;
    case WM_CLOSE:
      controller_.CloseRequested();
      result = 0;
      return true;
    case WM_DESTROY:
      PostQuitMessage(0);
      result = 0;
      return true;
    default:
      return false;
  }
}

void TForm1::OnBoxCommand(WORD code) {
  // Only the user's own changes raise the box's events.
  if (writing_box_) return;
  switch (code) {
    case CBN_SELCHANGE:
    case CBN_SELENDOK: {
      // An item was picked: with the arrow keys in the closed box, or from the
      // open list once it closes on the choice.
      if (code == CBN_SELCHANGE && SendMessageW(box_, CB_GETDROPPEDSTATE, 0, 0)) return;
      const LRESULT index = SendMessageW(box_, CB_GETCURSEL, 0, 0);
      if (index == CB_ERR) return;
      const LRESULT length = SendMessageW(box_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
      if (length == CB_ERR) return;
      std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
      const LRESULT copied =
          SendMessageW(box_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data()));
      item.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
      controller_.BoxItemPicked(NarrowBox(item));
      break;
    }
    case CBN_EDITCHANGE: {
      std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box_)) + 1, L'\0');
      text.resize(static_cast<std::size_t>(GetWindowTextW(box_, text.data(), static_cast<int>(text.size()))));
      controller_.BoxEdited(NarrowBox(text));
      break;
    }
    default:
      break;
  }
}

void TForm1::SetFieldText(Form1Control field, const std::string& text) {
  SetWindowTextW(Control(field), Wide(text).c_str());
}

void TForm1::ShowStage(Form1Control picture, std::string_view description) {
  for (const Form1Control stage : Form1Controller::kStagePictures) {
    ShowWindow(Control(stage), stage == picture ? SW_SHOWNA : SW_HIDE);
  }
  SetAccessibleDescription(Control(picture), std::string(description));
}

void TForm1::FillBox(const std::vector<std::string>& items, const std::string& text) {
  writing_box_ = true;
  std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(box_)) + 1, L'\0');
  shown.resize(static_cast<std::size_t>(GetWindowTextW(box_, shown.data(), static_cast<int>(shown.size()))));
  SendMessageW(box_, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    SendMessageW(box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  }
  SetWindowTextW(box_, WideBox(text, shown).c_str());
  writing_box_ = false;
}

void TForm1::LimitBoxTyping(int characters) {
  SendMessageW(box_, CB_LIMITTEXT, static_cast<WPARAM>(characters), 0);
}

void TForm1::AnnounceOutcome(const std::string& outcome) {
  if (!outcome.empty()) AnnounceAlert(outcome);
}

void TForm1::Announce(const std::string& text) { AnnouncePolitely(text); }

std::optional<bool> TForm1::ShowDialog(const Dialog& dialog) { return ShowDialogBox(dialog); }

void TForm1::PressButton(Form1Control) { controller_.ButtonPressed(); }

void TForm1::ShowAbout() {
  if (Form2 != nullptr) Form2->Show();
}

void TForm1::EndProgram(int exit_code) {
  // At once, asking nothing; the windows go as they do at any end.
  if (Form2 != nullptr) DestroyWindow(Form2->Handle());
  DestroyWindow(Handle());
  std::exit(exit_code);
}

forms::Size TForm1::TextSize(Form1Control label) { return FormWindow::TextSize(forms::RowOf(label)); }

void TForm1::PlaceLabel(Form1Control label, forms::Rect bounds) { FormWindow::PlaceLabel(forms::RowOf(label), bounds); }
