// libFuzzer target for a .zip the player imports: its central directory as
// the game reads it, and its entries sorted into lists and what is skipped.
//
// Whatever the bytes, every entry read lies inside the file, every list
// sorted has a name that makes it a list and none of a Mac's extra files,
// and the limits hold: no archive of more lists than the most, or declared
// larger than the largest, is let through.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "core/archive.hpp"
#include "core/listlink.hpp"
#include "core/listtext.hpp"

namespace {

void Check(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view zip(reinterpret_cast<const char*>(data), size);
  std::variant<std::vector<ArchiveEntry>, ArchiveFault> read = ReadArchiveDirectory(zip);
  if (std::holds_alternative<ArchiveFault>(read)) return 0;
  std::vector<ArchiveEntry> entries = std::get<std::vector<ArchiveEntry>>(std::move(read));
  for (const ArchiveEntry& entry : entries) {
    Check(entry.data_offset <= size && entry.packed_size <= size - entry.data_offset, "an entry lies inside the file");
  }
  const std::size_t count = entries.size();
  const ArchiveContents contents = SortArchive(std::move(entries));
  Check(contents.lists.size() + contents.not_lists <= count, "nothing is counted twice");
  std::uint64_t declared = 0;
  for (const ArchiveEntry& list : contents.lists) {
    Check(ImportedCategory(list.name).has_value(), "a list sorted has a list's name");
    Check(std::string_view(list.name).rfind("__MACOSX/", 0) != 0, "a Mac's folder is skipped");
    declared += list.size < kLargestImportedList ? list.size : kLargestImportedList;
    // A list stored as it is is what the game would read.
    if (list.method == 0) PreviewList(zip.substr(list.data_offset, list.packed_size));
  }
  if (!contents.too_many_lists) Check(contents.lists.size() <= kMostArchiveLists, "the most lists hold");
  if (!contents.too_big) Check(declared <= kLargestArchiveContents, "the largest contents hold");
  return 0;
}
