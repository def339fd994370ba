#include "playerlists.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "../core/text.hpp"
#include "newfile.hpp"
#include "systemerror.hpp"

#if !defined(ORDFANGE_SAMPLE_LISTS) || !defined(ORDFANGE_SAMPLE_LISTS_FROM_PROGRAM)
#error "the build defines where the sample lists are installed"
#endif

namespace fs = std::filesystem;

namespace {

// The system's reason in Danish where the catalogue has it, in UTF-8 as the
// rest of the message.
std::string Reason(int error) {
  if (const auto code = FileErrorOf(error)) return cp1252::ToUtf8(NamedFileErrorText(*code));
  return std::strerror(error);
}

[[noreturn]] void Fail(const std::string& what, int error) { throw FolderError(what + ": " + Reason(error)); }

// Creates every missing folder of the path, readable by the player only.
void CreateFolders(const fs::path& folder) {
  fs::path partial;
  for (const fs::path& part : folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      Fail(FolderFailureUtf8(FolderOperation::Create, folder.string()), errno);
    }
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) Fail(FolderFailureUtf8(FolderOperation::Create, folder.string()), errno);
  if (!S_ISDIR(info.st_mode)) Fail(FolderFailureUtf8(FolderOperation::Create, folder.string()), EEXIST);
}

// A file name as the game compares list names: without regard to letter
// case where the name is Windows-1252 text, byte for byte otherwise.
std::string CaseKey(const std::string& name) {
  const auto ansi = cp1252::FromUtf8(name);
  return ansi ? "1" + FoldCase(*ansi) : "0" + name;
}

bool IsListName(const std::string& name) { return name.size() > kListExtension.size() && HasListExtension(name); }

std::vector<std::string> SampleNames(const fs::path& samples) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(samples, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kind_error;
    if (IsListName(name) && it->is_regular_file(kind_error)) names.push_back(name);
  }
  if (error) Fail(SamplesUnreadableUtf8(samples.string()), error.value());
  std::sort(names.begin(), names.end());
  return names;
}

std::set<std::string> FolderKeys(const fs::path& folder) {
  std::set<std::string> keys;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    keys.insert(CaseKey(it->path().filename().string()));
  }
  if (error) Fail(FolderFailureUtf8(FolderOperation::Read, folder.string()), error.value());
  return keys;
}

// Reads a whole file into bytes; gives 0, or the error that stopped it. (Plain
// reads rather than streams: the page's build then carries no locales.)
int ReadAll(const fs::path& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return error;
}

// The names of the record, one a line; a record that cannot be read names none.
std::set<std::string> ReadOffered(const fs::path& record) {
  std::set<std::string> names;
  std::string bytes;
  ReadAll(record, bytes);
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    if (end > start) names.insert(bytes.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Writes a new file whole, aside, and names it; gives false, changing
// nothing, when one of that name exists.
bool CreateExclusively(const fs::path& path, std::string_view bytes, const std::string& what) {
  NewFile fresh(path.parent_path().string());
  if (fresh.error() != 0) Fail(what, fresh.error());
  if (const int error = fresh.WriteAndClose(bytes)) Fail(what, error);
  const int error = fresh.PlaceWithoutReplacing(path.string());
  if (error == EEXIST) return false;
  if (error != 0) Fail(what, error);
  return true;
}

std::string ReadWhole(const fs::path& path, const std::string& what) {
  std::string bytes;
  if (const int error = ReadAll(path, bytes); error != 0) Fail(what, error);
  return bytes;
}

}  // namespace

fs::path PlayerListFolder(const char* xdg_data_home, const char* home) {
  if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute()) {
    return fs::path(xdg_data_home) / "ordfange" / "ordlister";
  }
  std::string home_folder = home != nullptr ? home : "";
  if (home_folder.empty()) {
    std::vector<char> buffer(16384);
    passwd account{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &account, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
      home_folder = found->pw_dir;
    }
  }
  if (home_folder.empty()) {
    throw FolderError(std::string(kNoPlayerFolder));
  }
  return fs::path(home_folder) / ".local" / "share" / "ordfange" / "ordlister";
}

fs::path InstalledSampleLists() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path beside = (program.parent_path() / ORDFANGE_SAMPLE_LISTS_FROM_PROGRAM).lexically_normal();
    if (fs::is_directory(beside, error)) return beside;
  }
  if (fs::is_directory(ORDFANGE_SAMPLE_LISTS, error)) return ORDFANGE_SAMPLE_LISTS;
  return {};
}

void PreparePlayerListFolder(const fs::path& folder, const fs::path& samples) {
  CreateFolders(folder);
  if (samples.empty()) return;

  const fs::path record = folder / kOfferedSamplesFile;
  std::set<std::string> offered = ReadOffered(record);
  const std::vector<std::string> names = SampleNames(samples);
  if (std::all_of(names.begin(), names.end(), [&](const std::string& name) { return offered.count(name); })) return;

  const std::set<std::string> present = FolderKeys(folder);
  for (const std::string& name : names) {
    if (!offered.insert(name).second || present.count(CaseKey(name))) continue;
    const std::string what = SampleNotCopiedUtf8((samples / name).string(), folder.string());
    CreateExclusively(folder / name, ReadWhole(samples / name, what), what);
  }

  // The record is replaced whole, so that a failure never leaves half of it.
  std::string lines;
  for (const std::string& name : offered) lines += name + "\n";
  const std::string what = RecordNotSavedUtf8(record.string());
  NewFile fresh(folder.string());
  if (fresh.error() != 0) Fail(what, fresh.error());
  if (const int error = fresh.WriteAndClose(lines)) Fail(what, error);
  if (const int error = fresh.PlaceReplacing(record.string())) Fail(what, error);
}

void CheckWorkingFolder() {
  int error = 0;
  struct stat info {};
  if (::stat(".", &info) != 0) {
    error = errno;
  } else if (info.st_nlink == 0) {
    error = ENOENT;  // deleted, though still open as the working directory
  } else if (DIR* dir = ::opendir(".")) {
    ::closedir(dir);
    return;
  } else {
    error = errno;
  }
  std::error_code unknown;
  std::string name = fs::current_path(unknown).string();
  if (unknown) {
    // A folder deleted meanwhile has no path left; the shell's record of it
    // still names it.
    const char* shell = std::getenv("PWD");
    name = shell != nullptr ? shell : ".";
  }
  Fail(FolderFailureUtf8(FolderOperation::Use, name), error);
}

void EnterListFolder(const fs::path& folder) {
  if (::chdir(folder.c_str()) != 0) Fail(FolderFailureUtf8(FolderOperation::Use, folder.string()), errno);
}
