/*
 * Converts between Windows-1252 bytes and Unicode held as code points, UTF-8 or UTF-16. A
 * conversion goes through single code points: ToUnicode and FromUnicode read the same table in
 * opposite directions, while AppendUtf8 and NextCodePoint write and read the UTF-8 side. The
 * converters to Windows-1252 differ mainly in how they treat what has no byte: fail, put "?" or
 * put kNotInCodePage. The two Keeping functions go the other way and fill those marks again from
 * the text on show. Nothing is kept between calls.
 */
#include "cp1252.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace cp1252 {
namespace {

// 0x80..0x9F is where Windows-1252 differs from Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Does not check the code: surrogates and values past U+10FFFF are the caller's to keep out.
// Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes one UTF-8 character at text[pos], advancing pos; nothing when malformed
// (pos then moves past one byte).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
  // Reads without a bounds check, so pos must be below text.size(). Moving pos before any test
  // means even a failed call makes progress, which the loops over whole texts need in order to
  // end.
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    // A continuation byte with no lead before it (0x80 to 0xBF) and the values 0xF8 to 0xFF end
    // here.
    return std::nullopt;
  }
  const std::size_t start = pos;
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[pos]);
    // pos stays on the byte that breaks the sequence, so the next call reads it as a lead: C3 41
    // gives nothing, then "A".
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six low bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    code = (code << 6) | (next & 0x3F);
    ++pos;
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // Here pos - start equals extra, so it picks the smallest code that needs that many continuation
  // bytes. C1 81 decodes to 0x41, below 0x80, and is refused as overlong.
  if (code < kSmallest[pos - start] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  return code;
}

}  // namespace

char32_t ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<unsigned char> FromUnicode(char32_t code) {
  // Outside 0x80 to 0x9F a byte and its code point have the same value. Code points inside that
  // range must go through the table: U+0081 is found there, U+0080 is not.
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<unsigned char>(code);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    // The index is the offset from 0x80: U+2026 stands at index 5 and gives 0x85.
    if (kHighControls[i] == code) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::string ToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (const char c : ansi) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

namespace {

// Valid UTF-8 as Windows-1252; a character the code page lacks becomes
// `missing`, or makes the whole text fail when there is none.
std::optional<std::string> DecodeValid(std::string_view utf8, std::optional<char> missing) {
  // Plain ASCII, as most text is, reads the same in both.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(utf8);
  }
  // Never longer than the UTF-8: written in place, then cut to its length.
  std::string out(utf8.size(), '\0');
  std::size_t length = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto code = NextCodePoint(utf8, pos);
    // Malformed input fails the whole text even when `missing` is set; the substitute serves only
    // characters that decoded properly.
    if (!code) return std::nullopt;
    const auto byte = FromUnicode(*code);
    if (!byte && !missing) return std::nullopt;
    // `missing` has a value whenever it is read here, since the line above returned otherwise.
    out[length++] = byte ? static_cast<char>(*byte) : *missing;
  }
  out.resize(length);
  return out;
}

}  // namespace

std::optional<std::string> FromUtf8(std::string_view utf8) { return DecodeValid(utf8, std::nullopt); }

std::optional<std::string> FromValidUtf8(std::string_view utf8) { return DecodeValid(utf8, '?'); }

std::string FromUtf8Lossy(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto code = NextCodePoint(utf8, pos);
    // A malformed sequence and a character without a byte both end up as an empty `byte`, so they
    // get the same substitute.
    const auto byte = code ? FromUnicode(*code) : std::nullopt;
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

std::string FromUtf8Marked(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto code = NextCodePoint(utf8, pos);
    const auto byte = code ? FromUnicode(*code) : std::nullopt;
    out += byte ? static_cast<char>(*byte) : kNotInCodePage;
  }
  return out;
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) { return NextCodePoint(text, pos); }

std::string ToUtf8Keeping(std::string_view ansi, std::string_view shown) {
  // Holds views into `shown`, in order of appearance; they are copied into the result before the
  // call returns.
  std::vector<std::string_view> lacking;
  for (std::size_t pos = 0; pos < shown.size();) {
    const std::size_t start = pos;
    const auto code = NextCodePoint(shown, pos);
    if (code && !FromUnicode(*code)) lacking.push_back(shown.substr(start, pos - start));
  }
  std::string out;
  std::size_t next = 0;
  for (const char c : ansi) {
    // Once the list is used up, a further mark falls through and becomes U+0081. Example: with
    // U+0416 as the only such character in `shown`, the bytes 81 81 give D0 96 C2 81.
    if (c == kNotInCodePage && next < lacking.size()) {
      out += lacking[next++];
    } else {
      AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

void EncodeUtf8(std::string& out, char32_t code) { AppendUtf8(out, code); }

std::u16string ToUtf16(std::string_view ansi) {
  std::u16string out(ansi.size(), u'\0');
  // The narrowing to one unit loses nothing, because the largest value in the table is 0x2122.
  std::transform(ansi.begin(), ansi.end(), out.begin(),
                 [](char c) { return static_cast<char16_t>(ToUnicode(static_cast<unsigned char>(c))); });
  return out;
}

namespace {

// UTF-16 as Windows-1252; a character the code page lacks becomes `missing`,
// or makes the whole text fail when there is none.
std::optional<std::string> DecodeUtf16(std::u16string_view utf16, std::optional<char> missing) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t pos = 0; pos < utf16.size(); ++pos) {
    const char16_t unit = utf16[pos];
    // Every character of the code page lies in the basic plane: a surrogate
    // pair is one character it lacks.
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && pos + 1 < utf16.size() && utf16[pos + 1] >= 0xDC00 &&
                      utf16[pos + 1] < 0xE000;
    // Steps onto the second half, and the loop's own increment then leaves the pair, so it yields
    // one substitute and not two.
    if (pair) ++pos;
    const auto byte = pair || (unit >= 0xD800 && unit < 0xE000) ? std::nullopt : FromUnicode(unit);
    if (!byte && !missing) return std::nullopt;
    out += byte ? static_cast<char>(*byte) : *missing;
  }
  return out;
}

}  // namespace

std::optional<std::string> FromUtf16(std::u16string_view utf16) { return DecodeUtf16(utf16, std::nullopt); }

// Dereferencing is sound because DecodeUtf16 returns nothing only when it has no substitute, and
// here it has one.
std::string FromUtf16Lossy(std::u16string_view utf16) { return *DecodeUtf16(utf16, '?'); }

std::string FromUtf16Marked(std::u16string_view utf16) { return *DecodeUtf16(utf16, kNotInCodePage); }

std::u16string ToUtf16Keeping(std::string_view ansi, std::u16string_view shown) {
  std::vector<std::u16string_view> lacking;
  for (std::size_t pos = 0; pos < shown.size(); ++pos) {
    const std::size_t start = pos;
    const char16_t unit = shown[pos];
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && pos + 1 < shown.size() && shown[pos + 1] >= 0xDC00 &&
                      shown[pos + 1] < 0xE000;
    if (pair) ++pos;
    // Must class characters as DecodeUtf16 does, a pair as one and a lone surrogate as one, or the
    // n-th mark would no longer meet the n-th entry.
    if (pair || (unit >= 0xD800 && unit < 0xE000) || !FromUnicode(unit)) {
      // After a pair pos is already on its second half, so the length is 2; otherwise it is 1.
      lacking.push_back(shown.substr(start, pos + 1 - start));
    }
  }
  std::u16string out;
  std::size_t next = 0;
  for (const char c : ansi) {
    if (c == kNotInCodePage && next < lacking.size()) {
      out += lacking[next++];
    } else {
      out += static_cast<char16_t>(ToUnicode(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

}  // namespace cp1252
