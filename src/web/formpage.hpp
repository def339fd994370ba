#pragma once
// A window's layout as elements of the page: each row of a form becomes one
// element inside the window's client area, placed by the layout's numbers
// (scaled), in its colours and fonts, under its name as the element's id.
// The stand-in faces are the same as on Linux, shipped with the page as web
// fonts (see ordfange.css).

#include <string>
#include <string_view>

#include "../forms/layout.hpp"

namespace formpage {

// The element id of a row: the prefix and the row's name ("Edit1",
// "Form2-Label1").
std::string ElementId(std::string_view prefix, const forms::Control& row);

// Makes every row of `form` inside the element `client_id`, at `scale`.
// `typeable` is the row of the field that takes typing from an on-screen
// keyboard (the word field), or -1.
void Build(const forms::Form& form, std::string_view client_id, std::string_view prefix, double scale,
           int typeable = -1);

// The CSS font family list of a layout face: its Linux stand-in first.
std::string FontFamily(std::string_view face);

}  // namespace formpage
