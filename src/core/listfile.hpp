#pragma once
// An open word-list file, as the list store hands it out: one to read a list,
// one to write a new list. Both close the file when they are destroyed.

#include <cstddef>
#include <string_view>

// An open list file being read.
class ListReader {
 public:
  virtual ~ListReader() = default;
  // Reads up to size bytes into buffer; 0 at the end of the file. Throws IoError.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// A list file opened for writing.
class ListWriter {
 public:
  virtual ~ListWriter() = default;
  // Appends bytes; throws IoError.
  virtual void Write(std::string_view bytes) = 0;
  // Closes the file, reporting a failure to store what was written; throws IoError.
  virtual void Close() = 0;
};
