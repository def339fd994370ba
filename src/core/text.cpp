#include "text.hpp"

#include <algorithm>
#include <array>

#include "cp1252.hpp"

namespace {

constexpr unsigned char kSpace = 32;

// Windows-1252 letters outside a-z that NormalizeWord changes, as
// (lower, upper) pairs.
constexpr std::array<std::pair<unsigned char, unsigned char>, 8> kCasePairs = {{
    {156, 140},  // œ Œ
    {228, 196},  // ä Ä
    {229, 197},  // å Å
    {230, 198},  // æ Æ
    {240, 208},  // ð Ð
    {246, 214},  // ö Ö
    {248, 216},  // ø Ø
    {252, 220},  // ü Ü
}};

// The case changes NormalizeWord makes, as tables over all 256 codes.
struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
};

constexpr CaseTables MakeCaseTables() {
  CaseTables tables;
  for (int c = 0; c < 256; ++c) {
    tables.upper[c] = tables.lower[c] = static_cast<unsigned char>(c);
  }
  for (int c = 'a'; c <= 'z'; ++c) {
    tables.upper[c] = static_cast<unsigned char>(c - 32);
    tables.lower[c - 32] = static_cast<unsigned char>(c);
  }
  for (const auto& [lower, upper] : kCasePairs) {
    tables.upper[lower] = upper;
    tables.lower[upper] = lower;
  }
  return tables;
}

constexpr CaseTables kCaseTables = MakeCaseTables();

constexpr unsigned char FoldByte(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 192 && c <= 222 && c != 215) return static_cast<unsigned char>(c + 32);  // À..Þ but ×
  switch (c) {
    case 138: return 154;  // Š
    case 140: return 156;  // Œ
    case 142: return 158;  // Ž
    case 159: return 255;  // Ÿ
    default: return c;
  }
}

// Sort weight of a byte: case folded, with the Danish letters placed after z.
constexpr char16_t CollationWeight(unsigned char c) {
  const unsigned char folded = FoldByte(c);
  switch (folded) {
    case 230: case 228: return 'z' + 1;  // æ, and ä as Danish dictionaries file it
    case 248: case 246: return 'z' + 2;  // ø, ö
    case 229: return 'z' + 3;            // å
    default: return folded <= 'z' ? folded : static_cast<char16_t>(folded + 3);
  }
}

// The weights of all bytes, looked up rather than worked out for each letter
// of each item a box sorts.
constexpr std::array<char16_t, 256> kCollationWeights = [] {
  std::array<char16_t, 256> weights{};
  for (unsigned c = 0; c < weights.size(); ++c) weights[c] = CollationWeight(static_cast<unsigned char>(c));
  return weights;
}();

}  // namespace

std::string NormalizeWord(std::string_view text) {
  const auto last = text.find_last_not_of(static_cast<char>(kSpace));
  std::string result(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
  for (std::size_t i = 0; i < result.size(); ++i) {
    const auto c = static_cast<unsigned char>(result[i]);
    const bool word_start = i == 0 || static_cast<unsigned char>(result[i - 1]) == kSpace;
    result[i] = static_cast<char>(word_start ? kCaseTables.upper[c] : kCaseTables.lower[c]);
  }
  return result;
}

bool IsLetter(unsigned char code) {
  switch (code) {
    case 196: case 197: case 198: case 208: case 214: case 216:
    case 228: case 229: case 230: case 240: case 246: case 248:
      return true;
    default:
      return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
  }
}

std::string FoldCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
  return result;
}

std::u16string CollationKey(std::string_view text) {
  std::u16string key(text.size(), u'\0');
  std::transform(text.begin(), text.end(), key.begin(),
                 [](char c) { return kCollationWeights[static_cast<unsigned char>(c)]; });
  return key;
}

std::string Ansi(std::string_view utf8_literal) { return cp1252::FromUtf8Lossy(utf8_literal); }
