/*
 * Checks how the bytes of a list file become words, whatever line breaks, encoding or block sizes
 * they arrive in. Read feeds a WordListReader block by block and then finishes it; the format
 * cases run through it in several block sizes, so that no result may depend on where a block ends.
 * Up to 1000 words are stored and further ones are counted, and the later tests compare that
 * counting with the rules for stored words. The last tests cover the message about dropped words
 * and the writing of a word.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/catalogue.hpp"
#include "core/text.hpp"
#include "core/wordlist.hpp"

namespace {

// Reads bytes as a list, handing them over in blocks of the given size.
WordTable Read(const std::string& bytes, std::size_t block = 7) {
  WordListReader reader;
  // substr shortens the last block by itself. The default of 7 bytes cuts through words, line
  // breaks and characters.
  for (std::size_t at = 0; at < bytes.size(); at += block) reader.Feed(std::string_view(bytes).substr(at, block));
  // Finishing also takes in a last line that has no break after it.
  return reader.Finish();
}

std::string Lines(int count, const std::string& end = "\r\n") {
  std::string bytes;
  // The words come out as "Ord1", "Ord2" and so on, so a word tells which line it was read from.
  for (int i = 1; i <= count; ++i) bytes += "ord" + std::to_string(i) + end;
  return bytes;
}

// Lines without text, count bytes long: spaces between breaks of every kind.
std::string BlankLines(std::size_t count) {
  // The length is given because the pattern holds a NUL, at which a plain literal would end.
  static const std::string kPattern("  \r\n \t\0\n\x1A   \r", 13);
  std::string bytes;
  while (bytes.size() < count) bytes += kPattern;
  // May cut the pattern inside a run of spaces: 301 bytes are 23 patterns and two spaces. Callers
  // therefore add a line break before text whose leading spaces matter.
  bytes.resize(count);
  return bytes;
}

struct FormatCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> words;
};

// Shows a case by name, since its bytes may be unprintable.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class ListFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(ListFormatTest, ReadsTheWords) {
  const auto& c = GetParam();
  // Blocks of 1 split each CR LF and each multi-byte character, 3 splits them at shifting places,
  // and 4096 takes most cases in one go.
  for (const std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
    const WordTable table = Read(c.bytes, block);
    EXPECT_EQ(table.Words, c.words) << c.name << ", blocks of " << block;
    EXPECT_EQ(table.WordCount, static_cast<std::int64_t>(c.words.size())) << c.name;
  }
}

// Bytes below 32 end a line, so CR LF gives an empty line in between, which is skipped like other
// blank ones. Bytes that are DOS letters are converted even where Windows-1252 has another sign:
// 0x92 becomes Æ, not a right quote.
INSTANTIATE_TEST_SUITE_P(Cases, ListFormatTest, testing::Values(
    FormatCase{"CR LF", "Gris\r\nKo\r\n", {"Gris", "Ko"}},
    FormatCase{"LF", "Gris\nKo\n", {"Gris", "Ko"}},
    FormatCase{"CR", "Gris\rKo\r", {"Gris", "Ko"}},
    FormatCase{"no break at the end", "Gris", {"Gris"}},
    FormatCase{"TAB splits a line", "Gris\tKo", {"Gris", "Ko"}},
    FormatCase{"NUL and Ctrl-Z", std::string("Gris\0Ko\x1A", 8), {"Gris", "Ko"}},
    FormatCase{"blank lines skipped", "\r\n   \r\n\r\nGris\r\n  \r\n", {"Gris"}},
    FormatCase{"leading spaces kept", "  kat  \r\n", {"  Kat"}},
    FormatCase{"normalised phrase", "VILDE dyr\r\n", {"Vilde Dyr"}},
    FormatCase{"duplicates kept", "Gris\r\nGris\r\n", {"Gris", "Gris"}},
    FormatCase{"DOS letters", "\x91\x9B\x86 \x92\x9D\x8F \x84\x8E\x94\x99", {Ansi("Æøå Æøå Ääöö")}},
    FormatCase{"bytes left alone", "a\x81\x9A", {"A\x81\x9A"}},
    FormatCase{"right quote is a DOS Æ", "x\x92", {Ansi("Xæ")}},
    FormatCase{"empty file", "", {}},
    FormatCase{"control bytes only", "\r\n\t\x01\x1F", {}},
    // Long runs of lines without text are passed over many bytes at a time;
    // the spaces that start the next line are kept.
    FormatCase{"long runs of blank lines", BlankLines(301) + "\n  kat\r\n" + BlankLines(250) + "\nhund" + BlankLines(99),
               {"  Kat", "Hund"}},
    FormatCase{"byte-order mark before blank lines", "\xEF\xBB\xBF" + BlankLines(200) + "\n\xEF\xBB\xBFko",
               {"Ko"}}));

// A line that is valid UTF-8 with a character of two or more bytes is decoded;
// every other line is read as Windows-1252 with the DOS letters.
INSTANTIATE_TEST_SUITE_P(Utf8, ListFormatTest, testing::Values(
    FormatCase{"UTF-8", "bj\xC3\xB8rn\r\n\xC3\xA6" "BLE gr\xC3\xB8" "d\n", {Ansi("Bjørn"), Ansi("Æble Grød")}},
    FormatCase{"byte-order mark skipped", "\xEF\xBB\xBF" "bj\xC3\xB8rn\r\nko", {Ansi("Bjørn"), "Ko"}},
    FormatCase{"byte-order mark before ASCII", "\xEF\xBB\xBFgris", {"Gris"}},
    FormatCase{"byte-order mark and spaces are no word", "\xEF\xBB\xBF  \r\nko", {"Ko"}},
    FormatCase{"byte-order mark alone", "\xEF\xBB\xBF", {}},
    FormatCase{"same word in UTF-8, Windows-1252 and DOS", "bj\xC3\xB8rn\r\nbj\xF8rn\r\nbj\x9Brn\r\n",
               {Ansi("Bjørn"), Ansi("Bjørn"), Ansi("Bjørn")}},
    // The DOS table does not apply to decoded text: U+2019 stays a quotation mark.
    FormatCase{"characters outside Windows-1252", "\xE2\x82\xAC \xC5\x93 \xE2\x80\x99 \xF0\x9F\x90\xBB \xC4\x8D",
               {Ansi("€ Œ ’ ? ?")}},
    FormatCase{"lead byte without its trailing byte", "bj\xC3rn", {"Bj\xC3rn"}},
    FormatCase{"truncated at the line's end", "bj\xC3\r\n\xE2\x82", {"Bj\xC3", "\xE2\x82"}},
    FormatCase{"sequence cut by a line break", "\xC3\n\xB8", {"\xC3", "\xB8"}},
    FormatCase{"valid sequence beside a DOS letter", "\xC3\xB8 \x9B", {"\xC3\xB8 \xD8"}},
    FormatCase{"overlong form", "\xC0\xAFx", {"\xC0\xAFx"}},
    // Read byte by byte, where 0xA0 is the hard space.
    FormatCase{"surrogate", "\xED\xA0\x80", {"\xED \x80"}},
    FormatCase{"past U+10FFFF", "\xF4\x90\x80\x80", {"\xF4\x90\x80\x80"}},
    // Where two files that each had a mark were joined.
    FormatCase{"byte-order mark at the start of a later line", "ko\n\xEF\xBB\xBFx", {"Ko", "X"}}));

// The text as Notepad saves it as "Unicode": UTF-16 with its mark, in either
// byte order.
std::string Utf16(std::u16string_view text, bool little_endian) {
  std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    // U+00F8 gives F8 00 in little-endian and 00 F8 in big-endian order.
    bytes += little_endian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// Characters Windows-1252 lacks become "?", so "Łódź" is stored as "?ód?". A hard space counts as
// a space: it is kept before "Hund" and dropped after it.
INSTANTIATE_TEST_SUITE_P(Utf16, ListFormatTest, testing::Values(
    FormatCase{"little-endian", Utf16(u"Bj\u00F8rn\r\nko\r\n\u0141\u00F3d\u017A\r\n", true),
               {Ansi("Bjørn"), "Ko", Ansi("?ód?")}},
    FormatCase{"big-endian", Utf16(u"Bj\u00F8rn\r\nko\r\n\u0141\u00F3d\u017A\r\n", false),
               {Ansi("Bjørn"), "Ko", Ansi("?ód?")}},
    FormatCase{"a pair of surrogates is one character", Utf16(u"a\U0001F43Bb", true), {"A?b"}},
    FormatCase{"a lone surrogate and a last odd byte", Utf16(u"a\xD800" u"b\nc", true) + "x", {"A?b", "C?"}},
    FormatCase{"half a pair at the end and a last odd byte, each a character", Utf16(u"c\xD800", true) + "x",
               {"C??"}},
    FormatCase{"blank lines and hard spaces", Utf16(u"\u00A0\u3000\r\n\u00A0hund\u00A0\r\n", false),
               {" Hund"}},
    FormatCase{"the mark alone", "\xFF\xFE", {}},
    FormatCase{"no mark: one byte a character", "\xFFko", {Ansi("ÿko")}}));

// Characters that show as blank space or as nothing are spaces: a line of
// them is no word, and no word ends in them.
INSTANTIATE_TEST_SUITE_P(Blanks, ListFormatTest, testing::Values(
    FormatCase{"hard spaces in Windows-1252", "\xA0\xA0\r\nko\xA0\r\n\xA0\r\n", {"Ko"}},
    FormatCase{"hard spaces in UTF-8", "\xC2\xA0\xC2\xA0\r\nko\xC2\xA0\r\n", {"Ko"}},
    FormatCase{"Unicode's spaces and format characters",
               "\xE2\x80\x80\xE2\x80\x8A\xE2\x80\xAF\xE2\x81\x9F\xE3\x80\x80\n"
               "\xE2\x80\x8B\xE2\x80\x8F\xE2\x81\xA0\xEF\xBB\xBF\n",
               {}},
    FormatCase{"a hard space inside a phrase", "vilde\xA0" "dyr\r\nsort\xE2\x80\x8B" "kat", {"Vilde Dyr", "Sort Kat"}},
    FormatCase{"DEL", "\x7F\x7F\r\nk\x7Fo\x7F", {"K O"}},
    FormatCase{"a mark in the middle of a line", "hund\xEF\xBB\xBF" "kat", {"Hund Kat"}}));

TEST(WordListReader, CountsBlankLinesBeyondTheLimitAsNoWords) {
  const std::string blanks = "\xA0\xA0\r\n\xC2\xA0\n\xE3\x80\x80\n\x7F \n\xEF\xBB\xBF\n";
  for (const std::size_t block : {std::size_t{1}, std::size_t{64}, std::size_t{4096}}) {
    // Of the lines after the first thousand only "x" with its hard space has text, hence 1001. The
    // others are hard spaces, an ideographic space, DEL and a byte-order mark.
    EXPECT_EQ(Read(Lines(1000) + blanks + std::string(100, '\xA0') + "\nx\xA0\n", block).WordCount, 1001)
        << "blocks of " << block;
  }
}

TEST(WordListReader, ConvertsEveryDosLetterOfTheTableAndNoOther) {
  const std::map<int, int> table = {{132, 228}, {134, 229}, {142, 196}, {143, 197}, {145, 230},
                                    {146, 198}, {148, 246}, {153, 214}, {155, 248}, {157, 216}};
  for (int byte = 0; byte < 256; ++byte) {
    const auto it = table.find(byte);
    // Bytes outside the table must come back as they are.
    EXPECT_EQ(OemToAnsi(static_cast<unsigned char>(byte)), it == table.end() ? byte : it->second) << byte;
  }
}

TEST(WordListReader, KeepsTheFirstThousandWordsAndCountsTheRest) {
  struct Case {
    int lines;
    std::int64_t stored;
  };
  for (const Case c : {Case{999, 999}, Case{1000, 1000}, Case{1001, 1000}, Case{1500, 1000}}) {
    // Blank lines in front and spaces at the end must neither be counted nor take up a place among
    // the stored words.
    const WordTable table = Read("\r\n  \r\n" + Lines(c.lines) + "   ", 4096);
    EXPECT_EQ(table.WordCount, c.lines);
    ASSERT_EQ(static_cast<std::int64_t>(table.Words.size()), c.stored);
    EXPECT_EQ(table.Words.front(), "Ord1");
    EXPECT_EQ(table.Words.back(), "Ord" + std::to_string(c.stored));
  }
}

TEST(WordListReader, CountsALastLineWithoutBreakBeyondTheLimit) {
  // Past the limit a line is counted by whether it has text, so "  x" adds one and three spaces
  // add none, with no break after either.
  EXPECT_EQ(Read(Lines(1000) + "  x", 5).WordCount, 1001);
  EXPECT_EQ(Read(Lines(1000) + "   ", 5).WordCount, 1000);
}

TEST(WordListReader, ASmallerLimitStoresFewerAndNeverSkipsTheFirstLine) {
  // The fuzzer reads with small limits; below 1 the first line would be
  // counted without its byte-order mark being taken off.
  for (const std::int64_t limit : {std::int64_t{0}, std::int64_t{1}}) {
    WordListReader reader(limit);
    // The first line is just a mark and spaces. That leaves three words, "ab", "cd" and "ef", of
    // which one is stored; a limit of 0 behaves like 1.
    reader.Feed("\xEF\xBB\xBF  \nab\ncd \n  \nef");
    const WordTable table = reader.Finish();
    EXPECT_EQ(table.WordCount, 3) << limit;
    EXPECT_EQ(table.Words, std::vector<std::string>{"Ab"}) << limit;
  }
}

TEST(WordListReader, CountsEveryLineWithTextBeyondTheLimitInAnyBlocks) {
  // Long stretches with and without spaces, trailing spaces before a break,
  // runs of breaks, control bytes and high bytes, against a plain count.
  std::mt19937 random(12);
  // The NUL is added on its own because a literal would end there.
  const std::string alphabet = std::string("aZ~\x7F\xE6\xA0\x80") + std::string(1, '\0') + "\x1F\t";
  std::string tail;
  for (int stretch = 0; stretch < 400; ++stretch) {
    // One stretch in three gets spaces; in the others the same draws give "x", which makes longer
    // runs of text.
    const bool spaces = stretch % 3 == 0;
    const int length = static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) {
      const auto pick = random() % 16;
      if (pick < 6) {
        tail += "ab"[pick % 2];
      } else if (pick < 9) {
        tail += spaces ? ' ' : 'x';
      } else if (pick < 12) {
        tail += "\r\n"[pick % 2];
      } else {
        tail += alphabet[random() % alphabet.size()];
      }
    }
  }
  // The words of Lines(1000), which fill the limit, so that the whole tail is merely counted.
  std::int64_t expected = 1000;
  std::string line;
  // The added break closes the last line, as finishing the reader does.
  for (const char c : tail + "\n") {
    if (static_cast<unsigned char>(c) < 32) {
      const std::string decoded = DecodeLine(line);
      // Adds 1 if something other than spaces is left after decoding. Decoding first matters,
      // because hard spaces and DEL become spaces there.
      expected += decoded.find_first_not_of(' ') != std::string::npos;
      line.clear();
    } else {
      line += c;
    }
  }
  // The largest block holds the whole input. The others lie on and around 64, or are small and
  // odd, so that runs are cut at many different places.
  for (const std::size_t block : {1u << 20, 64u, 65u, 127u, 7u}) {
    EXPECT_EQ(Read(Lines(1000) + tail, block).WordCount, expected) << "blocks of " << block;
  }
}

TEST(WordListReader, CountsUtf8LinesLikeOthers) {
  // A byte-order mark on a line of its own is no word.
  const WordTable table = Read("\xEF\xBB\xBF\r\n" + Lines(999) + "\xC3\xB8\r\n\xE2\x82\xAC \r\n \xC3\r\n", 5);
  // 999 plain lines, "ø", "€" and a lone lead byte make 1002. The "ø" is the thousandth and so the
  // last one stored.
  EXPECT_EQ(table.WordCount, 1002);
  ASSERT_EQ(table.Words.size(), 1000u);
  EXPECT_EQ(table.Words.front(), "Ord1");
  EXPECT_EQ(table.Words.back(), Ansi("Ø"));
}

TEST(WordListReader, ReadsAVeryLongLineWhole) {
  const std::string line(3'000'000, 'a');
  // The line spans 46 blocks and must be joined without losing a byte.
  const WordTable table = Read(line + "\n", 65536);
  ASSERT_EQ(table.Words.size(), 1u);
  EXPECT_EQ(table.Words[0].size(), line.size());
}

TEST(TooManyWordsMessage, NamesTheFileTheLimitAndTheDroppedLines) {
  // The second argument is the full count, and the message gives what is left after 1000.
  EXPECT_EQ(TooManyWordsMessage("Dyr", 1003), "Filen \"Dyr.txt\" Indeholder mere end 1000 ord. Resten (3) droppes");
}

// Keeps the bytes in memory in the order they are written, so the exact output can be compared.
class RecordingWriter : public ListWriter {
 public:
  void Write(std::string_view bytes) override { written += bytes; }
  void Close() override {}
  std::string written;
};

TEST(WriteWordLine, WritesTheWordAndCrLf) {
  RecordingWriter file;
  WriteWordLine(file, Ansi("Bjørn"));
  WriteWordLine(file, "Ko");
  // The ø is written as the single byte 0xF8, the same form in which the word is held.
  EXPECT_EQ(file.written, "Bj\xF8rn\r\nKo\r\n");
}

}  // namespace
