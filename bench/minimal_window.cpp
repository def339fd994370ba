// The baseline of the start-up benchmark: the least a Qt Widgets program does
// to put a window of the game's size on the screen. With --text the window
// shows one line of text, so the baseline pays for the font system too.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Minimal");
  window.resize(537, 450);
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    auto* label = new QLabel("Ordfange", &window);
    label->move(10, 10);
  }
  window.show();
  return QApplication::exec();
}
