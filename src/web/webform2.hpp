#pragma once
// The about window in the page: its elements written into the page from
// Form2Layout at build time (formpage.hpp), shown above the main window and
// closed by its own close button, as on the desktop.

#include "../windowlogic/form2controller.hpp"

class WebForm2 : public Form2View {
 public:
  WebForm2();
  Form2Controller& Controller() { return controller_; }

  forms::Size TextSize(forms::Form2Control label) override;
  void PlaceLabel(forms::Form2Control label, forms::Rect bounds) override;
  void ShowInFront() override;
  void Hide() override;

 private:
  Form2Controller controller_;
};
