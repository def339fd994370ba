// Word lists kept as files in the process's working directory (Windows).
//
// The program is an ANSI program: names and contents are the bytes the core
// uses, and the file system itself matches names without regard to letter
// case, so no lookup of our own is needed. A name that is not a plain file
// name of the working directory (a separator, a drive, a wildcard, a device)
// is refused before the system sees it.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "../core/ioerror.hpp"
#include "../core/text.hpp"
#include "directoryliststore.hpp"

namespace {

constexpr std::string_view kExtension = ".txt";

// The system's reason for a failure, in Danish where the game's users are
// likely to meet it, else in the system's own words.
std::string Reason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: return Ansi("filen findes ikke");
    case ERROR_ACCESS_DENIED: return Ansi("adgang nægtet");
    case ERROR_DIRECTORY: return Ansi("det er en mappe");
    case ERROR_WRITE_PROTECT: return Ansi("drevet er skrivebeskyttet");
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return Ansi("disken er fuld");
    case ERROR_FILE_TOO_LARGE: return Ansi("filen er for stor");
    case ERROR_FILENAME_EXCED_RANGE: return Ansi("navnet er for langt");
    case ERROR_INVALID_NAME: return Ansi("navnet er ugyldigt");
    case ERROR_TOO_MANY_OPEN_FILES: return Ansi("for mange åbne filer");
    case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: return Ansi("filen er i brug");
    case ERROR_CRC: case ERROR_READ_FAULT: case ERROR_WRITE_FAULT: case ERROR_NOT_READY:
      return Ansi("fejl ved læsning eller skrivning på disken");
    default: break;
  }
  char* text = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = length != 0 ? std::string(text, length) : "fejl " + std::to_string(error);
  if (text != nullptr) ::LocalFree(text);
  // The front end ends the message with its own full stop.
  while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ' ||
                             reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

[[noreturn]] void Fail(const std::string& what, const std::string& category, const std::string& reason) {
  throw IoError("Filen \"" + category + ".txt\" kan ikke " + what + ": " + reason);
}

[[noreturn]] void FailWith(const std::string& what, const std::string& category, DWORD error) {
  Fail(what, category, Reason(error));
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
std::string PlainFileName(const std::string& what, const std::string& category) {
  for (const char c : category) {
    if (static_cast<unsigned char>(c) < 32) Fail(what, category, Ansi("navnet må ikke indeholde styretegn"));
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
      Fail(what, category, Ansi("navnet må ikke indeholde \"") + c + "\"");
    }
  }
  const std::string name = category + std::string(kExtension);
  if (IsDeviceName(name)) Fail(what, category, Ansi("navnet hører til en enhed i Windows"));
  return name;
}

bool EndsWithExtension(std::string_view name) {
  return name.size() >= kExtension.size() && FoldCase(name.substr(name.size() - kExtension.size())) == kExtension;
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

class FileReader : public ListReader {
 public:
  FileReader(HANDLE handle, std::string category) : file_(handle), category_(std::move(category)) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD count = 0;
    if (!::ReadFile(file_.get(), buffer, wanted, &count, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
      FailWith(Ansi("læses"), category_, error);
    }
    return count;
  }

 private:
  Handle file_;
  std::string category_;
};

class FileWriter : public ListWriter {
 public:
  FileWriter(HANDLE handle, std::string category) : file_(handle), category_(std::move(category)) {}

  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD count = 0;
      if (!::WriteFile(file_.get(), bytes.data(), wanted, &count, nullptr)) {
        FailWith("skrives", category_, ::GetLastError());
      }
      if (count == 0) FailWith("skrives", category_, ERROR_DISK_FULL);
      bytes.remove_prefix(count);
    }
  }

  void Close() override {
    if (!::CloseHandle(file_.release())) FailWith("gemmes", category_, ::GetLastError());
  }

 private:
  Handle file_;
  std::string category_;
};

}  // namespace

std::vector<DirEntry> DirectoryListStore::Search() {
  std::vector<DirEntry> entries;
  WIN32_FIND_DATAA found{};
  const HANDLE search = ::FindFirstFileA("*.txt", &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::string_view name = found.cFileName;
    // The mask also matches a long name through its short 8.3 alias
    // ("notes.txtx" as NOTES~1.TXT), so the long name is checked again. A
    // "?" stands for a character the ANSI code page lacks: no category
    // could name such a file.
    if (!EndsWithExtension(name) || name.find('?') != std::string_view::npos) continue;
    const auto size = static_cast<std::int64_t>((std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow);
    entries.push_back(DirEntry{std::string(name), size});
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  return entries;
}

std::unique_ptr<ListReader> DirectoryListStore::OpenList(const std::string& category) {
  const std::string what = Ansi("åbnes");
  const std::string name = PlainFileName(what, category);
  // Read access only, so a list marked read-only is read too; others may
  // read the list meanwhile but not change it.
  const HANDLE handle = ::CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesA(name.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      FailWith(what, category, ERROR_DIRECTORY);
    }
    FailWith(what, category, error);
  }
  auto reader = std::make_unique<FileReader>(handle, category);
  if (::GetFileType(handle) != FILE_TYPE_DISK) Fail(what, category, Ansi("det er ikke en almindelig fil"));
  return reader;
}

std::unique_ptr<ListWriter> DirectoryListStore::CreateList(const std::string& category) {
  const std::string what = "oprettes";
  const std::string name = PlainFileName(what, category);
  // CREATE_NEW never opens, and so never truncates, an existing file; the
  // file system finds one whatever the case of its name.
  const HANDLE handle =
      ::CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return nullptr;
    FailWith(what, category, error);
  }
  return std::make_unique<FileWriter>(handle, category);
}

std::string DirectoryListStore::FileName(const std::string& category) {
  return PlainFileName(Ansi("åbnes"), category);
}
