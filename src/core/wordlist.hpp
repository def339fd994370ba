#pragma once
// The word-list file format.
//
// A list is a text file, one word or phrase per line. Every byte below 32 ends
// a line and is dropped (so CR LF, LF, CR, TAB, NUL and Ctrl-Z all break
// lines). Each line passes through NormalizeWord; lines that come out empty are
// skipped. Only the first kMaxWords words take part; the rest are counted and
// reported.
//
// Each line decides its own encoding:
// - a line that is valid UTF-8 and holds at least one character of two or
//   more bytes is decoded from UTF-8 into Windows-1252, and every character
//   that Windows-1252 lacks becomes "?";
// - any other line is Windows-1252, one byte a character, except ten DOS
//   letters (code pages 850/865) among the bytes 132..157, which are
//   converted (see OemToAnsi). Invalid or truncated UTF-8 is read this way.
// A UTF-8 byte-order mark at the very start of the file is skipped.
//
// Deciding line by line keeps a list readable that was written partly by an
// old editor and partly by a new one, and lets a line be settled as soon as it
// ends. A Danish word in Windows-1252 or DOS is practically never valid UTF-8:
// a letter of 0xC0 and above would have to be followed by bytes of 0x80..0xBF,
// and the DOS letters are all such trailing bytes. A decoded line skips the DOS
// table, since UTF-8 names its characters exactly (U+2019 stays a quotation
// mark). Decoding never turns a line with text into an empty one or the
// reverse, so the count of words is the same either way.
//
// Lists the game writes are Windows-1252 with CR LF (WriteWordLine).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listfile.hpp"

inline constexpr std::int64_t kMaxWords = 1000;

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
// OemToAnsi, by the rule above. Not normalised.
std::string DecodeLine(std::string_view raw);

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
  void EndLine();

  std::int64_t max_words_;
  WordTable table_;
  std::string line_;                // the raw bytes of the line in progress, while words are still stored
  bool line_has_text_ = false;      // whether it holds anything but spaces
  bool first_line_ = true;          // whether line_ starts at the start of the file
};

// Writes one word as a line of a list: its bytes, then CR LF.
void WriteWordLine(ListWriter& file, std::string_view word);
