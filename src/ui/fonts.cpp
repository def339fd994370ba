#include "fonts.hpp"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes() {
  QFont::insertSubstitutions("Shelley", QStringList{"Z003", "URW Chancery L", "TeX Gyre Chorus", "DejaVu Serif"});
  QFont::insertSubstitutions("Monotony", QStringList{"URW Bookman", "DejaVu Serif"});
  QFont::insertSubstitutions("Arial", QStringList{"Liberation Sans", "Nimbus Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("MS Sans Serif", QStringList{"Nimbus Sans", "Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("Courier New", QStringList{"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"});
}
