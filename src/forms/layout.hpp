#pragma once
// A window's layout as plain data, read by every front end: each front end
// walks a form's rows and makes one native control per row, in row order
// (which is also the painting order: a later row is drawn over an earlier
// one). What the events do is not here: each window's controller in
// src/windowlogic holds it.
//
// Numbers are pixels: positions are left and top in the window's client area
// (below the menu bar), sizes width x height, font heights the height of the
// characters without the font's internal leading.
//
// Every text is Windows-1252 bytes, as all game text is; characters outside
// ASCII are written as escapes (Qt converts them, the Windows API takes them
// as they are): \xE6, \xF8 and \xE5 are the Danish letters written ae, oe
// and aa without them, \xA9 the copyright sign. A hex escape swallows every
// hex digit after it, so a text continues in a second literal after one
// followed by a-f: "Omr\xE5" "de".

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace forms {

// A colour: red, green and blue, or one of the desktop's own colours, which
// each front end maps to its toolkit's so that they follow the user's theme.
struct Colour {
  enum class Source : unsigned char {
    Rgb,
    Window,   // the background of text fields
    BtnFace,  // the face of buttons, and the usual background of a window
    Light3D,  // the light side of raised and sunken edges
    Form,     // whatever colour the control's window has
  };
  Source source = Source::Rgb;
  unsigned char red = 0;
  unsigned char green = 0;
  unsigned char blue = 0;

  constexpr bool operator==(const Colour&) const = default;
};

inline constexpr Colour clBlack{Colour::Source::Rgb, 0, 0, 0};
inline constexpr Colour clWhite{Colour::Source::Rgb, 255, 255, 255};
inline constexpr Colour clTeal{Colour::Source::Rgb, 0, 128, 128};
inline constexpr Colour clWindow{Colour::Source::Window};
inline constexpr Colour clBtnFace{Colour::Source::BtnFace};
inline constexpr Colour cl3DLight{Colour::Source::Light3D};
inline constexpr Colour clFormColour{Colour::Source::Form};

struct Font {
  std::string_view face{};  // empty: the window's own font, as a whole
  int height = 0;
  bool bold = false;
  Colour colour = clBlack;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  constexpr bool operator==(const Rect&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
};

enum class Kind : unsigned char {
  Label,     // text the user cannot change or focus
  Edit,      // a single-line text field
  Button,    // a push button
  ComboBox,  // a drop-down box with editable text
  Image,     // a stage picture, stretched to the control's size
  Bevel,     // a lowered frame of two-tone lines, nothing filled
};

enum class Align : unsigned char { Left, Centre };

struct Control {
  Kind kind = Kind::Label;
  // The control's name, e.g. "Edit1": the widget's object name and what test
  // tools outside the program find it by. The program's own code names a
  // control by the enumeration beside its window's table.
  std::string_view name{};
  Rect bounds{};
  Font font{};  // face empty: the window's font
  Colour background = clFormColour;
  std::string_view text{};  // caption or first text
  Align align = Align::Left;

  // Edits and the combo box.
  bool read_only = false;
  bool border = true;          // a sunken border
  bool select_on_focus = true; // the text comes up selected when tabbed to
  int max_length = 0;          // characters the field holds; 0: the toolkit's own limit

  // The combo box.
  bool sorted = false;
  int drop_down_count = 0;  // items the open list shows at a time

  int tab_position = -1;  // -1: not in the tab order

  // Set on three controls, and never shown: tooltips are off everywhere.
  // Front ends may hand it to assistive tools as the description.
  std::string_view hint{};

  // What screen readers and test tools find the control by. Empty on a label:
  // its text.
  std::string_view accessible_name{};
  std::string_view accessible_description{};

  // Images: the bitmap's file among the program's resources.
  std::string_view picture{};
};

struct MenuItem {
  std::string_view name{};
  std::string_view caption{};  // "&" marks the access letter, used with Alt
  bool separator = false;
};

// Where the "&" that marks a caption's access letter stands (the letter
// follows it), or npos when the caption has no access letter.
std::size_t AccessMark(std::string_view caption);

struct Form {
  std::string_view name{};
  std::string_view caption{};
  Rect outer{};          // place on the screen and size from frame to frame
  Size client{};         // the area the controls are laid out in
  Font font{};           // the window's font, for every control naming none
  Colour colour{};     // the background
  int pixels_per_inch = 0;  // the resolution the layout is drawn for; 0: never scaled
  int active_control = -1;  // the row that has the focus when the window opens; -1: none
  std::span<const MenuItem> menu{};
  std::span<const Control> controls{};
};

// The faces the layouts name are missing from most systems. Each has freely
// installable stand-ins of like shape and width, best first, which the Linux
// program asks for in its place and the page brings along as web fonts, and
// the generic family (CSS's name) that a style sheet falls back to.
struct StandIns {
  std::string_view face{};
  std::span<const std::string_view> families{};
  std::string_view generic{};
};

// Every face with stand-ins, once.
std::span<const StandIns> StandInFaces();
// The stand-ins of `face` (matched exactly), or nullptr for a face that has none.
const StandIns* StandInsOf(std::string_view face);

// The row named `name`, or nullptr.
const Control* FindControl(const Form& form, std::string_view name);

// The row of a control named by its window's enumeration (Form1Control,
// Form2Control), whose values are the rows' indexes.
template <typename Name>
constexpr std::size_t RowOf(Name control) {
  return static_cast<std::size_t>(control);
}

// The indexes of the rows that take part in the tab order, in the order Tab
// visits them; rows of the same position keep their order in the table.
std::vector<std::size_t> TabOrder(const Form& form);

// A length of the layout at another scale: rounded to the nearest pixel, and
// never below one pixel where the layout has one or more. Zero and negative
// lengths (a control at the window's edge) stay as they are.
int ScaledPixels(int pixels, double scale);
// A rectangle with each of its numbers scaled so.
Rect ScaledRect(const Rect& rect, double scale);

// Where a label lies across once it is widened to a text `text_width` pixels
// wide (a stand-in for a missing font may need more room than the layout
// gives): a label already wide enough stays; a centred label grows on both
// sides, the extra odd pixel to the left; any other grows to the right.
struct Span {
  int left = 0;
  int width = 0;
  constexpr bool operator==(const Span&) const = default;
};
Span WidenedToText(Align align, Span label, int text_width);

// Where a label lies once it has room for a text of `text` size: across as
// WidenedToText gives; for a taller face it grows above and below alike (the
// odd pixel above), so that its text stays where it was.
Rect FittedToText(Align align, Rect label, Size text);

}  // namespace forms
