#pragma once
// The desktop services the game uses besides its files: the local clock and
// the text editor.

#include <string>
#include <string_view>

#include "../core/liststore.hpp"
#include "../core/services.hpp"
#include "clock.hpp"

// Opens a file of the working directory in the desktop's text editor, in the
// working directory, without a shell. On Linux that is the opener for text
// files (xdg-open, found on PATH) with the file name (UTF-8) as its one
// argument; on Windows the system's notepad.exe with NotepadCommandLine for
// the file name (Windows-1252, as the list store gives it). Does not wait
// for it and ignores whether it could be started.
void OpenInTextEditor(const std::string& file_name);

// Notepad's command line for a file: "notepad.exe " and the name between
// double quotes. Notepad takes the rest of its line as the name but skips
// leading spaces, so unquoted "  Kat.txt" would open "Kat.txt". A list's name
// holds no double quote (Windows refuses it in a file name).
inline std::string NotepadCommandLine(std::string_view file_name) {
  return "notepad.exe \"" + std::string(file_name) + "\"";
}

// The game's services on a desktop: the local clock, and the text editor
// started on a list's file, named as the list store names it in the file
// system (so the name's encoding stays here), without waiting for it.
class DesktopServices : public Services {
 public:
  // The store must outlive the services.
  explicit DesktopServices(ListStore& store) : store_(store) {}
  int CurrentSecond() override { return LocalSecond(); }
  EditorState EditList(const std::string& category) override {
    OpenInTextEditor(store_.FileName(category));
    return EditorState::GoesOn;
  }

 private:
  ListStore& store_;
};

#ifdef _WIN32
// The application's title, shown on the taskbar and as the error box's
// caption: the program file's name without its folder, cut before its first
// full stop, every letter after the first in lower case (ORDFANGE.EXE gives
// "Ordfange").
std::string ApplicationTitle();
#endif
