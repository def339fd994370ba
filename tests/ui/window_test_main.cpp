// The window tests run inside one QApplication, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ordfange-test");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
