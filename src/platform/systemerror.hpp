#pragma once
// The system's error numbers (errno on POSIX, GetLastError() on Windows) as
// the catalogue's portable reasons, so that the same failure reads the same
// on every system.

#include <optional>
#include <string>

#include "../core/catalogue.hpp"

#ifdef _WIN32
using SystemError = unsigned long;  // a DWORD
#else
using SystemError = int;
#endif

// The catalogue's reason for an error number, or nothing when it has none.
std::optional<FileError> FileErrorOf(SystemError error);

// The reason for a failure on a list, in Windows-1252: the catalogue's text
// (FileErrorText) where it has one, else the system's own words without a
// full stop (the front end ends the message with its own).
std::string FileErrorReason(SystemError error);
