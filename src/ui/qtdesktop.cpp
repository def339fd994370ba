#include "qtdesktop.hpp"

#include <QMessageBox>

#include "../platform/desktopservices.hpp"
#include "qtext.hpp"

namespace {
const QString kCaption = "Meddelelse";
}

bool QtDesktop::Ask(const std::string& question) {
  QMessageBox box(QMessageBox::NoIcon, kCaption, ToQt(question), QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

void QtDesktop::Tell(const std::string& message) {
  QMessageBox box(QMessageBox::NoIcon, kCaption, ToQt(message), QMessageBox::Ok);
  box.exec();
}

void QtDesktop::LaunchEditor(const std::string& file_name) { OpenInTextEditor(file_name); }

int QtDesktop::CurrentSecond() { return LocalSecond(); }
