#pragma once
// What the game needs from the user and the desktop around it: questions,
// messages, the text editor and the clock. The program implements it with
// message boxes; the tests with scripted answers and recorded calls.

#include <string>

class Desktop {
 public:
  virtual ~Desktop() = default;
  // A question with OK and Cancel; true only for OK.
  virtual bool Ask(const std::string& question) = 0;
  // A message with OK only.
  virtual void Tell(const std::string& message) = 0;
  // Opens a list file in the text editor, without waiting and ignoring the outcome.
  virtual void LaunchEditor(const std::string& file_name) = 0;
  // The seconds, 0 to 59, of the current local time.
  virtual int CurrentSecond() = 0;
};
