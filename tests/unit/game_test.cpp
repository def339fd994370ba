/*
 * Plays whole rounds of the word guessing game without a window: a word goes in, keys are typed as
 * Windows-1252 codes, and the resulting view is compared. Playing starts the round and Type feeds
 * the keys, so a test differs mainly in its word and keys. The table cases pin which codes uncover
 * which letters and which keys count as misses. The remaining tests cover winning, losing, ending
 * early, and keys typed outside a running round.
 */
#include <gtest/gtest.h>

#include "core/game.hpp"
#include "core/text.hpp"

namespace {

const std::string kWon = Ansi("Hurra, det er gættet");
const std::string kLost = Ansi("Du er hængt! Ordet var ");

Game Playing(const std::string& word) {
  Game game;
  game.StartWord(Ansi(word));
  return game;
}

void Type(Game& game, const std::string& keys) {
  // Where char is signed, æ (0xE6) would otherwise widen to a negative number instead of 230.
  for (const char key : keys) game.Tegn1(static_cast<unsigned char>(key));
}

TEST(Game, StartHidesEverythingButSpaces) {
  const Game game = Playing("Vilde  Dyr");
  EXPECT_EQ(game.View().ShownWord, ".....  ...");
  EXPECT_EQ(game.ShownWord(), game.View().ShownWord);
  EXPECT_EQ(game.View().Stage, 1);
}

struct RevealCase {
  const char* word;
  std::string keys;  // Windows-1252 codes typed
  const char* shown;
  const char* misses;
};

// GoogleTest finds this by argument-dependent lookup and names the failing case by word and keys
// instead of dumping its bytes.
void PrintTo(const RevealCase& c, std::ostream* os) { *os << c.word << " typed " << testing::PrintToString(c.keys); }

class RevealTest : public testing::TestWithParam<RevealCase> {};

TEST_P(RevealTest, MatchesByTheCodeRule) {
  const auto& c = GetParam();
  Game game = Playing(c.word);
  Type(game, c.keys);
  EXPECT_EQ(game.View().ShownWord, Ansi(c.shown));
  EXPECT_EQ(game.View().WrongLetters, Ansi(c.misses));
  // Repeated misses count too: "xx" gives stage 3.
  EXPECT_EQ(game.View().Stage, static_cast<int>(game.View().WrongLetters.size()) + 1);
}

// A key uncovers its own code and the codes 32 above and below. So "0" (0x30) opens P (0x50), and
// Œ (0x8C) opens both itself and l (0x6C), but not œ (0x9C). Unmatched é, digits, punctuation and
// spaces are not recorded as misses, while å is.
INSTANTIATE_TEST_SUITE_P(Cases, RevealTest, testing::Values(
    RevealCase{"Kat", "k", "K..", ""},
    RevealCase{"Kat", "K", "K..", ""},
    RevealCase{"Kat", "A", ".a.", ""},
    RevealCase{"Kæmpe Æble", Ansi("æ"), ".æ... Æ...", ""},
    RevealCase{"Kæmpe Æble", Ansi("Æ"), ".æ... Æ...", ""},
    RevealCase{"Ærø Øl", Ansi("øå"), "..ø Ø.", "å"},
    RevealCase{"Bœuf Œil", Ansi("Œ"), ".... Œ.l", ""},
    RevealCase{"Bœuf Œil", Ansi("œ"), ".œ.. ...", ""},
    RevealCase{"Über Müll", Ansi("ü"), "Ü... .ü..", ""},
    RevealCase{"Pop", "0", "P..", ""},
    RevealCase{"Nan", ".", "N..", ""},
    RevealCase{"Bil (ny)", "\b", "... (...", ""},
    RevealCase{"Café", Ansi("é"), "...é", ""},
    RevealCase{"Kat", Ansi("é1!? "), "...", ""},
    RevealCase{"Kat", "kk", "K..", ""},
    RevealCase{"Kat", "xx", "...", "xx"},
    RevealCase{"Kat", "xX", "...", "xX"}));

TEST(Game, EverythingRevealedWins) {
  Game game = Playing("Is Bil");
  Type(game, "isb");
  EXPECT_FALSE(game.GameOver());
  EXPECT_TRUE(game.View().OutcomeLine.empty());
  Type(game, "L");
  EXPECT_TRUE(game.GameOver());
  EXPECT_EQ(game.View().ShownWord, "Is Bil");
  EXPECT_EQ(game.View().OutcomeLine, kWon);
}

// The shown word "A.b" still holds a dot at the win, so a dot alone cannot mean a hidden letter.
TEST(Game, ADotInTheWordCountsAsRevealed) {
  Game game = Playing("A.b");
  Type(game, "ab");
  EXPECT_TRUE(game.GameOver());
}

TEST(Game, TheSixthMissLosesAndShowsTheWord) {
  Game game = Playing("Kat");
  // The k hits, leaving five misses and stage 6.
  Type(game, "kxyzqw");
  EXPECT_FALSE(game.GameOver());
  EXPECT_EQ(game.View().Stage, 6);
  Type(game, "v");
  EXPECT_TRUE(game.GameOver());
  EXPECT_EQ(game.View().Stage, 7);
  EXPECT_EQ(game.View().OutcomeLine, kLost);
  EXPECT_EQ(game.View().RevealedWord, "Kat");
  EXPECT_EQ(game.View().ShownWord, "K..");
}

TEST(Game, KeysAfterTheEndChangeNothing) {
  Game won = Playing("Ko");
  Type(won, "ko");
  // A copy, so the later keys cannot alter the expected values.
  const GameView after_win = won.View();
  Type(won, "xyzabc");
  EXPECT_EQ(won.View().ShownWord, after_win.ShownWord);
  EXPECT_EQ(won.View().WrongLetters, after_win.WrongLetters);
  EXPECT_EQ(won.View().OutcomeLine, after_win.OutcomeLine);

  Game lost = Playing("Ko");
  Type(lost, "abcdef");
  // The o is in the word, yet stays hidden after the sixth miss.
  Type(lost, "o");
  EXPECT_EQ(lost.View().ShownWord, "..");
  EXPECT_EQ(lost.View().WrongLetters, "abcdef");
  EXPECT_EQ(lost.View().OutcomeLine, kLost);

  Game ended = Playing("Ko");
  Type(ended, "x");
  ended.EndGame();
  Type(ended, "kyz");
  EXPECT_EQ(ended.View().ShownWord, "..");
  EXPECT_EQ(ended.View().WrongLetters, "x");
  EXPECT_EQ(ended.View().Stage, 2);
  EXPECT_TRUE(ended.View().OutcomeLine.empty());
  EXPECT_TRUE(ended.View().RevealedWord.empty());
}

TEST(Game, KeysBeforeAnyWordRecordNothingAndAnnounceNoWin) {
  Game game;
  Type(game, "ax");
  EXPECT_FALSE(game.GameOver());
  EXPECT_TRUE(game.View().WrongLetters.empty());
  EXPECT_TRUE(game.View().OutcomeLine.empty());
}

TEST(Game, ClearingTheOutcomeKeepsTheWordInPlay) {
  Game game = Playing("Ko");
  Type(game, "abcdef");
  game.ClearOutcome();
  EXPECT_FALSE(game.GameOver());
  EXPECT_TRUE(game.View().WrongLetters.empty() && game.View().OutcomeLine.empty() && game.View().RevealedWord.empty());
  // Stage is not derived afresh from the emptied misses; the k below brings it back to 1.
  EXPECT_EQ(game.View().Stage, 7) << "the picture changes at the next key";
  Type(game, "k");
  EXPECT_EQ(game.View().ShownWord, "K.");
  EXPECT_EQ(game.View().Stage, 1);
}

}  // namespace
