#include "formwindow.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "../core/text.hpp"
#include "../platform/desktopservices.hpp"

namespace {

constexpr int kFirstControlId = 100;
// Every control carries its layout name as a window property (an atom), so
// that tools outside the process can find it by name.
constexpr const char* kNameProperty = "Name";

int Scaled(int pixels, double scale) { return forms::ScaledPixels(pixels, scale); }

const char* ClassOf(forms::Kind kind) {
  switch (kind) {
    case forms::Kind::Edit: return "EDIT";
    case forms::Kind::Button: return "BUTTON";
    case forms::Kind::ComboBox: return "COMBOBOX";
    default: return "STATIC";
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
std::string ResourceName(std::string_view file) {
  std::string name(file);
  for (char& c : name) c = c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

FormWindow::FormWindow(HINSTANCE instance, const forms::Form& layout, double scale)
    : layout_(layout), scale_(scale) {
  background_ = ColourOf(layout.colour);
  HMENU menu = nullptr;
  if (!layout.menu.empty()) {
    menu = CreateMenu();
    WORD command = kFirstMenuCommand;
    for (const forms::MenuItem& item : layout.menu) {
      if (item.separator) {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      } else {
        AppendMenuA(menu, MF_STRING, command, std::string(item.caption).c_str());
      }
      ++command;
    }
  }
  std::string class_name = "T";
  class_name += layout.name;
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  if (!GetClassInfoExA(instance, class_name.c_str(), &window_class)) {
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconA(instance, "MAINICON");
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.lpszClassName = class_name.c_str();
    if (RegisterClassExA(&window_class) == 0) throw std::runtime_error("RegisterClassEx");
  }
  CreateWindowExA(0, class_name.c_str(), std::string(layout.caption).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                  layout.outer.left, layout.outer.top, layout.outer.width, layout.outer.height, nullptr, menu,
                  instance, this);
  if (hwnd_ == nullptr) throw std::runtime_error("CreateWindowEx");
  BuildControls(instance);
  UpdateScrollBars();
}

FormWindow::~FormWindow() {
  if (hwnd_ != nullptr) {
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    ForgetNames();
    DestroyWindow(hwnd_);
  }
  for (const auto& [key, font] : fonts_) DeleteObject(font);
  for (const auto& [colour, brush] : brushes_) DeleteObject(brush);
  for (const auto& [id, bitmap] : pictures_) DeleteObject(bitmap);
}

void FormWindow::ForgetNames() {
  // The names are atoms of the whole desktop session: each is given back.
  for (const Built& control : controls_) {
    if (auto atom = reinterpret_cast<ULONG_PTR>(RemovePropA(control.hwnd, kNameProperty))) {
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
    RECT box{Scaled(row.bounds.left, scale_), Scaled(row.bounds.top, scale_), 0, 0};
    box.right = box.left + Scaled(row.bounds.width, scale_);
    box.bottom = box.top + Scaled(row.bounds.height, scale_);
    if (row.kind == forms::Kind::Bevel) continue;  // drawn by the window
    // The scroll range covers the controls; a frame along the window's edge
    // may be cut by a pixel where the system's frame is wider.
    content_.cx = std::max<LONG>(content_.cx, box.right);
    content_.cy = std::max<LONG>(content_.cy, box.bottom);

    const bool sunken = row.border && (row.kind == forms::Kind::Edit || row.kind == forms::Kind::ComboBox);
    HWND control = CreateWindowExA(sunken ? WS_EX_CLIENTEDGE : 0, ClassOf(row.kind), std::string(row.text).c_str(),
                                   WS_CHILD | WS_VISIBLE | StyleOf(row), box.left, box.top, box.right - box.left,
                                   box.bottom - box.top, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   instance, nullptr);
    if (control == nullptr) throw std::runtime_error("CreateWindowEx " + std::string(row.name));
    SetPropA(control, kNameProperty,
             reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GlobalAddAtomA(std::string(row.name).c_str()))));
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(FontOf(row))), FALSE);
    if (row.kind == forms::Kind::ComboBox) {
      // The edit field keeps the box's laid-out height whatever the font; the
      // items of the open list are as high as the font makes them, and the
      // open list shows drop_down_count of them.
      RECT field{};
      GetWindowRect(control, &field);
      const int field_item = static_cast<int>(SendMessageA(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
      const int frame = (field.bottom - field.top) - field_item;
      SendMessageA(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max<LONG>(1, box.bottom - box.top - frame));
      const int item = static_cast<int>(SendMessageA(control, CB_GETITEMHEIGHT, 0, 0));
      const int list = std::max(1, row.drop_down_count) * item + 2;
      SetWindowPos(control, nullptr, 0, 0, box.right - box.left, box.bottom - box.top + list,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (row.max_length > 0 && (row.kind == forms::Kind::Edit || row.kind == forms::Kind::ComboBox)) {
      SendMessageA(control, row.kind == forms::Kind::Edit ? EM_LIMITTEXT : CB_LIMITTEXT,
                   static_cast<WPARAM>(row.max_length), 0);
    }
    if (row.kind == forms::Kind::Image && !pictures_.contains(row.picture)) {
      pictures_[row.picture] = static_cast<HBITMAP>(
          LoadImageA(instance, ResourceName(row.picture).c_str(), IMAGE_BITMAP, 0, 0, 0));
    }
    controls_.push_back({control, &row, box});
  }
}

HFONT FormWindow::FontFor(const forms::Font& font) {
  const int pixels = Scaled(font.height, scale_);
  auto key = std::make_tuple(std::string(font.face), pixels, font.bold);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  // A negative height asks for the character height without the internal
  // leading, as the layout gives it. A face missing on the machine is left
  // to the system's font mapping.
  HFONT handle = CreateFontA(-pixels, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             std::get<0>(key).c_str());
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
  char text[512];
  const int length = GetWindowTextA(item.hwndItem, text, sizeof text);
  RECT box = item.rcItem;
  FillRect(item.hDC, &box, BrushFor(ColourOf(row.background)));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, ColourOf(FontOf(row).colour));
  HGDIOBJ old = SelectObject(item.hDC, reinterpret_cast<HGDIOBJ>(SendMessageA(item.hwndItem, WM_GETFONT, 0, 0)));
  DrawTextA(item.hDC, text, length, &box, DT_SINGLELINE | DT_NOPREFIX | (row.align == forms::Align::Centre ? DT_CENTER : DT_LEFT));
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
  GetObjectA(found->second, sizeof info, &info);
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
    RECT box{Scaled(row.bounds.left, scale_), Scaled(row.bounds.top, scale_), 0, 0};
    box.right = box.left + Scaled(row.bounds.width, scale_);
    box.bottom = box.top + Scaled(row.bounds.height, scale_);
    OffsetRect(&box, -scrolled_.x, -scrolled_.y);
    // A lowered box: dark lines at top and left, light ones at bottom and right.
    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
  }
  EndPaint(hwnd_, &paint);
}

void FormWindow::AnnounceAlert(const std::string&) {}

void FormWindow::SetAccessibleDescription(HWND, const std::string&) {}

int FormWindow::TextWidth(std::size_t row) {
  HWND label = ControlAt(row);
  if (label == nullptr) return 0;
  char text[512];
  const int length = GetWindowTextA(label, text, sizeof text);
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32A(dc, text, length, &extent);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  return extent.cx;
}

void FormWindow::PlaceAcross(std::size_t row, forms::Span span) {
  for (Built& control : controls_) {
    if (control.row != &layout_.controls[row]) continue;
    control.box.left = span.left;
    control.box.right = span.left + span.width;
    content_.cx = std::max(content_.cx, control.box.right);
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
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, message, wparam, lparam);
  // Nothing may leave a window procedure by an exception: the system's code
  // between it and the message loop cannot pass one on.
  try {
    return self->Dispatch(message, wparam, lparam);
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  } catch (...) {
    ShowErrorBox(Ansi("Der skete en uventet fejl"));
  }
  return 0;
}

LRESULT FormWindow::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (message == WM_DESTROY) ForgetNames();
  if (ready_ && OnMessage(message, wparam, lparam, result)) return result;
  switch (message) {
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
  return DefWindowProcA(hwnd_, message, wparam, lparam);
}

void ShowErrorBox(const std::string& message) {
  // Task-modal with no owner: every window of the program is disabled while it is open.
  MessageBoxA(nullptr, (message + ".").c_str(), ApplicationTitle().c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}
