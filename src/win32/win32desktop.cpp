#include "win32desktop.hpp"

#include <windows.h>

#include "../core/catalogue.hpp"
#include "../platform/desktopservices.hpp"
#include "../platform/widetext_win32.hpp"

namespace {

// Task-modal with no owner: every window of the program is disabled while
// the box is open, also before the main window is shown. (The main window's
// controller brings the window up to date before each question.)
int Box(const std::string& text, UINT buttons) {
  return MessageBoxW(nullptr, Wide(text).c_str(), Wide(kMessageCaption).c_str(), buttons | MB_TASKMODAL);
}

}  // namespace

bool Win32Desktop::Ask(const std::string& question) { return Box(question, MB_OKCANCEL) == IDOK; }

void Win32Desktop::Tell(const std::string& message) { Box(message, MB_OK); }

void Win32Desktop::LaunchEditor(const std::string& file_name) { OpenInTextEditor(file_name); }

int Win32Desktop::CurrentSecond() { return LocalSecond(); }
