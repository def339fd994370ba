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

// The same rule for 64 bytes at a time, for the lists of many megabytes where
// nearly all the reading time goes: each byte class becomes one bit a byte,
// and the lines with text are counted from those bits with a few additions,
// so that the cost per byte is the same whatever the lines hold (words,
// phrases, any bytes). The fuzzer checks the counting against a plain
// reading.

// The line breaks and the spaces among 64 bytes, one bit a byte, the first
// byte in bit 0. Every other byte is text.
struct ByteClasses {
  std::uint64_t breaks;
  std::uint64_t spaces;
};

#if defined(__SSE2__) || defined(__wasm_simd128__)

// The breaks and the spaces among the 16 bytes from p, one bit a byte, with
// the vector instructions of the processor: SSE2, which every x86-64
// processor has, or WebAssembly's in the page's build.
std::pair<std::uint16_t, std::uint16_t> Classify16(const unsigned char* p) {
  static_assert(kLineEndsBelow >= 1);
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // A byte ends a line when it is at most the last break, unsigned.
  const __m128i last_break = _mm_set1_epi8(static_cast<char>(kLineEndsBelow - 1));
  const __m128i breaks = _mm_cmpeq_epi8(_mm_min_epu8(bytes, last_break), bytes);
  const __m128i spaces = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(kSpace)));
  return {static_cast<std::uint16_t>(_mm_movemask_epi8(breaks)),
          static_cast<std::uint16_t>(_mm_movemask_epi8(spaces))};
#else
  const v128_t bytes = wasm_v128_load(p);
  const v128_t breaks = wasm_u8x16_le(bytes, wasm_u8x16_splat(kLineEndsBelow - 1));
  const v128_t spaces = wasm_i8x16_eq(bytes, wasm_u8x16_splat(kSpace));
  return {static_cast<std::uint16_t>(wasm_i8x16_bitmask(breaks)),
          static_cast<std::uint16_t>(wasm_i8x16_bitmask(spaces))};
#endif
}

ByteClasses Classify(const unsigned char* p) {
  ByteClasses classes{0, 0};
  for (int i = 0; i < 4; ++i) {
    const auto [breaks, spaces] = Classify16(p + 16 * i);
    classes.breaks |= std::uint64_t{breaks} << (16 * i);
    classes.spaces |= std::uint64_t{spaces} << (16 * i);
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
  ByteClasses classes{0, 0};
  for (int i = 0; i < 8; ++i) {
    const std::uint64_t word = LoadBytes(p + 8 * i);
    classes.breaks |= ByteBits(BytesBelow(word, kLineEndsBelow)) << (8 * i);
    classes.spaces |= ByteBits(BytesBelow(word ^ kBytes(kSpace), 1)) << (8 * i);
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

// The lines with text that end in the 64 bytes from p, whatever they hold;
// has_text tells whether the line running into them holds text, and is set
// to whether the line running out of them does.
int CountLinesWithText(const unsigned char* p, bool& has_text) {
  const ByteClasses classes = Classify(p);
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
    // At the start of a line (the first excepted, which may carry a
    // byte-order mark) the lines without text are passed over.
    if (line_.empty() && !first_line_) p = SkipLinesWithoutText(p, end);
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
  // The count is kept in a local: the bytes could alias the table.
  bool has_text = line_has_text_;
  std::int64_t count = table_.WordCount;
  for (; end - p >= 64; p += 64) count += CountLinesWithText(p, has_text);
  for (; p != end; ++p) count += CountStep(*p, has_text);
  table_.WordCount = count;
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
