/*
 * Maps Windows error codes to the catalogue's reasons, several codes often sharing one. For a code
 * without a reason, the system's message is fetched as wide text, narrowed to Windows-1252 and
 * trimmed at its end.
 */
#include <windows.h>

#include "systemerror.hpp"
#include "widetext_win32.hpp"

namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

}  // namespace

std::optional<FileError> FileErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return FileError::NotFound;
    // The file's own folder is missing (a folder removed meanwhile, a drive
    // gone): not the file.
    case ERROR_PATH_NOT_FOUND: case ERROR_BAD_NETPATH: case ERROR_BAD_NET_NAME: case ERROR_INVALID_DRIVE:
      return FileError::FolderNotFound;
    case ERROR_ACCESS_DENIED: return FileError::AccessDenied;
    case ERROR_DIRECTORY: return FileError::IsFolder;
    case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS: return FileError::Exists;
    case ERROR_WRITE_PROTECT: return FileError::ReadOnlyDrive;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return FileError::DiskFull;
    case kDiskQuotaExceeded: return FileError::QuotaExceeded;
    case ERROR_FILE_TOO_LARGE: return FileError::FileTooBig;
    case ERROR_FILENAME_EXCED_RANGE: return FileError::NameTooLong;
    case ERROR_INVALID_NAME: return FileError::InvalidName;
    case ERROR_CANT_RESOLVE_FILENAME: return FileError::TooManyLinks;
    case ERROR_TOO_MANY_OPEN_FILES: return FileError::TooManyOpenFiles;
    case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: return FileError::InUse;
    case ERROR_CRC: case ERROR_READ_FAULT: case ERROR_WRITE_FAULT: case ERROR_NOT_READY:
      return FileError::DiskFault;
    default: return std::nullopt;
  }
}

std::string FileErrorReason(DWORD error) {
  if (const auto code = FileErrorOf(error)) return FileErrorText(*code);
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer,
  // hence the cast. IGNORE_INSERTS leaves marks such as %1 alone, as no arguments are passed.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // A length of zero means no message was obtained, so 99999 would give "fejl 99999". The narrowed
  // text is a separate string, so the system's buffer can be freed next.
  std::string reason = length != 0 ? Narrow(std::wstring_view(text, length)) : "fejl " + std::to_string(error);
  if (text != nullptr) ::LocalFree(text);
  // "The handle is invalid.\r\n" loses the line feed, the carriage return and then the full stop.
  // The empty test guards back().
  while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ' ||
                             reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}
