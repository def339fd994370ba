// libFuzzer target for the word-list reader and the normaliser.
//
// The whole input is one list file. The reader's table is checked against a
// plain reference reading, against the rules every stored word obeys, and
// against the same bytes handed over in other blocks; the normaliser is
// checked on the raw input as one text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.hpp"
#include "core/wordlist.hpp"

namespace {

void Check(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
  }
}

// The list read the simplest way: split at every byte below 32, convert the
// DOS letters, normalise, keep what is not empty.
std::vector<std::string> ReferenceLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  auto end_line = [&] {
    std::string word = NormalizeWord(line);
    if (!word.empty()) lines.push_back(std::move(word));
    line.clear();
  };
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32) {
      end_line();
    } else {
      line += static_cast<char>(OemToAnsi(byte));
    }
  }
  end_line();
  return lines;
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

  const std::vector<std::string> reference = ReferenceLines(bytes);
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

  CheckNormaliser(bytes);
  return 0;
}
