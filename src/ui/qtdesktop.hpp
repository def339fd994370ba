#pragma once
// The game's questions and messages as modal message boxes, and the desktop's
// clock and text editor.

#include "../core/desktop.hpp"

class QtDesktop : public Desktop {
 public:
  // "Meddelelse", no icon, OK (the default) and Cancel; Esc and closing the
  // box count as Cancel.
  bool Ask(const std::string& question) override;
  // "Meddelelse", no icon, OK.
  void Tell(const std::string& message) override;
  void LaunchEditor(const std::string& file_name) override;
  int CurrentSecond() override;
};
