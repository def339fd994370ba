#pragma once
// The game's dialogs on Linux: one modal message box by the rule of
// src/core/dialogs.hpp, for the questions, the messages and the error box.

#include <QString>

#include "../core/dialogs.hpp"

// Shows a dialog (Windows-1252) and waits; true when the player chose OK.
bool ShowDialogBox(const Dialog& dialog);
// The same for a caption and text in Unicode already: an error about a
// folder, whose name may hold characters Windows-1252 lacks.
bool ShowDialogBox(DialogKind kind, const QString& caption, const QString& text, bool safe_default = false);
