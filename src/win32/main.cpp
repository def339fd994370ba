// Ordfange: a Danish game of hangman, for Windows.

#include <windows.h>

#include "../core/text.hpp"
#include "../platform/directoryliststore.hpp"
#include "tform1.hpp"
#include "tform2.hpp"
#include "win32desktop.hpp"

namespace {

// The windows are laid out in screen pixels; the system must not stretch
// them on a screen of high resolution (the about window scales itself).
void UseScreenPixels() {
  using SetAware = BOOL(WINAPI*)();
  if (HMODULE user = GetModuleHandleA("user32.dll")) {
    if (auto set_aware = reinterpret_cast<SetAware>(reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDPIAware")))) {
      set_aware();
    }
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  UseScreenPixels();
  try {
    DirectoryListStore store;
    Win32Desktop desktop;
    TForm1 form1(instance, store, desktop);
    TForm2 form2(instance);
    form1.Show();
    return form1.Run();
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  } catch (...) {
    ShowErrorBox(Ansi("Der skete en uventet fejl"));
  }
  return 1;
}
