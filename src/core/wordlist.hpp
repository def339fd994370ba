#pragma once
// The word-list file format.
//
// A list is a text file, one word or phrase per line. Every byte below 32 ends
// a line and is dropped (so CR LF, LF, CR, TAB, NUL and Ctrl-Z all break
// lines). Each line passes through NormalizeWord; lines that come out empty are
// skipped. Only the first kMaxWords words take part; the rest are counted and
// reported.
//
// A list that starts with the byte-order mark of UTF-16 (FF FE, little-
// endian, or FE FF, big-endian), as Notepad saves "Unicode", is that text:
// it is read as if it were the same characters in UTF-8 (below), a lone
// surrogate or a last odd byte as a character the code page lacks.
//
// Otherwise each line decides its own encoding:
// - a line that is valid UTF-8 and holds at least one character of two or
//   more bytes is decoded from UTF-8 into Windows-1252, and every character
//   that Windows-1252 lacks becomes "?";
// - any other line is Windows-1252, one byte a character, except ten DOS
//   letters (code pages 850/865) among the bytes 132..157, which are
//   converted (see OemToAnsi). Invalid or truncated UTF-8 is read this way.
// A UTF-8 byte-order mark at the very start of the file, or at the start of
// a line (where two files that each had one were joined), is skipped.
//
// Characters that show as blank or as nothing are spaces: the hard space
// (U+00A0, the byte 0xA0 of Windows-1252), the other spaces of Unicode
// (U+2000..U+200A, U+202F, U+205F, U+3000), the invisible format characters
// (U+200B..U+200F, U+2060, U+FEFF) and DEL (0x7F). A line of nothing else is
// an empty line, and no word ends in them: a word no one could see could
// never be guessed.
//
// Deciding line by line keeps a list readable that was written partly by an
// old editor and partly by a new one, and lets a line be settled as soon as it
// ends. A Danish word in Windows-1252 or DOS is practically never valid UTF-8:
// a letter of 0xC0 and above would have to be followed by bytes of 0x80..0xBF,
// and the DOS letters are all such trailing bytes. A decoded line skips the DOS
// table, since UTF-8 names its characters exactly (U+2019 stays a quotation
// mark).
//
// Lists the game writes are Windows-1252 with CR LF (WriteWordLine).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listfile.hpp"

inline constexpr std::int64_t kMaxWords = 1000;
// The longest list that is read, in bytes. A list of Danish words is a few
// megabytes at most; reading stops here, so that a list that is no list (a
// huge or sparse file, one whose size the system misreports) never keeps the
// window from answering.
inline constexpr std::int64_t kMaxListBytes = std::int64_t{128} << 20;

// The words of one reading of a list.
struct WordTable {
  std::vector<std::string> Words;  // the first non-empty lines up to the limit (kMaxWords), normalised, in file order
  std::int64_t WordCount = 0;      // every non-empty line, stored or dropped
};

// The Windows-1252 byte for a byte read from a list: the DOS letters
// ä å Ä Å æ Æ ö Ö ø Ø are converted, every other byte is returned as it is.
unsigned char OemToAnsi(unsigned char byte);

// The Windows-1252 text of one line of a list, given its bytes as read
// without the line break: decoded from UTF-8 or taken byte by byte through
// OemToAnsi, by the rule above, with the blank characters as spaces. Not
// normalised.
std::string DecodeLine(std::string_view raw);

// A whole list in UTF-16, recognised by its byte-order mark (FF FE or FE FF),
// as the UTF-8 of its characters, by the rule above; nothing for any other
// list.
std::optional<std::string> Utf16ListAsUtf8(std::string_view bytes);

// Builds a WordTable from a list's bytes, handed over in blocks of any size;
// the result is the same however the bytes are split. Holds only the stored
// words and the line in progress, whatever the size of the file.
//
// The game always stores kMaxWords words. A smaller limit (at least 1, so
// that the first line, which may carry a byte-order mark, is always read
// whole) lets the fuzzer reach the counting past the limit with short inputs.
class WordListReader {
 public:
  explicit WordListReader(std::int64_t max_words = kMaxWords) : max_words_(max_words < 1 ? 1 : max_words) {}

  void Feed(std::string_view bytes);
  // Ends the last line (a list need not end with a line break) and hands
  // over the table.
  WordTable Finish();

 private:
  // Which encoding the whole list is in, decided by its first two bytes.
  enum class Source { Undecided, Bytes, Utf16Le, Utf16Be };

  void FeedBytes(std::string_view bytes);
  void FeedUtf16(std::string_view bytes);
  // Past the limit: counts the lines that hold a word.
  void CountRest(const unsigned char* p, const unsigned char* end);
  void EndLine();

  std::int64_t max_words_;
  Source source_ = Source::Undecided;
  std::string head_;                // the list's first bytes, until its encoding is known
  std::string odd_byte_;            // UTF-16: the first byte of a unit split between two blocks
  char16_t high_surrogate_ = 0;     // UTF-16: the first half of a pair, waiting for its second
  std::string utf8_;                // UTF-16: a block turned into UTF-8
  WordTable table_;
  // The raw bytes of the line in progress while words are still stored;
  // past the limit, those from its first byte of 0x80 and above on, as long
  // as it holds no other text.
  std::string line_;
  bool line_has_text_ = false;      // past the limit: whether the line holds an ASCII character other than a blank
  bool first_line_ = true;          // whether line_ starts at the start of the file
};

// Writes one word as a line of a list: its bytes, then CR LF.
void WriteWordLine(ListWriter& file, std::string_view word);
