#pragma once
// The desktop services the game uses besides its files: the local clock and
// the text editor.

#include <string>

// The seconds, 0 to 59, of the current local time of day.
int LocalSecond();

// Opens a file of the working directory in the desktop's text editor: the
// opener for text files (xdg-open, found on PATH) started with the file name
// as its one argument, without a shell, in the working directory. Does not
// wait for it and ignores whether it could be started.
void OpenInTextEditor(const std::string& file_name);
