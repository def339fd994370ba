/*
 * Lists what a zip file holds without unpacking anything, then picks out the entries worth
 * importing. ReadArchiveDirectory finds the end record by searching backwards, follows it to the
 * central directory, and checks each entry against its local header, so one bad entry fails the
 * whole read. Its entries are then meant for SortArchive, which keeps those whose names
 * ImportedCategory accepts and sets flags when there are too many or they are too large. Offsets
 * are checked against the file before the bytes there are read, because the small readers do no
 * checking themselves.
 */
#include "archive.hpp"

#include <limits>
#include <optional>
#include <utility>

#include "cp1252.hpp"
#include "listtext.hpp"
#include "text.hpp"

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEntrySize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::uint32_t kZip64Mark = 0xFFFFFFFF;

// Little-endian, so the bytes 50 4b give 0x4b50. The casts keep bytes above 0x7F from
// sign-extending into the high bits. The caller must ensure that at + 1 lies within the view.
std::uint32_t Read16(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::uint32_t Read32(std::string_view bytes, std::size_t at) {
  return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

// Where the end of the central directory record begins: the last one whose
// comment reaches the file's end exactly.
std::optional<std::size_t> FindEnd(std::string_view zip) {
  if (zip.size() < kEndSize) return std::nullopt;
  // The comment's length is a 16-bit field, so the record cannot begin more than 22 + 65535 bytes
  // before the end.
  const std::size_t lowest = zip.size() > kEndSize + 0xFFFF ? zip.size() - kEndSize - 0xFFFF : 0;
  // Starting one too high lets the decrement in the condition test size - 22 first and still reach
  // offset 0 without an unsigned index wrapping inside the body.
  for (std::size_t at = zip.size() - kEndSize + 1; at-- > lowest;) {
    if (Read32(zip, at) == kEndSignature && at + kEndSize + Read16(zip, at + 20) == zip.size()) return at;
  }
  return std::nullopt;
}

}  // namespace

std::variant<std::vector<ArchiveEntry>, ArchiveFault> ReadArchiveDirectory(std::string_view zip) {
  const std::optional<std::size_t> end = FindEnd(zip);
  if (!end) return ArchiveFault::Corrupt;
  const std::uint32_t disk = Read16(zip, *end + 4);
  const std::uint32_t directory_disk = Read16(zip, *end + 6);
  const std::uint32_t count = Read16(zip, *end + 10);
  const std::uint32_t directory_size = Read32(zip, *end + 12);
  const std::uint32_t directory_at = Read32(zip, *end + 16);
  if (disk != 0 || directory_disk != 0 || Read16(zip, *end + 8) != count) return ArchiveFault::Unsupported;
  if (count == 0xFFFF || directory_size == kZip64Mark || directory_at == kZip64Mark) return ArchiveFault::Unsupported;
  // Widened to 64 bits so that two large 32-bit fields cannot wrap round and pass.
  if (static_cast<std::uint64_t>(directory_at) + directory_size > *end) return ArchiveFault::Corrupt;

  std::vector<ArchiveEntry> entries;
  std::size_t at = directory_at;
  const std::size_t directory_end = directory_at + directory_size;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + kEntrySize > directory_end || Read32(zip, at) != kEntrySignature) return ArchiveFault::Corrupt;
    ArchiveEntry entry;
    const std::uint32_t flags = Read16(zip, at + 8);
    entry.encrypted = (flags & 1) != 0;
    entry.method = static_cast<std::uint16_t>(Read16(zip, at + 10));
    const std::uint32_t packed = Read32(zip, at + 20);
    const std::uint32_t size = Read32(zip, at + 24);
    const std::size_t name_length = Read16(zip, at + 28);
    const std::size_t extra_length = Read16(zip, at + 30);
    const std::size_t comment_length = Read16(zip, at + 32);
    const std::uint32_t local = Read32(zip, at + 42);
    const std::size_t next = at + kEntrySize + name_length + extra_length + comment_length;
    // Must come before the name is taken, since the three lengths are the file's own claims.
    if (next > directory_end) return ArchiveFault::Corrupt;
    if (packed == kZip64Mark || local == kZip64Mark) return ArchiveFault::Unsupported;
    // A name marked as UTF-8 (as today's tools write any name beyond ASCII)
    // is taken into Windows-1252; another is taken as its bytes are.
    const std::string_view name = zip.substr(at + kEntrySize, name_length);
    entry.name = (flags & 0x800) != 0 ? cp1252::FromUtf8Lossy(name) : std::string(name);
    entry.packed_size = packed;
    // An unknown unpacked size becomes the largest value rather than a refusal, as it isn't needed
    // to find the data; SortArchive then counts it as one list's limit.
    entry.size = size == kZip64Mark ? std::numeric_limits<std::uint64_t>::max() : size;
    // The data follows the entry's local header, whose own name and extra
    // field may differ in length from the directory's.
    if (static_cast<std::uint64_t>(local) + kLocalSize > directory_at || Read32(zip, local) != kLocalSignature) {
      return ArchiveFault::Corrupt;
    }
    // With a local header at 100, a 9-byte name and no extra field, the data begins at 100 + 30 +
    // 9 = 139.
    entry.data_offset = static_cast<std::uint64_t>(local) + kLocalSize + Read16(zip, local + 26) + Read16(zip, local + 28);
    if (entry.data_offset + entry.packed_size > directory_at) return ArchiveFault::Corrupt;
    entries.push_back(std::move(entry));
    at = next;
  }
  return entries;
}

ArchiveContents SortArchive(std::vector<ArchiveEntry> entries) {
  ArchiveContents contents;
  std::uint64_t declared = 0;
  for (ArchiveEntry& entry : entries) {
    const std::string_view name = entry.name;
    // Folders are passed over silently, as is macOS metadata below; neither adds to not_lists.
    if (name.empty() || name.back() == '/' || name.back() == '\\') continue;
    const std::size_t slash = name.find_last_of("/\\");
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (name.rfind("__MACOSX/", 0) == 0 || base.rfind("._", 0) == 0) continue;
    if (!ImportedCategory(name)) {
      ++contents.not_lists;
      continue;
    }
    // A size beyond one list's limit is told by that list; in all, it counts
    // no more than the limit, so that one huge entry does not hide the rest.
    declared += entry.size < kLargestImportedList ? entry.size : kLargestImportedList;
    // Moved last, because name and base are views into entry.name.
    contents.lists.push_back(std::move(entry));
  }
  // Exactly the limit is still accepted, and the lists are returned even when a flag is set.
  contents.too_many_lists = contents.lists.size() > kMostArchiveLists;
  contents.too_big = declared > kLargestArchiveContents;
  return contents;
}

bool IsArchiveName(std::string_view file_name) {
  // The length test comes first so that size() - 4 cannot wrap.
  return file_name.size() >= 4 && FoldCase(file_name.substr(file_name.size() - 4)) == ".zip";
}
