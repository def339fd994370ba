// Ordfange: a Danish game of hangman.

#include <QApplication>
#include <QIcon>

#include "../platform/directoryliststore.hpp"
#include "apptitle.hpp"
#include "fonts.hpp"
#include "qtdesktop.hpp"
#include "tform1.hpp"
#include "tform2.hpp"

int main(int argc, char* argv[]) {
  PrepareProcessForFileWriting();
  // The main window is laid out in screen pixels and keeps them on every
  // screen; only the about window follows the screen's resolution, by itself.
  if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  // The menu bar belongs inside the main window, also on desktops that offer
  // a global one; and not asking for one spares a look for the desktop's bus.
  QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication app(argc, argv);
  QApplication::setApplicationName(ApplicationTitle(QString::fromLocal8Bit(argv[0])));
  QApplication::setWindowIcon(QIcon(":/ordfange.ico"));
  QApplication::setQuitOnLastWindowClosed(false);
  InstallFontSubstitutes();

  DirectoryListStore store;
  QtDesktop desktop;
  TForm1 form1(store, desktop);
  TForm2 form2(&form1);
  form1.show();
  return QApplication::exec();
}
