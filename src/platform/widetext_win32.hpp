#pragma once
// Game text (Windows-1252 bytes) to and from the Windows API's wide strings.
// The Windows program uses the wide functions only, so that what it shows and
// the file names it finds do not depend on the system's own code page.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "../core/cp1252.hpp"

inline std::wstring Wide(std::string_view ansi) {
  const std::u16string utf16 = cp1252::ToUtf16(ansi);
  return {utf16.begin(), utf16.end()};
}

inline std::u16string_view Utf16(std::wstring_view wide) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");
  return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
}

// Characters that Windows-1252 lacks become "?".
inline std::string Narrow(std::wstring_view wide) { return cp1252::FromUtf16Lossy(Utf16(wide)); }

// The category box's text, which may name a list: a character Windows-1252
// lacks becomes cp1252::kNotInCodePage rather than a "?" the user never
// typed, so that such a name is refused, not guessed.
inline std::string NarrowBox(std::wstring_view wide) { return cp1252::FromUtf16Marked(Utf16(wide)); }

// Game text for a box that shows `shown`, giving back the characters the
// user typed there that Windows-1252 lacks.
inline std::wstring WideBox(std::string_view ansi, std::wstring_view shown) {
  const std::u16string utf16 = cp1252::ToUtf16Keeping(ansi, Utf16(shown));
  return {utf16.begin(), utf16.end()};
}

// Nothing when Windows-1252 cannot spell the text exactly.
inline std::optional<std::string> NarrowExact(std::wstring_view wide) { return cp1252::FromUtf16(Utf16(wide)); }
