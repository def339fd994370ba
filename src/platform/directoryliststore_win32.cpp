// Word lists kept as files in the process's working directory (Windows).
//
// Names and contents are the core's Windows-1252 bytes. Names reach the
// system through the wide functions, converted by our own table, so that
// what the game finds and creates does not depend on the system's code page;
// a name that Windows-1252 cannot spell exactly is no list. Each name is
// made a full path with the long-path prefix, so that a deep folder or a long
// category still works. The file system itself matches names without regard
// to letter case, so no lookup of our own is needed. A name that is not a
// plain file name of the working directory (a separator, a drive, a
// wildcard, a device) is refused before the system sees it.
#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "../core/catalogue.hpp"
#include "../core/ioerror.hpp"
#include "../core/text.hpp"
#include "directoryliststore.hpp"
#include "systemerror.hpp"
#include "widetext_win32.hpp"

namespace {

[[noreturn]] void Fail(ListOperation operation, const std::string& category, const std::string& reason) {
  throw IoError(ListFileError(operation, category, reason));
}

[[noreturn]] void FailWith(ListOperation operation, const std::string& category, DWORD error) {
  Fail(operation, category, FileErrorReason(error));
}

// Whether a file name's stem (the part before its first full stop, trailing
// spaces dropped) names one of the devices Windows reserves in every folder.
bool IsDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string folded = FoldCase(stem);
  static constexpr std::array<std::string_view, 6> kFixed = {"con", "prn", "aux", "nul", "conin$", "conout$"};
  if (std::find(kFixed.begin(), kFixed.end(), folded) != kFixed.end()) return true;
  if (folded.size() != 4 || (folded.compare(0, 3, "com") != 0 && folded.compare(0, 3, "lpt") != 0)) return false;
  const unsigned char digit = static_cast<unsigned char>(folded[3]);
  // The digits 0-9 and the superscripts 1, 2 and 3 of the code page.
  return (digit >= '0' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

// The file name of a category, refusing names that would reach outside the
// working directory or that no file name can hold, before anything is done.
std::string PlainFileName(ListOperation operation, const std::string& category) {
  for (const char c : category) {
    if (static_cast<unsigned char>(c) < 32) Fail(operation, category, FileErrorText(FileError::ControlCharacterInName));
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
      Fail(operation, category, ForbiddenCharacterText(c));
    }
  }
  std::string name = ListFileName(category);
  if (IsDeviceName(name)) Fail(operation, category, FileErrorText(FileError::DeviceName));
  return name;
}

// The full path of a name in the working directory, with the prefix that
// lifts the limit of 260 characters. The prefix also turns off the system's
// own reading of the name (relative names, devices, trailing dots), which is
// why the full path is made first and the devices are refused before.
std::wstring LongPath(const std::wstring& name) {
  DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  std::wstring full;
  while (size != 0) {
    full.resize(size);
    const DWORD length = ::GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    if (length < size) {
      full.resize(length);
      break;
    }
    size = length;
  }
  if (full.empty()) return name;  // the system will report what is wrong
  const std::wstring_view path = full;
  if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return full;
  if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  // Gives up the handle, for a close whose outcome the caller checks.
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_;
};

// The name a file has in the working directory, in its own letter case, or
// nothing when there is none.
std::optional<std::wstring> ExistingName(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  ::FindClose(search);
  return std::wstring(found.cFileName);
}

// A new file in the working directory, created exclusively, that a whole
// list is written into before it takes the list's place. Its name starts
// with a full stop and ends in no ".txt", so no search lists it; it is not
// marked hidden, since the list it becomes must not be. Removed unless Keep().
class FreshFile {
 public:
  FreshFile(ListOperation operation, const std::string& category) {
    static unsigned counter = 0;
    for (;;) {
      path_ = LongPath(L".ordfange-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
                       L".ny");
      handle_ = ::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) return;
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) FailWith(operation, category, error);
    }
  }
  ~FreshFile() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    if (!kept_) ::DeleteFileW(path_.c_str());
  }
  FreshFile(const FreshFile&) = delete;
  FreshFile& operator=(const FreshFile&) = delete;

  const std::wstring& path() const { return path_; }
  // Writes all of bytes and closes the file; the system's error, or 0.
  DWORD WriteAndClose(std::string_view bytes) {
    DWORD error = 0;
    while (error == 0 && !bytes.empty()) {
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD count = 0;
      if (!::WriteFile(handle_, bytes.data(), wanted, &count, nullptr)) {
        error = ::GetLastError();
      } else if (count == 0) {
        error = ERROR_DISK_FULL;
      }
      bytes.remove_prefix(count);
    }
    // On the disk before it is named, so a crash leaves the old list or the new.
    if (error == 0 && !::FlushFileBuffers(handle_)) error = ::GetLastError();
    if (!::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) && error == 0) error = ::GetLastError();
    return error;
  }
  void Keep() { kept_ = true; }

 private:
  std::wstring path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool kept_ = false;
};

class FileReader : public ListReader {
 public:
  FileReader(HANDLE handle, std::string category) : file_(handle), category_(std::move(category)) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD count = 0;
    if (!::ReadFile(file_.get(), buffer, wanted, &count, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
      FailWith(ListOperation::Read, category_, error);
    }
    return count;
  }

 private:
  Handle file_;
  std::string category_;
};

// A new list, gathered in memory (the game writes a few hundred bytes at
// most) and written whole into a fresh file at Close, which then takes the
// list's name unless a list of that name appeared meanwhile: a failed
// creation (a full disk) leaves nothing, and another copy of the game never
// reads the list in part.
class NewListWriter : public ListWriter {
 public:
  NewListWriter(std::wstring path, std::string category) : path_(std::move(path)), category_(std::move(category)) {}

  void Write(std::string_view bytes) override { bytes_.append(bytes); }

  void Close() override {
    FreshFile fresh(ListOperation::Create, category_);
    if (const DWORD error = fresh.WriteAndClose(bytes_)) FailWith(ListOperation::Write, category_, error);
    // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file.
    if (!::MoveFileExW(fresh.path().c_str(), path_.c_str(), MOVEFILE_WRITE_THROUGH)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return;
      FailWith(ListOperation::Create, category_, error);
    }
    fresh.Keep();
    created_ = true;
  }

  bool Created() const override { return created_; }

 private:
  std::wstring path_;
  std::string category_;
  std::string bytes_;
  bool created_ = false;
};

}  // namespace

std::vector<DirEntry> DirectoryListStore::Search() {
  std::vector<DirEntry> entries;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(LongPath(Wide(ListFileName("*"))).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    // A name Windows-1252 cannot spell exactly is no category: "Łódź.txt"
    // is not "Lódz.txt", which may be another list.
    auto name = NarrowExact(found.cFileName);
    // The mask also matches a long name through its short 8.3 alias
    // ("notes.txtx" as NOTES~1.TXT), so the long name is checked again.
    if (!name || !HasListExtension(*name)) continue;
    const auto size = static_cast<std::int64_t>((std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow);
    entries.push_back(DirEntry{std::move(*name), size});
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return entries;
}

std::unique_ptr<ListReader> DirectoryListStore::OpenList(const std::string& category) {
  constexpr ListOperation what = ListOperation::Open;
  const std::wstring path = LongPath(Wide(PlainFileName(what, category)));
  // Read access only, so a list marked read-only is read too; and shared
  // with every other program, so that a list an editor or another copy of
  // the game holds open, or is saving, is read all the same.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      FailWith(what, category, ERROR_DIRECTORY);
    }
    FailWith(what, category, error);
  }
  auto reader = std::make_unique<FileReader>(handle, category);
  if (::GetFileType(handle) != FILE_TYPE_DISK) Fail(what, category, FileErrorText(FileError::NotRegularFile));
  return reader;
}

void DirectoryListStore::CheckName(const std::string& category) {
  // A name in a folder is at most 255 UTF-16 units, one a character here.
  if (PlainFileName(ListOperation::Create, category).size() > 255) {
    Fail(ListOperation::Create, category, FileErrorText(FileError::NameTooLong));
  }
}

std::unique_ptr<ListWriter> DirectoryListStore::CreateList(const std::string& category) {
  constexpr ListOperation what = ListOperation::Create;
  const std::string plain = PlainFileName(what, category);
  if (plain.size() > 255) Fail(what, category, FileErrorText(FileError::NameTooLong));
  const std::wstring path = LongPath(Wide(plain));
  // The file system finds an existing list whatever the case of its name.
  if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return nullptr;
  return std::make_unique<NewListWriter>(path, category);
}

std::string DirectoryListStore::FileName(const std::string& category) {
  return PlainFileName(ListOperation::Open, category);
}

void DirectoryListStore::ReplaceList(const std::string& category, std::string_view bytes) {
  constexpr ListOperation what = ListOperation::Save;
  const std::string plain = PlainFileName(what, category);
  if (plain.size() > 255) Fail(what, category, FileErrorText(FileError::NameTooLong));
  // The list is renamed in place under the name it has, so that the rename
  // keeps its letter case rather than taking the category's.
  const std::wstring path = LongPath(ExistingName(LongPath(Wide(plain))).value_or(Wide(plain)));
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    FailWith(what, category, ERROR_DIRECTORY);
  }
  // Windows refuses to replace a read-only file, but not every system that
  // runs Windows programs does; a list marked so is kept on all of them.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    FailWith(what, category, ERROR_ACCESS_DENIED);
  }
  FreshFile fresh(what, category);
  if (const DWORD error = fresh.WriteAndClose(bytes)) FailWith(what, category, error);
  if (!::MoveFileExW(fresh.path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    FailWith(what, category, ::GetLastError());
  }
  fresh.Keep();
}

void DirectoryListStore::DeleteList(const std::string& category) {
  constexpr ListOperation what = ListOperation::Delete;
  const std::wstring path = LongPath(Wide(PlainFileName(what, category)));
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) FailWith(what, category, ::GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) FailWith(what, category, ERROR_DIRECTORY);
  if (!::DeleteFileW(path.c_str())) FailWith(what, category, ::GetLastError());
}
