#pragma once
// Services for tests: a clock set to a given second and a record of the
// lists opened in the editor; and the player's answers to the dialogs of a
// new word's flow, from a script.

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/dialogs.hpp"
#include "core/services.hpp"
#include "core/session.hpp"

// A dialog as a failed expectation shows it.
inline void PrintTo(const Dialog& dialog, std::ostream* out) {
  static constexpr const char* kKinds[] = {"question", "message", "error"};
  *out << kKinds[static_cast<int>(dialog.Kind)] << " \"" << dialog.Caption << "\": \"" << dialog.Text << "\"";
}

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
  // The editor, when the flow waits for it, is closed at once: the window's
  // saved with the next of Saved, else cancelled.
  void Follow(GameSession& session, FlowStop stop) {
    while (stop.waits != FlowStop::Waits::Nothing) {
      switch (stop.waits) {
        case FlowStop::Waits::Answer: stop = session.Answer(Answer(stop.dialog)); break;
        case FlowStop::Waits::WindowEditor: {
          EditorTexts.push_back(stop.editor_caption + ": " + stop.editor_text);
          std::optional<std::string> text;
          if (!Saved.empty()) {
            text = Saved.front();
            Saved.pop_front();
          }
          stop = session.EditorClosed(std::move(text));
          break;
        }
        default: stop = session.EditorClosed(); break;
      }
    }
  }

  std::deque<bool> Answers;  // true for OK
  std::deque<std::string> Saved;         // what the window's editor saves, in turn
  std::vector<std::string> EditorTexts;  // the window's editor's caption and text, each time
  std::vector<std::string> Questions;
  std::vector<std::string> Messages;
  std::vector<std::string> Errors;
};
