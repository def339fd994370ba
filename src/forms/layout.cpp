#include "layout.hpp"

namespace forms {

const Control* FindControl(const Form& form, std::string_view name) {
  for (const Control& control : form.controls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

}  // namespace forms
