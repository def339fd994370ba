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
  for (const char key : keys) game.Tegn1(static_cast<unsigned char>(key));
}

TEST(Game, StartHidesEverythingButSpaces) {
  const Game game = Playing("Vilde  Dyr");
  EXPECT_EQ(game.View().Edit1, ".....  ...");
  EXPECT_EQ(game.ShownWord(), game.View().Edit1);
  EXPECT_EQ(game.View().Stage, 1);
}

struct RevealCase {
  const char* word;
  std::string keys;  // Windows-1252 codes typed
  const char* shown;
  const char* misses;
};

void PrintTo(const RevealCase& c, std::ostream* os) { *os << c.word << " typed " << testing::PrintToString(c.keys); }

class RevealTest : public testing::TestWithParam<RevealCase> {};

TEST_P(RevealTest, MatchesByTheCodeRule) {
  const auto& c = GetParam();
  Game game = Playing(c.word);
  Type(game, c.keys);
  EXPECT_EQ(game.View().Edit1, Ansi(c.shown));
  EXPECT_EQ(game.View().Edit2, Ansi(c.misses));
  EXPECT_EQ(game.View().Stage, static_cast<int>(game.View().Edit2.size()) + 1);
}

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
  EXPECT_TRUE(game.View().Edit3.empty());
  Type(game, "L");
  EXPECT_TRUE(game.GameOver());
  EXPECT_EQ(game.View().Edit1, "Is Bil");
  EXPECT_EQ(game.View().Edit3, kWon);
}

TEST(Game, ADotInTheWordCountsAsRevealed) {
  Game game = Playing("A.b");
  Type(game, "ab");
  EXPECT_TRUE(game.GameOver());
}

TEST(Game, TheSixthMissLosesAndShowsTheWord) {
  Game game = Playing("Kat");
  Type(game, "kxyzqw");
  EXPECT_FALSE(game.GameOver());
  EXPECT_EQ(game.View().Stage, 6);
  Type(game, "v");
  EXPECT_TRUE(game.GameOver());
  EXPECT_EQ(game.View().Stage, 7);
  EXPECT_EQ(game.View().Edit3, kLost);
  EXPECT_EQ(game.View().Edit4, "Kat");
  EXPECT_EQ(game.View().Edit1, "K..");
}

TEST(Game, KeysAfterTheEndChangeNothing) {
  Game won = Playing("Ko");
  Type(won, "ko");
  const GameView after_win = won.View();
  Type(won, "xyzabc");
  EXPECT_EQ(won.View().Edit1, after_win.Edit1);
  EXPECT_EQ(won.View().Edit2, after_win.Edit2);
  EXPECT_EQ(won.View().Edit3, after_win.Edit3);

  Game lost = Playing("Ko");
  Type(lost, "abcdef");
  Type(lost, "o");
  EXPECT_EQ(lost.View().Edit1, "..");
  EXPECT_EQ(lost.View().Edit2, "abcdef");
  EXPECT_EQ(lost.View().Edit3, kLost);

  Game ended = Playing("Ko");
  Type(ended, "x");
  ended.EndGame();
  Type(ended, "kyz");
  EXPECT_EQ(ended.View().Edit1, "..");
  EXPECT_EQ(ended.View().Edit2, "x");
  EXPECT_EQ(ended.View().Stage, 2);
  EXPECT_TRUE(ended.View().Edit3.empty());
  EXPECT_TRUE(ended.View().Edit4.empty());
}

TEST(Game, KeysBeforeAnyWordRecordNothingAndAnnounceNoWin) {
  Game game;
  Type(game, "ax");
  EXPECT_FALSE(game.GameOver());
  EXPECT_TRUE(game.View().Edit2.empty());
  EXPECT_TRUE(game.View().Edit3.empty());
}

TEST(Game, ClearingTheOutcomeKeepsTheWordInPlay) {
  Game game = Playing("Ko");
  Type(game, "abcdef");
  game.ClearOutcome();
  EXPECT_FALSE(game.GameOver());
  EXPECT_TRUE(game.View().Edit2.empty() && game.View().Edit3.empty() && game.View().Edit4.empty());
  EXPECT_EQ(game.View().Stage, 7) << "the picture changes at the next key";
  Type(game, "k");
  EXPECT_EQ(game.View().Edit1, "K.");
  EXPECT_EQ(game.View().Stage, 1);
}

}  // namespace
