#pragma once
// The window tests' way to the windows' own controls.

#include "ui/tform1.hpp"
#include "ui/formcanvas.hpp"
#include "ui/tform2.hpp"

class WindowTestAccess {
 public:
  static const TForm1::Controls& Of(const TForm1& form) { return form.controls_; }
  static QWidget* Of(const TForm2& form, forms::Form2Control control) {
    return form.canvas_->Control<QWidget>(control);
  }
};

// The controls of a window, by their names in the layout: Ui(form).Edit1.
inline const TForm1::Controls& Ui(const TForm1& form) { return WindowTestAccess::Of(form); }
// The about window's controls by their rows: Ui(about, Form2Control::Label2).
inline QWidget* Ui(const TForm2& form, forms::Form2Control control) { return WindowTestAccess::Of(form, control); }
