#include "directoryliststore.hpp"

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// A new hidden file in the working directory, created exclusively, that a
// whole list is written into before it takes the list's place. Its name
// ends in no ".txt", so no search ever lists it. Removed unless Keep().
class FreshFile {
 public:
  FreshFile(ListOperation operation, const std::string& category) {
    static unsigned counter = 0;
    for (;;) {
      name_ = ".ordfange-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".ny";
      fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd_ >= 0) return;
      if (errno != EEXIST) FailErrno(operation, category, errno);
    }
  }
  ~FreshFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(name_.c_str());
  }
  FreshFile(const FreshFile&) = delete;
  FreshFile& operator=(const FreshFile&) = delete;

  const std::string& name() const { return name_; }
  int fd() const { return fd_; }
  // Writes all of bytes and closes the file; the error number, or 0.
  int WriteAndClose(std::string_view bytes) {
    int error = 0;
    while (error == 0 && !bytes.empty()) {
      const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        error = count < 0 ? errno : EIO;
        break;
      }
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    // On the disk before it is named, so a crash leaves the old list or the new.
    if (error == 0 && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    if (::close(std::exchange(fd_, -1)) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
  }
  void Keep() { kept_ = true; }

 private:
  std::string name_;
  int fd_ = -1;
  bool kept_ = false;
};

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

class FileWriter : public ListWriter {
 public:
  FileWriter(int fd, std::string category) : fd_(fd), category_(std::move(category)) {}
  ~FileWriter() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
      if (count < 0) {
        if (errno == EINTR) continue;
        FailErrno(ListOperation::Write, category_, errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  void Close() override {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) FailErrno(ListOperation::Save, category_, errno);
  }

 private:
  int fd_;
  std::string category_;
};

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
  if (!S_ISREG(info.st_mode)) Fail(what, category, FileErrorText(FileError::NotRegularFile));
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
  if (FindIgnoringCase(plain)) return nullptr;
  const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return nullptr;
    FailErrno(what, category, errno);
  }
  return std::make_unique<FileWriter>(fd, category);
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
  FreshFile fresh(what, category);
  // The new list keeps who may read and write the old one.
  if (has_mode) ::fchmod(fresh.fd(), info.st_mode & 07777);
  if (const int error = fresh.WriteAndClose(bytes)) FailErrno(what, category, error);
  // rename replaces a name, never writes through it: a FIFO or link put
  // there meanwhile is replaced, a folder makes it fail.
  if (::rename(fresh.name().c_str(), name.c_str()) != 0) FailErrno(what, category, errno);
  fresh.Keep();
}

void DirectoryListStore::DeleteList(const std::string& category) {
  constexpr ListOperation what = ListOperation::Delete;
  const std::string plain = PlainFileName(what, category);
  const auto name = FindIgnoringCase(plain);
  if (!name) Fail(what, category, FileErrorText(FileError::NotFound));
  RequireRegularFile(what, category, *name);
  if (::unlink(name->c_str()) != 0) FailErrno(what, category, errno);
}
