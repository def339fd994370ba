#include "qtdesktop.hpp"

#include <QMessageBox>

#include "../core/catalogue.hpp"
#include "../platform/desktopservices.hpp"
#include "qtext.hpp"

namespace {
const QString kCaption = ToQt(kMessageCaption);
}

// Every box shows its text as it is: a category or file name that looks like
// markup must appear literally, never be rendered.

bool QtDesktop::Ask(const std::string& question) {
  QMessageBox box(QMessageBox::NoIcon, kCaption, ToQt(question), QMessageBox::Ok | QMessageBox::Cancel);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

void QtDesktop::Tell(const std::string& message) {
  QMessageBox box(QMessageBox::NoIcon, kCaption, ToQt(message), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void QtDesktop::LaunchEditor(const std::string& file_name) { OpenInTextEditor(file_name); }

int QtDesktop::CurrentSecond() { return LocalSecond(); }
