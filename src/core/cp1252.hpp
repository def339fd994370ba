#pragma once
// Windows-1252, the one-byte character set of all game text and word lists.
// Game text lives in std::string as raw Windows-1252 bytes; these routines
// convert to and from Unicode where text leaves the core (the window, file names).

#include <optional>
#include <string>
#include <string_view>

namespace cp1252 {

// The byte that stands, in text the user typed, for a character the code
// page lacks: one of the five bytes the code page leaves undefined, so that
// it can be told from a "?" the user typed. See FromUtf8Marked.
inline constexpr char kNotInCodePage = '\x81';

// The Unicode code point of a Windows-1252 byte. The five bytes that the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control
// of the same value, so every byte survives a round trip.
char32_t ToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or nothing when the code page has none.
std::optional<unsigned char> FromUnicode(char32_t code);

// Windows-1252 bytes as UTF-8.
std::string ToUtf8(std::string_view ansi);

// UTF-8 as Windows-1252 bytes, or nothing when the text is not valid UTF-8
// or holds a character the code page lacks.
std::optional<std::string> FromUtf8(std::string_view utf8);

// Valid UTF-8 as Windows-1252, with "?" for every character the code page
// lacks; nothing when the text is not valid UTF-8 (a malformed or truncated
// sequence, an overlong form, a surrogate or a code point past U+10FFFF).
std::optional<std::string> FromValidUtf8(std::string_view utf8);

// UTF-8 as Windows-1252, with "?" for every character the code page lacks
// (malformed bytes included). Meant for the program's own literals and for
// text the user typed.
std::string FromUtf8Lossy(std::string_view utf8);

// UTF-8 and UTF-16 as Windows-1252, with kNotInCodePage for every character
// the code page lacks (malformed bytes and lone surrogates included). Meant
// for text that may become a file name, where a character that cannot be
// spelt must be refused rather than guessed.
std::string FromUtf8Marked(std::string_view utf8);
std::string FromUtf16Marked(std::u16string_view utf16);

// Windows-1252 bytes as UTF-8 or UTF-16 for a control that shows `shown`
// (in the same encoding): the n-th kNotInCodePage byte becomes the n-th
// character of `shown` that the code page lacks, so that text the user typed
// and the game hands back keeps what was typed. Any other byte, and a
// kNotInCodePage byte past those characters, as ToUtf8 and ToUtf16 give it.
std::string ToUtf8Keeping(std::string_view ansi, std::string_view shown);
std::u16string ToUtf16Keeping(std::string_view ansi, std::u16string_view shown);

// One UTF-8 character at text[pos], pos moved past it; nothing when the bytes
// there are malformed (pos then moves past one byte). pos < text.size().
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

// Appends a code point (up to U+10FFFF, no surrogate) as UTF-8.
void EncodeUtf8(std::string& out, char32_t code);

// Windows-1252 bytes as UTF-16, one unit a byte: what the Windows API's
// wide functions take, whatever the system's own code page is.
std::u16string ToUtf16(std::string_view ansi);

// UTF-16 as Windows-1252, or nothing when the text holds a character the
// code page lacks (a surrogate pair or a lone surrogate among them): a file
// name that Windows-1252 cannot spell exactly.
std::optional<std::string> FromUtf16(std::u16string_view utf16);

// UTF-16 as Windows-1252, with "?" for every character the code page lacks;
// a surrogate pair is one character. Meant for text the user typed.
std::string FromUtf16Lossy(std::u16string_view utf16);

}  // namespace cp1252
