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

// Nothing when Windows-1252 cannot spell the text exactly.
inline std::optional<std::string> NarrowExact(std::wstring_view wide) { return cp1252::FromUtf16(Utf16(wide)); }
