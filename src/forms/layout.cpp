#include "layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace forms {
namespace {

constexpr std::array<std::string_view, 4> kScript = {"Z003", "URW Chancery L", "TeX Gyre Chorus", "DejaVu Serif"};
constexpr std::array<std::string_view, 2> kBookman = {"URW Bookman", "DejaVu Serif"};
constexpr std::array<std::string_view, 3> kSans = {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"};
constexpr std::array<std::string_view, 3> kMono = {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"};

constexpr std::array<StandIns, 5> kStandIns = {{
    {"Shelley", kScript, "cursive"},
    {"Monotony", kBookman, "serif"},
    {"Arial", kSans, "sans-serif"},
    // The same face as Arial's stand-in: one font file fewer to open.
    {"MS Sans Serif", kSans, "sans-serif"},
    {"Courier New", kMono, "monospace"},
}};

}  // namespace

std::span<const StandIns> StandInFaces() { return kStandIns; }

const StandIns* StandInsOf(std::string_view face) {
  for (const StandIns& stand_ins : kStandIns) {
    if (stand_ins.face == face) return &stand_ins;
  }
  return nullptr;
}

std::size_t AccessMark(std::string_view caption) {
  const std::size_t mark = caption.find('&');
  // Without an "&", mark is npos and npos + 1 wraps to 0, so a non-empty caption returns mark,
  // which is npos already. An "&" at the very end has no letter after it and gives npos too.
  return mark + 1 < caption.size() ? mark : std::string_view::npos;
}

const Control* FindControl(const Form& form, std::string_view name) {
  for (const Control& control : form.controls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

std::vector<std::size_t> TabOrder(const Form& form) {
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < form.controls.size(); ++row) {
    if (form.controls[row].tab_position >= 0) rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(), [&form](std::size_t a, std::size_t b) {
    return form.controls[a].tab_position < form.controls[b].tab_position;
  });
  return rows;
}

int ScaledPixels(int pixels, double scale) {
  if (pixels <= 0) return pixels;
  // At scale 0.4 a length of 1 rounds to 0 and is raised to 1, so a thin row does not vanish.
  return std::max(1, static_cast<int>(std::lround(pixels * scale)));
}

Rect ScaledRect(const Rect& rect, double scale) {
  return {ScaledPixels(rect.left, scale), ScaledPixels(rect.top, scale), ScaledPixels(rect.width, scale),
          ScaledPixels(rect.height, scale)};
}

Span WidenedToText(Align align, Span label, int text_width) {
  const int missing = text_width - label.width;
  if (missing <= 0) return label;
  // A centred label 100 wide at 50, for a text of 105, lacks 5: its left edge moves by 3 to 47,
  // its right edge by 2 to 152.
  const int left_shift = align == Align::Centre ? (missing + 1) / 2 : 0;
  return {label.left - left_shift, label.width + missing};
}

Rect FittedToText(Align align, Rect label, Size text) {
  const Span across = WidenedToText(align, {label.left, label.width}, text.width);
  const int missing = std::max(0, text.height - label.height);
  return {across.left, label.top - (missing + 1) / 2, across.width, label.height + missing};
}

}  // namespace forms
