#include "tform2.hpp"

#include "../forms/form2layout.hpp"

TForm2* Form2 = nullptr;

TForm2::TForm2(HINSTANCE instance, int pixels_per_inch)
    : FormWindow(instance, forms::Form2Layout,
                 static_cast<double>(pixels_per_inch) / forms::Form2Layout.pixels_per_inch) {
  Form2 = this;
  Ready();
}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

int TForm2::ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  const int pixels_per_inch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return pixels_per_inch > 0 ? pixels_per_inch : forms::Form2Layout.pixels_per_inch;
}

void TForm2::Show() {
  // Measuring the texts realises the window's fonts, so it waits for the
  // first showing rather than slow down the program's start.
  if (!fitted_) {
    FitLabelsToTexts();
    fitted_ = true;
  }
  if (!IsWindowVisible(Handle())) ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  BringWindowToTop(Handle());
}

bool TForm2::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message != WM_CLOSE) return false;
  // Closing only hides the window; it keeps its place and size for the next time.
  ShowWindow(Handle(), SW_HIDE);
  result = 0;
  return true;
}
