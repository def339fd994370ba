#pragma once
// A list as the player sees it outside the game: the text an editor of the
// window's own shows and takes back, and the category an imported file's
// name stands for. All of it Windows-1252; a front end converts its own
// encoding at its boundary.

#include <optional>
#include <string>
#include <string_view>

// The words of a list as an editor shows them: each line decoded as the game
// reads lists (wordlist.hpp: a UTF-16 list as its characters; a line ends at
// any byte below 32; UTF-8, DOS or Windows-1252, line by line, blanks as
// spaces; a byte-order mark at the start of a line skipped),
// followed by "\n"; a line of nothing but spaces is left out. The words keep
// the letter case and spaces they have in the file.
std::string EditorText(std::string_view bytes);

// An editor's text as the list it is saved as: each line as the game writes
// a list's line (its bytes, then CR LF); a line of nothing but spaces is left
// out. Like the game's reading, any byte below 32 ends a line, so a "\r"
// before a "\n" or a tab in a line changes no word.
std::string ListBytes(std::string_view text);

// The category an imported file's name stands for: the name without ".txt"
// (any letter case), normalised. Only the name's last part counts, after the
// last "/" or "\\" (an archive's entry "mappe/Fugle.txt" stands for "Fugle").
// Nothing when the name does not end in ".txt" or nothing is left before it.
std::optional<std::string> ImportedCategory(std::string_view file_name);
