#pragma once
// The player's own word lists (POSIX).
//
// Started from the desktop's menu, the game plays in a folder of the
// player's own, $XDG_DATA_HOME/ordfange/ordlister (by default
// ~/.local/share/ordfange/ordlister). The first start creates it and copies
// the sample lists installed with the game into it. The names of the sample
// lists offered so far are kept in the hidden file kOfferedSamplesFile in
// that folder, so that:
// - a list the player already has, under any letter case, is never
//   overwritten;
// - a sample list the player deleted is not brought back;
// - a sample list that a later version of the game installs is still offered.
// Deleting the whole folder starts afresh.

#include <filesystem>
#include <stdexcept>
#include <string>

// A failure to ready a folder of lists: complete Danish text in UTF-8 (the
// folder and the system's reason).
class FolderError : public std::runtime_error {
 public:
  explicit FolderError(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr const char* kOfferedSamplesFile = ".eksempellister";

// The player's list folder for these values of XDG_DATA_HOME and HOME (either
// may be null). XDG_DATA_HOME counts only when it is an absolute path; without
// HOME the home folder of the user's account is used. Throws FolderError when
// there is no home folder at all.
std::filesystem::path PlayerListFolder(const char* xdg_data_home, const char* home);

// The sample lists installed with the game: the data folder beside the
// program's own installation, else the one it was built for. Empty when
// neither exists (a program run from its build folder).
std::filesystem::path InstalledSampleLists();

// Creates the folder (and any missing parents, readable by the player only)
// when it is missing, and copies into it every sample list (a regular file
// named *.txt in any letter case) of `samples` that has not been offered
// before. Copies are created exclusively, so nothing that exists is
// replaced. An empty `samples` copies nothing and leaves the record alone.
// Throws FolderError.
void PreparePlayerListFolder(const std::filesystem::path& folder, const std::filesystem::path& samples);

// Checks that the working directory the game was started in can be read,
// so that a folder the game cannot use is told, by its name, rather than
// played as if it held no lists. Throws FolderError.
void CheckWorkingFolder();

// Makes the folder the process's working directory. Throws FolderError.
void EnterListFolder(const std::filesystem::path& folder);
