#pragma once
// What the game needs from the place where word lists are kept (the working
// directory). The core owns this interface; the program implements it with
// files and the tests with a store in memory.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listfile.hpp"

// One entry of the listing of word lists.
struct DirEntry {
  std::string Name;       // the entry's name in Windows-1252, extension included
  std::int64_t Size = 0;  // length in bytes
};

class ListStore {
 public:
  virtual ~ListStore() = default;
  // Every entry whose name ends in ".txt" in any letter case, directories
  // included, in the store's own order ("." and ".." never match). An
  // unreadable store lists nothing.
  virtual std::vector<DirEntry> Search() = 0;
  // Opens the list of a category for reading, its name matched without
  // regard to letter case. Throws IoError.
  virtual std::unique_ptr<ListReader> OpenList(const std::string& category) = 0;
  // Refuses, with the IoError that CreateList would throw, a category whose
  // list could never be created under its name: a character no file name
  // may hold, a name the system reserves, a name too long. Changes nothing;
  // a name it lets pass may still fail for other reasons.
  virtual void CheckName(const std::string& category) = 0;
  // Creates a new, empty list for a category. Returns nothing, and changes
  // nothing, when a list of that name exists already in any letter case.
  // Throws IoError.
  virtual std::unique_ptr<ListWriter> CreateList(const std::string& category) = 0;
  // The file name under which the list of a category is stored, for the
  // editor: an existing list's own name, else the category + ".txt". In the
  // file system's encoding on Linux (UTF-8); in Windows-1252 on Windows,
  // where the platform layer turns it into the system's wide text.
  virtual std::string FileName(const std::string& category) = 0;
  // Writes a category's list whole, as one change: afterwards the list holds
  // exactly `bytes`, or, when it fails, what it held before. An existing
  // list keeps its name (its letter case); a missing one is created as
  // ListFileName(category). Throws IoError (ListOperation::Save).
  virtual void ReplaceList(const std::string& category, std::string_view bytes) = 0;
  // Deletes a category's list, its name matched without regard to letter
  // case. Throws IoError (ListOperation::Delete; a missing list too).
  virtual void DeleteList(const std::string& category) = 0;
};

// The entry of a category's list as the store lists it (its name in the
// store's letter case), or nothing when there is none.
std::optional<DirEntry> FindList(ListStore& store, const std::string& category);

// Every byte of a category's list, read through OpenList. Throws IoError.
std::string ReadWholeList(ListStore& store, const std::string& category);
