// libFuzzer target for the word-list reader and the normaliser.
//
// The whole input is one list file. The reader's table is checked against a
// plain reference reading, against the rules every stored word obeys, and
// against the same bytes handed over in other blocks; the same list saved in
// UTF-8 must give the same words. The normaliser is checked on the raw input
// as one text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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

// The lines of a list: split at every byte below 32, the last one ended by
// the end of the file.
std::vector<std::string_view> RawLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) < 32) {
      lines.push_back(bytes.substr(start, i - start));
      start = i + 1;
    }
  }
  lines.push_back(bytes.substr(start));
  return lines;
}

// The code points of a line that is well-formed UTF-8, or nothing. Written
// from the table of well-formed byte sequences, not like the reader's decoder.
std::optional<std::u32string> Utf8CodePoints(std::string_view line) {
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
  std::u32string codes;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const Form* form = std::find_if(std::begin(kForms), std::end(kForms),
                                    [&](const Form& f) { return lead >= f.lead_from && lead <= f.lead_to; });
    if (form == std::end(kForms) || line.size() - i < static_cast<std::size_t>(form->length)) return std::nullopt;
    char32_t code = lead & kLeadBits[form->length];
    for (int k = 1; k < form->length; ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      const bool fits = k == 1 ? next >= form->second_from && next <= form->second_to : next >= 0x80 && next <= 0xBF;
      if (!fits) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    codes += code;
    i += static_cast<std::size_t>(form->length);
  }
  return codes;
}

// One line read the simplest way: decoded when it is UTF-8 with a character
// above U+007F, through the inverse of the code page's own table, "?" for the
// rest; otherwise byte by byte with the DOS letters converted.
std::string ReferenceDecode(std::string_view line) {
  static const std::map<char32_t, char> kCodePage = [] {
    std::map<char32_t, char> table;
    for (int byte = 0; byte < 256; ++byte) table[cp1252::ToUnicode(static_cast<unsigned char>(byte))] = static_cast<char>(byte);
    return table;
  }();
  std::string text;
  const auto codes = Utf8CodePoints(line);
  if (codes && std::any_of(codes->begin(), codes->end(), [](char32_t c) { return c > 0x7F; })) {
    for (const char32_t code : *codes) {
      const auto it = kCodePage.find(code);
      text += it == kCodePage.end() ? '?' : it->second;
    }
  } else {
    for (const char c : line) text += static_cast<char>(OemToAnsi(static_cast<unsigned char>(c)));
  }
  return text;
}

// The non-empty lines of a list, each decoded and normalised.
template <typename Decode>
std::vector<std::string> Words(std::string_view bytes, Decode decode) {
  std::vector<std::string> words;
  for (const std::string_view line : RawLines(bytes)) {
    std::string word = NormalizeWord(decode(line));
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

// The list read the simplest way: a byte-order mark at the start skipped,
// every line decoded by itself.
std::vector<std::string> ReferenceLines(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return Words(bytes, ReferenceDecode);
}

// Checks a table against the words a reading should give.
void CheckTable(const WordTable& table, const std::vector<std::string>& reference) {
  Check(table.WordCount == static_cast<std::int64_t>(reference.size()), "WordCount is the number of non-empty lines");
  Check(table.Words.size() <= static_cast<std::size_t>(kMaxWords), "at most kMaxWords words are stored");
  Check(table.Words.size() == std::min(reference.size(), static_cast<std::size_t>(kMaxWords)),
        "the first kMaxWords non-empty lines are stored");
  for (std::size_t i = 0; i < table.Words.size(); ++i) {
    const std::string& word = table.Words[i];
    Check(word == reference[i], "stored words are the non-empty lines in file order");
    Check(!word.empty() && word.back() != ' ', "a stored word is not empty and does not end in a space");
    for (const char c : word) Check(static_cast<unsigned char>(c) >= 32, "a stored word holds no byte below 32");
    Check(NormalizeWord(word) == word, "a stored word is normalised");
  }
}

template <typename NextBlockSize>
WordTable ReadInBlocks(std::string_view bytes, NextBlockSize next_size) {
  WordListReader reader;
  while (!bytes.empty()) {
    const std::size_t size = std::min(next_size(), bytes.size());
    reader.Feed(bytes.substr(0, size));
    bytes.remove_prefix(size);
  }
  return reader.Finish();
}

bool SameTable(const WordTable& a, const WordTable& b) { return a.WordCount == b.WordCount && a.Words == b.Words; }

std::string_view WithoutTrailingSpaces(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

void CheckNormaliser(std::string_view text) {
  const std::string once = NormalizeWord(text);
  Check(NormalizeWord(once) == once, "normalising twice changes nothing");
  // Only letter case changes, and only trailing spaces go.
  Check(FoldCase(once) == FoldCase(WithoutTrailingSpaces(text)), "normalising changes letter case only");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  WordListReader reader;
  reader.Feed(bytes);
  const WordTable table = reader.Finish();

  CheckTable(table, ReferenceLines(bytes));

  // Block lengths are read from the input's own bytes, back to front, so the
  // fuzzer steers where the blocks end; byte by byte puts an end everywhere.
  std::size_t next = size;
  const WordTable steered = ReadInBlocks(bytes, [&] {
    next = next == 0 ? size : next;
    return next == 0 ? std::size_t{1} : std::size_t{1} + data[--next] % 67;
  });
  Check(SameTable(steered, table), "blocks of fuzzer-chosen lengths give the same table");
  const WordTable byte_by_byte = ReadInBlocks(bytes, [] { return std::size_t{1}; });
  Check(SameTable(byte_by_byte, table), "blocks of one byte give the same table");

  // The same list saved in UTF-8: every line with a character above 127
  // becomes UTF-8 and is decoded back to exactly its bytes, without the DOS
  // table. Read in blocks that cut its sequences anywhere.
  const std::string utf8 = cp1252::ToUtf8(bytes);
  std::size_t next_utf8 = size;
  const WordTable utf8_table = ReadInBlocks(utf8, [&] {
    next_utf8 = next_utf8 == 0 ? size : next_utf8;
    return next_utf8 == 0 ? std::size_t{1} : std::size_t{1} + data[--next_utf8] % 67;
  });
  CheckTable(utf8_table, Words(bytes, [](std::string_view line) { return std::string(line); }));

  CheckNormaliser(bytes);
  return 0;
}
