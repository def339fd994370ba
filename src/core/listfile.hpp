#pragma once
// An open word-list file, as the list store hands it out: one to read a list,
// one to write a new list. Both close the file when they are destroyed.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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
  // After Close(): whether it put the new list in place. A store that
  // writes a new list aside and names it only when it is whole gives false
  // when a list of that name appeared meanwhile (another copy of the game
  // made it), which is then left as it is.
  virtual bool Created() const { return true; }
};

// A list read from bytes held in memory (the page's lists, the tests' store),
// shared with their owner rather than copied: a list is never changed in
// place, only replaced.
class MemoryListReader : public ListReader {
 public:
  explicit MemoryListReader(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
  explicit MemoryListReader(std::string bytes) : bytes_(std::make_shared<const std::string>(std::move(bytes))) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, bytes_->size() - at_);
    std::memcpy(buffer, bytes_->data() + at_, count);
    at_ += count;
    return count;
  }

 private:
  std::shared_ptr<const std::string> bytes_;
  std::size_t at_ = 0;
};
