#pragma once
// A file written whole before it takes its name (POSIX): it is written
// under a hidden name of its own in the folder it goes to, made durable, and
// only then given its name, without replacing whatever took that name
// meanwhile. A file that could not be written whole (a full disk, a lost
// share) leaves nothing behind, and a reader never finds it in part. Used
// for the lists the game creates and for the sample lists copied into the
// player's folder.

#include <string>
#include <string_view>

// A new file, created exclusively under a hidden name in `folder` (empty:
// the working directory) that no search for "*.txt" ever lists. Removed when
// destroyed, unless it was placed.
class NewFile {
 public:
  // Throws nothing: error() tells whether the file could be made.
  explicit NewFile(const std::string& folder);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // The system's error number of making the file, or 0.
  int error() const { return error_; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Writes all of bytes, puts them on the disk and closes the file; the
  // error number, or 0.
  int WriteAndClose(std::string_view bytes);
  // Gives the written file the name `path` (in the same folder) unless a
  // file of that name exists. Returns 0, EEXIST when one exists (it is left
  // as it is), or the error number. A file system without hard links (a
  // FAT memory stick, some network shares) is served by an exclusive rename.
  int PlaceWithoutReplacing(const std::string& path);
  // Gives the written file the name `path`, replacing what has it.
  int PlaceReplacing(const std::string& path);

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
  bool placed_ = false;
};
