/*
 * Lets the about window's logic measure and place its labels and show or hide the window, by
 * translating each call into one on the page's elements.
 */
#include "webform2.hpp"

#include <string>

#include "../forms/form2layout.hpp"
#include "page.hpp"
#include "pagecontract.hpp"

namespace {

// The prefix keeps these ids apart from the main window's, which are bare layout names.
std::string IdOf(forms::Form2Control label) {
  return std::string(pagecontract::idpart::kAboutControl)
      .append(forms::Form2Layout.controls[forms::RowOf(label)].name);
}

}  // namespace

WebForm2::WebForm2() : controller_(*this, pagecontract::kCssPixelsPerInch) {}

forms::Size WebForm2::TextSize(forms::Form2Control label) {
  const page::TextExtent extent = page::MeasureText(IdOf(label));
  return {extent.width, extent.height};
}

void WebForm2::PlaceLabel(forms::Form2Control label, forms::Rect bounds) {
  page::Place(IdOf(label), bounds.left, bounds.top, bounds.width, bounds.height);
}

void WebForm2::ShowInFront() { page::ShowWindow(pagecontract::elementid::kAboutWindow, true); }

void WebForm2::Hide() { page::ShowWindow(pagecontract::elementid::kAboutWindow, false); }
