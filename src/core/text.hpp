#pragma once
// Text routines shared by the game, the word lists and the categories.
// All text is Windows-1252 bytes; the space is the byte 32 alone.

#include <string>
#include <string_view>

// The one form every word, phrase and category name is stored, compared and
// shown in: trailing spaces removed; at each word start (the first position, or
// after a space) the letter in upper case, everywhere else in lower case.
// Only a-z/A-Z and the pairs ä/Ä, å/Å, æ/Æ, ð/Ð, ö/Ö, ø/Ø, ü/Ü and œ/Œ change
// case; other accented letters stay as they are. Never fails; idempotent.
std::string NormalizeWord(std::string_view text);

// Whether a typed character counts as a letter, so that a key matching nothing
// is recorded as a wrong guess: A-Z, a-z, Ä Å Æ Ð Ö Ø and ä å æ ð ö ø.
bool IsLetter(unsigned char code);

// The text with every letter of the code page in lower case, as a file system
// that ignores letter case compares names.
std::string FoldCase(std::string_view text);

// The key that orders a list of names for Danish readers when the keys are
// compared: letter case ignored, and Æ, Ø, Å after Z.
std::u16string CollationKey(std::string_view text);

// A text literal of the layers around the core (the platform's messages),
// written in UTF-8 in the source, as Windows-1252. The core and the layouts
// write their literals as Windows-1252 escapes instead ("g\xE6ttet"); a check
// in the test run keeps UTF-8 out of their sources.
std::string Ansi(std::string_view utf8_literal);
