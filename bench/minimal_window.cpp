// The baseline of the start-up benchmark: the least a Qt Widgets program does
// to put a window of the game's size on the screen.
//
//   minimal_window [--text] [--menu]
//
// With --text the window shows one read-only line of text, so the baseline
// pays for the font system too; with --menu it has a menu bar of two items,
// drawn inside the window as the game's is.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char* argv[]) {
  bool text = false;
  bool menu = false;
  for (int i = 1; i < argc; ++i) {
    text |= std::strcmp(argv[i], "--text") == 0;
    menu |= std::strcmp(argv[i], "--menu") == 0;
  }
  QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Minimal");
  int menu_height = 0;
  if (menu) {
    window.menuBar()->addAction("&Exit");
    window.menuBar()->addAction("&Om");
    menu_height = window.menuBar()->sizeHint().height();
  }
  if (text) {
    auto* line = new QLineEdit("Ordfange", &window);
    line->setReadOnly(true);
    line->setGeometry(8, 8 + menu_height, 433, 39);
  }
  // The game's client area below its menu bar, or as tall as both together.
  window.resize(537, menu ? 427 + menu_height : 450);
  window.show();
  return QApplication::exec();
}
