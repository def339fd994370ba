#include "newfile.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

NewFile::NewFile(const std::string& folder) {
  static unsigned counter = 0;
  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  for (;;) {
    path_ = prefix + ".ordfange-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".ny";
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    if (errno != EEXIST) {
      error_ = errno;
      return;
    }
  }
}

NewFile::~NewFile() {
  if (fd_ >= 0) ::close(fd_);
  if (error_ == 0 && !placed_) ::unlink(path_.c_str());
}

int NewFile::WriteAndClose(std::string_view bytes) {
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
  // On the disk before it is named, so that a crash leaves the old file or
  // the new, and a slow share holds the whole file once the name is seen.
  if (error == 0 && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) error = errno;
  if (::close(std::exchange(fd_, -1)) != 0 && error == 0 && errno != EINTR) error = errno;
  return error;
}

int NewFile::PlaceWithoutReplacing(const std::string& path) {
  // A second name for the written file; the hidden one goes when this is
  // destroyed. link never replaces a name.
  if (::link(path_.c_str(), path.c_str()) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    placed_ = true;
    return 0;
  }
  return errno;
}

int NewFile::PlaceReplacing(const std::string& path) {
  // rename replaces a name, never writes through it: a FIFO or link put
  // there meanwhile is replaced, a folder makes it fail.
  if (::rename(path_.c_str(), path.c_str()) != 0) return errno;
  placed_ = true;
  return 0;
}
