/*
 * Converts between a stored list and the text an editor shows, and derives a category from a
 * file's name. Both conversions split lines with the same helper and drop blank ones, but only
 * EditorText decodes them.
 */
#include "listtext.hpp"

#include "catalogue.hpp"
#include "text.hpp"
#include "wordlist.hpp"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool EndsLine(char c) { return static_cast<unsigned char>(c) < 32; }

bool Blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// Calls `take` with each line of `text`, as the list reader splits it.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  std::size_t start = 0;
  // Runs one past the end so that a last line without an ending is taken too. "Ravn\r\nUgle" gives
  // "Ravn", an empty line and "Ugle"; callers drop the empty one.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !EndsLine(text[i])) continue;
    take(text.substr(start, i - start));
    start = i + 1;
  }
}

}  // namespace

std::string EditorText(std::string_view bytes) {
  const std::optional<std::string> utf16 = Utf16ListAsUtf8(bytes);
  // From here bytes points into utf16, which must therefore live as long as the loop below.
  if (utf16) bytes = *utf16;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  std::string text;
  ForEachLine(bytes, [&text](std::string_view raw) {
    const std::string line = DecodeLine(raw);
    if (Blank(line)) return;
    text += line;
    text += '\n';
  });
  return text;
}

std::string ListBytes(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 8);
  ForEachLine(text, [&bytes](std::string_view line) {
    if (Blank(line)) return;
    bytes += line;
    bytes += "\r\n";
  });
  return bytes;
}

std::optional<std::string> ImportedCategory(std::string_view file_name) {
  // Folders go first, so "mappe.txt/Fugle" is judged by "Fugle" alone and refused.
  if (const std::size_t slash = file_name.find_last_of("/\\"); slash != std::string_view::npos) {
    file_name.remove_prefix(slash + 1);
  }
  if (!HasListExtension(file_name)) return std::nullopt;
  std::string category = NormalizeWord(file_name.substr(0, file_name.size() - kListExtension.size()));
  if (category.empty()) return std::nullopt;
  return category;
}
