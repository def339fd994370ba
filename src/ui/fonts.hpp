#pragma once

// Names the installed fonts that stand in for the game's own when those are
// missing: a script face for the headings, and the usual metric-compatible
// faces for the rest. A font found in none of them is the system's choice.
void InstallFontSubstitutes();
