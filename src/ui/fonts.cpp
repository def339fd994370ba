#include "fonts.hpp"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QStringList>

void InstallFontSubstitutes() {
  // The URW faces are installed twice, as OpenType (foundry "UKWN") and as
  // Type 1 outlines; naming the foundry picks the OpenType files, which load
  // many times faster than Type 1 ones. The plain names follow for systems
  // that have only one of the two.
  QFont::insertSubstitutions("Shelley", QStringList{"Z003 [UKWN]", "Z003", "URW Chancery L", "TeX Gyre Chorus",
                                                    "DejaVu Serif"});
  QFont::insertSubstitutions("Monotony", QStringList{"URW Bookman [UKWN]", "URW Bookman", "DejaVu Serif"});
  QFont::insertSubstitutions("Arial",
                             QStringList{"Liberation Sans", "Nimbus Sans [UKWN]", "Nimbus Sans", "DejaVu Sans"});
  // The same face as Arial's stand-in: one font file fewer to open.
  QFont::insertSubstitutions("MS Sans Serif",
                             QStringList{"Liberation Sans", "Nimbus Sans [UKWN]", "Nimbus Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("Courier New", QStringList{"Liberation Mono", "Nimbus Mono PS [UKWN]", "Nimbus Mono PS",
                                                        "DejaVu Sans Mono"});
}

namespace {

// Every installed family, once as it is and once without its foundry, folded
// to lower case. Looking a name up here, rather than asking the font
// database, spares a query to fontconfig for each name.
const QSet<QString>& InstalledFamilies() {
  static const QSet<QString> families = [] {
    QSet<QString> names;
    for (const QString& family : QFontDatabase::families()) {
      names.insert(family.toCaseFolded());
      const qsizetype bracket = family.indexOf(" [");
      if (bracket > 0) names.insert(family.left(bracket).toCaseFolded());
    }
    return names;
  }();
  return families;
}

}  // namespace

QString InstalledFamily(const QString& family) {
  static QHash<QString, QString> resolved;
  const auto known = resolved.constFind(family);
  if (known != resolved.constEnd()) return *known;
  QString chosen = family;
  for (const QString& candidate : QStringList{family} + QFont::substitutes(family)) {
    if (InstalledFamilies().contains(candidate.toCaseFolded())) {
      chosen = candidate;
      break;
    }
  }
  resolved.insert(family, chosen);
  return chosen;
}
