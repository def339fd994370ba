// Ordfange: a Danish game of hangman.

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../platform/commandline.hpp"
#include "../platform/desktopservices.hpp"
#include "../platform/directoryliststore.hpp"
#include "../platform/playerlists.hpp"
#include "../platform/process.hpp"
#include "apptitle.hpp"
#include "fonts.hpp"
#include "programicon.hpp"
#include "dialogbox.hpp"
#include "tform1.hpp"
#include "tform2.hpp"

namespace {

// Settles where the lists are, before any window opens. Gives false, having
// reported why on standard error and in an error box, when it cannot.
bool EnterFolderOfLists(const CommandLine& command) {
  try {
    switch (command.folder) {
      case CommandLine::Folder::Working:
        CheckWorkingFolder();
        return true;
      case CommandLine::Folder::Given:
        EnterListFolder(command.given_folder);
        return true;
      case CommandLine::Folder::Player: {
        const auto folder = PlayerListFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        PreparePlayerListFolder(folder, InstalledSampleLists());
        EnterListFolder(folder);
        return true;
      }
    }
  } catch (const FolderError& failure) {
    std::fprintf(stderr, "ordfange: %s\n", failure.what());
    // The message is UTF-8, as the folder's name is.
    const Dialog error = ErrorDialog(failure.what(), {});
    ShowDialogBox(error.Kind, QCoreApplication::applicationName(), QString::fromStdString(error.Text));
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Answered before Qt starts, so that no window opens and no display is needed.
  const CommandLine command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.action) {
    case CommandLine::Action::Help:
      std::fputs(HelpText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Version:
      std::fputs(VersionText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Error:
      std::fputs(UsageErrorText(command).c_str(), stderr);
      return kUsageExitCode;
    case CommandLine::Action::Play:
      break;
  }

  PrepareProcessForFileWriting();
  // Settings for this program's own Qt, which Qt reads from the environment
  // while the application is made (a setting the user gave is kept). They
  // are taken back afterwards, so that the editor the game starts does not
  // inherit them.
  // - Qt's own event loop rather than GLib's: Qt's wakes with one write to
  //   its event descriptor however many events are posted before it runs,
  //   GLib's with one for every event (each new control posts one). Nothing
  //   in the game needs GLib's loop.
  std::vector<const char*> own_settings;
  for (const auto& [name, value] : {std::pair{"QT_NO_GLIB", "1"}}) {
    if (qEnvironmentVariableIsSet(name)) continue;
    qputenv(name, value);
    own_settings.push_back(name);
  }
  // The windows are laid out in pixels of a screen of 96 dots per inch. On a
  // scaled desktop Qt stretches them by the desktop's own factor, 1.5 as
  // well as 2, so that a window keeps its physical size and its proportions;
  // rounded to a whole factor, the window would come out a third too large
  // or too small on the common 150 % setting.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  // The menu bar belongs inside the main window, also on desktops that offer
  // a global one; and not asking for one spares a look for the desktop's bus.
  QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication app(argc, argv);
  for (const char* name : own_settings) qunsetenv(name);
  QApplication::setApplicationName(ApplicationTitle(QString::fromLocal8Bit(argv[0])));
  QApplication::setWindowIcon(ProgramIcon());
  QApplication::setQuitOnLastWindowClosed(false);
  InstallFontSubstitutes();
  if (!EnterFolderOfLists(command)) return 1;

  DirectoryListStore store;
  DesktopServices services(store);
  TForm1 form1(store, services);
  TForm2 form2(&form1, form1.MenuActions());
  form1.show();
  return QApplication::exec();
}
