// Ordfange: a Danish game of hangman, for Windows.

#include <windows.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "../core/catalogue.hpp"
#include "../platform/commandline.hpp"
#include "../platform/desktopservices.hpp"
#include "../platform/directoryliststore.hpp"
#include "../platform/playerlists.hpp"
#include "../platform/systemerror.hpp"
#include "../platform/widetext_win32.hpp"
#include "dialogbox.hpp"
#include "tform1.hpp"
#include "tform2.hpp"

// The program is not aware of the screen's resolution (its manifest says
// so): the windows are laid out in pixels of a 96-dpi screen, and on a scaled
// screen Windows stretches them whole, as it does every program of their
// kind, so that they keep their proportions and their size on the desk.

namespace {

// A path the system gives through a function that takes a buffer and its
// size and returns the length (or the size it needs); empty on failure.
template <typename Query>
std::wstring SystemPath(Query query) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = query(path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(static_cast<std::size_t>(length) + MAX_PATH);
  }
}

std::wstring WorkingFolder() {
  return SystemPath([](wchar_t* buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); });
}

std::wstring WindowsFolder() {
  return SystemPath([](wchar_t* buffer, DWORD size) { return ::GetWindowsDirectoryW(buffer, size); });
}

// The folder of ORDFANGE.EXE.
std::wstring ProgramFolder() {
  std::wstring path = SystemPath([](wchar_t* buffer, DWORD size) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer, size);
    return length == size ? size + 1 : length;  // a full buffer may hold a cut name
  });
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash == 2 && path[1] == L':' ? 3 : slash);
}

bool SameOrInside(const std::wstring& folder, const std::wstring& outer) {
  if (outer.empty() || folder.size() < outer.size()) return false;
  if (::CompareStringOrdinal(folder.c_str(), static_cast<int>(outer.size()), outer.c_str(),
                             static_cast<int>(outer.size()), TRUE) != CSTR_EQUAL) {
    return false;
  }
  return folder.size() == outer.size() || folder[outer.size()] == L'\\';
}

// Why the working folder cannot hold the game's lists, or 0 when it can.
// The system's own folder is none of the player's: a program gets it when
// the folder it was started in has no path Windows can give it (under Wine,
// a folder whose path is longer than 259 characters).
DWORD WhyNotUsable(const std::wstring& folder) {
  if (folder.empty()) return ::GetLastError() != 0 ? ::GetLastError() : ERROR_PATH_NOT_FOUND;
  if (SameOrInside(folder, WindowsFolder())) return ERROR_ACCESS_DENIED;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(L"*", &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? 0 : error;
  }
  ::FindClose(search);
  return 0;
}

// Started without a folder named, the game plays with the lists of the
// folder it is started in; when that folder cannot be used, with those of its
// own folder, as the README says. When neither can, it says why and gives
// false.
bool EnterWorkingFolderOfLists() {
  const std::wstring start = WorkingFolder();
  if (WhyNotUsable(start) == 0) return true;
  const std::wstring own = ProgramFolder();
  DWORD error = own.empty() ? ::GetLastError() : 0;
  if (error == 0 && !::SetCurrentDirectoryW(own.c_str())) error = ::GetLastError();
  if (error == 0) error = WhyNotUsable(WorkingFolder());
  if (error == 0) return true;
  const bool start_known = !start.empty() && !SameOrInside(start, WindowsFolder());
  ShowDialogBox(ErrorDialog(
      NoFolderForListsMessage(start_known ? Narrow(start) : std::string(), Narrow(own), FileErrorReason(error)),
      ApplicationTitle()));
  return false;
}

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
        return EnterWorkingFolderOfLists();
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
