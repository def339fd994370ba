#pragma once
// The main window's layout: the whole game on one form.

#include <cstddef>

#include "layout.hpp"

namespace forms {

extern const Form Form1Layout;

// The main window's controls by name, one for each row of Form1Layout and in
// the same order: the value is the row's index. The layout's table checks
// each row's name against this list when it is compiled, so a renamed or
// moved row fails the build rather than leave a front end without a control.
enum class Form1Control : std::size_t {
  Image1,
  Label1,
  Bevel1,
  Image2,
  Image3,
  Image4,
  Image5,
  Image6,
  Image7,
  Bevel2,
  Bevel3,
  Edit1,
  Button1,
  Edit2,
  Edit3,
  Edit4,
  ComboBox1,
};
inline constexpr std::size_t kForm1Controls = static_cast<std::size_t>(Form1Control::ComboBox1) + 1;

// The items of the main window's menu, in the menu's order; checked like the controls.
enum class Form1Menu : std::size_t { E1, Om1, N1 };
inline constexpr std::size_t kForm1MenuItems = static_cast<std::size_t>(Form1Menu::N1) + 1;

}  // namespace forms
