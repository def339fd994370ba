#include "form2controller.hpp"

Form2Controller::Form2Controller(Form2View& view, double pixels_per_inch)
    : view_(view), scale_(ScaleFor(pixels_per_inch)) {}

double Form2Controller::ScaleFor(double pixels_per_inch) {
  return pixels_per_inch > 0 ? pixels_per_inch / forms::Form2Layout.pixels_per_inch : 1.0;
}

void Form2Controller::Show() {
  Showing();
  view_.ShowInFront();
}

void Form2Controller::Showing() {
  if (fitted_) return;
  fitted_ = true;
  // The label sizes are those the texts take in the fonts the layout was
  // drawn with. A stand-in font may need more room: like an auto-sizing
  // label, the label then grows to its text rather than cut it off.
  const auto& rows = forms::Form2Layout.controls;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (rows[row].kind != forms::Kind::Label) continue;
    const auto label = static_cast<forms::Form2Control>(row);
    const forms::Span laid_out{forms::ScaledPixels(rows[row].bounds.left, scale_),
                               forms::ScaledPixels(rows[row].bounds.width, scale_)};
    const forms::Span fitted = forms::WidenedToText(rows[row].align, laid_out, view_.TextWidth(label));
    if (fitted != laid_out) view_.PlaceLabel(label, fitted);
  }
}

void Form2Controller::Closing() { view_.Hide(); }
