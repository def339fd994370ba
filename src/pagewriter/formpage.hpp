#pragma once
// The page's windows as elements, written at build time into its markup and
// style sheet (an ElementSink), so that the page arrives with them: each
// row of a form becomes one element inside the window's client area, placed
// by the layout's numbers (scaled), in its colours and fonts, under its name
// as the element's id. The program in the browser finds them by those ids.
// The stand-in faces are the same as on Linux (forms::StandInFaces),
// shipped with the page as web fonts (see ordfange.css).

#include <string>
#include <string_view>

#include "../forms/layout.hpp"
#include "elementsink.hpp"

namespace formpage {

// The element id of a row: the prefix and the row's name ("Edit1",
// "Form2-Label1").
std::string ElementId(std::string_view prefix, const forms::Control& row);

// Makes every row of `form` inside the element `client_id`, at `scale`.
// `typeable` is the row of the field that takes typing from an on-screen
// keyboard (the word field), or -1.
void Build(ElementSink& sink, const forms::Form& form, std::string_view client_id, std::string_view prefix,
           double scale, int typeable = -1);

// Makes the main window as the page arrives with it (#Form1, a child of the
// page's body): its menu bar with the layout's menu and the page's menu
// "Lister", its client area with the controls, inert until the game starts,
// on the empty gallows (the other stages hidden, fetched only when needed).
void BuildMainWindow(ElementSink& sink);

// Makes the about window (#Form2, hidden until the player asks for it): its
// title bar with the caption and the close button, and its client area
// with the controls at the scale of a CSS pixel. The game places its
// labels when it first shows it, measured in their fonts.
void BuildAboutWindow(ElementSink& sink);

}  // namespace formpage
