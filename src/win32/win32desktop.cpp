#include "win32desktop.hpp"

#include <windows.h>

#include "../platform/desktopservices.hpp"
#include "tform1.hpp"

namespace {

constexpr const char* kCaption = "Meddelelse";

// Task-modal with no owner: every window of the program is disabled while
// the box is open, also before the main window is shown. The main window is
// brought up to date first, so that a question asked in the middle of a new
// word sees the fields as they now are.
int Box(const std::string& text, UINT buttons) {
  if (Form1 != nullptr) Form1->Refresh();
  return MessageBoxA(nullptr, text.c_str(), kCaption, buttons | MB_TASKMODAL);
}

}  // namespace

bool Win32Desktop::Ask(const std::string& question) { return Box(question, MB_OKCANCEL) == IDOK; }

void Win32Desktop::Tell(const std::string& message) { Box(message, MB_OK); }

void Win32Desktop::LaunchEditor(const std::string& file_name) { OpenInTextEditor(file_name); }

int Win32Desktop::CurrentSecond() { return LocalSecond(); }
