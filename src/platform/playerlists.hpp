#pragma once
// The player's own word lists.
//
// Started from the desktop's menu, the game plays in a folder of the
// player's own: on Linux $XDG_DATA_HOME/ordfange/ordlister (by default
// ~/.local/share/ordfange/ordlister), on Windows %APPDATA%\Ordfange\ordlister
// (the Start menu entry that the installer makes). The first start creates it and copies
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
#include <string_view>

// A failure to ready a folder of lists: complete Danish text in UTF-8 (the
// folder and the system's reason).
class FolderError : public std::runtime_error {
 public:
  explicit FolderError(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr const char* kOfferedSamplesFile = ".eksempellister";

#ifdef _WIN32
// The player's list folder, under the folder that APPDATA names. Throws
// FolderError when APPDATA is not set to an absolute path.
std::filesystem::path PlayerListFolder();

// The sample lists installed with the game: the folder "ordlister" beside the
// program. Empty when there is none (a program run from its build folder).
std::filesystem::path InstalledSampleLists();

// Text between the Windows API's UTF-16 and the UTF-8 of these messages and
// of the command line.
std::string WideToUtf8(std::wstring_view wide);
std::wstring Utf8ToWide(std::string_view text);
#else
// The player's list folder for these values of XDG_DATA_HOME and HOME (either
// may be null). XDG_DATA_HOME counts only when it is an absolute path; without
// HOME the home folder of the user's account is used. Throws FolderError when
// there is no home folder at all.
std::filesystem::path PlayerListFolder(const char* xdg_data_home, const char* home);

// The sample lists installed with the game: the data folder beside the
// program's own installation, else the one it was built for. Empty when
// neither exists (a program run from its build folder).
std::filesystem::path InstalledSampleLists();
#endif

// Creates the folder (and any missing parents, readable by the player only)
// when it is missing, and copies into it every sample list (a regular file
// named *.txt in any letter case) of `samples` that has not been offered
// before. Copies are created exclusively, so nothing that exists is
// replaced; on Windows they are ordinary files the player may change, also
// when the installed samples are read-only. An empty `samples` copies
// nothing and leaves the record alone. Throws FolderError.
void PreparePlayerListFolder(const std::filesystem::path& folder, const std::filesystem::path& samples);

// Checks that the working directory the game was started in can be read,
// so that a folder the game cannot use is told, by its name, rather than
// played as if it held no lists. Throws FolderError.
void CheckWorkingFolder();

// Makes the folder the process's working directory. Throws FolderError.
void EnterListFolder(const std::filesystem::path& folder);
