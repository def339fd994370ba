#pragma once
// The word-list file format.
//
// A list is a one-byte text file, one word or phrase per line. Every byte below
// 32 ends a line and is dropped (so CR LF, LF, CR, TAB, NUL and Ctrl-Z all break
// lines); every other byte is a Windows-1252 character, except ten DOS letters
// (code pages 850/865) among the bytes 132..157, which are converted. Each line
// passes through NormalizeWord; lines that come out empty are skipped. Only the
// first kMaxWords words take part; the rest are counted and reported.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::int64_t kMaxWords = 1000;

// The words of one reading of a list.
struct WordTable {
  std::vector<std::string> Words;  // the first kMaxWords non-empty lines, normalised, in file order
  std::int64_t WordCount = 0;      // every non-empty line, stored or dropped
};

// The Windows-1252 byte for a byte read from a list: the DOS letters
// ä å Ä Å æ Æ ö Ö ø Ø are converted, every other byte is returned as it is.
unsigned char OemToAnsi(unsigned char byte);

// Builds a WordTable from a list's bytes, handed over in blocks of any size;
// the result is the same however the bytes are split. Holds only the stored
// words and the line in progress, whatever the size of the file.
class WordListReader {
 public:
  void Feed(std::string_view bytes);
  // Ends the last line (a list need not end with a line break) and hands
  // over the table.
  WordTable Finish();

 private:
  void EndLine();

  WordTable table_;
  std::string line_;                // the line in progress, while words are still stored
  bool line_has_text_ = false;      // whether it holds anything but spaces
};

// The message shown when a list holds more than kMaxWords words.
std::string TooManyWordsMessage(std::string_view category, std::int64_t word_count);

// A list file opened for writing.
class ListWriter {
 public:
  virtual ~ListWriter() = default;
  // Appends bytes; throws IoError.
  virtual void Write(std::string_view bytes) = 0;
  // Closes the file, reporting a failure to store what was written; throws IoError.
  virtual void Close() = 0;
};

// Writes one word as a line of a list: its bytes, then CR LF.
void WriteWordLine(ListWriter& file, std::string_view word);
