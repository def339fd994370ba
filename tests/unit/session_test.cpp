#include <gtest/gtest.h>

#include <algorithm>

#include "core/builtinlist.hpp"
#include "core/session.hpp"
#include "core/text.hpp"
#include "memory_store.hpp"
#include "scripted_desktop.hpp"

namespace {

const std::string kDyrMissing = "Filen \"Dyr.txt\" findes ikke. Vil du lave filen nu?";

std::string ListOf(const std::vector<std::string>& words) {
  std::string bytes;
  for (const auto& word : words) bytes += word + "\r\n";
  return bytes;
}

class SessionTest : public testing::Test {
 protected:
  MemoryStore store;
  ScriptedDesktop desktop;
  GameSession session{store, desktop};

  std::vector<std::string> Items() const { return session.Box().Items; }
};

TEST_F(SessionTest, FirstStartWithNoListCreatesTheAnimalsAndPlays) {
  desktop.Answers = {true};
  desktop.Second = 0;
  session.Init();

  EXPECT_EQ(desktop.Questions, std::vector<std::string>{kDyrMissing});
  ASSERT_NE(store.Find("Dyr"), nullptr);
  EXPECT_EQ(store.Find("Dyr")->bytes.size(), 268u);
  EXPECT_EQ(store.Find("Dyr")->bytes.substr(0, 13), "Gris\r\nBamse\r\n");
  EXPECT_EQ(desktop.Edited, std::vector<std::string>{"Dyr.txt"});
  EXPECT_EQ(session.game().CurrentWord(), "Bamse");
  EXPECT_EQ(session.View().Edit1, ".....");
  EXPECT_TRUE(Items().empty()) << "the new list is listed from the next new word on";
  EXPECT_EQ(session.Box().Text, "Dyr  ");
}

TEST_F(SessionTest, FirstStartDeclinedCreatesNothingAndChoosesNoWord) {
  session.Init();
  EXPECT_EQ(desktop.Questions, std::vector<std::string>{kDyrMissing});
  EXPECT_TRUE(store.Files.empty());
  EXPECT_TRUE(desktop.Edited.empty());
  EXPECT_TRUE(session.game().CurrentWord().empty());
  EXPECT_EQ(session.View().Stage, 1);
}

TEST_F(SessionTest, FirstWordDependsOnTheClockAlone) {
  struct Case {
    int second;
    const char* word;
  };
  for (const Case c : {Case{0, "Bamse"}, Case{38, "Mariehøne"}, Case{39, "Gris"}, Case{59, "Leopard"}}) {
    MemoryStore fresh;
    fresh.Add("Dyr.txt", ListOf(BuiltinAnimals()));
    ScriptedDesktop clock;
    clock.Second = c.second;
    GameSession run(fresh, clock);
    run.Init();
    EXPECT_EQ(run.game().CurrentWord(), Ansi(c.word)) << "second " << c.second;
  }
}

TEST(CategoryBox, SortsForDanishReadersIgnoringCase) {
  CategoryBox box;
  // Letters outside a-z and the Danish ones come after Å by their codes.
  for (const char* item : {"ÿ", "Ål", "Über", "Ørn", "Dyr", "Æble", "Émile", "dyr", "Zebra", "Bil", "abe", "Ab"}) {
    box.Items.push_back(Ansi(item));
  }
  box.Sort();
  std::vector<std::string> expected;
  for (const char* item : {"Ab", "abe", "Bil", "Dyr", "dyr", "Zebra", "Æble", "Ørn", "Ål", "Émile", "Über", "ÿ"}) {
    expected.push_back(Ansi(item));
  }
  EXPECT_EQ(box.Items, expected);
}

TEST(RandomBelow, DrawsTheSameSequenceInEveryRun) {
  struct Case {
    std::int32_t n;
    std::vector<std::int32_t> draws;
  };
  for (const Case& c : {Case{40, {0, 1, 34, 8, 10, 26}}, Case{1000, {0, 31, 861, 202, 272, 671}}}) {
    RandomGenerator random;
    std::vector<std::int32_t> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(random.RandomBelow(c.n));
    EXPECT_EQ(draws, c.draws) << "n = " << c.n;
  }
}

TEST_F(SessionTest, AListOfOneWordAlwaysGivesThatWord) {
  store.Add("Dyr.txt", "Ko");
  session.Init();
  for (int second = 0; second < 60; second += 7) {
    desktop.Second = second;
    session.NewWord(FallBack::Never);
    EXPECT_EQ(session.game().CurrentWord(), "Ko");
  }
}

TEST_F(SessionTest, StartFallsBackToTheFirstListInTheListingsOrder) {
  store.Add("Zebra.txt", "Stribe");
  store.Add("abe.txt", "Banan");
  session.Init();
  EXPECT_TRUE(desktop.Questions.empty());
  EXPECT_EQ(session.Category(), "Zebra");
  EXPECT_EQ(session.Box().Text, "Zebra  ");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Abe  ", "Zebra  "}));
  EXPECT_EQ(session.game().CurrentWord(), "Stribe");
}

TEST_F(SessionTest, NewWordNeverFallsBack) {
  store.Add("Abe.txt", "Banan");
  session.Init();
  session.Omraade1("heste");
  session.NewWord(FallBack::Never);
  EXPECT_EQ(desktop.Questions.back(), "Filen \"Heste.txt\" findes ikke. Vil du lave filen nu?");
  EXPECT_EQ(session.Category(), "Heste");
  EXPECT_EQ(session.game().CurrentWord(), "Banan") << "declined: the game on screen stays";
}

TEST_F(SessionTest, ATypedCategoryIsNormalisedButTheBoxShowsItAsTyped) {
  store.Add("DYR.TXT", "Ko");
  store.Add("Frugt.txt", "Banan");
  session.Init();
  session.Omraade1("dyr");
  session.NewWord(FallBack::Never);
  EXPECT_EQ(session.Category(), "Dyr");
  EXPECT_EQ(session.Box().Text, "dyr  ");
  EXPECT_EQ(session.game().CurrentWord(), "Ko");
}

TEST_F(SessionTest, APickedItemKeepsItsSpacesInTheBox) {
  store.Add("Dyr.txt", "Ko");
  session.Init();
  session.finito2();
  session.Omraade1("Dyr  ");
  session.NewWord(FallBack::Never);
  EXPECT_EQ(session.Box().Text, "Dyr    ");
  EXPECT_EQ(session.Category(), "Dyr");
  EXPECT_FALSE(session.game().GameOver());
}

TEST_F(SessionTest, DirectoryEntriesBecomeCategories) {
  store.Add(".txt", "x");
  store.Add("a.txt", "x");
  store.Add("vilde dyr.txt", "x");
  store.Files.push_back({"x.txt", "", true, std::nullopt});
  store.Add("Dyr .txt", "x");
  store.Add("B.TXT", "x");
  store.Add("noter.doc", "x");
  store.Files.push_back({"Stor.txt", "", false, std::int64_t{0x80000000}});
  store.Files.push_back({"Meget stor.txt", "x", false, std::int64_t{0x100000005}});
  session.Omraade1("Intet");
  session.NewWord(FallBack::Never);
  EXPECT_EQ(Items(), (std::vector<std::string>{"A  ", "B  ", "Dyr  ", "Meget Stor  ", "Vilde Dyr  ", "X  "}));
}

TEST_F(SessionTest, AListNamedLikeTheCategoryOnlyAfterNormalisationIsNotTheOneRead) {
  store.Add("Dyr .txt", "Ko");
  EXPECT_THROW(session.Init(), IoError) << "the list of Dyr is Dyr.txt, which is missing";
  EXPECT_TRUE(desktop.Questions.empty()) << "Dyr .txt counts as the list of Dyr";
  EXPECT_EQ(store.Opened, 1);
}

TEST_F(SessionTest, AnEmptyOrBlankBoxOnlyRefreshesTheBox) {
  store.Add("Dyr.txt", "Ko");
  session.Init();
  for (const char* text : {"", "   "}) {
    session.Omraade1(text);
    session.NewWord(FallBack::Never);
    EXPECT_EQ(session.Box().Text, std::string(text) + "  ");
    EXPECT_EQ(Items(), std::vector<std::string>{"Dyr  "});
  }
  EXPECT_TRUE(desktop.Questions.empty());
  EXPECT_EQ(store.Opened, 1);
}

TEST_F(SessionTest, ANewCategoryAcceptedOpensTheEditorAndThenOffersItAgain) {
  store.Add("Dyr.txt", "Ko");
  session.Init();
  session.Tegn1('x');
  session.Omraade1("heste");
  desktop.Answers = {true, true};
  session.NewWord(FallBack::Never);

  EXPECT_EQ(desktop.Questions,
            (std::vector<std::string>{"Filen \"Heste.txt\" findes ikke. Vil du lave filen nu?",
                                      "Filen \"Heste.txt\" er tom. Vil du redigere filen nu?"}));
  ASSERT_NE(store.Find("Heste"), nullptr);
  EXPECT_TRUE(store.Find("Heste")->bytes.empty());
  EXPECT_EQ(desktop.Edited, (std::vector<std::string>{"Heste.txt", "Heste.txt"}));
  EXPECT_TRUE(session.View().Edit2.empty()) << "the outcome was cleared";
  EXPECT_EQ(session.game().CurrentWord(), "Ko") << "no new word";
}

TEST_F(SessionTest, DeclinedQuestionsLeaveTheirStates) {
  store.Add("Dyr.txt", "Ko");
  store.Add("Tom.txt", "\r\n  \r\n");
  session.Init();
  session.Tegn1('x');
  session.finito2();

  session.Omraade1("heste");
  session.NewWord(FallBack::Never);
  EXPECT_EQ(session.View().Edit2, "x") << "Cancel leaves the outcome";
  EXPECT_TRUE(session.game().GameOver());
  EXPECT_EQ(store.Find("Heste"), nullptr);

  session.Omraade1("Tom");
  session.NewWord(FallBack::Never);
  EXPECT_EQ(desktop.Questions.back(), "Filen \"Tom.txt\" er tom. Vil du redigere filen nu?");
  EXPECT_TRUE(desktop.Edited.empty());
  EXPECT_TRUE(session.View().Edit2.empty()) << "the empty list comes after the outcome was cleared";
  EXPECT_FALSE(session.game().GameOver());
  EXPECT_EQ(session.game().CurrentWord(), "Ko");
}

TEST_F(SessionTest, ATypedDyrReceivesTheAnimals) {
  store.Add("Frugt.txt", "Banan");
  session.Init();
  session.Omraade1("dYR");
  desktop.Answers = {true};
  session.NewWord(FallBack::Never);
  ASSERT_NE(store.Find("Dyr"), nullptr);
  EXPECT_EQ(store.Find("Dyr")->name, "Dyr.txt");
  EXPECT_EQ(store.Find("Dyr")->bytes.size(), 268u);
}

TEST_F(SessionTest, TooManyWordsAreReportedAndOnlyTheFirstThousandPlay) {
  std::vector<std::string> words;
  for (int i = 1; i <= 1500; ++i) words.push_back("Ord" + std::to_string(i));
  store.Add("Dyr.txt", ListOf(words));
  for (int second = 0; second < 60; second += 13) {
    desktop.Second = second;
    session.Init();
    const int number = std::stoi(session.game().CurrentWord().substr(3));
    EXPECT_LE(number, 1000);
  }
  EXPECT_EQ(desktop.Messages.front(), "Filen \"Dyr.txt\" Indeholder mere end 1000 ord. Resten (500) droppes");
}

// A list whose length has 2 GiB or more in its low 32 bits stays out of the
// box; its category is then called too big, neither missing (which would
// offer to create it and open it in the editor) nor read.
TEST_F(SessionTest, AListTooBigIsToldAsSuchAndNeitherOfferedNorRead) {
  for (const std::int64_t size : {std::int64_t{0x80000000}, std::int64_t{0xFFFFFFFF}, std::int64_t{0x280000000}}) {
    MemoryStore fresh;
    fresh.Add("Frugt.txt", "Banan");
    fresh.Files.push_back({"vilde dyr.txt", "Ulv", false, size});
    ScriptedDesktop player;
    player.Answers = {true};
    GameSession run(fresh, player);
    run.Init();
    run.Tegn1('x');
    run.Omraade1("Vilde DYR");
    run.NewWord(FallBack::Never);
    EXPECT_EQ(player.Messages, std::vector<std::string>{"Filen \"Vilde Dyr.txt\" er for stor (2 GB eller mere)"})
        << size;
    EXPECT_TRUE(player.Questions.empty()) << size;
    EXPECT_TRUE(player.Edited.empty()) << size;
    EXPECT_EQ(fresh.Files.size(), 2u) << size;
    EXPECT_EQ(fresh.Opened, 1) << "only Frugt was read; " << size;
    EXPECT_EQ(run.Box().Items, std::vector<std::string>{"Frugt  "}) << size;
    EXPECT_EQ(run.View().Edit2, "x") << "the game goes on; " << size;
  }
}

TEST_F(SessionTest, AtTheStartATooBigDyrIsToldWhenNoListIsLeftToFallBackOn) {
  store.Files.push_back({"Dyr.txt", "Ko", false, std::int64_t{0x80000000}});
  session.Init();
  EXPECT_EQ(desktop.Messages, std::vector<std::string>{"Filen \"Dyr.txt\" er for stor (2 GB eller mere)"});
  EXPECT_TRUE(desktop.Questions.empty());
  EXPECT_EQ(store.Opened, 0);

  store.Add("Frugt.txt", "Banan");
  session.Init();
  EXPECT_EQ(session.game().CurrentWord(), "Banan") << "the start falls back as for a missing Dyr";
  EXPECT_EQ(desktop.Messages.size(), 1u);
}

TEST_F(SessionTest, AFailureToOpenLeavesTheOutcomeAndAReadFailureHasClearedIt) {
  store.Add("Dyr.txt", "Ko");
  session.Init();
  session.Tegn1('x');
  store.FailOpen = true;
  EXPECT_THROW(session.NewWord(FallBack::Never), IoError);
  EXPECT_EQ(session.View().Edit2, "x");
  store.FailOpen = false;
  store.FailRead = true;
  EXPECT_THROW(session.NewWord(FallBack::Never), IoError);
  EXPECT_TRUE(session.View().Edit2.empty());
  EXPECT_EQ(Items(), std::vector<std::string>{"Dyr  "}) << "the box was refreshed before the failure";
}

TEST_F(SessionTest, AFailedCreationOpensNoEditorAndReadsNothing) {
  store.FailCreate = true;
  desktop.Answers = {true};
  EXPECT_THROW(session.Init(), IoError);
  EXPECT_TRUE(desktop.Edited.empty());
  EXPECT_EQ(store.Opened, 0);
  EXPECT_EQ(session.View().Stage, 1);
}

TEST_F(SessionTest, AListInAnotherLetterCaseIsNeverOverwritten) {
  store.Add(Ansi("élan.txt"), "Ko\r\n");
  session.Omraade1(Ansi("Élan"));
  desktop.Answers = {true};
  session.NewWord(FallBack::Never);
  ASSERT_EQ(store.Files.size(), 1u);
  EXPECT_EQ(store.Files.front().bytes, "Ko\r\n");
  EXPECT_EQ(desktop.Edited, std::vector<std::string>{"élan.txt"});
  EXPECT_EQ(session.game().CurrentWord(), "Ko");
}

TEST_F(SessionTest, MoreThanAHundredCategoriesAreAllListed) {
  for (int i = 1; i <= 150; ++i) store.Add("Liste" + std::to_string(i) + ".txt", "Ko");
  session.Init();
  EXPECT_EQ(Items().size(), 150u);
  EXPECT_EQ(session.Category(), "Liste1");
}

TEST_F(SessionTest, TheGeneratorAdvancesOnlyWhenAWordIsChosen) {
  store.Add("Tom.txt", "");
  session.Omraade1("Tom");
  session.NewWord(FallBack::Never);
  session.Omraade1("Mangler");
  session.NewWord(FallBack::Never);
  EXPECT_EQ(session.Random().RandomSeed, 0u);
}

}  // namespace
