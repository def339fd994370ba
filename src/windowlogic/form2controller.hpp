#pragma once
// The about window's behaviour, without a toolkit. The window only shows
// texts and frames; what it does is follow the screen's resolution, make
// room for texts that a stand-in font draws wider, and hide rather than
// close.
//
// How to drive it. Make one Form2Controller over the window (as Form2View)
// and the screen's resolution, and build the controls from Form2Layout at
// Scale(): every position, size and font height through
// forms::ScaledPixels(pixels, Scale()); the window's own size stays the
// layout's. Then:
//
//   the main window's "Om" item           Show()
//   the window is about to show, however  Showing()
//     the first time, each label too small for its text is made larger
//     (measuring texts loads fonts, so it waits for the first showing
//     rather than slow down the program's start).
//   the user closes the window            Closing(): it is only hidden

#include "../forms/form2layout.hpp"

// What the controller asks of the about window's front end.
class Form2View {
 public:
  virtual ~Form2View() = default;
  // How much room a label's text takes in the label's font, in pixels.
  virtual forms::Size TextSize(forms::Form2Control label) = 0;
  // A label now lies at `bounds`, with room for its text.
  virtual void PlaceLabel(forms::Form2Control label, forms::Rect bounds) = 0;
  // Shows the window, or brings it to the front when it is shown already.
  virtual void ShowInFront() = 0;
  // Hides the window; it keeps its place and size for the next time.
  virtual void Hide() = 0;
};

class Form2Controller {
 public:
  // pixels_per_inch: the screen's; 0 or less stands for the layout's own.
  Form2Controller(Form2View& view, double pixels_per_inch);

  // The factor between the layout's pixels and the screen's.
  double Scale() const { return scale_; }
  static double ScaleFor(double pixels_per_inch);

  void Show();
  void Showing();
  void Closing();

 private:
  Form2View& view_;
  double scale_;
  bool fitted_ = false;
};
