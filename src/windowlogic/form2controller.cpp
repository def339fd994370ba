/*
 * Showing and fitting meet in one flag, so labels are fitted once whichever call comes first.
 */
#include "form2controller.hpp"

#include "labelfitting.hpp"

Form2Controller::Form2Controller(Form2View& view, double pixels_per_inch)
    : view_(view), scale_(ScaleFor(pixels_per_inch)) {}

// NaN fails the comparison too and gives 1.0.
double Form2Controller::ScaleFor(double pixels_per_inch) {
  return pixels_per_inch > 0 ? pixels_per_inch / forms::Form2Layout.pixels_per_inch : 1.0;
}

void Form2Controller::Show() {
  Showing();
  view_.ShowInFront();
}

// The flag is set before measuring, so a call re-entered from the view returns at once.
void Form2Controller::Showing() {
  if (fitted_) return;
  fitted_ = true;
  FitLabelsToTexts<forms::Form2Control>(forms::Form2Layout, scale_, view_);
}

void Form2Controller::Closing() { view_.Hide(); }
