#pragma once
// Windows-1252, the one-byte character set of all game text and word lists.
// Game text lives in std::string as raw Windows-1252 bytes; these routines
// convert to and from Unicode where text leaves the core (the window, file names).

#include <optional>
#include <string>
#include <string_view>

namespace cp1252 {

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
