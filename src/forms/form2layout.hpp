#pragma once
// The about window's layout: labels and frames only.

#include <cstddef>

#include "layout.hpp"

namespace forms {

extern const Form Form2Layout;

// The about window's controls by name, one for each row of Form2Layout and
// in the same order: the value is the row's index. The layout's table checks
// each row's name against this list when it is compiled.
enum class Form2Control : std::size_t {
  Label1,
  Label2,
  Label3,
  Label4,
  Label5,
  Label6,
  Bevel1,
  Bevel2,
  Bevel3,
  Bevel4,
  Label7,
  Label8,
  Label9,
  Label10,
  Label13,
  Label14,
  Label15,
  Label16,
  Label12,
  Label17,
};
inline constexpr std::size_t kForm2Controls = static_cast<std::size_t>(Form2Control::Label17) + 1;

}  // namespace forms
