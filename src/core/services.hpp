#pragma once
// What the game needs from its surroundings besides the player's answers and
// its list files: the clock and the text editor. The desktops implement it
// with the platform layer; the tests with a set second and a record of edits.

#include <string>

// What became of an editor started on a list.
enum class EditorState {
  GoesOn,    // started, and the game goes on at once (the desktops' editors)
  Waits,     // open, and the game waits until the front end says it closed
  InWindow,  // none here: the window logic opens the list in the window's own
             // editor, and the game waits until it is closed
};

class Services {
 public:
  virtual ~Services() = default;
  // The seconds, 0 to 59, of the current local time.
  virtual int CurrentSecond() = 0;
  // Opens a category's list (Windows-1252, as the game names it) in the
  // text editor; the platform turns the category into its file's name. A
  // front end without an editor of its own opens nothing and says InWindow.
  virtual EditorState EditList(const std::string& category) = 0;
};
