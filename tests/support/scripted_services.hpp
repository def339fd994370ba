#pragma once
// Services for tests: a clock set to a given second and a record of the
// lists opened in the editor; and the player's answers to the dialogs of a
// new word's flow, from a script.

#include <deque>
#include <string>
#include <vector>

#include "core/dialogs.hpp"
#include "core/services.hpp"
#include "core/session.hpp"

class ScriptedServices : public Services {
 public:
  int CurrentSecond() override { return Second; }
  EditorState EditList(const std::string& category) override {
    Edited.push_back(category);
    return Editor;
  }

  int Second = 0;
  EditorState Editor = EditorState::GoesOn;
  std::vector<std::string> Edited;  // the categories, in order
};

// Answers dialogs as a player would: questions from a script (Cancel once it
// runs out), messages with OK; and records each dialog's text.
struct ScriptedPlayer {
  bool Answer(const Dialog& dialog) {
    switch (dialog.Kind) {
      case DialogKind::Question: {
        Questions.push_back(dialog.Text);
        if (Answers.empty()) return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
      }
      case DialogKind::Message: Messages.push_back(dialog.Text); return true;
      case DialogKind::Error: Errors.push_back(dialog.Text); return true;
    }
    return false;
  }

  // Follows a new word's flow to its end, answering every dialog it asks.
  // The editor, when the flow waits for it, is closed at once.
  void Follow(GameSession& session, FlowStop stop) {
    while (stop.waits != FlowStop::Waits::Nothing) {
      stop = stop.waits == FlowStop::Waits::Answer ? session.Answer(Answer(stop.dialog)) : session.EditorClosed();
    }
  }

  std::deque<bool> Answers;  // true for OK
  std::vector<std::string> Questions;
  std::vector<std::string> Messages;
  std::vector<std::string> Errors;
};
