#include "layout.hpp"

#include <algorithm>
#include <cmath>

namespace forms {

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
  return std::max(1, static_cast<int>(std::lround(pixels * scale)));
}

Rect ScaledRect(const Rect& rect, double scale) {
  return {ScaledPixels(rect.left, scale), ScaledPixels(rect.top, scale), ScaledPixels(rect.width, scale),
          ScaledPixels(rect.height, scale)};
}

Span WidenedToText(Align align, Span label, int text_width) {
  const int missing = text_width - label.width;
  if (missing <= 0) return label;
  const int left_shift = align == Align::Centre ? (missing + 1) / 2 : 0;
  return {label.left - left_shift, label.width + missing};
}

Rect FittedToText(Align align, Rect label, Size text) {
  const Span across = WidenedToText(align, {label.left, label.width}, text.width);
  const int missing = std::max(0, text.height - label.height);
  return {across.left, label.top - (missing + 1) / 2, across.width, label.height + missing};
}

}  // namespace forms
