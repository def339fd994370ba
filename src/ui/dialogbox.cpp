#include "dialogbox.hpp"

#include <QMessageBox>

#include "qtext.hpp"

bool ShowDialogBox(const Dialog& dialog) {
  return ShowDialogBox(dialog.Kind, ToQt(dialog.Caption), ToQt(dialog.Text), dialog.SafeDefault);
}

bool ShowDialogBox(DialogKind kind, const QString& caption, const QString& text, bool safe_default) {
  // No parent: modal for every window of the program, also before the main
  // window shows.
  QMessageBox box(kind == DialogKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                  kind == DialogKind::Question ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
  // A category or a folder's name that looks like markup appears literally.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(kind == DialogKind::Question && safe_default ? QMessageBox::Cancel : QMessageBox::Ok);
  if (kind == DialogKind::Question) box.setEscapeButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}
