#pragma once
// Game text (Windows-1252 bytes) to and from Qt's Unicode strings.

#include <QString>
#include <string>
#include <string_view>

#include "../core/cp1252.hpp"

inline QString ToQt(std::string_view ansi) { return QString::fromStdString(cp1252::ToUtf8(ansi)); }

// Characters that Windows-1252 lacks become "?".
inline std::string FromQt(const QString& text) { return cp1252::FromUtf8Lossy(text.toStdString()); }
