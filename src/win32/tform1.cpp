#include "tform1.hpp"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "../core/text.hpp"
#include "../forms/form1layout.hpp"
#include "tform2.hpp"

TForm1* Form1 = nullptr;

namespace {

// The menu's Alt shortcuts, one for each item's access letter (the one
// after "&"), which act wherever the focus is in either window.
HACCEL BuildShortcuts(const FormWindow& form) {
  std::vector<ACCEL> keys;
  for (const forms::MenuItem& item : form.Layout().menu) {
    const std::size_t mark = item.caption.find('&');
    if (item.separator || mark == std::string_view::npos || mark + 1 >= item.caption.size()) continue;
    const auto letter = static_cast<WORD>(std::toupper(static_cast<unsigned char>(item.caption[mark + 1])));
    keys.push_back({FVIRTKEY | FALT, letter, form.MenuCommand(item.name)});
  }
  return CreateAcceleratorTableA(keys.data(), static_cast<int>(keys.size()));
}

// The Windows-1252 code of a typed UTF-16 character, if the code page has it.
std::optional<unsigned char> CodePageCharacter(wchar_t unit) {
  char byte = 0;
  BOOL lacking = FALSE;
  if (WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, &unit, 1, &byte, 1, nullptr, &lacking) != 1 || lacking) {
    return std::nullopt;
  }
  return static_cast<unsigned char>(byte);
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, ListStore& store, Desktop& desktop)
    : FormWindow(instance, forms::Form1Layout, 1.0), session_(store, desktop) {
  Form1 = this;
  shortcuts_ = BuildShortcuts(*this);
  Edit1 = Control("Edit1");
  Edit2 = Control("Edit2");
  Edit3 = Control("Edit3");
  Edit4 = Control("Edit4");
  Button1 = Control("Button1");
  ComboBox1 = Control("ComboBox1");
  for (std::size_t i = 0; i < Images.size(); ++i) Images[i] = Control(("Image" + std::to_string(i + 1)).c_str());
  last_focus_ = Control(std::string(Layout().active_control).c_str());
  Ready();
  Guarded([this] { Init(); });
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
  // page lacks is told apart from a typed "?"; the window procedures still
  // get them in the code page.
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got < 0) return 1;
    bool used = false;
    try {
      used = PreTranslate(message);
    } catch (...) {
      // PreTranslate guards its handlers; nothing else in it throws.
    }
    if (used) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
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

  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
      GetKeyState(VK_MENU) >= 0) {
    MoveFocus(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  // Enter presses the focused button, as on every desktop, and is then no
  // typed character.
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && message.hwnd == Button1 &&
      GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0) {
    Guarded([this] { Button1Click(); });
    return true;
  }
  // Key preview: each character typed while this window is active is judged
  // once, before the control with the focus gets it. Tab is no typed
  // character here (it moves the focus), whichever way it arrives.
  if (message.message == WM_CHAR && message.wParam != '\t') {
    // A character Windows-1252 cannot hold is no guess.
    if (const auto key = CodePageCharacter(static_cast<wchar_t>(message.wParam))) {
      Guarded([this, key] { Tegn1(*key); });
    }
    if (message.hwnd == ComboBox1 || IsChild(ComboBox1, message.hwnd)) Guarded([this] { Tegn2(); });
  }
  return false;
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
    case WM_COMMAND: {
      const WORD id = LOWORD(wparam);
      const HWND from = reinterpret_cast<HWND>(lparam);
      if (from == nullptr && id == MenuCommand("E1")) {
        Guarded([this] { E1Click(); });
      } else if (from == nullptr && id == MenuCommand("Om1")) {
        Guarded([this] { Om1Click(); });
      } else if (from == Button1 && HIWORD(wparam) == BN_CLICKED) {
        Guarded([this] { Button1Click(); });
      } else if (from == ComboBox1) {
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
      DestroyWindow(Handle());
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
      // open list once it closes on the choice. The box takes the item's text
      // first; then the game ends, then the category follows the text.
      if (code == CBN_SELCHANGE && SendMessageA(ComboBox1, CB_GETDROPPEDSTATE, 0, 0)) return;
      const LRESULT index = SendMessageA(ComboBox1, CB_GETCURSEL, 0, 0);
      if (index == CB_ERR) return;
      const LRESULT length = SendMessageA(ComboBox1, CB_GETLBTEXTLEN, index, 0);
      if (length == CB_ERR) return;
      std::string item(static_cast<std::size_t>(length) + 1, '\0');
      SendMessageA(ComboBox1, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()));
      item.resize(static_cast<std::size_t>(length));
      Guarded([this] { finito2(); });
      Guarded([this, &item] { Omraade1(item); });
      break;
    }
    case CBN_EDITCHANGE: {
      std::string text(static_cast<std::size_t>(GetWindowTextLengthA(ComboBox1)) + 1, '\0');
      text.resize(static_cast<std::size_t>(GetWindowTextA(ComboBox1, text.data(), static_cast<int>(text.size()))));
      Guarded([this, &text] { Omraade1(text); });
      break;
    }
    default:
      break;
  }
}

template <typename Handler>
void TForm1::Guarded(Handler handler) {
  std::optional<std::string> error;
  try {
    handler();
  } catch (const std::exception& failure) {
    error = failure.what();
  } catch (...) {
    error = Ansi("Der skete en uventet fejl");
  }
  // The window shows the state reached, also behind the error box.
  Refresh();
  if (error) ShowErrorBox(*error);
}

void TForm1::Init() {
  // The empty gallows is shown even when the first word fails to load.
  Refresh();
  session_.Init();
}

void TForm1::Button1Click() { session_.NewWord(FallBack::Never); }

void TForm1::Tegn1(unsigned char key) { session_.Tegn1(key); }

void TForm1::E1Click() {
  // At once, asking nothing; the windows go as they do at any end.
  if (Form2 != nullptr) DestroyWindow(Form2->Handle());
  DestroyWindow(Handle());
  // Intended: Exit ends with code 1 (the end-to-end scenario exit_alt_e).
  std::exit(1);
}

void TForm1::Om1Click() {
  if (Form2 != nullptr) Form2->Show();
}

void TForm1::Omraade1(const std::string& box_text) { session_.Omraade1(box_text); }

void TForm1::Tegn2() { session_.Tegn2(); }

void TForm1::finito2() { session_.finito2(); }

void TForm1::SetText(HWND control, const std::string& text, std::string& shown) {
  // A field shows at most its layout's number of characters of a longer word.
  const forms::Control* row = RowOf(control);
  const std::size_t limit = row != nullptr && row->max_length > 0 ? row->max_length : text.size();
  const std::string_view visible = std::string_view(text).substr(0, limit);
  if (visible == shown) return;
  shown.assign(visible);
  SetWindowTextA(control, shown.c_str());
}

void TForm1::Refresh() {
  const GameView& view = session_.View();
  SetText(Edit1, view.Edit1, shown_texts_[0]);
  SetText(Edit2, view.Edit2, shown_texts_[1]);
  SetText(Edit3, view.Edit3, shown_texts_[2]);
  SetText(Edit4, view.Edit4, shown_texts_[3]);
  if (view.Stage != shown_stage_) {
    for (std::size_t i = 0; i < Images.size(); ++i) {
      ShowWindow(Images[i], static_cast<int>(i) + 1 == view.Stage ? SW_SHOWNA : SW_HIDE);
    }
    shown_stage_ = view.Stage;
  }

  // The box is written only when the program refilled it, so that what the
  // user is typing there is left alone.
  const CategoryBox& box = session_.Box();
  if (box.Revision != shown_box_revision_) {
    writing_box_ = true;
    SendMessageA(ComboBox1, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : box.Items) {
      SendMessageA(ComboBox1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SetWindowTextA(ComboBox1, box.Text.c_str());
    writing_box_ = false;
    shown_box_revision_ = box.Revision;
  }
}
