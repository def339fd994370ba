/*
 * Sorts errno values into the catalogue's reasons. A number without one, such as EINVAL, yields no
 * code and gets strerror's wording, recoded for the game.
 */
#include "systemerror.hpp"

#include <cerrno>
#include <cstring>

#include "../core/cp1252.hpp"

std::optional<FileError> FileErrorOf(int error) {
  switch (error) {
    case ENOENT: return FileError::NotFound;
    case EACCES: case EPERM: return FileError::AccessDenied;
    case EISDIR: return FileError::IsFolder;
    case ENOTDIR: return FileError::NotAFolder;
    case EEXIST: return FileError::Exists;
    case EROFS: return FileError::ReadOnlyDrive;
    case ENOSPC: return FileError::DiskFull;
    case EDQUOT: return FileError::QuotaExceeded;
    // A write past the process's file-size limit arrives here only while SIGXFSZ is ignored, as
    // PrepareProcessForFileWriting arranges.
    case EFBIG: return FileError::FileTooBig;
    case ENAMETOOLONG: return FileError::NameTooLong;
    case ELOOP: return FileError::TooManyLinks;
    case EMFILE: case ENFILE: return FileError::TooManyOpenFiles;
    case EIO: return FileError::DiskFault;
    case ETXTBSY: case EBUSY: return FileError::InUse;
    default: return std::nullopt;
  }
}

std::string FileErrorReason(int error) {
  if (const auto code = FileErrorOf(error)) return FileErrorText(*code);
  return cp1252::FromUtf8Lossy(std::strerror(error));
}
