// libFuzzer target for the word-list reader and the normaliser.
//
// The whole input is one list file. The reader's table is checked against a
// plain reference reading, against the rules every stored word obeys, and
// against the same bytes handed over in other blocks; the same list saved in
// UTF-8 must give the same words, and so must the UTF-8 saved again in
// UTF-16 (either byte order, with its mark), which the reader recognises by
// its mark. The normaliser is checked on the raw input
// as one text. The reference reading has its own decoder and normaliser, so
// that a fault in the game's is not hidden by using it twice.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cp1252.hpp"
#include "core/text.hpp"
#include "core/wordlist.hpp"

namespace {

void Check(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
  }
}

// Calls visit with each line of a list: split at every byte below 32, the
// last one ended by the end of the file.
template <typename Visit>
void ForEachRawLine(std::string_view bytes, Visit visit) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) < 32) {
      visit(bytes.substr(start, i - start));
      start = i + 1;
    }
  }
  visit(bytes.substr(start));
}

// Whether a line is well-formed UTF-8; if so, codes holds its code points.
// Written from the table of well-formed byte sequences, not like the reader's
// decoder.
bool Utf8CodePoints(std::string_view line, std::u32string& codes) {
  struct Form {
    unsigned char lead_from, lead_to, second_from, second_to;
    int length;
  };
  static constexpr Form kForms[] = {
      {0x00, 0x7F, 0, 0, 1},          {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3},    {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4},    {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  codes.clear();
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const Form* form = std::find_if(std::begin(kForms), std::end(kForms),
                                    [&](const Form& f) { return lead >= f.lead_from && lead <= f.lead_to; });
    if (form == std::end(kForms) || line.size() - i < static_cast<std::size_t>(form->length)) return false;
    char32_t code = lead & kLeadBits[form->length];
    for (int k = 1; k < form->length; ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      const bool fits = k == 1 ? next >= form->second_from && next <= form->second_to : next >= 0x80 && next <= 0xBF;
      if (!fits) return false;
      code = (code << 6) | (next & 0x3F);
    }
    codes += code;
    i += static_cast<std::size_t>(form->length);
  }
  return true;
}

// The normal form of a text, from its description rather than the game's
// tables: trailing spaces removed, the letter at each word start (the first
// position, or after a space) in upper case and every other in lower case,
// where only a-z and these eight pairs have a case.
void ReferenceNormalize(std::string_view text, std::string& normal) {
  static constexpr std::pair<unsigned char, unsigned char> kPairs[] = {
      {0x9C, 0x8C}, {0xE4, 0xC4}, {0xE5, 0xC5}, {0xE6, 0xC6}, {0xF0, 0xD0}, {0xF6, 0xD6}, {0xF8, 0xD8}, {0xFC, 0xDC},
  };
  static const auto kCase = [] {  // for each byte: {its upper case, its lower case}
    std::array<std::pair<unsigned char, unsigned char>, 256> table;
    for (int c = 0; c < 256; ++c) table[c] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c)};
    for (int c = 'a'; c <= 'z'; ++c) table[c].first = static_cast<unsigned char>(c - 'a' + 'A');
    for (int c = 'A'; c <= 'Z'; ++c) table[c].second = static_cast<unsigned char>(c - 'A' + 'a');
    for (const auto& [lower, upper] : kPairs) {
      table[lower].first = upper;
      table[upper].second = lower;
    }
    return table;
  }();
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  normal.clear();
  bool word_start = true;
  for (const char c : text) {
    const auto& [upper, lower] = kCase[static_cast<unsigned char>(c)];
    normal += static_cast<char>(word_start ? upper : lower);
    word_start = c == ' ';
  }
}

// The characters that are read as spaces, from their description.
bool ReferenceBlank(char32_t code) {
  static constexpr char32_t kBlanks[] = {0x20,   0x7F,   0xA0,   0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                         0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x200B, 0x200C,
                                         0x200D, 0x200E, 0x200F, 0x202F, 0x205F, 0x2060, 0x3000, 0xFEFF};
  return std::find(std::begin(kBlanks), std::end(kBlanks), code) != std::end(kBlanks);
}

// One line read the simplest way, into text: a UTF-8 byte-order mark at its
// start dropped; decoded when it is UTF-8 with a character above U+007F,
// through the inverse of the code page's own table, "?" for the rest;
// otherwise byte by byte with the DOS letters converted; blanks as spaces.
void ReferenceDecode(std::string_view line, std::string& text) {
  if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  // The code page inverted: for each code point, its byte, or -1.
  static const std::vector<int> kCodePage = [] {
    std::vector<int> table;
    for (int byte = 0; byte < 256; ++byte) {
      const char32_t code = cp1252::ToUnicode(static_cast<unsigned char>(byte));
      if (code >= table.size()) table.resize(code + 1, -1);
      table[code] = byte;
    }
    return table;
  }();
  static std::u32string codes;  // kept between lines, so that a line costs no allocation
  text.clear();
  if (Utf8CodePoints(line, codes) && std::any_of(codes.begin(), codes.end(), [](char32_t c) { return c > 0x7F; })) {
    for (const char32_t code : codes) {
      const int byte = code < kCodePage.size() ? kCodePage[code] : -1;
      text += ReferenceBlank(code) ? ' ' : byte < 0 ? '?' : static_cast<char>(byte);
    }
  } else {
    for (const char c : line) {
      const unsigned char byte = OemToAnsi(static_cast<unsigned char>(c));
      text += ReferenceBlank(byte) ? ' ' : static_cast<char>(byte);
    }
  }
}

// A code point as UTF-8, written from the table of forms.
void AppendReferenceUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
    return;
  }
  const int length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  static constexpr unsigned char kLeads[] = {0, 0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLeads[length] | (code >> (6 * (length - 1))));
  for (int k = length - 2; k >= 0; --k) out += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
}

// A UTF-16 list after its mark as the UTF-8 of the same characters: a lone
// surrogate, or an odd last byte, as U+FFFD.
std::string ReferenceUtf16ToUtf8(std::string_view bytes, bool little_endian) {
  std::vector<char32_t> units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(little_endian ? first | second << 8 : first << 8 | second);
  }
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      AppendReferenceUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendReferenceUtf8(out, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
    }
  }
  if (bytes.size() % 2 != 0) AppendReferenceUtf8(out, 0xFFFD);
  return out;
}

// Text as UTF-16 in a byte order, with its mark first.
std::string ReferenceUtf16(std::string_view utf8, bool little_endian) {
  std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  std::u32string codes;
  Utf8CodePoints(utf8, codes);
  auto unit = [&](char32_t u) {
    const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
    out += little_endian ? low : high;
    out += little_endian ? high : low;
  };
  for (const char32_t code : codes) {
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return out;
}

// Checks a table against the reading a list should give: each line decoded
// by itself and normalised, the empty ones skipped, the first max_words kept.
// The words are compared as they come, so that no second table is built.
template <typename Decode>
void CheckTable(const WordTable& table, std::int64_t max_words, std::string_view bytes, Decode decode) {
  Check(table.Words.size() <= static_cast<std::size_t>(max_words), "at most the limit of words are stored");
  std::int64_t count = 0;
  std::string decoded;
  std::string word;
  ForEachRawLine(bytes, [&](std::string_view line) {
    decode(line, decoded);
    ReferenceNormalize(decoded, word);
    if (word.empty()) return;
    if (static_cast<std::size_t>(count) < table.Words.size()) {
      Check(word == table.Words[count], "stored words are the non-empty lines in file order");
    }
    ++count;
  });
  Check(table.WordCount == count, "WordCount is the number of non-empty lines");
  Check(table.Words.size() == static_cast<std::size_t>(std::min(count, max_words)),
        "the first non-empty lines up to the limit are stored");
  for (const std::string& word : table.Words) {
    Check(!word.empty() && word.back() != ' ', "a stored word is not empty and does not end in a space");
    for (const char c : word) Check(static_cast<unsigned char>(c) >= 32, "a stored word holds no byte below 32");
  }
}

// The reference reading: a UTF-16 list as the UTF-8 of its characters; a
// byte-order mark at the start skipped, every line decoded by itself.
void CheckReading(const WordTable& table, std::int64_t max_words, std::string_view bytes) {
  std::string utf8;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    utf8 = ReferenceUtf16ToUtf8(bytes.substr(2), bytes[0] == '\xFF');
    bytes = utf8;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  CheckTable(table, max_words, bytes, ReferenceDecode);
}

// Numbers drawn for one input from a generator seeded with a hash of it, so
// that the same input is always read the same way while every mutation
// changes the draws.
class Draws {
 public:
  explicit Draws(std::string_view bytes) {
    for (const char c : bytes) state_ = (state_ ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;  // FNV-1a
  }
  // A number below bound (which is not 0); SplitMix64.
  std::uint64_t Below(std::uint64_t bound) {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return (z ^ (z >> 31)) % bound;
  }

 private:
  std::uint64_t state_ = 0xCBF29CE484222325ULL;
};

// Where one input's bytes are cut into blocks for a second reading: a few
// cuts anywhere, and one short stretch cut after every byte, where lines and
// multi-byte characters are split the most. Over many inputs every split is
// tried, at a small fixed cost per input.
std::vector<std::size_t> Cuts(std::size_t size, Draws& draws) {
  std::vector<std::size_t> cuts;
  if (size < 2) return cuts;
  const std::size_t inner = size - 1;  // cuts lie between 1 and size - 1
  for (int i = 0; i < 8; ++i) cuts.push_back(1 + draws.Below(inner));
  const std::size_t stretch = 1 + draws.Below(inner);
  for (std::size_t at = stretch; at < stretch + 32 && at <= inner; ++at) cuts.push_back(at);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

WordTable ReadInBlocks(std::string_view bytes, std::int64_t max_words, const std::vector<std::size_t>& cuts) {
  WordListReader reader(max_words);
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    reader.Feed(bytes.substr(from, cut - from));
    from = cut;
  }
  reader.Feed(bytes.substr(from));
  return reader.Finish();
}

bool SameTable(const WordTable& a, const WordTable& b) { return a.WordCount == b.WordCount && a.Words == b.Words; }

std::string_view WithoutTrailingSpaces(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

void CheckNormaliser(std::string_view text) {
  const std::string once = NormalizeWord(text);
  std::string normal;
  ReferenceNormalize(text, normal);
  Check(once == normal, "the normal form is the text's words capitalised, trailing spaces removed");
  Check(NormalizeWord(once) == once, "normalising twice changes nothing");
  // Only letter case changes, and only trailing spaces go.
  Check(FoldCase(once) == FoldCase(WithoutTrailingSpaces(text)), "normalising changes letter case only");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Draws draws(bytes);

  // The game's limit of words, or a small one, so that short inputs reach
  // the counting past it as often as the storing below it.
  const std::int64_t max_words = draws.Below(4) == 0 ? kMaxWords : static_cast<std::int64_t>(1 + draws.Below(24));

  WordListReader reader(max_words);
  reader.Feed(bytes);
  const WordTable table = reader.Finish();

  CheckReading(table, max_words, bytes);

  Check(SameTable(ReadInBlocks(bytes, max_words, Cuts(bytes.size(), draws)), table),
        "the same bytes in other blocks give the same table");

  // The same list saved in UTF-8: every line with a character above 127
  // becomes UTF-8 and is decoded back to exactly its bytes, without the DOS
  // table. Read in blocks that cut its sequences anywhere.
  const std::string utf8 = cp1252::ToUtf8(bytes);
  const WordTable utf8_table = ReadInBlocks(utf8, max_words, Cuts(utf8.size(), draws));
  CheckTable(utf8_table, max_words, bytes, [](std::string_view line, std::string& text) {
    text.clear();
    for (const char c : line) text += ReferenceBlank(static_cast<unsigned char>(c)) ? ' ' : c;
  });

  // The same text saved once more in UTF-16, found by its mark.
  const std::string utf16_text = ReferenceUtf16(utf8, draws.Below(2) == 0);
  Check(SameTable(ReadInBlocks(utf16_text, max_words, Cuts(utf16_text.size(), draws)), utf8_table),
        "the list saved in UTF-16 gives the words of the list saved in UTF-8");

  CheckNormaliser(bytes);
  return 0;
}
