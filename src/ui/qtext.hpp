#pragma once
// Game text (Windows-1252 bytes) to and from Qt's Unicode strings.

#include <QString>
#include <string>
#include <string_view>

#include "../core/cp1252.hpp"

inline QString ToQt(std::string_view ansi) { return QString::fromStdString(cp1252::ToUtf8(ansi)); }

// Characters that Windows-1252 lacks become "?".
inline std::string FromQt(const QString& text) { return cp1252::FromUtf8Lossy(text.toStdString()); }

// The category box's text, which may name a list: a character Windows-1252
// lacks becomes cp1252::kNotInCodePage rather than a "?" the user never
// typed, so that such a name is refused, not guessed.
inline std::string FromQtBox(const QString& text) { return cp1252::FromUtf8Marked(text.toStdString()); }

// Game text for a box that shows `shown`, giving back the characters the
// user typed there that Windows-1252 lacks.
inline QString ToQtBox(std::string_view ansi, const QString& shown) {
  return QString::fromStdString(cp1252::ToUtf8Keeping(ansi, shown.toStdString()));
}
