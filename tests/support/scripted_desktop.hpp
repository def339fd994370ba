#pragma once
// A Desktop for tests: answers questions from a script and records every
// question, message and editor launch.

#include <deque>
#include <string>
#include <vector>

#include "core/desktop.hpp"

class ScriptedDesktop : public Desktop {
 public:
  bool Ask(const std::string& question) override {
    Questions.push_back(question);
    if (Answers.empty()) return false;
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  void Tell(const std::string& message) override { Messages.push_back(message); }
  void LaunchEditor(const std::string& file_name) override { Edited.push_back(file_name); }
  int CurrentSecond() override { return Second; }

  std::deque<bool> Answers;  // true for OK; Cancel once they run out
  int Second = 0;
  std::vector<std::string> Questions;
  std::vector<std::string> Messages;
  std::vector<std::string> Edited;
};
