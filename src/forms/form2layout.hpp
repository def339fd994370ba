#pragma once
// The about window's layout: labels and frames only.

#include "layout.hpp"

namespace forms {

extern const Form Form2Layout;

}  // namespace forms
