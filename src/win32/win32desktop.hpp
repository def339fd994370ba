#pragma once
// The user and the desktop on Windows: the program's questions and messages
// as message boxes, the editor and the clock from the platform layer.

#include "../core/desktop.hpp"

class Win32Desktop : public Desktop {
 public:
  // "Meddelelse", OK and Cancel, no icon; only OK counts as yes.
  bool Ask(const std::string& question) override;
  // "Meddelelse", OK only, no icon.
  void Tell(const std::string& message) override;
  void LaunchEditor(const std::string& file_name) override;
  int CurrentSecond() override;
};
