// Ordfange: a Danish game of hangman, for Windows.

#include <windows.h>

#include <exception>

#include "../platform/desktopservices.hpp"
#include "../platform/directoryliststore.hpp"
#include "dialogbox.hpp"
#include "tform1.hpp"
#include "tform2.hpp"

// The program is not aware of the screen's resolution (its manifest says
// so): the windows are laid out in pixels of a 96-dpi screen, and on a scaled
// screen Windows stretches them whole, as it does every program of their
// kind, so that they keep their proportions and their size on the desk.

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  try {
    DirectoryListStore store;
    DesktopServices services(store);
    TForm1 form1(instance, store, services);
    // Owned by the main window, made first: one taskbar button, and never
    // behind the main window.
    TForm2 form2(instance);
    form1.Show();
    return form1.Run();
  } catch (...) {
    ShowUnexpectedError(std::current_exception());
  }
  return 1;
}
