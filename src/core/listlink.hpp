#pragma once
// A list carried by a link to the page: what the link holds after its "#"
// (which a browser never sends to the host), and every check of a link that
// comes in. The packing itself (raw deflate) is the front end's; everything
// around it is here.
//
// The link is the page's address, "#liste=" and the packed payload in
// base64url (RFC 4648's URL alphabet, without padding). The payload is
//   one byte of version (kListLinkVersion),
//   the list's name (its category, Windows-1252, no ".txt"),
//   one NUL byte,
//   the list's bytes, exactly as the store holds them,
// so every byte of a list, and every letter of Windows-1252 in its name,
// comes out as it went in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

inline constexpr unsigned char kListLinkVersion = 1;
// What stands after "#" before the packed list.
inline constexpr std::string_view kListLinkMark = "liste=";
// The most bytes a payload may unpack to: a list far beyond what a game
// reads (1000 words), and little enough for any device to hold at once.
inline constexpr std::size_t kMaxLinkPayload = 1024 * 1024;
// The longest link the page hands out. A link clicked in a mail or chat
// program on Windows reaches the browser on its command line, which holds
// at most 32767 characters with the browser's own path; 32000 leaves room
// for that, and holds a list of 1000 Danish words with room to spare.
inline constexpr std::size_t kLongestLink = 32000;
// The longest link a QR code holds: 2953 bytes, the most of the largest
// code (version 40) at the lowest error correction (L), which a screen or a
// print, seen whole, never needs more of.
inline constexpr std::size_t kLongestQrLink = 2953;
// The longest name a list from a link may have, in characters: the box and
// the dialogs show it whole, and its file name stays far below the 255
// bytes a file system takes, even when every letter takes two.
inline constexpr std::size_t kLongestLinkName = 120;
// How many of a list's first words the question about a link shows.
inline constexpr std::size_t kPreviewWords = 5;

// What went wrong with a link that came in.
enum class LinkFault {
  NotBase64Url,    // a character outside base64url, or a length no encoding gives
  CutShort,        // the packed data ends before its end
  NotPacked,       // the data is no raw deflate stream
  TooBig,          // it unpacks to more than kMaxLinkPayload
  Unreadable,      // the front end could not unpack it at all (its packer missing)
  NewerVersion,    // a payload of a version this page does not know
  Malformed,       // no name, or no NUL after it
  BadName,         // a name no list may have (ListLinkNameFault)
  NoWords,         // the list holds no word
};

// A list as a link carries it.
struct LinkedList {
  std::string name;   // the category
  std::string bytes;  // the list's bytes
  bool operator==(const LinkedList&) const = default;
};

// A link refused: why, and for a bad name or a list without words, the
// name it carried and (BadName) the reason.
struct LinkRefusal {
  LinkFault fault;
  std::string name = {};
  std::string reason = {};
  bool operator==(const LinkRefusal&) const = default;
};

// The payload of a list, before packing.
std::string ListLinkPayload(std::string_view name, std::string_view bytes);

// The payload unpacked again: the list, or why it is none (NewerVersion,
// Malformed, TooBig, BadName, NoWords). The name is checked by
// ListLinkNameFault and comes back normalised (NormalizeWord), as a
// category is.
std::variant<LinkedList, LinkRefusal> ReadListLinkPayload(std::string_view payload);

// Why a name cannot be a list's from a link, in the words of the message
// that refuses it ("navnet indeholder tegnet \"/\""), or nothing: a path
// separator, "..", a control character, a character no Windows file name
// may hold (markup's "<" and ">" among them), a name Windows reserves for a
// device (CON, NUL, COM1, ... with or without an extension), a name that
// ends in a full stop or a space, or one longer than kLongestLinkName.
std::optional<std::string> ListLinkNameFault(std::string_view name);

std::string Base64UrlEncode(std::string_view bytes);
// Nothing for a character outside the URL alphabet ("=" padding at the end
// is taken), or a length that no encoding gives.
std::optional<std::string> Base64UrlDecode(std::string_view text);

// The page's address as a link hands it out: without any "#..." of its own.
std::string_view PageAddress(std::string_view address);
// The link to a list: the page's address, "#liste=" and the packed payload.
std::string ListLink(std::string_view page_address, std::string_view packed);

// The packed payload that a page's fragment ("#liste=...", with or without
// the "#") carries, base64url decoded; nothing when the fragment is no
// link to a list (empty, or something else), LinkFault::NotBase64Url when
// it is one that cannot be decoded.
std::optional<std::variant<std::string, LinkFault>> PackedFromFragment(std::string_view fragment);

// The word count and the first kPreviewWords words of a list, as the game
// reads them.
struct ListPreview {
  std::int64_t word_count = 0;
  std::vector<std::string> first_words;
};
ListPreview PreviewList(std::string_view bytes);

// The first name free for a list beside one of this name: "Fugle 2",
// "Fugle 3", ..., `taken` telling whether a name is in use.
template <typename Taken>
std::string FreeListName(const std::string& name, Taken taken) {
  for (unsigned number = 2;; ++number) {
    std::string candidate = name + " " + std::to_string(number);
    if (!taken(candidate)) return candidate;
  }
}
