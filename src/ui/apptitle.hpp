#pragma once

#include <QString>

// The application's title, shown on the taskbar and as the error box's
// caption: the program file's name without its directory, cut before its
// first full stop, every letter after the first in lower case.
inline QString ApplicationTitle(const QString& program_path) {
  QString name = program_path.section('/', -1).section('.', 0, 0);
  return name.left(1) + name.mid(1).toLower();
}
