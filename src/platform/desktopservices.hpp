#pragma once
// The desktop services the game uses besides its files: the local clock and
// the text editor.

#include <string>

// The seconds, 0 to 59, of the current local time of day.
int LocalSecond();

// Opens a file of the working directory in the desktop's text editor, in the
// working directory, without a shell. On Linux that is the opener for text
// files (xdg-open, found on PATH) with the file name as its one argument; on
// Windows the system's notepad.exe with the command line "notepad.exe "
// followed by the file name. Does not wait for it and ignores whether it
// could be started.
void OpenInTextEditor(const std::string& file_name);

#ifdef _WIN32
// The application's title, shown on the taskbar and as the error box's
// caption: the program file's name without its folder, cut before its first
// full stop, every letter after the first in lower case (ORDFANGE.EXE gives
// "Ordfange").
std::string ApplicationTitle();
#endif
