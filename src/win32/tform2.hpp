#pragma once
// The about window: what the program is, who makes it, on what terms it may
// be copied, and how to add word lists of one's own. It holds labels and
// frames only; nothing in it reacts to the user. Its controller
// (src/windowlogic) scales it and widens labels for their texts.

#include <windows.h>

#include "../windowlogic/form2controller.hpp"
#include "formwindow.hpp"

class TForm2 : public FormWindow, private Form2View {
 public:
  // Builds the window, still hidden. Its labels, frames and fonts are scaled
  // from the layout's resolution to pixels_per_inch; the window's own size
  // stays the same. Closing the window only hides it.
  TForm2(HINSTANCE instance, int pixels_per_inch = ScreenPixelsPerInch());
  ~TForm2() override;

  // The screen's vertical resolution, in pixels per inch.
  static int ScreenPixelsPerInch();

  // Shows the window, or brings it to the front when it is shown already.
  void Show() { controller_.Show(); }

 protected:
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  // What the controller asks.
  forms::Size TextSize(forms::Form2Control label) override;
  void PlaceLabel(forms::Form2Control label, forms::Rect bounds) override;
  void ShowInFront() override;
  void Hide() override;

  Form2Controller controller_;
};

// The about window, created once at start right after the main window.
extern TForm2* Form2;
