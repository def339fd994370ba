#include "formwindow.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "../core/catalogue.hpp"
#include "../core/text.hpp"
#include "../platform/desktopservices.hpp"
#include "../platform/widetext_win32.hpp"
#include "accessibleobject.hpp"
#include "dialogbox.hpp"

namespace {

constexpr int kFirstControlId = 100;
// Every control carries its layout name as a window property (an atom), so
// that tools outside the process can find it by name.
constexpr const wchar_t* kNameProperty = L"Name";
// A picture keeps the system's window procedure for it here, for everything
// but the questions of screen readers.
constexpr const wchar_t* kSystemProcProperty = L"OrdfangeSystemProc";

// The first form built, the application's main window, while it exists.
FormWindow* main_window = nullptr;

int Scaled(int pixels, double scale) { return forms::ScaledPixels(pixels, scale); }

// A row's place at `scale`, as the window system takes it.
RECT ScaledBox(const forms::Rect& bounds, double scale) {
  const forms::Rect scaled = forms::ScaledRect(bounds, scale);
  return {scaled.left, scaled.top, scaled.left + scaled.width, scaled.top + scaled.height};
}

const wchar_t* ClassOf(forms::Kind kind) {
  switch (kind) {
    case forms::Kind::Edit: return L"EDIT";
    case forms::Kind::Button: return L"BUTTON";
    case forms::Kind::ComboBox: return L"COMBOBOX";
    default: return L"STATIC";
  }
}

DWORD StyleOf(const forms::Control& row) {
  const DWORD tab = row.tab_position >= 0 ? WS_TABSTOP : 0;
  switch (row.kind) {
    case forms::Kind::Label:
      // Drawn by the window on one line, as wide as it is: a system label
      // would break a centred text that is too wide for it.
      return SS_OWNERDRAW | SS_NOPREFIX;
    case forms::Kind::Edit: return tab | ES_AUTOHSCROLL | (row.read_only ? ES_READONLY : 0);
    case forms::Kind::Button: return tab | BS_PUSHBUTTON;
    case forms::Kind::ComboBox:
      return tab | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | (row.sorted ? CBS_SORT : 0);
    case forms::Kind::Image: return SS_OWNERDRAW;
    case forms::Kind::Bevel: break;
  }
  return 0;
}

// The name of a picture among the resources: its file name in capitals, the
// full stop as "_" ("stage1.bmp" is STAGE1_BMP).
std::wstring ResourceName(std::string_view file) {
  std::string name(file);
  for (char& c : name) c = c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return Wide(name);
}

// The object id of a WM_GETOBJECT: a 32-bit number, which 64-bit Windows
// may hand over with or without its sign extended.
LONG ObjectId(LPARAM lparam) { return static_cast<LONG>(static_cast<DWORD>(lparam)); }

}  // namespace

FormWindow::FormWindow(HINSTANCE instance, const forms::Form& layout, double scale, HWND owner)
    : layout_(layout), scale_(scale) {
  background_ = ColourOf(layout.colour);
  HMENU menu = nullptr;
  if (!layout.menu.empty()) {
    menu = CreateMenu();
    WORD command = kFirstMenuCommand;
    for (const forms::MenuItem& item : layout.menu) {
      if (item.separator) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      } else {
        AppendMenuW(menu, MF_STRING, command, Wide(item.caption).c_str());
      }
      ++command;
    }
  }
  const std::wstring class_name = Wide("T" + std::string(layout.name));
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  if (!GetClassInfoExW(instance, class_name.c_str(), &window_class)) {
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, L"MAINICON");
    // IDC_ARROW is a number made to look like a text of either width.
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.lpszClassName = class_name.c_str();
    if (RegisterClassExW(&window_class) == 0) throw std::runtime_error("RegisterClassEx");
  }
  // For a top-level window the parent given here is its owner.
  CreateWindowExW(0, class_name.c_str(), Wide(layout.caption).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                  layout.outer.left, layout.outer.top, layout.outer.width, layout.outer.height, owner, menu,
                  instance, this);
  if (hwnd_ == nullptr) throw std::runtime_error("CreateWindowEx");
  try {
    BuildControls(instance);
  } catch (...) {
    // No destructor runs for a half-built object: its window goes now and
    // no later message reaches the object.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    throw;
  }
  if (main_window == nullptr) main_window = this;
  UpdateScrollBars();
}

FormWindow::~FormWindow() {
  if (main_window == this) main_window = nullptr;
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    ForgetNames();
    DestroyWindow(hwnd_);
  }
  for (const auto& [key, font] : fonts_) DeleteObject(font);
  for (const auto& [colour, brush] : brushes_) DeleteObject(brush);
  for (const auto& [id, bitmap] : pictures_) DeleteObject(bitmap);
}

HWND FormWindow::MainWindow() { return main_window != nullptr ? main_window->hwnd_ : nullptr; }

void FormWindow::ForgetNames() {
  // The names are atoms of the whole desktop session: each is given back.
  for (const Built& control : controls_) {
    if (auto atom = reinterpret_cast<ULONG_PTR>(RemovePropW(control.hwnd, kNameProperty))) {
      GlobalDeleteAtom(static_cast<ATOM>(atom));
    }
  }
}

HWND FormWindow::ControlAt(std::size_t row) const {
  for (const Built& control : controls_) {
    if (control.row == &layout_.controls[row]) return control.hwnd;
  }
  return nullptr;
}

std::optional<std::size_t> FormWindow::RowIndexOf(HWND control) const {
  // The edit inside the category box stands for the box.
  while (control != nullptr && GetParent(control) != hwnd_) control = GetParent(control);
  const forms::Control* row = RowOf(control);
  if (row == nullptr) return std::nullopt;
  return static_cast<std::size_t>(row - layout_.controls.data());
}

const forms::Control* FormWindow::RowOf(HWND control) const {
  for (const Built& built : controls_) {
    if (built.hwnd == control) return built.row;
  }
  return nullptr;
}

std::vector<HWND> FormWindow::TabOrder() const {
  std::vector<HWND> order;
  for (const std::size_t row : forms::TabOrder(layout_)) {
    if (HWND control = ControlAt(row)) order.push_back(control);
  }
  return order;
}

COLORREF FormWindow::ColourOf(forms::Colour colour) const {
  switch (colour.source) {
    case forms::Colour::Source::Rgb: return RGB(colour.red, colour.green, colour.blue);
    case forms::Colour::Source::Window: return GetSysColor(COLOR_WINDOW);
    case forms::Colour::Source::BtnFace: return GetSysColor(COLOR_BTNFACE);
    case forms::Colour::Source::Light3D: return GetSysColor(COLOR_3DLIGHT);
    case forms::Colour::Source::Form: break;
  }
  return background_;
}

const forms::Font& FormWindow::FontOf(const forms::Control& row) const {
  return row.font.face.empty() ? layout_.font : row.font;
}

void FormWindow::BuildControls(HINSTANCE instance) {
  int id = kFirstControlId;
  for (const forms::Control& row : layout_.controls) {
    ++id;
    RECT box = ScaledBox(row.bounds, scale_);
    if (row.kind == forms::Kind::Bevel) continue;  // drawn by the window
    // The scroll range covers the controls; a frame along the window's edge
    // may be cut by a pixel where the system's frame is wider.
    content_.cx = std::max<LONG>(content_.cx, box.right);
    content_.cy = std::max<LONG>(content_.cy, box.bottom);

    const bool sunken = row.border && (row.kind == forms::Kind::Edit || row.kind == forms::Kind::ComboBox);
    const bool picture = row.kind == forms::Kind::Image;
    if (row.kind == forms::Kind::Edit || row.kind == forms::Kind::ComboBox) AddNameLabel(instance, row);
    // A label on the window's own colour is see-through: the window paints
    // its background under it, so that a label grown for a taller face never
    // covers the descenders of the line above it.
    const bool see_through = row.kind == forms::Kind::Label && row.background == forms::clFormColour;
    // A picture's text is never drawn; it is the name screen readers give it.
    HWND control = CreateWindowExW(sunken ? WS_EX_CLIENTEDGE : see_through ? WS_EX_TRANSPARENT : 0, ClassOf(row.kind),
                                   Wide(picture ? row.accessible_name : row.text).c_str(),
                                   WS_CHILD | WS_VISIBLE | StyleOf(row), box.left, box.top, box.right - box.left,
                                   box.bottom - box.top, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   instance, nullptr);
    if (control == nullptr) throw std::runtime_error("CreateWindowEx " + std::string(row.name));
    SetPropW(control, kNameProperty,
             reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GlobalAddAtomW(Wide(row.name).c_str()))));
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(FontOf(row))), FALSE);
    if (row.kind == forms::Kind::ComboBox) {
      // The edit field keeps the box's laid-out height whatever the font; the
      // items of the open list are as high as the font makes them, and the
      // open list shows drop_down_count of them.
      RECT field{};
      GetWindowRect(control, &field);
      const int field_item = static_cast<int>(SendMessageW(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
      const int frame = (field.bottom - field.top) - field_item;
      const LONG requested = std::max<LONG>(1, box.bottom - box.top - frame);
      SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), requested);
      const int item = static_cast<int>(SendMessageW(control, CB_GETITEMHEIGHT, 0, 0));
      const int list = std::max(1, row.drop_down_count) * item + 2;
      SetWindowPos(control, nullptr, 0, 0, box.right - box.left, box.bottom - box.top + list,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      // Some systems add to the height asked for (Wine adds 2 pixels): the
      // field is measured once more and the height asked for set right.
      GetWindowRect(control, &field);
      const LONG off = (field.bottom - field.top) - (box.bottom - box.top);
      if (off != 0) {
        SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max<LONG>(1, requested - off));
        SetWindowPos(control, nullptr, 0, 0, box.right - box.left, box.bottom - box.top + list,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    if (row.max_length > 0 && (row.kind == forms::Kind::Edit || row.kind == forms::Kind::ComboBox)) {
      SendMessageW(control, row.kind == forms::Kind::Edit ? EM_LIMITTEXT : CB_LIMITTEXT,
                   static_cast<WPARAM>(row.max_length), 0);
    }
    if (picture) {
      if (!pictures_.contains(row.picture)) {
        pictures_[row.picture] = static_cast<HBITMAP>(
            LoadImageW(instance, ResourceName(row.picture).c_str(), IMAGE_BITMAP, 0, 0, 0));
      }
      descriptions_[control] = Wide(row.accessible_description);
      SetPropW(control, kSystemProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(control, GWLP_WNDPROC)));
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PictureProc));
    }
    controls_.push_back({control, &row, box});
  }
}

void FormWindow::AddNameLabel(HINSTANCE instance, const forms::Control& row) {
  // Not WS_VISIBLE: screen readers take the name of an edit or a combo box
  // from the static text just before it in the z-order, shown or not.
  if (row.accessible_name.empty()) return;
  CreateWindowExW(0, L"STATIC", Wide(row.accessible_name).c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                  hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), instance, nullptr);
}

HFONT FormWindow::FontFor(const forms::Font& font) {
  const int pixels = Scaled(font.height, scale_);
  auto key = std::make_tuple(std::string(font.face), pixels, font.bold);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  // A negative height asks for the character height without the internal
  // leading, as the layout gives it. A face missing on the machine is left
  // to the system's font mapping.
  LOGFONTW description{};
  description.lfHeight = -pixels;
  description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfOutPrecision = OUT_DEFAULT_PRECIS;
  description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  description.lfQuality = DEFAULT_QUALITY;
  description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const std::wstring face = Wide(font.face).substr(0, LF_FACESIZE - 1);
  face.copy(description.lfFaceName, face.size());
  HFONT handle = CreateFontIndirectW(&description);
  fonts_.emplace(std::move(key), handle);
  return handle;
}

HBRUSH FormWindow::BrushFor(COLORREF colour) {
  auto found = brushes_.find(colour);
  if (found != brushes_.end()) return found->second;
  HBRUSH brush = CreateSolidBrush(colour);
  brushes_.emplace(colour, brush);
  return brush;
}

LRESULT FormWindow::ControlColours(HDC dc, HWND control) {
  const forms::Control* row = RowOf(control);
  if (row == nullptr) row = RowOf(GetParent(control));  // the edit or list inside the category box
  const COLORREF text = ColourOf(row != nullptr ? FontOf(*row).colour : layout_.font.colour);
  const COLORREF background = row != nullptr ? ColourOf(row->background) : background_;
  SetTextColor(dc, text);
  SetBkColor(dc, background);
  return reinterpret_cast<LRESULT>(BrushFor(background));
}

void FormWindow::DrawLabel(const DRAWITEMSTRUCT& item, const forms::Control& row) {
  wchar_t text[512];
  const int length = GetWindowTextW(item.hwndItem, text, static_cast<int>(std::size(text)));
  RECT box = item.rcItem;
  if (row.background != forms::clFormColour) FillRect(item.hDC, &box, BrushFor(ColourOf(row.background)));
  // A label grown for a taller face grew around its place; its text stays
  // where the layout put it.
  box.top += std::max(0, static_cast<int>(box.bottom - box.top) - Scaled(row.bounds.height, scale_) + 1) / 2;
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, ColourOf(FontOf(row).colour));
  HGDIOBJ old = SelectObject(item.hDC, reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  DrawTextW(item.hDC, text, length, &box, DT_SINGLELINE | DT_NOPREFIX | (row.align == forms::Align::Centre ? DT_CENTER : DT_LEFT));
  SelectObject(item.hDC, old);
}

void FormWindow::DrawItem(const DRAWITEMSTRUCT& item) {
  const forms::Control* row = RowOf(item.hwndItem);
  if (row == nullptr) return;
  if (row->kind == forms::Kind::Label) {
    DrawLabel(item, *row);
    return;
  }
  auto found = pictures_.find(row->picture);
  if (found == pictures_.end() || found->second == nullptr) return;
  BITMAP info{};
  GetObjectW(found->second, sizeof info, &info);
  HDC source = CreateCompatibleDC(item.hDC);
  HGDIOBJ old = SelectObject(source, found->second);
  SetStretchBltMode(item.hDC, COLORONCOLOR);
  StretchBlt(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
             item.rcItem.bottom - item.rcItem.top, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

void FormWindow::PaintBevels() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd_, &paint);
  for (const forms::Control& row : layout_.controls) {
    if (row.kind != forms::Kind::Bevel) continue;
    RECT box = ScaledBox(row.bounds, scale_);
    OffsetRect(&box, -scrolled_.x, -scrolled_.y);
    // A lowered box: dark lines at top and left, light ones at bottom and right.
    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
  }
  EndPaint(hwnd_, &paint);
}

void FormWindow::AnnounceAlert(const std::string& text) {
  if (text.empty()) return;
  alert_ = Wide(text);
  NotifyWinEvent(EVENT_SYSTEM_ALERT, hwnd_, kAlertObject, CHILDID_SELF);
}

void FormWindow::AnnouncePolitely(const std::string& text) {
  if (text.empty()) return;
  live_ = Wide(text);
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, hwnd_, kLiveObject, CHILDID_SELF);
}

void FormWindow::SetAccessibleDescription(HWND control, const std::string& description) {
  std::wstring& current = descriptions_[control];
  std::wstring wanted = Wide(description);
  if (current == wanted) return;
  current = std::move(wanted);
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT FormWindow::PictureObject(HWND picture, WPARAM wparam) {
  const forms::Control* row = RowOf(picture);
  if (row == nullptr) return 0;
  return AccessibleObject::Answer(wparam, picture, true, Wide(row->accessible_name), ROLE_SYSTEM_GRAPHIC,
                                  descriptions_[picture]);
}

LRESULT CALLBACK FormWindow::PictureProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto system = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kSystemProcProperty));
  if (system == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_GETOBJECT && ObjectId(lparam) == OBJID_CLIENT) {
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(GetParent(hwnd), GWLP_USERDATA));
    if (self != nullptr) {
      try {
        if (const LRESULT answer = self->PictureObject(hwnd, wparam)) return answer;
      } catch (...) {
        // Out of memory: the system's own answer will do.
      }
    }
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
    RemovePropW(hwnd, kSystemProcProperty);
  }
  return CallWindowProcW(system, hwnd, message, wparam, lparam);
}

forms::Size FormWindow::TextSize(std::size_t row) {
  HWND label = ControlAt(row);
  if (label == nullptr) return {};
  wchar_t text[512];
  const int length = GetWindowTextW(label, text, static_cast<int>(std::size(text)));
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text, length, &extent);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  return {extent.cx, extent.cy};
}

void FormWindow::PlaceLabel(std::size_t row, const forms::Rect& bounds) {
  for (Built& control : controls_) {
    if (control.row != &layout_.controls[row]) continue;
    control.box = {bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
    content_.cx = std::max(content_.cx, control.box.right);
    content_.cy = std::max(content_.cy, control.box.bottom);
    MoveWindow(control.hwnd, control.box.left - scrolled_.x, control.box.top - scrolled_.y,
               control.box.right - control.box.left, control.box.bottom - control.box.top, FALSE);
  }
  UpdateScrollBars();
}

void FormWindow::UpdateScrollBars() {
  // The controls keep their places however the window is sized; a window
  // smaller than they need gets scroll bars. A bar that comes or goes sizes
  // the window's client area again, which lands here once more.
  if (updating_scroll_bars_) return;
  updating_scroll_bars_ = true;
  RECT client{};
  // Twice, since one bar appearing narrows the room for the other.
  for (int bar : {SB_HORZ, SB_VERT, SB_HORZ, SB_VERT}) {
    GetClientRect(hwnd_, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = (bar == SB_HORZ ? content_.cx : content_.cy) - 1;
    info.nPage = static_cast<UINT>(bar == SB_HORZ ? client.right : client.bottom);
    SetScrollInfo(hwnd_, bar, &info, TRUE);
  }
  GetClientRect(hwnd_, &client);
  const LONG max_x = std::max<LONG>(0, content_.cx - client.right);
  const LONG max_y = std::max<LONG>(0, content_.cy - client.bottom);
  if (scrolled_.x > max_x) ScrollTo(SB_HORZ, max_x);
  if (scrolled_.y > max_y) ScrollTo(SB_VERT, max_y);
  updating_scroll_bars_ = false;
}

void FormWindow::ScrollTo(int bar, int position) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(hwnd_, bar, &info, TRUE);
  info.fMask = SIF_POS;
  GetScrollInfo(hwnd_, bar, &info);
  LONG& current = bar == SB_HORZ ? scrolled_.x : scrolled_.y;
  const int delta = current - info.nPos;
  if (delta == 0) return;
  current = info.nPos;
  ScrollWindowEx(hwnd_, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

LRESULT CALLBACK FormWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  // Nothing may leave a window procedure by an exception: the system's code
  // between it and the message loop cannot pass one on.
  try {
    return self->Dispatch(message, wparam, lparam);
  } catch (...) {
    ShowUnexpectedError(std::current_exception());
  }
  return 0;
}

LRESULT FormWindow::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (message == WM_DESTROY) ForgetNames();
  if (message == WM_NCDESTROY) {
    // The window is gone, also when its owner took it along: the object
    // outlives it and must not reach it any more.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    const HWND gone = hwnd_;
    hwnd_ = nullptr;
    return DefWindowProcW(gone, message, wparam, lparam);
  }
  if (ready_ && OnMessage(message, wparam, lparam, result)) return result;
  switch (message) {
    case WM_GETOBJECT:
      if (ObjectId(lparam) == kAlertObject) {
        if (const LRESULT answer = AccessibleObject::Answer(wparam, hwnd_, false, alert_, ROLE_SYSTEM_ALERT, {})) {
          return answer;
        }
      }
      if (ObjectId(lparam) == kLiveObject) {
        if (const LRESULT answer = AccessibleObject::Answer(wparam, hwnd_, false, live_, ROLE_SYSTEM_STATICTEXT, {})) {
          return answer;
        }
      }
      break;
    case WM_CTLCOLORSTATIC: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX:
      return ControlColours(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(hwnd_, &client);
      FillRect(reinterpret_cast<HDC>(wparam), &client, BrushFor(background_));
      return 1;
    }
    case WM_PAINT:
      PaintBevels();
      return 0;
    case WM_DRAWITEM:
      DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_SIZE:
      UpdateScrollBars();
      break;
    case WM_HSCROLL: case WM_VSCROLL: {
      const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      GetScrollInfo(hwnd_, bar, &info);
      int position = info.nPos;
      switch (LOWORD(wparam)) {
        case SB_LINEUP: position -= 16; break;
        case SB_LINEDOWN: position += 16; break;
        case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
        case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: position = info.nTrackPos; break;
        case SB_TOP: position = info.nMin; break;
        case SB_BOTTOM: position = info.nMax; break;
        default: break;
      }
      ScrollTo(bar, position);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}


