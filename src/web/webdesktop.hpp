#pragma once
// The desktop around the game, in the page: questions and messages as the
// page's own dialogs, the page's list editor in place of the desktop's text
// editor, and the clock.
//
// The page waits for each dialog and for its editor: the game's flow stops
// where it asks and goes on with the answer (and with the list as the
// editor saved it), as a modal box lets it on the desktop.

#include "../core/desktop.hpp"

class WebDesktop : public Desktop {
 public:
  bool Ask(const std::string& question) override;
  void Tell(const std::string& message) override;
  // Opens the page's editor on the list and waits until it is closed.
  void LaunchEditor(const std::string& file_name) override;
  int CurrentSecond() override;
};
