/*
 * Readies the player's folder of lists on Windows through the wide system calls. One function
 * works out the folder from the environment, another finds the samples beside the program, and a
 * third creates the folder and copies in the samples its record does not name yet. The working
 * directory can be switched there once the folder exists. Paths stay UTF-16 for the system, while
 * messages and the record are UTF-8, so names pass through the two converters. The helpers return
 * or throw system error codes, and every failure reported leaves as a FolderError.
 */
#include "playerlists.hpp"

#include <windows.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "systemerror.hpp"

namespace fs = std::filesystem;

namespace {

// The reason is converted because the text before it is already UTF-8.
[[noreturn]] void Fail(const std::string& what, DWORD error) {
  throw FolderError(what + ": " + cp1252::ToUtf8(FileErrorReason(error)));
}

bool IsFolder(const fs::path& path) {
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // as a folder.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void CreateFolders(const fs::path& folder) {
  // Starting from the root keeps the loop from trying to create a drive: for C:\A\B it makes C:\A,
  // then C:\A\B.
  fs::path partial = folder.root_path();
  for (const fs::path& part : folder.relative_path()) {
    partial /= part;
    if (!CreateDirectoryW(partial.c_str(), nullptr)) {
      // Kept at once, since the call in IsFolder can overwrite the last error.
      const DWORD error = GetLastError();
      // A share's root or a folder the player may not list still counts if
      // it is there.
      if (error != ERROR_ALREADY_EXISTS && !IsFolder(partial)) Fail(FolderFailureUtf8(FolderOperation::Create, WideToUtf8(folder.native())), error);
    }
  }
  // ERROR_ALREADY_EXISTS is also what a plain file of that name gives, so the loop alone does not
  // prove that the path ends in a folder.
  if (!IsFolder(folder)) Fail(FolderFailureUtf8(FolderOperation::Create, WideToUtf8(folder.native())), ERROR_DIRECTORY);
}

// The length test refuses a name that is nothing but the extension.
bool IsListName(std::string_view name) { return name.size() > kListExtension.size() && HasListExtension(name); }

std::vector<std::wstring> SampleNames(const fs::path& samples) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  // The mask takes everything, "." and ".." included; the directory test drops those, and the long
  // name decides the rest.
  const HANDLE search = FindFirstFileW((samples / L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) Fail(SamplesUnreadableUtf8(WideToUtf8(samples.native())), GetLastError());
  do {
    const std::wstring name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsListName(WideToUtf8(name))) {
      names.push_back(name);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// Reads a whole file; gives 0, or the error that stopped it.
DWORD ReadAll(const fs::path& path, std::string& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  DWORD error = 0;
  char buffer[16384];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      error = GetLastError();
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  return error;
}

// The names of the record (UTF-8), one a line; a record that cannot be read names none.
std::set<std::string> ReadOffered(const fs::path& record) {
  std::set<std::string> names;
  std::string bytes;
  ReadAll(record, bytes);
  for (std::size_t start = 0; start < bytes.size();) {
    // A last line without a newline still counts, as min turns npos into the size.
    // "a.txt\n\nb.txt" gives 0 to 5, skips the empty line at 6, then gives 7 to 12.
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    if (end > start) names.insert(bytes.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Writes a new file; gives false, changing nothing, when one of that name
// exists in any letter case (the file system tells none apart).
bool CreateExclusively(const fs::path& path, std::string_view bytes, const std::string& what) {
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
    Fail(what, error);
  }
  DWORD error = 0;
  while (!bytes.empty() && error == 0) {
    DWORD written = 0;
    // At most 1 MiB goes in one call, so the size fits a DWORD: 2,500,000 bytes go as 1,048,576
    // twice and then 402,848.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
      error = GetLastError();
    } else if (written == 0) {
      error = ERROR_WRITE_FAULT;
    }
    bytes.remove_prefix(written);
  }
  if (!CloseHandle(file) && error == 0) error = GetLastError();
  if (error != 0) {
    // Half a list left here would count as the player's own at the next start and block the copy.
    // The handle is closed first because it was opened without sharing, which would make the
    // deletion fail.
    DeleteFileW(path.c_str());
    Fail(what, error);
  }
  return true;
}

}  // namespace

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  // The first call only measures. With the length given, no terminator is counted: "Ærø" is 3
  // units and 5 bytes.
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
}

std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

fs::path PlayerListFolder() {
  std::wstring appdata(32768, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", appdata.data(), static_cast<DWORD>(appdata.size()));
  // Zero means unset or empty; a length not below the buffer's means that the value did not fit.
  if (length == 0 || length >= appdata.size()) throw FolderError(std::string(kNoPlayerFolderWindows));
  appdata.resize(length);
  const fs::path base(appdata);
  if (!base.is_absolute()) throw FolderError(std::string(kNoPlayerFolderWindows));
  return base / L"Ordfange" / L"ordlister";
}

fs::path InstalledSampleLists() {
  std::wstring program(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
  // A path cut short is reported as the full buffer size, so it is refused too.
  if (length == 0 || length >= program.size()) return {};
  program.resize(length);
  const fs::path beside = fs::path(program).parent_path() / L"ordlister";
  return IsFolder(beside) ? beside : fs::path();
}

void PreparePlayerListFolder(const fs::path& folder, const fs::path& samples) {
  CreateFolders(folder);
  if (samples.empty()) return;

  const fs::path record = folder / kOfferedSamplesFile;
  std::set<std::string> offered = ReadOffered(record);
  const std::vector<std::wstring> names = SampleNames(samples);
  bool changed = false;
  for (const std::wstring& name : names) {
    // The insert both tests and marks the name. Names already in the record stay there even when
    // their sample is no longer installed.
    if (!offered.insert(WideToUtf8(name)).second) continue;
    changed = true;
    const std::string what = SampleNotCopiedUtf8(WideToUtf8((samples / name).native()), WideToUtf8(folder.native()));
    std::string bytes;
    if (const DWORD error = ReadAll(samples / name, bytes); error != 0) Fail(what, error);
    // A false result is ignored on purpose: the player's own list stays, and the sample still
    // counts as offered.
    CreateExclusively(folder / name, bytes, what);
  }
  if (!changed) return;

  // The record is replaced whole, so that a failure never leaves half of it.
  std::string lines;
  for (const std::string& name : offered) lines += name + "\n";
  const fs::path fresh = folder / (std::string(kOfferedSamplesFile) + ".ny");
  const std::string what = RecordNotSavedUtf8(WideToUtf8(record.native()));
  // A leftover from an interrupted start would make the exclusive creation refuse; usually there
  // is none, so the outcome is not checked.
  DeleteFileW(fresh.c_str());
  CreateExclusively(fresh, lines, what);
  if (!MoveFileExW(fresh.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    // Read before the deletion, which may set an error of its own.
    const DWORD error = GetLastError();
    DeleteFileW(fresh.c_str());
    Fail(what, error);
  }
}

// This changes the directory for the whole process, so relative names resolve here afterwards. The
// folder must already exist.
void EnterListFolder(const fs::path& folder) {
  if (!SetCurrentDirectoryW(folder.c_str())) {
    Fail(FolderFailureUtf8(FolderOperation::Use, WideToUtf8(folder.native())), GetLastError());
  }
}
