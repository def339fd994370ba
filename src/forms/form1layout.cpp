#include "form1layout.hpp"

#include <iterator>

namespace forms {
namespace {

// The seven stage pictures lie exactly on top of each other inside Bevel1;
// the game shows one at a time.
constexpr Control Stage(std::string_view name, std::string_view picture, std::string_view description) {
  return {.kind = Kind::Image,
          .name = name,
          .bounds = {424, 248, 97, 153},
          .accessible_name = "Galge",
          .accessible_description = description,
          .picture = picture};
}

// The word fields show at most this many characters of a longer word: laying
// out a line of millions of characters would stall every key press.
constexpr int kFieldLimit = 32767;

constexpr MenuItem kMenu[] = {
    {.name = "E1", .caption = "&Exit"},
    {.name = "Om1", .caption = "&Om"},
    {.name = "N1", .caption = "-", .separator = true},
};

constexpr Control kControls[] = {
    Stage("Image1", "stage1.bmp", "Den tomme galge med l\xF8kken"),
    {.kind = Kind::Label,
     .name = "Label1",
     .bounds = {136, 16, 249, 74},
     .font = {"Shelley", 60},
     .text = "G\xE6t Ord  ",  // two trailing spaces
     .align = Align::Centre,
     .accessible_name = "G\xE6t Ord"},
    {.kind = Kind::Bevel, .name = "Bevel1", .bounds = {416, 240, 113, 169}},
    Stage("Image2", "stage2.bmp", "Galgen med et hoved i l\xF8kken"),
    Stage("Image3", "stage3.bmp", "Hoved og krop"),
    Stage("Image4", "stage4.bmp", "Hoved, krop og venstre arm"),
    Stage("Image5", "stage5.bmp", "Hoved, krop og begge arme"),
    Stage("Image6", "stage6.bmp", "Hoved, krop, begge arme og venstre ben"),
    Stage("Image7", "stage7.bmp", "Hele figuren: h\xE6ngt"),
    // Across the top, as wide as the client area: the heading band.
    {.kind = Kind::Bevel, .name = "Bevel2", .bounds = {0, 0, 537, 105}},
    {.kind = Kind::Bevel, .name = "Bevel3", .bounds = {112, 9, 305, 88}},
    {.kind = Kind::Edit,
     .name = "Edit1",
     .bounds = {8, 136, 433, 39},
     .font = {"Courier New", 27, true},
     .background = clWindow,
     .read_only = true,
     .select_on_focus = false,
     .max_length = kFieldLimit,
     .tab_position = 0,
     .hint = "Her skriver du det bogstav, du g\xE6tter p\xE5",
     .accessible_name = "Ordet"},
    {.kind = Kind::Button,
     .name = "Button1",
     .bounds = {448, 136, 81, 41},
     .text = "Nyt ord",
     .tab_position = 1,
     .accessible_name = "Nyt ord"},
    {.kind = Kind::Edit,
     .name = "Edit2",
     .bounds = {8, 320, 249, 41},
     .font = {"Courier New", 30, false, clWhite},
     .background = clTeal,
     .read_only = true,
     .max_length = kFieldLimit,
     .tab_position = 2,
     .hint = "Forkerte bogstaver",
     .accessible_name = "Forkerte bogstaver"},
    // The outcome line and the word after a loss read as plain text on the
    // window: no border, the window's colour.
    {.kind = Kind::Edit,
     .name = "Edit3",
     .bounds = {8, 192, 417, 44},
     .font = {"Shelley", 30},
     .read_only = true,
     .border = false,
     .max_length = kFieldLimit,
     .tab_position = 3,
     .accessible_name = "Udfald"},
    {.kind = Kind::Edit,
     .name = "Edit4",
     .bounds = {8, 256, 393, 44},
     .font = {"MS Sans Serif", 30},
     .read_only = true,
     .border = false,
     .max_length = kFieldLimit,
     .tab_position = 4,
     .accessible_name = "Ordet var"},
    {.kind = Kind::ComboBox,
     .name = "ComboBox1",
     .bounds = {120, 368, 289, 42},
     .font = {"Shelley", 27, true},
     .background = clWindow,
     .max_length = 255,
     .sorted = true,
     .drop_down_count = 8,
     .tab_position = 5,
     .hint = "V\xE6lg et omr\xE5" "de",
     .accessible_name = "Omr\xE5" "de"},
};

// Each row stands where Form1Control says, under its name and of its kind.
constexpr bool RowIs(Form1Control control, std::string_view name, Kind kind) {
  return kControls[RowOf(control)].name == name && kControls[RowOf(control)].kind == kind;
}
static_assert(std::size(kControls) == kForm1Controls, "one row for each Form1Control");
static_assert(RowIs(Form1Control::Image1, "Image1", Kind::Image));
static_assert(RowIs(Form1Control::Label1, "Label1", Kind::Label));
static_assert(RowIs(Form1Control::Bevel1, "Bevel1", Kind::Bevel));
static_assert(RowIs(Form1Control::Image2, "Image2", Kind::Image));
static_assert(RowIs(Form1Control::Image3, "Image3", Kind::Image));
static_assert(RowIs(Form1Control::Image4, "Image4", Kind::Image));
static_assert(RowIs(Form1Control::Image5, "Image5", Kind::Image));
static_assert(RowIs(Form1Control::Image6, "Image6", Kind::Image));
static_assert(RowIs(Form1Control::Image7, "Image7", Kind::Image));
static_assert(RowIs(Form1Control::Bevel2, "Bevel2", Kind::Bevel));
static_assert(RowIs(Form1Control::Bevel3, "Bevel3", Kind::Bevel));
static_assert(RowIs(Form1Control::Edit1, "Edit1", Kind::Edit));
static_assert(RowIs(Form1Control::Button1, "Button1", Kind::Button));
static_assert(RowIs(Form1Control::Edit2, "Edit2", Kind::Edit));
static_assert(RowIs(Form1Control::Edit3, "Edit3", Kind::Edit));
static_assert(RowIs(Form1Control::Edit4, "Edit4", Kind::Edit));
static_assert(RowIs(Form1Control::ComboBox1, "ComboBox1", Kind::ComboBox));
static_assert(std::size(kMenu) == kForm1MenuItems, "one item for each Form1Menu");
static_assert(kMenu[RowOf(Form1Menu::E1)].name == "E1");
static_assert(kMenu[RowOf(Form1Menu::Om1)].name == "Om1");
static_assert(kMenu[RowOf(Form1Menu::N1)].name == "N1");

}  // namespace

// 545 x 473 from frame to frame: the client area plus a sizeable frame of 4
// pixels a side, a 23-pixel title bar and a 19-pixel menu bar.
constinit const Form Form1Layout{
    .name = "Form1",
    .caption = "Ordfange",
    .outer = {323, 125, 545, 473},
    .client = {537, 427},
    .font = {"Arial", 17},
    .colour = cl3DLight,
    .active_control = static_cast<int>(RowOf(Form1Control::Edit1)),
    .menu = kMenu,
    .controls = kControls,
};

}  // namespace forms
