#include "wordlist.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "cp1252.hpp"
#include "text.hpp"

namespace {

// The line rule, stated once: a byte below 32 ends a line (and is dropped);
// a line that holds any character other than a blank is a word. Among the
// ASCII bytes the blanks are the space and DEL; the bytes of 0x80 and above
// are settled by the line's decoding (DecodeLine). Everything below that
// splits or counts lines applies it through these names.
constexpr unsigned char kLineEndsBelow = 32;
constexpr unsigned char kSpace = ' ';
constexpr unsigned char kDelete = 0x7F;

constexpr bool EndsLine(unsigned char byte) { return byte < kLineEndsBelow; }
constexpr bool IsBlank(unsigned char byte) { return byte == kSpace || byte == kDelete; }
constexpr bool IsText(unsigned char byte) { return !EndsLine(byte) && !IsBlank(byte); }

// The characters that show as blank space or as nothing at all.
constexpr bool IsBlankCharacter(char32_t code) {
  return code == kSpace || code == kDelete || code == 0xA0 || (code >= 0x2000 && code <= 0x200F) ||
         code == 0x202F || code == 0x205F || code == 0x2060 || code == 0x3000 || code == 0xFEFF;
}

// The same rule for 64 bytes at a time, for the lists of many megabytes where
// nearly all the reading time goes: each byte class becomes one bit a byte,
// and the lines with text are counted from those bits with a few additions,
// so that the cost per byte is the same whatever the lines hold (words,
// phrases, any bytes). The fuzzer checks the counting against a plain
// reading.

// The line breaks, the blanks (space and DEL) and the bytes of 0x80 and
// above among 64 bytes, one bit a byte, the first byte in bit 0. Every byte
// but a break or a blank is text, as far as the ASCII bytes go.
struct ByteClasses {
  std::uint64_t breaks;
  std::uint64_t spaces;
  std::uint64_t high;
};

#if defined(__SSE2__) || defined(__wasm_simd128__)

struct Classes16 {
  std::uint16_t breaks, spaces, high;
};

// The breaks, the blanks and the high bytes among the 16 bytes from p, one
// bit a byte, with the vector instructions of the processor: SSE2, which
// every x86-64 processor has, or WebAssembly's in the page's build.
Classes16 Classify16(const unsigned char* p) {
  static_assert(kLineEndsBelow >= 1);
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // A byte ends a line when it is at most the last break, unsigned.
  const __m128i last_break = _mm_set1_epi8(static_cast<char>(kLineEndsBelow - 1));
  const __m128i breaks = _mm_cmpeq_epi8(_mm_min_epu8(bytes, last_break), bytes);
  const __m128i spaces = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(kSpace))),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(kDelete))));
  return {static_cast<std::uint16_t>(_mm_movemask_epi8(breaks)),
          static_cast<std::uint16_t>(_mm_movemask_epi8(spaces)),
          static_cast<std::uint16_t>(_mm_movemask_epi8(bytes))};
#else
  const v128_t bytes = wasm_v128_load(p);
  const v128_t breaks = wasm_u8x16_le(bytes, wasm_u8x16_splat(kLineEndsBelow - 1));
  const v128_t spaces =
      wasm_v128_or(wasm_i8x16_eq(bytes, wasm_u8x16_splat(kSpace)), wasm_i8x16_eq(bytes, wasm_u8x16_splat(kDelete)));
  return {static_cast<std::uint16_t>(wasm_i8x16_bitmask(breaks)),
          static_cast<std::uint16_t>(wasm_i8x16_bitmask(spaces)),
          static_cast<std::uint16_t>(wasm_i8x16_bitmask(bytes))};
#endif
}

ByteClasses Classify(const unsigned char* p) {
  ByteClasses classes{0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const Classes16 part = Classify16(p + 16 * i);
    classes.breaks |= std::uint64_t{part.breaks} << (16 * i);
    classes.spaces |= std::uint64_t{part.spaces} << (16 * i);
    classes.high |= std::uint64_t{part.high} << (16 * i);
  }
  return classes;
}

#else

// Eight bytes at a time in a 64-bit number, on any processor.

// The byte value in each of the eight bytes of a 64-bit word.
constexpr std::uint64_t kBytes(unsigned char value) { return 0x0101010101010101ULL * value; }

// The top bit of each byte of the word that is below limit (1 to 128); adding
// 128 - limit to the low seven bits carries into the top bit exactly when
// the byte is at least limit, and never into the next byte.
constexpr std::uint64_t BytesBelow(std::uint64_t word, unsigned char limit) {
  return ~(((word & kBytes(0x7F)) + kBytes(static_cast<unsigned char>(0x80 - limit))) | word) & kBytes(0x80);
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

ByteClasses Classify(const unsigned char* p) {
  static_assert(kLineEndsBelow >= 1 && kLineEndsBelow <= 128);
  ByteClasses classes{0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    const std::uint64_t word = LoadBytes(p + 8 * i);
    classes.breaks |= ByteBits(BytesBelow(word, kLineEndsBelow)) << (8 * i);
    classes.spaces |= ByteBits(BytesBelow(word ^ kBytes(kSpace), 1) | BytesBelow(word ^ kBytes(kDelete), 1)) << (8 * i);
    classes.high |= ByteBits(word & kBytes(0x80)) << (8 * i);
  }
  return classes;
}

#endif

// The number of bits set. On x86 processors the POPCNT instruction is not
// part of the baseline, and without it std::popcount calls a library routine
// that takes a byte at a time; this takes the whole word at once.
constexpr int CountBits(std::uint64_t bits) {
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__POPCNT__)
  bits -= (bits >> 1) & 0x5555555555555555ULL;
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
#else
  return std::popcount(bits);
#endif
}

// The lines with text that end among 64 bytes of the given classes, which
// hold no byte of 0x80 or above; has_text tells whether the line running
// into them holds text, and is set to whether the line running out of them
// does.
int CountLinesWithText(const ByteClasses& classes, bool& has_text) {
  const std::uint64_t text = ~(classes.breaks | classes.spaces);
  // Adding the text bits to the runs between breaks carries out of each
  // run that holds text, into the break that ends it; has_text carries in
  // at the first bit, and out of the last bit when the last run has text.
  const std::uint64_t runs = ~classes.breaks;
  const std::uint64_t with_text = runs + text;
  const std::uint64_t with_carry = with_text + static_cast<std::uint64_t>(has_text);
  has_text = with_text < runs || with_carry < with_text;
  return CountBits(with_carry & classes.breaks);
}

// The start of the first line from p on that holds text, or of the last line
// when none does; p starts a line. The lines skipped hold no word, and a list
// can be made of nothing else (a sparse file is all NUL bytes), so they are
// passed over 64 bytes at a time too.
const unsigned char* SkipLinesWithoutText(const unsigned char* p, const unsigned char* end) {
  const unsigned char* line = p;
  for (; end - p >= 64; p += 64) {
    const ByteClasses classes = Classify(p);
    const std::uint64_t text = ~(classes.breaks | classes.spaces);
    // The breaks before the first text byte, the last of which ends the
    // last line skipped.
    const std::uint64_t breaks = text == 0 ? classes.breaks : classes.breaks & ((text & (~text + 1)) - 1);
    if (breaks != 0) line = p + (64 - std::countl_zero(breaks));
    if (text != 0) return line;
  }
  for (; p != end && !IsText(*p); ++p) {
    if (EndsLine(*p)) line = p + 1;
  }
  return line;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether the raw bytes of a line hold a word.
bool HoldsWord(std::string_view raw) {
  const std::string line = DecodeLine(raw);
  return std::any_of(line.begin(), line.end(), [](char c) { return c != kSpace; });
}

// Appends the UTF-8 of UTF-16 bytes in a byte order to out. A unit split
// between two blocks waits in odd_byte, the first half of a pair in
// high_surrogate; a half without its other half is U+FFFD.
void DecodeUtf16(std::string_view bytes, bool little_endian, std::string& odd_byte, char16_t& high_surrogate,
                 std::string& out) {
  auto take = [&](unsigned char first, unsigned char second) {
    const auto unit = static_cast<char16_t>(little_endian ? first | second << 8 : first << 8 | second);
    if (high_surrogate != 0) {
      const char16_t high = std::exchange(high_surrogate, char16_t{0});
      if (unit >= 0xDC00 && unit < 0xE000) {
        cp1252::EncodeUtf8(out, 0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00));
        return;
      }
      cp1252::EncodeUtf8(out, 0xFFFD);
    }
    if (unit >= 0xD800 && unit < 0xDC00) {
      high_surrogate = unit;
    } else {
      cp1252::EncodeUtf8(out, unit >= 0xDC00 && unit < 0xE000 ? char32_t{0xFFFD} : char32_t{unit});
    }
  };
  std::size_t at = 0;
  if (!odd_byte.empty() && !bytes.empty()) {
    take(static_cast<unsigned char>(odd_byte[0]), static_cast<unsigned char>(bytes[0]));
    odd_byte.clear();
    at = 1;
  }
  for (; at + 1 < bytes.size(); at += 2) take(static_cast<unsigned char>(bytes[at]), static_cast<unsigned char>(bytes[at + 1]));
  if (at < bytes.size()) odd_byte.assign(1, bytes[at]);
}

// What is left at the end of a UTF-16 list: half a pair and a cut-off unit,
// each a U+FFFD of its own.
void EndUtf16(std::string& odd_byte, char16_t& high_surrogate, std::string& out) {
  if (high_surrogate != 0) cp1252::EncodeUtf8(out, 0xFFFD);
  if (!odd_byte.empty()) cp1252::EncodeUtf8(out, 0xFFFD);
  odd_byte.clear();
  high_surrogate = 0;
}

}  // namespace

std::optional<std::string> Utf16ListAsUtf8(std::string_view bytes) {
  if (!bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF")) return std::nullopt;
  std::string out;
  std::string odd_byte;
  char16_t high_surrogate = 0;
  DecodeUtf16(bytes.substr(2), bytes[0] == '\xFF', odd_byte, high_surrogate, out);
  EndUtf16(odd_byte, high_surrogate, out);
  return out;
}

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
  if (raw.starts_with(kUtf8ByteOrderMark)) raw.remove_prefix(kUtf8ByteOrderMark.size());
  std::string line;
  line.reserve(raw.size());
  const bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) {
    bool valid = true;
    for (std::size_t pos = 0; valid && pos < raw.size();) {
      const auto code = cp1252::DecodeUtf8(raw, pos);
      if (!code) {
        valid = false;
      } else if (IsBlankCharacter(*code)) {
        line += static_cast<char>(kSpace);
      } else {
        line += static_cast<char>(cp1252::FromUnicode(*code).value_or('?'));
      }
    }
    if (valid) return line;
    line.clear();
  }
  for (const char c : raw) {
    const unsigned char byte = OemToAnsi(static_cast<unsigned char>(c));
    line += IsBlankCharacter(byte) ? static_cast<char>(kSpace) : static_cast<char>(byte);
  }
  return line;
}

void WordListReader::Feed(std::string_view bytes) {
  if (source_ == Source::Undecided) {
    const std::size_t take = std::min(bytes.size(), 2 - head_.size());
    head_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (head_.size() < 2) return;
    if (head_ == "\xFF\xFE" || head_ == "\xFE\xFF") {
      source_ = head_[0] == '\xFF' ? Source::Utf16Le : Source::Utf16Be;
    } else {
      source_ = Source::Bytes;
      FeedBytes(head_);
    }
  }
  if (source_ == Source::Bytes) {
    FeedBytes(bytes);
  } else {
    FeedUtf16(bytes);
  }
}

void WordListReader::FeedUtf16(std::string_view bytes) {
  utf8_.clear();
  DecodeUtf16(bytes, source_ == Source::Utf16Le, odd_byte_, high_surrogate_, utf8_);
  FeedBytes(utf8_);
}

void WordListReader::FeedBytes(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p != end && table_.WordCount < max_words_) {
    // At the start of a line (the first excepted, which may carry a
    // byte-order mark) the lines without text are passed over.
    if (line_.empty() && !first_line_) p = SkipLinesWithoutText(p, end);
    const auto* stop = p;
    while (stop != end && !EndsLine(*stop)) ++stop;
    line_.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(stop - p));
    if (stop == end) return;
    EndLine();
    p = stop + 1;
  }
  CountRest(p, end);
}

// Past the limit only the count matters. Big lists spend nearly all their
// time here, so whole 64-byte stretches of ASCII are counted at once; a line
// with bytes of 0x80 and above and no other text is kept until it ends, to
// be decoded, since it may hold nothing but blanks.
void WordListReader::CountRest(const unsigned char* p, const unsigned char* end) {
  // The count is kept in a local: the bytes could alias the table.
  bool has_text = line_has_text_;
  std::int64_t count = table_.WordCount;
  while (p != end) {
    if (line_.empty() && end - p >= 64) {
      const ByteClasses classes = Classify(p);
      if (classes.high == 0) {
        count += CountLinesWithText(classes, has_text);
        p += 64;
        continue;
      }
    }
    const auto* stop = p + std::min<std::ptrdiff_t>(end - p, 64);
    for (; p != stop; ++p) {
      const unsigned char byte = *p;
      if (EndsLine(byte)) {
        if (has_text || (!line_.empty() && HoldsWord(line_))) ++count;
        has_text = false;
        line_.clear();
      } else if (has_text) {
        continue;
      } else if (byte < 0x80 && !IsBlank(byte)) {
        has_text = true;
        line_.clear();
      } else if (byte >= 0x80 || !line_.empty()) {
        line_.push_back(static_cast<char>(byte));
      }
    }
  }
  table_.WordCount = count;
  line_has_text_ = has_text;
}

void WordListReader::EndLine() {
  std::string_view raw = line_;
  if (first_line_) {
    first_line_ = false;
    if (raw.starts_with(kUtf8ByteOrderMark)) raw.remove_prefix(kUtf8ByteOrderMark.size());
  }
  std::string word = NormalizeWord(DecodeLine(raw));
  if (!word.empty()) {
    ++table_.WordCount;
    if (table_.WordCount <= max_words_) table_.Words.push_back(std::move(word));
  }
  line_.clear();
}

WordTable WordListReader::Finish() {
  if (source_ == Source::Undecided) {
    source_ = Source::Bytes;
    FeedBytes(head_);
  }
  utf8_.clear();
  EndUtf16(odd_byte_, high_surrogate_, utf8_);
  FeedBytes(utf8_);
  if (table_.WordCount >= max_words_) {
    if (line_has_text_ || (!line_.empty() && HoldsWord(line_))) ++table_.WordCount;
    line_.clear();
    line_has_text_ = false;
  } else {
    EndLine();
  }
  return std::move(table_);
}

void WriteWordLine(ListWriter& file, std::string_view word) {
  std::string line(word);
  line += "\r\n";
  file.Write(line);
}
