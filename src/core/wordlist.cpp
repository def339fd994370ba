#include "wordlist.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "cp1252.hpp"
#include "text.hpp"

namespace {

// The line rule, stated once: a byte below 32 ends a line (and is dropped);
// a line that holds any byte other than the space is a word. Everything
// below that splits or counts lines applies it through these names.
constexpr unsigned char kLineEndsBelow = 32;
constexpr unsigned char kSpace = ' ';

constexpr bool EndsLine(unsigned char byte) { return byte < kLineEndsBelow; }
constexpr bool IsText(unsigned char byte) { return !EndsLine(byte) && byte != kSpace; }

// One byte of counting the lines with text: 1 when the byte ends a line that
// held text. has_text tells whether the line so far holds text.
constexpr int CountStep(unsigned char byte, bool& has_text) {
  if (EndsLine(byte)) return std::exchange(has_text, false) ? 1 : 0;
  has_text = has_text || IsText(byte);
  return 0;
}

// The same rule for eight bytes at a time, for the lists of many megabytes
// where nearly all the reading time goes (a byte at a time is several times
// slower). Each gives the top bit of every byte of the word for which the
// rule holds; the fuzzer checks the counting against a plain reading.

// The byte value in each of the eight bytes of a 64-bit word.
constexpr std::uint64_t kBytes(unsigned char value) { return 0x0101010101010101ULL * value; }

// The top bit of each byte of the word that is below limit (1 to 128); adding
// 128 - limit to the low seven bits carries into the top bit exactly when
// the byte is at least limit, and never into the next byte.
constexpr std::uint64_t BytesBelow(std::uint64_t word, unsigned char limit) {
  return ~(((word & kBytes(0x7F)) + kBytes(static_cast<unsigned char>(0x80 - limit))) | word) & kBytes(0x80);
}

constexpr std::uint64_t EndsLineBytes(std::uint64_t word) { return BytesBelow(word, kLineEndsBelow); }
constexpr std::uint64_t IsTextBytes(std::uint64_t word) {
  return ~(EndsLineBytes(word) | BytesBelow(word ^ kBytes(kSpace), 1)) & kBytes(0x80);
}

// The top bits of the eight bytes gathered into bits 0 to 7, byte 0 first.
constexpr std::uint64_t ByteBits(std::uint64_t top_bits) {
  return (((top_bits & kBytes(0x80)) >> 7) * 0x0102040810204080ULL) >> 56;
}

// Eight bytes from p, the first in the lowest bits on every system.
std::uint64_t LoadBytes(const unsigned char* p) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    for (int k = 0; k < 8; ++k) word |= std::uint64_t{p[k]} << (8 * k);
  }
  return word;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// In the 64 bytes from p: the spaces, and the text bytes that are followed
// by a line break, the first byte's pair taken with the byte before p, which
// must be readable. Without a space, these pairs are the lines with text.
struct SpaceFreeCounts {
  unsigned spaces;
  unsigned text_then_break;
};

SpaceFreeCounts CountSpaceFree(const unsigned char* p) {
  // Byte-sized counters that cannot overflow in 64 steps, in a loop without
  // branches, so that the compiler vectorises it.
  unsigned char spaces = 0;
  unsigned char text_then_break = 0;
  for (int i = 0; i < 64; ++i) {
    spaces += p[i] == kSpace;
    text_then_break += IsText(p[i - 1]) & EndsLine(p[i]);
  }
  return {spaces, text_then_break};
}

// The lines with text that end in the 64 bytes from p, whatever they hold;
// has_text tells whether the line running into them holds text, and is set
// to whether the line running out of them does.
int CountLinesWithText(const unsigned char* p, bool& has_text) {
  std::uint64_t breaks = 0;
  std::uint64_t text = 0;
  for (int i = 0; i < 8; ++i) {
    const std::uint64_t word = LoadBytes(p + 8 * i);
    breaks |= ByteBits(EndsLineBytes(word)) << (8 * i);
    text |= ByteBits(IsTextBytes(word)) << (8 * i);
  }
  // Adding the text bits to the runs between breaks carries out of each
  // run that holds text, into the break that ends it; has_text carries in
  // at the first bit, and out of the last bit when the last run has text.
  const std::uint64_t runs = ~breaks;
  const std::uint64_t with_text = runs + text;
  const std::uint64_t with_carry = with_text + static_cast<std::uint64_t>(has_text);
  has_text = with_text < runs || with_carry < with_text;
  return std::popcount(with_carry & breaks);
}

}  // namespace

unsigned char OemToAnsi(unsigned char byte) {
  switch (byte) {
    case 132: return 228;  // ä
    case 134: return 229;  // å
    case 142: return 196;  // Ä
    case 143: return 197;  // Å
    case 145: return 230;  // æ
    case 146: return 198;  // Æ
    case 148: return 246;  // ö
    case 153: return 214;  // Ö
    case 155: return 248;  // ø
    case 157: return 216;  // Ø
    default: return byte;
  }
}

std::string DecodeLine(std::string_view raw) {
  const bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return std::string(raw);
  if (auto decoded = cp1252::FromValidUtf8(raw)) return std::move(*decoded);
  std::string line(raw);
  for (char& c : line) c = static_cast<char>(OemToAnsi(static_cast<unsigned char>(c)));
  return line;
}

void WordListReader::Feed(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p != end && table_.WordCount < max_words_) {
    const auto* stop = p;
    while (stop != end && !EndsLine(*stop)) ++stop;
    line_.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(stop - p));
    line_has_text_ = line_has_text_ || std::any_of(p, stop, IsText);
    if (stop == end) return;
    EndLine();
    p = stop + 1;
  }
  // Past the limit only the count matters: a line counts when it holds
  // anything but spaces (neither a DOS letter nor a decoded character becomes
  // a space). Big lists spend nearly all their time here, so whole 64-byte
  // stretches are counted at once.
  bool has_text = line_has_text_;
  const auto* const first = p;
  for (; end - p >= 64; p += 64) {
    // Without a space in the stretch, a line ending in it holds text exactly
    // when the byte before its break is text. Counting those pairs is simple
    // enough for the compiler to do sixteen or more bytes at a time.
    if (p != first) {
      const SpaceFreeCounts counts = CountSpaceFree(p);
      if (counts.spaces == 0) {
        table_.WordCount += counts.text_then_break;
        // The pair that straddles the stretch's start counted the byte
        // before it; what counts there is whether the line held text.
        const bool first_is_break = EndsLine(p[0]);
        table_.WordCount -= first_is_break && IsText(p[-1]);
        table_.WordCount += first_is_break && has_text;
        has_text = IsText(p[63]);
        continue;
      }
    }
    table_.WordCount += CountLinesWithText(p, has_text);
  }
  for (; p != end; ++p) table_.WordCount += CountStep(*p, has_text);
  line_has_text_ = has_text;
}

void WordListReader::EndLine() {
  std::string_view raw = line_;
  if (first_line_) {
    first_line_ = false;
    if (raw.starts_with(kUtf8ByteOrderMark)) {
      raw.remove_prefix(kUtf8ByteOrderMark.size());
      line_has_text_ = std::any_of(raw.begin(), raw.end(), [](char c) { return IsText(static_cast<unsigned char>(c)); });
    }
  }
  if (line_has_text_) {
    ++table_.WordCount;
    if (table_.WordCount <= max_words_) table_.Words.push_back(NormalizeWord(DecodeLine(raw)));
  }
  line_.clear();
  line_has_text_ = false;
}

WordTable WordListReader::Finish() {
  EndLine();
  return std::move(table_);
}

void WriteWordLine(ListWriter& file, std::string_view word) {
  std::string line(word);
  line += "\r\n";
  file.Write(line);
}
