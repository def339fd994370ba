#pragma once
// The error raised by every failed operation on a word-list file. Its message
// is complete Danish text in Windows-1252 (the file's name and the system's
// reason), ready to be shown to the user as it is.

#include <stdexcept>
#include <string>

class IoError : public std::runtime_error {
 public:
  explicit IoError(const std::string& message) : std::runtime_error(message) {}
};
