#pragma once
// A top-level window built from its layout table: one native control per row,
// each with its font and colours, the bevels drawn by the window itself, and
// scroll bars when the window is made smaller than its controls need. Every
// text goes through the wide functions, converted from Windows-1252, so that
// nothing depends on the system's code page. Labels grow to their texts when
// the window is first shown, since a substitute for a missing face may be
// wider than the one laid out.
//
// Screen readers (Microsoft Active Accessibility) find each control by its
// accessible name: an edit or the combo box by a hidden label just before it,
// a picture by its own text; a picture also answers with its description.
//
// TForm1 and TForm2 derive from it and add their own behaviour in OnMessage().

#include <windows.h>

#include <map>
#include <optional>
#include <string_view>
#include <string>
#include <tuple>
#include <vector>

#include "../forms/layout.hpp"

class FormWindow {
 public:
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;
  virtual ~FormWindow();

  HWND Handle() const { return hwnd_; }
  // The control of a row, named by its window's enumeration (Form1Control,
  // Form2Control); nullptr for a bevel, which the window draws itself.
  template <typename Name>
  HWND Control(Name control) const {
    return ControlAt(forms::RowOf(control));
  }
  HWND ControlAt(std::size_t row) const;
  // The row a control (or the edit inside the category box) was built from, if any.
  std::optional<std::size_t> RowIndexOf(HWND control) const;
  // Whether a window is this one or lies inside it.
  bool Contains(HWND window) const { return window == hwnd_ || (window != nullptr && IsChild(hwnd_, window)); }

  static constexpr WORD kFirstMenuCommand = 200;
  // The command number of a menu item, named by its window's enumeration (Form1Menu).
  template <typename Item>
  static WORD MenuCommand(Item item) {
    return static_cast<WORD>(kFirstMenuCommand + forms::RowOf(item));
  }
  const forms::Form& Layout() const { return layout_; }

  // Tells screen readers a text once, as an alert, without moving the focus
  // (the outcome of a game): the window raises the system's alert event on an
  // object of its own (kAlertObject) whose role is an alert and whose name is
  // the text. An empty text announces nothing.
  void AnnounceAlert(const std::string& text);
  // Tells screen readers a text once, politely, after what they are saying
  // (what a guess did): the window raises the live region's change event on
  // an object of its own (kLiveObject), a static text whose name is the text.
  // Each call is told, the same text again too. An empty text tells nothing.
  void AnnouncePolitely(const std::string& text);
  // The description screen readers give a control (the gallows' stage); they
  // are told that it changed. A picture starts with its layout's description.
  void SetAccessibleDescription(HWND control, const std::string& description);

  // The object id under which the window answers for its last alert.
  static constexpr LONG kAlertObject = 1;
  // The object id under which the window answers for its last polite text.
  static constexpr LONG kLiveObject = 2;
  // The window that the next form built will be owned by: the first form
  // built (the application's main window) while it exists, else none.
  static HWND MainWindow();

 protected:
  // The window class is named after the form ("TForm1"); scale multiplies
  // every position, size and font height of the controls (not the window).
  // The menu items get the command numbers kFirstMenuCommand, +1, ... in
  // the layout's order. An owned window stays in front of its owner, goes
  // with it when it is minimised or closed, and has no taskbar button of its
  // own: the about window is owned by the main window this way.
  FormWindow(HINSTANCE instance, const forms::Form& layout, double scale, HWND owner = MainWindow());


  // The form's own handling of a message; returns true when it handled it
  // and put the result in result. Called for every message after creation.
  virtual bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) = 0;

  // Hands the window's messages to OnMessage from now on; called at the end
  // of the derived constructor, before which OnMessage cannot be reached.
  void Ready() { ready_ = true; }

  // The row a control was built from.
  const forms::Control* RowOf(HWND control) const;
  // The controls in the order the user reaches them with Tab.
  std::vector<HWND> TabOrder() const;
  // How much room a label's text takes in its font, in pixels.
  forms::Size TextSize(std::size_t row);
  // Moves a label to `bounds` (in the window's pixels, scroll position 0);
  // the scroll range follows.
  void PlaceLabel(std::size_t row, const forms::Rect& bounds);

  // A colour of the layout; the form's own colour for clFormColour.
  COLORREF ColourOf(forms::Colour colour) const;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // The window procedure of the pictures, which answer screen readers
  // themselves.
  static LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam);
  // The answer to WM_GETOBJECT for a picture, or 0 for the system's own.
  LRESULT PictureObject(HWND picture, WPARAM wparam);

  void BuildControls(HINSTANCE instance);
  // A label that is never shown, just before the control in the z-order,
  // which screen readers take the control's name from.
  void AddNameLabel(HINSTANCE instance, const forms::Control& row);
  void ForgetNames();
  HFONT FontFor(const forms::Font& font);
  // The font a row is drawn with: its own, or the window's.
  const forms::Font& FontOf(const forms::Control& row) const;
  HBRUSH BrushFor(COLORREF colour);
  LRESULT ControlColours(HDC dc, HWND control);
  // Draws a label or a stage picture.
  void DrawItem(const DRAWITEMSTRUCT& item);
  void DrawLabel(const DRAWITEMSTRUCT& item, const forms::Control& row);
  void PaintBevels();
  void UpdateScrollBars();
  void ScrollTo(int bar, int position);

  HWND hwnd_ = nullptr;
  const forms::Form& layout_;
  double scale_;
  COLORREF background_ = GetSysColor(COLOR_BTNFACE);
  struct Built {
    HWND hwnd;
    const forms::Control* row;
    RECT box;  // where the control lies at scroll position 0
  };
  std::vector<Built> controls_;
  std::map<std::tuple<std::string, int, bool>, HFONT> fonts_;
  std::map<COLORREF, HBRUSH> brushes_;
  std::map<std::string_view, HBITMAP> pictures_;  // by file name
  std::map<HWND, std::wstring> descriptions_;  // what screen readers are told of a control
  std::wstring alert_;  // the last text announced
  std::wstring live_;   // the last text told politely
  SIZE content_{};  // the area the controls cover
  POINT scrolled_{};  // how far the contents are scrolled
  bool updating_scroll_bars_ = false;
  bool ready_ = false;
};
