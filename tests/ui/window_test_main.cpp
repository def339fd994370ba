// The window tests run inside one QApplication, on Qt's offscreen platform,
// with the same stand-ins for the game's fonts as the program.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/fonts.hpp"

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ordfange-test");
  InstallFontSubstitutes();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
