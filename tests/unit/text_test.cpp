/*
 * Pins down how text is normalised, recognised as letters, folded and converted between
 * Windows-1252 and Unicode. Most tests go through whole ranges of byte codes and compare them with
 * a table written out here, so a change to a single letter shows. The sources hold UTF-8 literals,
 * which Ansi turns into the one-byte form the functions work on.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/cp1252.hpp"
#include "core/text.hpp"

namespace {

struct NormalizeCase {
  const char* input;
  const char* expected;
};

// Lets a failing case be shown by its input; the struct holds pointers, which say nothing when
// printed as raw bytes.
void PrintTo(const NormalizeCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class NormalizeWordTest : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeWordTest, GivesTheStoredForm) {
  const auto& c = GetParam();
  EXPECT_EQ(NormalizeWord(Ansi(c.input)), Ansi(c.expected));
  EXPECT_EQ(NormalizeWord(Ansi(c.expected)), Ansi(c.expected)) << "normalising twice changes nothing";
}

// Leading and inner spaces stay, trailing ones go. A letter is raised at the start or after a
// space and lowered elsewhere, so a hyphen, apostrophe, bracket or TAB does not begin a word:
// "jean-PAUL" becomes "Jean-paul".
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeWordTest, testing::Values(
    NormalizeCase{"", ""},
    NormalizeCase{" ", ""},
    NormalizeCase{"    ", ""},
    NormalizeCase{"  kat  ", "  Kat"},
    NormalizeCase{"Sommerfugl  ", "Sommerfugl"},
    NormalizeCase{"MARIEHØNE", "Mariehøne"},
    NormalizeCase{"AZ", "Az"},
    NormalizeCase{"zZ", "Zz"},
    NormalizeCase{"vilde   dyr", "Vilde   Dyr"},
    NormalizeCase{"ål ælling ørn", "Ål Ælling Ørn"},
    NormalizeCase{"ÅLÆØ", "Ålæø"},
    NormalizeCase{"äÄ öÖ üÜ ðÐ œŒ", "Ää Öö Üü Ðð Œœ"},
    NormalizeCase{"âÂ éÉ àÀ çÇ ñÑ šŠ ÿŸ", "âÂ éÉ àÀ çÇ ñÑ šŠ ÿŸ"},
    NormalizeCase{"jean-PAUL o'NEIL", "Jean-paul O'neil"},
    NormalizeCase{"3D (TEGNING)", "3d (tegning)"},
    NormalizeCase{"a\tb", "A\tb"}));

TEST(NormalizeWord, ChangesOnlyTheListedPairsAtAnyPosition) {
  const std::set<int> changing = {140, 156, 196, 197, 198, 208, 214, 216, 220, 228, 229, 230, 240, 246, 248, 252};
  for (int code = 128; code < 256; ++code) {
    const std::string alone(1, static_cast<char>(code));
    // Two positions are needed: a small letter changes when it stands first (230 becomes 198), a
    // capital when it follows another letter (198 becomes 230).
    const bool changed = NormalizeWord(alone) != alone || NormalizeWord("x" + alone).substr(1) != alone;
    EXPECT_EQ(changed, changing.count(code) == 1) << "code " << code;
  }
}

TEST(IsLetter, HoldsForExactlyTheLetterTable) {
  // Narrower than the pairs that change case: Ü and ü (220, 252) and Œ and œ (140, 156) are
  // normalised but are not letters here.
  std::set<int> letters = {196, 197, 198, 208, 214, 216, 228, 229, 230, 240, 246, 248};
  for (int c = 'A'; c <= 'Z'; ++c) letters.insert(c);
  for (int c = 'a'; c <= 'z'; ++c) letters.insert(c);
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(IsLetter(static_cast<unsigned char>(code)), letters.count(code) == 1) << "code " << code;
  }
}

TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUnicode) {
  std::string all;
  // Includes NUL and the five codes Windows-1252 leaves undefined; these must come back unchanged
  // too.
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  EXPECT_EQ(cp1252::FromUtf8(cp1252::ToUtf8(all)), all);
  EXPECT_EQ(cp1252::FromUtf16(cp1252::ToUtf16(all)), all);
  EXPECT_EQ(cp1252::ToUtf16("\xE6\x80"), u"æ€");
  EXPECT_EQ(cp1252::ToUnicode(0x80), U'€');
  EXPECT_EQ(cp1252::ToUnicode(0x9C), U'œ');
  EXPECT_EQ(cp1252::FromUnicode(U'Ø'), 0xD8);
}

TEST(Cp1252, CharactersOutsideTheCodePageAreRefusedOrReplaced) {
  EXPECT_EQ(cp1252::FromUnicode(U'Ω'), std::nullopt);
  EXPECT_EQ(cp1252::FromUtf8("Ω"), std::nullopt);
  EXPECT_EQ(cp1252::FromUtf8("\xC3"), std::nullopt) << "cut-off UTF-8";
  EXPECT_EQ(cp1252::FromUtf8("\xC0\xAF"), std::nullopt) << "overlong UTF-8";
  EXPECT_EQ(cp1252::FromUtf8Lossy("aΩb"), "a?b");
  // File names from the wide listing: Ł is no L, and no character beyond the
  // basic plane is a guess at one.
  EXPECT_EQ(cp1252::FromUtf16(u"Łódź.txt"), std::nullopt);
  EXPECT_EQ(cp1252::FromUtf16(u"Bjørn.txt"), Ansi("Bjørn.txt"));
  EXPECT_EQ(cp1252::FromUtf16Lossy(u"a\U0001F600b\xD800" u"c"), "a?b?c") << "a pair is one character, a lone half one";
  EXPECT_EQ(cp1252::FromUtf16Lossy(u"ø€Ω"), Ansi("ø€?"));
}

TEST(FoldCase, FoldsEveryLetterOfTheCodePage) {
  EXPECT_EQ(FoldCase(Ansi("DYR.TXT")), "dyr.txt");
  // The multiplication sign lies among the capitals, 0x20 below the division sign, and must not be
  // folded to it. Ÿ (0x9F) and ÿ (0xFF) are not 0x20 apart, so that pair needs its own rule.
  EXPECT_EQ(FoldCase(Ansi("ÉLAN ŠÆR ŸÞ ×")), Ansi("élan šær ÿþ ×"));
}

}  // namespace
