#pragma once
// The game's dialogs on Windows: one modal message box by the rule of
// src/core/dialogs.hpp, for the questions, the messages and the error box.

#include <exception>
#include <string>

#include "../core/dialogs.hpp"

// Shows a dialog (Windows-1252, converted through the program's own table,
// whatever the system's code page) and waits; true when the player chose OK.
bool ShowDialogBox(const Dialog& dialog);

// The error box for a failure outside the main window's guard: the
// message of the game's own errors, else "Der skete en uventet fejl".
void ShowUnexpectedError(const std::exception_ptr& failure);
