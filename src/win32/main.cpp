// Ordfange: a Danish game of hangman, for Windows.

#include <windows.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "../platform/commandline.hpp"
#include "../platform/desktopservices.hpp"
#include "../platform/directoryliststore.hpp"
#include "../platform/playerlists.hpp"
#include "../platform/widetext_win32.hpp"
#include "dialogbox.hpp"
#include "tform1.hpp"
#include "tform2.hpp"

// The program is not aware of the screen's resolution (its manifest says
// so): the windows are laid out in pixels of a 96-dpi screen, and on a scaled
// screen Windows stretches them whole, as it does every program of their
// kind, so that they keep their proportions and their size on the desk.

namespace {

// A UTF-8 text of the command line or of a folder's failure in a box, whose
// texts are Windows-1252 (a character it lacks shows as "?").
std::string BoxText(const std::string& utf8) { return Narrow(Utf8ToWide(utf8)); }

// Settles where the lists are, before any window opens: the Start menu
// entry names the player's own folder or the school's shared one. Gives
// false, having shown why in an error box, when it cannot.
bool EnterFolderOfLists(const CommandLine& command) {
  try {
    switch (command.folder) {
      case CommandLine::Folder::Working:
        return true;
      case CommandLine::Folder::Given:
        EnterListFolder(Utf8ToWide(command.given_folder));
        return true;
      case CommandLine::Folder::Player: {
        const auto folder = PlayerListFolder();
        PreparePlayerListFolder(folder, InstalledSampleLists());
        EnterListFolder(folder);
        return true;
      }
    }
  } catch (const FolderError& failure) {
    ShowDialogBox(ErrorDialog(BoxText(failure.what()), ApplicationTitle()));
  }
  return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  try {
    // A program without a console answers its command line in a box.
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i) arguments.push_back(WideToUtf8(__wargv[i]));
    const CommandLine command = ParseCommandLine(arguments);
    switch (command.action) {
      case CommandLine::Action::Help:
        ShowDialogBox(MessageDialog(BoxText(HelpText())));
        return 0;
      case CommandLine::Action::Version:
        ShowDialogBox(MessageDialog(BoxText(VersionText())));
        return 0;
      case CommandLine::Action::Error:
        ShowDialogBox({DialogKind::Error, ApplicationTitle(), BoxText(UsageErrorText(command))});
        return kUsageExitCode;
      case CommandLine::Action::Play:
        break;
    }
    if (!EnterFolderOfLists(command)) return 1;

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
