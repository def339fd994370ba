#include "form2layout.hpp"

#include <iterator>

namespace forms {
namespace {

// The address block and the notices below it.
constexpr Font kAddressFont{"Monotony", 23};
constexpr Font kNoticeFont{"Monotony", 18};

constexpr Control Text(std::string_view name, Rect bounds, std::string_view text, Font font = {}) {
  return {.kind = Kind::Label, .name = name, .bounds = bounds, .font = font, .text = text};
}

constexpr Control Frame(std::string_view name, Rect bounds) {
  return {.kind = Kind::Bevel, .name = name, .bounds = bounds};
}

constexpr Control kControls[] = {
    {.kind = Kind::Label,
     .name = "Label1",
     .bounds = {160, 24, 139, 53},
     .font = {"Shelley", 43},
     .text = "Ordfange ",
     .align = Align::Centre},
    Text("Label2", {16, 128, 420, 22}, "Programmeret 1997.08.26, rettet 1997.09.10"),
    Text("Label3", {96, 176, 241, 25}, "Ordfange-holdet", kAddressFont),
    Text("Label4", {96, 200, 264, 25}, "Skriv til os gennem", kAddressFont),
    Text("Label5", {96, 224, 121, 25}, "projektets", kAddressFont),
    Text("Label6", {96, 248, 77, 25}, "sagsliste.", kAddressFont),
    Frame("Bevel1", {88, 168, 321, 113}),  // the address
    Frame("Bevel2", {8, 120, 473, 33}),    // the date line
    Frame("Bevel3", {112, 16, 273, 89}),   // the title and the version
    Frame("Bevel4", {8, 288, 473, 337}),   // the notices
    Text("Label7", {16, 344, 351, 20}, "Programmet m\xE5 frit kopieres og deles", kNoticeFont),
    Text("Label8", {16, 376, 387, 20}, "p\xE5 vilk\xE5rene i MIT-licensen, se LICENSE.", kNoticeFont),
    Text("Label9", {16, 448, 385, 20}, "Der kan ikke rejses krav af nogen art.", kNoticeFont),
    Text("Label10", {16, 416, 377, 20}, "Du bruger programmet p\xE5 egen risiko.", kNoticeFont),
    Text("Label13", {16, 488, 405, 20}, "L\xE6g dine egne ordlister ind som .TXT, i samme", kNoticeFont),
    Text("Label14", {16, 520, 396, 20}, "bibliotek som ORDFANGE.EXE, f.eks. SPORT.TXT", kNoticeFont),
    Text("Label15", {16, 584, 396, 20}, "Kan du lide programmet, s\xE5 skriv til os!", kNoticeFont),
    Text("Label16", {16, 296, 300, 22}, "\xA9 2026 Ordfange-holdet"),
    Text("Label12", {184, 80, 110, 22}, "Version 1.0"),
    Text("Label17", {16, 552, 333, 20}, "Fonten SHELLEY skal v\xE6re installeret.", kNoticeFont),
};

// Each row stands where Form2Control says, under its name.
constexpr bool RowIs(Form2Control control, std::string_view name) { return kControls[RowOf(control)].name == name; }
static_assert(std::size(kControls) == kForm2Controls, "one row for each Form2Control");
static_assert(RowIs(Form2Control::Label1, "Label1"));
static_assert(RowIs(Form2Control::Label2, "Label2"));
static_assert(RowIs(Form2Control::Label3, "Label3"));
static_assert(RowIs(Form2Control::Label4, "Label4"));
static_assert(RowIs(Form2Control::Label5, "Label5"));
static_assert(RowIs(Form2Control::Label6, "Label6"));
static_assert(RowIs(Form2Control::Bevel1, "Bevel1"));
static_assert(RowIs(Form2Control::Bevel2, "Bevel2"));
static_assert(RowIs(Form2Control::Bevel3, "Bevel3"));
static_assert(RowIs(Form2Control::Bevel4, "Bevel4"));
static_assert(RowIs(Form2Control::Label7, "Label7"));
static_assert(RowIs(Form2Control::Label8, "Label8"));
static_assert(RowIs(Form2Control::Label9, "Label9"));
static_assert(RowIs(Form2Control::Label10, "Label10"));
static_assert(RowIs(Form2Control::Label13, "Label13"));
static_assert(RowIs(Form2Control::Label14, "Label14"));
static_assert(RowIs(Form2Control::Label15, "Label15"));
static_assert(RowIs(Form2Control::Label16, "Label16"));
static_assert(RowIs(Form2Control::Label12, "Label12"));
static_assert(RowIs(Form2Control::Label17, "Label17"));

}  // namespace

// 497 x 658 from frame to frame. Qt sizes the client area and leaves the
// frame to the window manager, so the client is that size less a typical
// sizeable frame: 4 pixels a side and a 23-pixel title bar. Drawn for 120
// pixels per inch (a text height of 22 pixels for the window's font); on
// another resolution the controls and fonts scale, the window does not.
constinit const Form Form2Layout{
    .name = "Form2",
    .caption = "Ordfange",
    .outer = {435, 55, 497, 658},
    .client = {489, 627},
    .font = {"Monotony", 20},
    .colour = clBtnFace,
    .pixels_per_inch = 120,
    .controls = kControls,
};

}  // namespace forms
