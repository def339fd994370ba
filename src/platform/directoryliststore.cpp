#include "directoryliststore.hpp"

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "../core/ioerror.hpp"
#include "../core/text.hpp"
#include "newfile.hpp"
#include "systemerror.hpp"

namespace {

[[noreturn]] void Fail(ListOperation operation, const std::string& category, const std::string& reason) {
  throw IoError(ListFileError(operation, category, reason));
}

[[noreturn]] void FailErrno(ListOperation operation, const std::string& category, int error) {
  Fail(operation, category, FileErrorReason(error));
}

// The file name of a category, refusing names that would reach outside the
// working directory or that no file name can hold.
std::string PlainFileName(ListOperation operation, const std::string& category) {
  if (category.find('/') != std::string::npos || category.find('\0') != std::string::npos) {
    Fail(operation, category, ForbiddenCharacterText('/'));
  }
  return ListFileName(cp1252::ToUtf8(category));
}

// An open directory stream, closed however the scan that holds it ends.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

DirHandle OpenWorkingDirectory() { return DirHandle(::opendir(".")); }

// The name of an existing file in the working directory that equals name
// without regard to letter case; an exact match is preferred.
std::optional<std::string> FindIgnoringCase(const std::string& name) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) == 0) return name;
  const auto wanted = cp1252::FromUtf8(name);
  if (!wanted) return std::nullopt;
  const std::string folded = FoldCase(*wanted);
  const DirHandle dir = OpenWorkingDirectory();
  if (!dir) return std::nullopt;
  while (const dirent* entry = ::readdir(dir.get())) {
    const auto ansi = cp1252::FromUtf8(entry->d_name);
    if (ansi && FoldCase(*ansi) == folded) return entry->d_name;
  }
  return std::nullopt;
}

// What stands under a list's name must be a plain file before it is replaced
// or deleted: the type is that of what a link points to, so that a link to a
// folder or a device is refused as well.
void RequireRegularFile(ListOperation operation, const std::string& category, const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    if (errno == ENOENT && ::lstat(name.c_str(), &info) == 0) return;  // a dangling link is just a name
    FailErrno(operation, category, errno);
  }
  if (S_ISDIR(info.st_mode)) Fail(operation, category, FileErrorText(FileError::IsFolder));
  if (!S_ISREG(info.st_mode)) Fail(operation, category, FileErrorText(FileError::NotRegularFile));
}

class FileReader : public ListReader {
 public:
  FileReader(int fd, std::string category) : fd_(fd), category_(std::move(category)) {}
  ~FileReader() override { ::close(fd_); }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t count = ::read(fd_, buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) FailErrno(ListOperation::Read, category_, errno);
    }
  }

 private:
  int fd_;
  std::string category_;
};

// A new list, gathered in memory (the game writes a few hundred bytes at
// most) and written whole into a hidden file at Close, which then takes the
// list's name unless a list of that name appeared meanwhile.
class NewListWriter : public ListWriter {
 public:
  NewListWriter(std::string name, std::string category) : name_(std::move(name)), category_(std::move(category)) {}

  void Write(std::string_view bytes) override { bytes_.append(bytes); }

  void Close() override {
    NewFile fresh({});
    if (fresh.error() != 0) FailErrno(ListOperation::Create, category_, fresh.error());
    if (const int error = fresh.WriteAndClose(bytes_)) FailErrno(ListOperation::Write, category_, error);
    const int error = fresh.PlaceWithoutReplacing(name_);
    if (error != 0 && error != EEXIST) FailErrno(ListOperation::Create, category_, error);
    created_ = error == 0;
  }

  bool Created() const override { return created_; }

 private:
  std::string name_;
  std::string category_;
  std::string bytes_;
  bool created_ = false;
};

// Whether an open file lies on one of the system's pseudo file systems,
// whose files (a process's memory map, a device's settings) report a size of
// their own making and are no list, even when a link named like one leads
// there.
bool OnPseudoFileSystem(int fd) {
  struct statfs info {};
  if (::fstatfs(fd, &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x9fa0UL:      // proc
    case 0x62656572UL:  // sysfs
    case 0x64626720UL:  // debugfs
    case 0x74726163UL:  // tracefs
    case 0x73636673UL:  // securityfs
    case 0x27e0ebUL:    // cgroup
    case 0x63677270UL:  // cgroup2
    case 0xcafe4a11UL:  // bpf
    case 0xde5e81e4UL:  // efivarfs
    case 0x62656570UL:  // configfs
    case 0x6165676cUL:  // pstore
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<DirEntry> DirectoryListStore::Search() {
  std::vector<DirEntry> entries;
  const DirHandle dir = OpenWorkingDirectory();
  if (!dir) return entries;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!HasListExtension(name)) continue;
    auto ansi = cp1252::FromUtf8(name);
    if (!ansi) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, 0) != 0 &&
        ::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;  // gone since it was listed
    }
    entries.push_back(DirEntry{std::move(*ansi), static_cast<std::int64_t>(info.st_size)});
  }
  return entries;
}

std::unique_ptr<ListReader> DirectoryListStore::OpenList(const std::string& category) {
  constexpr ListOperation what = ListOperation::Open;
  const std::string name = FileName(category);
  // Non-blocking, so that a FIFO without a writer cannot hang the game; the
  // type check below then refuses it.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) FailErrno(what, category, errno);
  auto reader = std::make_unique<FileReader>(fd, category);
  struct stat info {};
  if (::fstat(fd, &info) != 0) FailErrno(what, category, errno);
  if (S_ISDIR(info.st_mode)) Fail(what, category, FileErrorText(FileError::IsFolder));
  if (!S_ISREG(info.st_mode) || OnPseudoFileSystem(fd)) Fail(what, category, FileErrorText(FileError::NotRegularFile));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return reader;
}

void DirectoryListStore::CheckName(const std::string& category) {
  // A file name is at most NAME_MAX bytes in the file system's encoding.
  if (PlainFileName(ListOperation::Create, category).size() > NAME_MAX) {
    Fail(ListOperation::Create, category, FileErrorText(FileError::NameTooLong));
  }
}

std::unique_ptr<ListWriter> DirectoryListStore::CreateList(const std::string& category) {
  constexpr ListOperation what = ListOperation::Create;
  const std::string plain = PlainFileName(what, category);
  if (plain.size() > NAME_MAX) Fail(what, category, FileErrorText(FileError::NameTooLong));
  if (FindIgnoringCase(plain)) return nullptr;
  return std::make_unique<NewListWriter>(plain, category);
}

std::string DirectoryListStore::FileName(const std::string& category) {
  const std::string plain = PlainFileName(ListOperation::Open, category);
  return FindIgnoringCase(plain).value_or(plain);
}

void DirectoryListStore::ReplaceList(const std::string& category, std::string_view bytes) {
  constexpr ListOperation what = ListOperation::Save;
  const std::string plain = PlainFileName(what, category);
  if (plain.size() > NAME_MAX) Fail(what, category, FileErrorText(FileError::NameTooLong));
  const std::string name = FindIgnoringCase(plain).value_or(plain);
  struct stat info {};
  const bool exists = ::lstat(name.c_str(), &info) == 0;
  if (exists) RequireRegularFile(what, category, name);
  const bool has_mode = exists && ::stat(name.c_str(), &info) == 0;
  // A list marked read-only (no one may write it) stays as it is, as on
  // Windows, even for a user whom the system would let write it.
  if (has_mode && (info.st_mode & 0222) == 0) Fail(what, category, FileErrorText(FileError::AccessDenied));
  NewFile fresh({});
  if (fresh.error() != 0) FailErrno(what, category, fresh.error());
  // The new list keeps who may read and write the old one.
  if (has_mode) ::fchmod(fresh.fd(), info.st_mode & 07777);
  if (const int error = fresh.WriteAndClose(bytes)) FailErrno(what, category, error);
  if (const int error = fresh.PlaceReplacing(name)) FailErrno(what, category, error);
}

void DirectoryListStore::DeleteList(const std::string& category) {
  constexpr ListOperation what = ListOperation::Delete;
  const std::string plain = PlainFileName(what, category);
  const auto name = FindIgnoringCase(plain);
  if (!name) Fail(what, category, FileErrorText(FileError::NotFound));
  RequireRegularFile(what, category, *name);
  if (::unlink(name->c_str()) != 0) FailErrno(what, category, errno);
}
