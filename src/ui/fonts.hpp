#pragma once

#include <QString>

// Names the installed fonts that stand in for the game's own when those are
// missing: a script face for the headings, and the usual metric-compatible
// faces for the rest (forms::StandInFaces). A font found in none of them is
// the system's choice.
void InstallFontSubstitutes();

// The family to ask for in place of `family`: the first installed one of it
// and its stand-ins, or `family` itself when none is installed (the system
// then picks one). A family asked for by a name that is not installed costs
// the font system a search through every face before the stand-ins are
// tried, once for each family and script; an installed name costs nothing.
QString InstalledFamily(const QString& family);
