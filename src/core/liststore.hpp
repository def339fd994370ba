#pragma once
// What the game needs from the place where word lists are kept (the working
// directory) and from the desktop around it. The core owns these interfaces;
// the program implements them for real and the tests with stand-ins.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wordlist.hpp"

// One entry of the listing of word lists.
struct DirEntry {
  std::string Name;           // the entry's name in Windows-1252, extension included
  std::int64_t Size = 0;      // length in bytes
  bool VolumeLabel = false;   // an entry that names the volume, not a file
};

// An open list file being read.
class ListReader {
 public:
  virtual ~ListReader() = default;
  // Reads up to size bytes into buffer; 0 at the end of the file. Throws IoError.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

class ListStore {
 public:
  virtual ~ListStore() = default;
  // Every entry whose name ends in ".txt" in any letter case, directories
  // included, in the store's own order. An unreadable store lists nothing.
  virtual std::vector<DirEntry> Search() = 0;
  // Opens the list of a category for reading, its name matched without
  // regard to letter case. Throws IoError.
  virtual std::unique_ptr<ListReader> OpenList(const std::string& category) = 0;
  // Creates a new, empty list for a category. Returns nothing, and changes
  // nothing, when a list of that name exists already in any letter case.
  // Throws IoError.
  virtual std::unique_ptr<ListWriter> CreateList(const std::string& category) = 0;
  // The file name (in the file system's encoding) under which the list of a
  // category is stored: an existing list's own name, else the category + ".txt".
  virtual std::string FileName(const std::string& category) = 0;
};

// The user and the desktop.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // A question with OK and Cancel; true only for OK.
  virtual bool Ask(const std::string& question) = 0;
  // A message with OK only.
  virtual void Tell(const std::string& message) = 0;
  // Opens a list file in the text editor, without waiting and ignoring the outcome.
  virtual void LaunchEditor(const std::string& file_name) = 0;
  // The seconds, 0 to 59, of the current local time.
  virtual int CurrentSecond() = 0;
};
