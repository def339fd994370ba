/*
 * Turns a word list into the fragment of a link and back, refusing whatever does not check out.
 * Outgoing, ListLinkPayload joins version, name and bytes, the caller packs the result, and
 * ListLink encodes it behind the page's address. Incoming, PackedFromFragment undoes the encoding,
 * the caller unpacks, and ReadListLinkPayload checks the name and counts the words before it hands
 * out a list. The functions keep no state; both directions share one alphabet, from which the
 * decoding table is built at compile time.
 */
#include "listlink.hpp"

#include <array>

#include "catalogue.hpp"
#include "text.hpp"
#include "wordlist.hpp"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Each character's six bits, or -1 for a character outside the alphabet.
constexpr std::array<signed char, 256> DecodeTable() {
  std::array<signed char, 256> table{};
  // Filled with -1 first because 0 is a real value, that of "A".
  for (signed char& value : table) value = -1;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  }
  return table;
}
constexpr std::array<signed char, 256> kDecode = DecodeTable();

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the name's part before its first full stop, spaces after it left
// out, is one that Windows keeps for a device.
bool IsDeviceName(std::string_view name) {
  // Cutting at the first full stop makes "con .txt" come down to "CON", which is refused, while
  // "console.txt" keeps its whole stem and passes.
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = Upper(c);
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (stem == device) return true;
  }
  // COM and LPT with a digit, the superscript ones (Windows-1252's B9, B2, B3) too.
  if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0)) {
    const char last = stem[3];
    return (last >= '0' && last <= '9') || last == '\xB9' || last == '\xB2' || last == '\xB3';
  }
  return false;
}

}  // namespace

std::string ListLinkPayload(std::string_view name, std::string_view bytes) {
  std::string payload;
  payload.reserve(1 + name.size() + 1 + bytes.size());
  payload += static_cast<char>(kListLinkVersion);
  payload += name;
  // The first NUL ends the name on reading, so a name must hold none; the list's bytes may, since
  // nothing searches past the first.
  payload += '\0';
  payload += bytes;
  return payload;
}

std::optional<std::string> ListLinkNameFault(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 32 || c == '\x7F') return FileErrorText(FileError::ControlCharacterInName);
  }
  // The order of this string, not of the name, picks the character reported: "a?b/c" is refused
  // for its "/".
  for (const char c : std::string_view("/\\:*?\"<>|")) {
    if (name.find(c) != std::string_view::npos) return ForbiddenCharacterText(c);
  }
  if (name.find("..") != std::string_view::npos) return std::string(kTwoFullStopsInName);
  if (IsDeviceName(name)) return FileErrorText(FileError::DeviceName);
  if (!name.empty() && (name.back() == '.' || name.back() == ' ')) return std::string(kNameEndsBadly);
  if (name.size() > kLongestLinkName) return FileErrorText(FileError::NameTooLong);
  return std::nullopt;
}

std::variant<LinkedList, LinkRefusal> ReadListLinkPayload(std::string_view payload) {
  if (payload.size() > kMaxLinkPayload) return LinkRefusal{LinkFault::TooBig};
  // Must come before the version is read, as an empty payload has no first byte.
  if (payload.empty()) return LinkRefusal{LinkFault::Malformed};
  if (static_cast<unsigned char>(payload[0]) != kListLinkVersion) return LinkRefusal{LinkFault::NewerVersion};
  payload.remove_prefix(1);
  const std::size_t end = payload.find('\0');
  if (end == std::string_view::npos) return LinkRefusal{LinkFault::Malformed};
  const std::string_view name = payload.substr(0, end);
  // The name is judged as it arrived, before normalising, so the refusal can quote it unchanged.
  // An empty name passes here and is caught as Malformed below.
  if (std::optional<std::string> fault = ListLinkNameFault(name)) {
    return LinkRefusal{LinkFault::BadName, std::string(name), std::move(*fault)};
  }
  std::string category = NormalizeWord(name);
  if (category.empty()) return LinkRefusal{LinkFault::Malformed};
  LinkedList list{std::move(category), std::string(payload.substr(end + 1))};
  if (PreviewList(list.bytes).word_count == 0) return LinkRefusal{LinkFault::NoWords, std::move(list.name)};
  return list;
}

std::string Base64UrlEncode(std::string_view bytes) {
  std::string text;
  // Rounds up to the unpadded length: 1 byte takes 2 characters, 2 take 3, 3 take 4.
  text.reserve((bytes.size() * 4 + 2) / 3);
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    for (int shift = 18; shift >= 0; shift -= 6) text += kAlphabet[(group >> shift) & 63];
  }
  // One or two bytes left over fill the high end of a group, zeros below. The single byte "A"
  // (0x41) gives 16 and 16, written "QQ".
  if (const std::size_t left = bytes.size() - i; left > 0) {
    const unsigned group = at(i) << 16 | (left > 1 ? at(i + 1) << 8 : 0);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    if (left > 1) text += kAlphabet[(group >> 6) & 63];
  }
  return text;
}

// Shifts six bits in per character and takes a byte out as soon as eight are waiting. "QQ" gives
// 12 bits: the upper eight are 65, "A", and the last four are dropped without being looked at.
std::optional<std::string> Base64UrlDecode(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // One character left over holds only six bits: no byte ends there.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() * 3 / 4);
  unsigned group = 0;
  int bits = 0;
  for (const char c : text) {
    const int value = kDecode[static_cast<unsigned char>(c)];
    if (value < 0) return std::nullopt;
    // The mask discards bits already written out; at most 12 are ever still needed.
    group = (group << 6 | static_cast<unsigned>(value)) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((group >> bits) & 0xFF);
    }
  }
  return bytes;
}

std::string_view PageAddress(std::string_view address) { return address.substr(0, address.find('#')); }

std::string ListLink(std::string_view page_address, std::string_view packed) {
  // Any fragment already on the address is cut first, so a page opened from one list's link can
  // hand out another's.
  return std::string(PageAddress(page_address)) + "#" + std::string(kListLinkMark) + Base64UrlEncode(packed);
}

std::optional<std::variant<std::string, LinkFault>> PackedFromFragment(std::string_view fragment) {
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  if (fragment.substr(0, kListLinkMark.size()) != kListLinkMark) return std::nullopt;
  // The text is shortened below only when its last character is in the alphabet; a foreign one
  // stays, so that decoding reports NotBase64Url. "#liste=A" is left empty and counts as CutShort.
  std::string_view text = fragment.substr(kListLinkMark.size());
  // A lone last character holds no whole byte: only cutting leaves one, and
  // the unpacking then tells that the data ends too soon.
  if (text.size() % 4 == 1 && kDecode[static_cast<unsigned char>(text.back())] >= 0) text.remove_suffix(1);
  if (text.empty()) return LinkFault::CutShort;
  std::optional<std::string> packed = Base64UrlDecode(text);
  if (!packed) return LinkFault::NotBase64Url;
  return std::move(*packed);
}

ListPreview PreviewList(std::string_view bytes) {
  // The list goes through the same kind of reader as in a game, so a link is judged by the words a
  // game would find.
  WordListReader reader(static_cast<std::int64_t>(kPreviewWords));
  reader.Feed(bytes);
  WordTable table = reader.Finish();
  return {table.WordCount, std::move(table.Words)};
}
