#include "fonts.hpp"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <string_view>

#include "../forms/layout.hpp"
#include "qtext.hpp"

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

void InstallFontSubstitutes() {
  // The URW faces are installed twice, as OpenType (foundry "UKWN") and as
  // Type 1 outlines; naming the foundry picks the OpenType files, which load
  // many times faster than Type 1 ones. The plain names follow for systems
  // that have only one of the two.
  static const QSet<QString> kInstalledTwice = {"Z003", "URW Bookman", "Nimbus Sans", "Nimbus Mono PS"};
  for (const forms::StandIns& stand_ins : forms::StandInFaces()) {
    QStringList families;
    for (const std::string_view family : stand_ins.families) {
      const QString name = ToQt(family);
      if (kInstalledTwice.contains(name)) families << name + " [UKWN]";
      families << name;
    }
    QFont::insertSubstitutions(ToQt(stand_ins.face), families);
  }
}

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
