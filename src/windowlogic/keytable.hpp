#pragma once
// Which key presses are typed characters, and with which Windows-1252 code:
// the one table for every front end. A front end reports a key as one of the
// few keys told apart below, or as the characters it types (Unicode code
// points), and whether Alt or Meta was held.
//
//   key                         typed?   code
//   Backspace                   yes      8    (deliberately a character: it
//   Enter                       yes      13    is judged as a guess like any
//   Esc                         yes      27    other key)
//   Tab, Delete                 no            (they move the focus or edit)
//   anything with Alt or Meta   no            (a menu shortcut)
//   a character                 yes      its Windows-1252 code; none when
//                                       the code page lacks it: no guess,
//                                       and the control shows "?"
//   several characters at once  yes      none, as above
//   no character                no

#include <optional>
#include <string_view>

#include "../core/cp1252.hpp"

enum class Key { Character, Backspace, Enter, Escape, Tab, Delete };

struct KeyPress {
  Key key = Key::Character;
  std::u32string_view text;  // what a Key::Character types
  bool shortcut = false;     // Alt or Meta was held
};

struct TypedCharacter {
  std::optional<unsigned char> code;  // none: the code page lacks it
  bool operator==(const TypedCharacter&) const = default;
};

// What a key press types, if it types anything.
inline std::optional<TypedCharacter> CharacterOf(const KeyPress& press) {
  if (press.shortcut) return std::nullopt;
  switch (press.key) {
    case Key::Backspace: return TypedCharacter{8};
    case Key::Enter: return TypedCharacter{13};
    case Key::Escape: return TypedCharacter{27};
    case Key::Tab: case Key::Delete: return std::nullopt;
    case Key::Character: break;
  }
  if (press.text.empty()) return std::nullopt;
  if (press.text.size() != 1) return TypedCharacter{};
  return TypedCharacter{cp1252::FromUnicode(press.text.front())};
}
