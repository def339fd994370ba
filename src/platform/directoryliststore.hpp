#pragma once
// Word lists kept as files in the process's working directory: POSIX here,
// Windows in directoryliststore_win32.cpp, which refuses the names Windows
// cannot give a file and leaves letter case to the file system.
//
// Linux file systems tell letter case apart; the game's lists are matched
// without regard to it, as the game has always done. List contents stay
// Windows-1252, while file names are in the file system's encoding (UTF-8), so
// a category "Bjørn" is stored as a file a file manager shows as Bjørn.txt.
// No operation leaves the working directory or blocks on a special file.

#include "../core/liststore.hpp"

class DirectoryListStore : public ListStore {
 public:
  // Entries whose names are not valid UTF-8, or hold characters Windows-1252
  // lacks, are left out: no category could name them.
  std::vector<DirEntry> Search() override;
  // Refuses a category holding "/" or a NUL byte, and anything that is not a
  // regular file (a directory, a FIFO, a device), with IoError. Needs read
  // access only.
  std::unique_ptr<ListReader> OpenList(const std::string& category) override;
  void CheckName(const std::string& category) override;
  // The list is written into a hidden file and takes its name only when it
  // is whole (at the writer's Close), never replacing a file: a list
  // another copy of the game made meanwhile is left as it is (the writer's
  // Created() is then false), and a failed creation leaves nothing.
  std::unique_ptr<ListWriter> CreateList(const std::string& category) override;
  std::string FileName(const std::string& category) override;
  // Writes the whole list into a new hidden file of the working directory
  // and renames it over the list, so the list is either whole or as it was;
  // the new file is removed when anything fails. Refuses what CreateList
  // refuses, and a folder or special file named like the list, with IoError.
  void ReplaceList(const std::string& category, std::string_view bytes) override;
  // Refuses a folder or special file named like the list with IoError.
  void DeleteList(const std::string& category) override;
};
