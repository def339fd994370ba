#pragma once
// Labels that make room for their texts. A layout's label sizes are those its
// texts take in the fonts it was drawn with; a stand-in for a missing font
// may need more room, across or for its ascenders and descenders. Like an
// auto-sizing label, the label then grows to its text rather than cut it off
// (forms::FittedToText). Both windows do this once, when first shown:
// measuring texts loads fonts, which would slow down the program's start.

#include <cstddef>

#include "../forms/layout.hpp"

// Measures each label of `form` with view.TextSize(name) and hands each that
// needs more room to view.PlaceLabel(name, bounds), in the window's pixels at
// `scale`; Name is the form's enumeration of its rows.
template <typename Name, typename View>
void FitLabelsToTexts(const forms::Form& form, double scale, View& view) {
  for (std::size_t row = 0; row < form.controls.size(); ++row) {
    const forms::Control& control = form.controls[row];
    if (control.kind != forms::Kind::Label) continue;
    const auto label = static_cast<Name>(row);
    const forms::Rect laid_out = forms::ScaledRect(control.bounds, scale);
    const forms::Rect fitted = forms::FittedToText(control.align, laid_out, view.TextSize(label));
    if (fitted != laid_out) view.PlaceLabel(label, fitted);
  }
}
