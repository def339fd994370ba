#include "webform2.hpp"

#include "../core/cp1252.hpp"
#include "../forms/form2layout.hpp"
#include "formpage.hpp"
#include "page.hpp"
#include "pagecontract.hpp"

namespace {

constexpr const char* kPrefix = "Form2-";
// A CSS pixel is a pixel of a screen of 96 dots per inch; the about window
// follows that resolution as it follows the screen's on the desktop.
constexpr double kCssPixelsPerInch = 96;

std::string IdOf(forms::Form2Control label) {
  return formpage::ElementId(kPrefix, forms::Form2Layout.controls[forms::RowOf(label)]);
}

}  // namespace

WebForm2::WebForm2() : controller_(*this, kCssPixelsPerInch) {}

void WebForm2::Build() {
  if (built_) return;
  built_ = true;
  page::SetText(pagecontract::elementid::kAboutCaption, cp1252::ToUtf8(forms::Form2Layout.caption));
  formpage::Build(page::Elements(), forms::Form2Layout, pagecontract::elementid::kAboutClient, kPrefix,
                  controller_.Scale());
}

forms::Size WebForm2::TextSize(forms::Form2Control label) {
  Build();
  const page::TextExtent extent = page::MeasureText(IdOf(label));
  return {extent.width, extent.height};
}

void WebForm2::PlaceLabel(forms::Form2Control label, forms::Rect bounds) {
  Build();
  page::Place(IdOf(label), bounds.left, bounds.top, bounds.width, bounds.height);
}

void WebForm2::ShowInFront() {
  Build();
  page::ShowWindow(pagecontract::elementid::kAboutWindow, true);
}

void WebForm2::Hide() { page::ShowWindow(pagecontract::elementid::kAboutWindow, false); }
