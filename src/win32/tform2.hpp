#pragma once
// The about window: what the program is, who makes it, on what terms it may
// be copied, and how to add word lists of one's own. It holds labels and
// frames only; nothing in it reacts to the user.

#include <windows.h>

#include "formwindow.hpp"

class TForm2 : public FormWindow {
 public:
  // Builds the window, still hidden. Its labels, frames and fonts are scaled
  // from the layout's resolution to pixels_per_inch; the window's own size
  // stays the same. Closing the window only hides it.
  TForm2(HINSTANCE instance, int pixels_per_inch = ScreenPixelsPerInch());
  ~TForm2() override;

  // The screen's vertical resolution, in pixels per inch.
  static int ScreenPixelsPerInch();

  // Shows the window, or brings it to the front when it is shown already.
  void Show();

 protected:
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  bool fitted_ = false;
};

// The about window, created once at start right after the main window.
extern TForm2* Form2;
