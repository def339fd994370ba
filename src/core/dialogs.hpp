#pragma once
// What the game asks or tells the player, and the one rule by which every
// front end shows it: the game's questions and messages under the caption
// "Meddelelse", the error box under the program's title with the error's
// full stop; the text always plain (a category or a folder's name that looks
// like markup appears literally, never rendered); no parent window, so that
// the box is modal for all of the program's windows, also before the main
// window shows. Every text is Windows-1252.

#include <string>
#include <string_view>

#include "catalogue.hpp"

enum class DialogKind {
  Question,  // OK (the default, unless SafeDefault) and Cancel; Esc and closing the box count as Cancel
  Message,   // OK
  Error,     // OK, with the error icon
};

struct Dialog {
  DialogKind Kind = DialogKind::Message;
  std::string Caption;
  std::string Text;  // complete, shown as it is
  // A question whose OK would replace or add what the player cannot get
  // back: Annuller, the safe answer, is the default button instead, so that
  // a key pressed without reading (Enter, Space) never takes OK.
  bool SafeDefault = false;
  bool operator==(const Dialog&) const = default;
};

inline Dialog QuestionDialog(std::string_view question) {
  return {DialogKind::Question, std::string(kMessageCaption), std::string(question)};
}

// A question whose default is Annuller (SafeDefault).
inline Dialog SafeQuestionDialog(std::string_view question) {
  Dialog dialog = QuestionDialog(question);
  dialog.SafeDefault = true;
  return dialog;
}

inline Dialog MessageDialog(std::string_view message) {
  return {DialogKind::Message, std::string(kMessageCaption), std::string(message)};
}

// The error box: the message (which ends without a full stop) and ".", the
// program's title as the caption. Only the full stop is added, so a message
// in another encoding (a folder's name in UTF-8) comes through unchanged.
inline Dialog ErrorDialog(std::string_view message, std::string_view application_title) {
  return {DialogKind::Error, std::string(application_title), std::string(message) + "."};
}
