#pragma once
// The window tests' way to the windows' own controls.

#include "ui/tform1.hpp"
#include "ui/tform2.hpp"

class WindowTestAccess {
 public:
  static const TForm1::Controls& Of(const TForm1& form) { return form.controls_; }
  static const TForm2::Controls& Of(const TForm2& form) { return form.controls_; }
};

// The controls of a window, by their names in the layout: Ui(form).Edit1.
inline const TForm1::Controls& Ui(const TForm1& form) { return WindowTestAccess::Of(form); }
inline const TForm2::Controls& Ui(const TForm2& form) { return WindowTestAccess::Of(form); }
