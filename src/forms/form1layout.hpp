#pragma once
// The main window's layout: the whole game on one form.

#include "layout.hpp"

namespace forms {

extern const Form Form1Layout;

}  // namespace forms
