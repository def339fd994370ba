/*
 * Runs the about window on Win32: closing goes to the controller, which calls back here to measure
 * and place labels and to show or hide the window.
 */
#include "tform2.hpp"

#include "../forms/form2layout.hpp"

TForm2* Form2 = nullptr;

TForm2::TForm2(HINSTANCE instance, int pixels_per_inch)
    : FormWindow(instance, forms::Form2Layout, Form2Controller::ScaleFor(pixels_per_inch)),
      controller_(*this, pixels_per_inch) {
  Form2 = this;
  Ready();
}

TForm2::~TForm2() {
  // A later instance may have taken over the pointer, which must then stay.
  if (Form2 == this) Form2 = nullptr;
}

int TForm2::ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  const int pixels_per_inch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // Without a positive reading, the layout's own resolution stands in.
  return pixels_per_inch > 0 ? pixels_per_inch : forms::Form2Layout.pixels_per_inch;
}

bool TForm2::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message != WM_CLOSE) return false;
  // WM_CLOSE stops here, since its default handling would destroy the window.
  controller_.Closing();
  result = 0;
  return true;
}

forms::Size TForm2::TextSize(forms::Form2Control label) { return FormWindow::TextSize(forms::RowOf(label)); }

void TForm2::PlaceLabel(forms::Form2Control label, forms::Rect bounds) {
  FormWindow::PlaceLabel(forms::RowOf(label), bounds);
}

void TForm2::ShowInFront() {
  // SW_SHOWNORMAL would also restore a maximized window, so a visible one is only raised.
  if (!IsWindowVisible(Handle())) ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  BringWindowToTop(Handle());
}

// Closing only hides the window; it keeps its place and size for the next time.
void TForm2::Hide() { ShowWindow(Handle(), SW_HIDE); }
