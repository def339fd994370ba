#pragma once
// A .zip the player imports, as the game judges it before anything in it is
// unpacked: its central directory read (names, declared sizes, where each
// entry's data lies), every entry sorted into a list to take or something
// to skip, and the limits that keep a small file from filling the page's
// memory. Unpacking (raw deflate) is the front end's; it stops an entry
// that grows past the limit given for it, whatever its size was declared.
//
// The limits are chosen for the smallest device the page is played on (a
// school's iPad, whose browser ends a tab at a few hundred MB): a game reads
// a list up to 1000 words, some 20 KB, so a list of 1 MB is far beyond any
// list a class types; 300 lists of a file are more than a school's whole
// set; 8 MB unpacked in all, and a file of at most 16 MB read, keep the
// file, its lists and their copies in the browser's storage well inside
// what such a tab may hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The largest file the page reads to import, a .zip or a list.
inline constexpr std::size_t kLargestImportedFile = 16 * 1024 * 1024;
// The most bytes one imported list may have, unpacked.
inline constexpr std::size_t kLargestImportedList = 1024 * 1024;
// The most lists one .zip may hold.
inline constexpr std::size_t kMostArchiveLists = 300;
// The most bytes a .zip's lists may have together, unpacked.
inline constexpr std::uint64_t kLargestArchiveContents = 8 * 1024 * 1024;

// One entry of a .zip, as its central directory declares it.
struct ArchiveEntry {
  std::string name;          // its path in the archive ("mappe/Fugle.txt"), Windows-1252
  std::uint16_t method = 0;  // 0: stored as it is; 8: deflated
  bool encrypted = false;
  std::uint64_t packed_size = 0;  // its data's size in the file
  std::uint64_t size = 0;         // its size unpacked, as declared
  std::uint64_t data_offset = 0;  // where its data begins in the file
  bool operator==(const ArchiveEntry&) const = default;
};

// Why a file is no .zip the game can read.
enum class ArchiveFault {
  Corrupt,      // no central directory, or one that points outside the file
  Unsupported,  // a .zip of more than 65535 entries or 4 GB (ZIP64), or split in parts
};

// The entries of the central directory, in its order, each checked to lie
// inside the file (its local header and its packed data); a size declared
// as ZIP64's 0xFFFFFFFF is taken as unlimited.
std::variant<std::vector<ArchiveEntry>, ArchiveFault> ReadArchiveDirectory(std::string_view zip);

// An archive sorted: the entries to import as lists, in the directory's
// order, and what was left out.
struct ArchiveContents {
  std::vector<ArchiveEntry> lists;
  std::size_t not_lists = 0;  // files whose names make them no list (ImportedCategory)
  // Set when the archive is refused whole: too many lists, or more than
  // kLargestArchiveContents declared in all.
  bool too_many_lists = false;
  bool too_big = false;
};

// Sorts a directory's entries. Folders, and what a Mac adds to a .zip it
// makes ("__MACOSX/", files whose names begin "._"), are left out without a
// word; an entry whose name makes it no list is counted in not_lists.
ArchiveContents SortArchive(std::vector<ArchiveEntry> entries);

// Whether a file is imported as a .zip: its name ends in ".zip", in any
// letter case.
bool IsArchiveName(std::string_view file_name);
