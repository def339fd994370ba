#pragma once
// The program's command line. Every text here is UTF-8, for the terminal.
//
//   ordfange                      plays with the lists of the working directory
//   ordfange --ordlister MAPPE    plays with the lists of MAPPE
//   ordfange --egne-ordlister     plays with the player's own lists (see playerlists.hpp);
//                                 the desktop's menu entry starts the game this way
//   ordfange --help | --version   answers on standard output and ends

#include <string>
#include <vector>

struct CommandLine {
  enum class Action { Play, Help, Version, Error };
  enum class Folder { Working, Given, Player };

  Action action = Action::Play;
  Folder folder = Folder::Working;  // where the lists are, for Play
  std::string given_folder;         // the folder named by --ordlister
  std::string error;                // for Error: what is wrong, in Danish, one line
};

// Reads the arguments that follow the program's name. --help and --version
// end the reading where they stand; the first argument that is not
// understood gives Error.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The answer to --help, in Danish.
std::string HelpText();

// The answer to --version: the program's name and version.
std::string VersionText();

// What to print on standard error for a command line that was not
// understood: the error and how to get help.
std::string UsageErrorText(const CommandLine& command);

// The exit code for a command line that was not understood.
inline constexpr int kUsageExitCode = 2;
