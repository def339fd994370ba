/*
 * Runs whole games against a store of lists in memory and scripted services for the clock and the
 * editor. A test puts lists in the store, types a category with Omraade1 and asks for a new word;
 * the session may then stop with a question, a message or a text to edit, which ScriptedPlayer
 * answers and records until the flow ends. The checks look at the word in play, the category box,
 * the dialogs shown and what was opened or written. Several tests pin the order of steps inside a
 * new word: the box is refreshed first, then the list is opened, then the old outcome is cleared
 * and the list is read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/builtinlist.hpp"
#include "core/ioerror.hpp"
#include "core/listtext.hpp"
#include "core/session.hpp"
#include "core/text.hpp"
#include "memory_store.hpp"
#include "scripted_services.hpp"

namespace {

// Asked when the list of the start category is missing.
const std::string kDyrMissing = "Filen \"Dyr.txt\" findes ikke. Vil du lave filen nu?";

// Gives the bytes of a list file, with a break after the last word too; no words give an empty
// string.
std::string ListOf(const std::vector<std::string>& words) {
  std::string bytes;
  for (const auto& word : words) bytes += word + "\r\n";
  return bytes;
}

class SessionTest : public testing::Test {
 protected:
  // The session is built from the store and the services, so both are declared before it and
  // outlive it.
  MemoryStore store;
  ScriptedServices services;
  ScriptedPlayer player;
  GameSession session{store, services};

  // The start and a new word, with every dialog on the way answered.
  void Init() { player.Follow(session, session.Init()); }
  // Unlike the start, a new word does not turn to another list when the chosen one is missing.
  void NewWord() { player.Follow(session, session.NewWord(FallBack::Never)); }

  std::vector<std::string> Items() const { return session.Box().Items; }
};

TEST_F(SessionTest, FirstStartWithNoListCreatesTheAnimalsAndPlays) {
  // One yes, for the offer to create the list.
  player.Answers = {true};
  services.Second = 0;
  Init();

  EXPECT_EQ(player.Questions, std::vector<std::string>{kDyrMissing});
  ASSERT_NE(store.Find("Dyr"), nullptr);
  EXPECT_EQ(store.Find("Dyr")->bytes.size(), 268u);
  // The first two lines: 6 bytes for "Gris" and its break, 7 for "Bamse".
  EXPECT_EQ(store.Find("Dyr")->bytes.substr(0, 13), "Gris\r\nBamse\r\n");
  EXPECT_EQ(services.Edited, std::vector<std::string>{"Dyr"});
  EXPECT_EQ(session.game().CurrentWord(), "Bamse");
  // One dot for each of the five letters still to be guessed.
  EXPECT_EQ(session.View().ShownWord, ".....");
  EXPECT_TRUE(Items().empty()) << "the new list is listed from the next new word on";
  // The box shows the category followed by two spaces, as its items do.
  EXPECT_EQ(session.Box().Text, "Dyr  ");
}

TEST_F(SessionTest, FirstStartDeclinedCreatesNothingAndChoosesNoWord) {
  // No answers are scripted, so the question is declined.
  Init();
  EXPECT_EQ(player.Questions, std::vector<std::string>{kDyrMissing});
  EXPECT_TRUE(store.Files.empty());
  EXPECT_TRUE(services.Edited.empty());
  EXPECT_TRUE(session.game().CurrentWord().empty());
  EXPECT_EQ(session.View().Stage, 1);
}

TEST_F(SessionTest, FirstWordDependsOnTheClockAlone) {
  struct Case {
    int second;
    const char* word;
  };
  for (const Case c : {Case{0, "Bamse"}, Case{38, "Mariehøne"}, Case{39, "Gris"}, Case{59, "Leopard"}}) {
    // A new store and session for each second, so that the random generator starts from the same
    // state and the clock is the one thing that differs.
    MemoryStore fresh;
    fresh.Add("Dyr.txt", ListOf(BuiltinAnimals()));
    ScriptedServices clock;
    clock.Second = c.second;
    GameSession run(fresh, clock);
    // Followed without a player: the list exists, so the start must not stop for a dialog.
    EXPECT_EQ(run.Init().waits, FlowStop::Waits::Nothing);
    // Second 0 gives the second word of the list, while second 39 gives the first one, Gris.
    EXPECT_EQ(run.game().CurrentWord(), Ansi(c.word)) << "second " << c.second;
  }
}

// The Danish alphabet ends in Æ, Ø, Å, which is not the order of their codes: Å is 0xC5, Æ 0xC6
// and Ø 0xD8. A plain comparison of bytes would put Ål first of the three.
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
  // Both rows follow the same fractions, scaled by n and rounded down: 31 of 1000 becomes 1 of 40,
  // and 861 of 1000 becomes 34 of 40.
  for (const Case& c : {Case{40, {0, 1, 34, 8, 10, 26}}, Case{1000, {0, 31, 861, 202, 272, 671}}}) {
    // A new generator for each row, so both start from the same seed.
    RandomGenerator random;
    std::vector<std::int32_t> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(random.RandomBelow(c.n));
    EXPECT_EQ(draws, c.draws) << "n = " << c.n;
  }
}

TEST_F(SessionTest, AListOfOneWordAlwaysGivesThatWord) {
  // Without a line break at the end, which must not lose the word.
  store.Add("Dyr.txt", "Ko");
  Init();
  for (int second = 0; second < 60; second += 7) {
    services.Second = second;
    NewWord();
    EXPECT_EQ(session.game().CurrentWord(), "Ko");
  }
}

TEST_F(SessionTest, StartFallsBackToTheFirstListInTheListingsOrder) {
  // Added out of alphabetical order on purpose: the fallback takes the first list the store names,
  // while the box sorts its items.
  store.Add("Zebra.txt", "Stribe");
  store.Add("abe.txt", "Banan");
  Init();
  EXPECT_TRUE(player.Questions.empty());
  EXPECT_EQ(session.Category(), "Zebra");
  EXPECT_EQ(session.Box().Text, "Zebra  ");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Abe  ", "Zebra  "}));
  EXPECT_EQ(session.game().CurrentWord(), "Stribe");
}

TEST_F(SessionTest, NewWordNeverFallsBack) {
  store.Add("Abe.txt", "Banan");
  Init();
  // Sets the text of the category box; nothing is looked up before the next new word.
  session.Omraade1("heste");
  NewWord();
  // Asked although Abe.txt could be played, and with the name in its normalised form.
  EXPECT_EQ(player.Questions.back(), "Filen \"Heste.txt\" findes ikke. Vil du lave filen nu?");
  EXPECT_EQ(session.Category(), "Heste");
  EXPECT_EQ(session.game().CurrentWord(), "Banan") << "declined: the game on screen stays";
}

TEST_F(SessionTest, ATypedCategoryIsNormalisedButTheBoxShowsItAsTyped) {
  // The listing's "DYR.TXT" and the typed "dyr" both normalise to "Dyr", which is how they meet.
  store.Add("DYR.TXT", "Ko");
  store.Add("Frugt.txt", "Banan");
  Init();
  session.Omraade1("dyr");
  NewWord();
  EXPECT_EQ(session.Category(), "Dyr");
  EXPECT_EQ(session.Box().Text, "dyr  ");
  EXPECT_EQ(session.game().CurrentWord(), "Ko");
}

TEST_F(SessionTest, APickedItemKeepsItsSpacesInTheBox) {
  store.Add("Dyr.txt", "Ko");
  Init();
  // Ends the game, so that the last check shows the new word starting another.
  session.finito2();
  session.Omraade1("Dyr  ");
  NewWord();
  // The two spaces of the picked item plus the two the box adds make four.
  EXPECT_EQ(session.Box().Text, "Dyr    ");
  EXPECT_EQ(session.Category(), "Dyr");
  EXPECT_FALSE(session.game().GameOver());
}

TEST_F(SessionTest, DirectoryEntriesBecomeCategories) {
  // Nothing is left once the suffix is removed, so this entry gives no category.
  store.Add(".txt", "x");
  store.Add("a.txt", "x");
  store.Add("vilde dyr.txt", "x");
  store.Files.push_back({"x.txt", "", true, std::nullopt});
  // The space before the suffix goes when the name is normalised.
  store.Add("Dyr .txt", "x");
  store.Add("B.TXT", "x");
  store.Add("noter.doc", "x");
  // Exactly 2 GiB, the smallest size that is left out.
  store.Files.push_back({"Stor.txt", "", false, std::int64_t{0x80000000}});
  store.Files.push_back({"Meget stor.txt", "x", false, std::int64_t{0x100000005}});
  // There is no such list and the offer to create it is declined, but the box has been refreshed
  // by then.
  session.Omraade1("Intet");
  NewWord();
  // A length is judged whole: 4 GiB + 5 bytes is too big, not 5 bytes.
  EXPECT_EQ(Items(), (std::vector<std::string>{"A  ", "B  ", "Dyr  ", "Vilde Dyr  ", "X  "}));
}

TEST_F(SessionTest, AListNamedLikeTheCategoryOnlyAfterNormalisationIsNotTheOneRead) {
  store.Add("Dyr .txt", "Ko");
  EXPECT_THROW(Init(), IoError) << "the list of Dyr is Dyr.txt, which is missing";
  EXPECT_TRUE(player.Questions.empty()) << "Dyr .txt counts as the list of Dyr";
  // The failed attempt to open counts as one.
  EXPECT_EQ(store.Opened, 1);
}

TEST_F(SessionTest, AnEmptyOrBlankBoxOnlyRefreshesTheBox) {
  store.Add("Dyr.txt", "Ko");
  Init();
  for (const char* text : {"", "   "}) {
    session.Omraade1(text);
    NewWord();
    // Blank text is shown as typed, with the two spaces added.
    EXPECT_EQ(session.Box().Text, std::string(text) + "  ");
    EXPECT_EQ(Items(), std::vector<std::string>{"Dyr  "});
  }
  EXPECT_TRUE(player.Questions.empty());
  // The one list opened is the one read at the start.
  EXPECT_EQ(store.Opened, 1);
}

TEST_F(SessionTest, ANewCategoryAcceptedOpensTheEditorAndThenOffersItAgain) {
  store.Add("Dyr.txt", "Ko");
  Init();
  // A letter that "Ko" lacks leaves a trace in WrongLetters, which shows later whether the outcome
  // was cleared.
  session.Tegn1('x');
  session.Omraade1("heste");
  // The first yes creates the list, the second opens it again. The scripted editor notes the name
  // without writing any words, so the list is still empty when the flow comes back to it.
  player.Answers = {true, true};
  NewWord();

  EXPECT_EQ(player.Questions,
            (std::vector<std::string>{"Filen \"Heste.txt\" findes ikke. Vil du lave filen nu?",
                                      "Filen \"Heste.txt\" er tom. Vil du redigere filen nu?"}));
  ASSERT_NE(store.Find("Heste"), nullptr);
  // Just the list of Dyr is made with words in it; other categories start empty.
  EXPECT_TRUE(store.Find("Heste")->bytes.empty());
  EXPECT_EQ(services.Edited, (std::vector<std::string>{"Heste", "Heste"}));
  EXPECT_TRUE(session.View().WrongLetters.empty()) << "the outcome was cleared";
  EXPECT_EQ(session.game().CurrentWord(), "Ko") << "no new word";
}

TEST_F(SessionTest, DeclinedQuestionsLeaveTheirStates) {
  store.Add("Dyr.txt", "Ko");
  // Has bytes but no words, which counts as empty.
  store.Add("Tom.txt", "\r\n  \r\n");
  Init();
  session.Tegn1('x');
  session.finito2();

  session.Omraade1("heste");
  NewWord();
  // A missing list is declined before anything is opened, so the finished game stays on screen
  // with its letters.
  EXPECT_EQ(session.View().WrongLetters, "x") << "Cancel leaves the outcome";
  EXPECT_TRUE(session.game().GameOver());
  EXPECT_EQ(store.Find("Heste"), nullptr);

  session.Omraade1("Tom");
  NewWord();
  EXPECT_EQ(player.Questions.back(), "Filen \"Tom.txt\" er tom. Vil du redigere filen nu?");
  EXPECT_TRUE(services.Edited.empty());
  EXPECT_TRUE(session.View().WrongLetters.empty()) << "the empty list comes after the outcome was cleared";
  EXPECT_FALSE(session.game().GameOver());
  // The outcome is cleared but no word is chosen, so the old word is back in play.
  EXPECT_EQ(session.game().CurrentWord(), "Ko");
}

TEST_F(SessionTest, ATypedDyrReceivesTheAnimals) {
  store.Add("Frugt.txt", "Banan");
  Init();
  session.Omraade1("dYR");
  player.Answers = {true};
  NewWord();
  ASSERT_NE(store.Find("Dyr"), nullptr);
  // The file gets the normalised name, not the "dYR" that was typed.
  EXPECT_EQ(store.Find("Dyr")->name, "Dyr.txt");
  EXPECT_EQ(store.Find("Dyr")->bytes.size(), 268u);
}

TEST_F(SessionTest, TooManyWordsAreReportedAndOnlyTheFirstThousandPlay) {
  std::vector<std::string> words;
  for (int i = 1; i <= 1500; ++i) words.push_back("Ord" + std::to_string(i));
  store.Add("Dyr.txt", ListOf(words));
  for (int second = 0; second < 60; second += 13) {
    // Starts at several seconds of the clock, since the word chosen depends on it and one draw
    // alone would say little about the limit.
    services.Second = second;
    Init();
    // Drops "Ord" and keeps the number, which is the line the word came from.
    const int number = std::stoi(session.game().CurrentWord().substr(3));
    EXPECT_LE(number, 1000);
  }
  EXPECT_EQ(player.Messages.front(), "Filen \"Dyr.txt\" Indeholder mere end 1000 ord. Resten (500) droppes");
}

// A list of 2 GiB or more (judged on its whole length) stays out of the
// box; its category is then called too big, neither missing (which would
// offer to create it and open it in the editor) nor read.
TEST_F(SessionTest, AListTooBigIsToldAsSuchAndNeitherOfferedNorRead) {
  // Sizes that mislead when cut to 32 bits: 0x80000000 turns negative, 0xFFFFFFFF becomes -1,
  // 0x280000000 (10 GiB) keeps the low half 0x80000000, 0x100000005 leaves 5, and 1 << 40 leaves
  // 0.
  for (const std::int64_t size : {std::int64_t{0x80000000}, std::int64_t{0xFFFFFFFF}, std::int64_t{0x280000000},
                                 std::int64_t{0x100000005}, std::int64_t{1} << 40}) {
    MemoryStore fresh;
    fresh.Add("Frugt.txt", "Banan");
    fresh.Files.push_back({"vilde dyr.txt", "Ulv", false, size});
    ScriptedServices editor;
    ScriptedPlayer player;
    // A yes is ready, so that a wrongly asked question would be accepted and show up as a new file
    // or an opened editor.
    player.Answers = {true};
    GameSession run(fresh, editor);
    // The start finds no Dyr and falls back to Frugt, the one list it can read.
    player.Follow(run, run.Init());
    run.Tegn1('x');
    run.Omraade1("Vilde DYR");
    player.Follow(run, run.NewWord(FallBack::Never));
    EXPECT_EQ(player.Messages, std::vector<std::string>{"Filen \"Vilde Dyr.txt\" er for stor (2 GB eller mere)"})
        << size;
    EXPECT_TRUE(player.Questions.empty()) << size;
    EXPECT_TRUE(editor.Edited.empty()) << size;
    EXPECT_EQ(fresh.Files.size(), 2u) << size;
    EXPECT_EQ(fresh.Opened, 1) << "only Frugt was read; " << size;
    EXPECT_EQ(run.Box().Items, std::vector<std::string>{"Frugt  "}) << size;
    EXPECT_EQ(run.View().WrongLetters, "x") << "the game goes on; " << size;
  }
}

// Reading stops at kMaxListBytes, whatever size the listing reported: no
// list that long is played, and the player is told so.
TEST_F(SessionTest, AListLongerThanIsReadIsToldAndNotPlayed) {
  const std::string told = TooLongListMessage("Stor");
  EXPECT_NE(told.find("128 MB"), std::string::npos) << told;
  store.Add("Ko.txt", "Ko");
  Init();
  // One byte over the limit by its listed size, which is enough to refuse it unopened; the actual
  // text is short.
  store.Files.push_back({"Stor.txt", "Hest", false, kMaxListBytes + 1});
  session.Tegn1('x');
  session.Omraade1("Stor");
  NewWord();
  EXPECT_EQ(player.Messages, std::vector<std::string>{told}) << "a size listed too long";
  EXPECT_EQ(store.Opened, 1) << "and not opened";
  EXPECT_EQ(session.View().WrongLetters, "x");

  // Two bytes more than is read, while the listing claims 10. The excess can be noticed only
  // during reading.
  std::string bytes(static_cast<std::size_t>(kMaxListBytes), 'a');
  bytes += "\nb";
  store.Files.back() = {"Stor.txt", std::move(bytes), false, std::int64_t{10}};
  // The box still holds "Stor", so the same category is tried again.
  NewWord();
  EXPECT_EQ(player.Messages, (std::vector<std::string>{told, told})) << "a size that lies";
  EXPECT_EQ(session.game().CurrentWord(), "Ko");

  // Takes off "b" and the line break, which leaves one word of exactly kMaxListBytes letters.
  store.Files.back().bytes.pop_back();
  store.Files.back().bytes.pop_back();
  NewWord();
  EXPECT_EQ(player.Messages.size(), 2u) << "exactly as long as is read";
  EXPECT_EQ(session.game().CurrentWord().size(), static_cast<std::size_t>(kMaxListBytes));
}

// A category typed with letters Windows-1252 lacks comes from the box with
// cp1252::kNotInCodePage in their place; it names no list and is refused
// with the letters a name may have, before anything is asked or made.
TEST_F(SessionTest, ACategoryWithLettersTheCodePageLacksIsRefused) {
  // A real list whose name is question marks: the marker for letters outside the code page must
  // not be confused with it.
  store.Add("???.txt", "Ko");
  session.Omraade1(std::string(3, cp1252::kNotInCodePage));
  // Would accept an offer to create the list, if one were made.
  player.Answers = {true};
  NewWord();
  EXPECT_EQ(player.Messages, std::vector<std::string>{kCategoryNotInCodePage});
  EXPECT_TRUE(player.Questions.empty());
  EXPECT_EQ(store.Files.size(), 1u);
  EXPECT_EQ(store.Opened, 0) << "\"???\" is another name";
}

// Two copies of the game create the same list at once: the one whose list is
// there first opens it in the editor; the other reads that list whole.
TEST_F(SessionTest, AListAnotherCopyMadeMeanwhileIsReadAndNotEdited) {
  // The store holds this list by the time the session tries to create it, after the question has
  // been answered.
  store.MadeMeanwhile = "Gris\r\nKo\r\n";
  player.Answers = {true};
  Init();
  EXPECT_EQ(player.Questions, std::vector<std::string>{kDyrMissing});
  EXPECT_TRUE(services.Edited.empty());
  // Only a list written by this session counts as saved.
  EXPECT_EQ(session.ListsSaved(), 0u);
  // The second is not set here, so either word of the list will do.
  EXPECT_TRUE(session.game().CurrentWord() == "Gris" || session.game().CurrentWord() == "Ko");
}

TEST_F(SessionTest, AtTheStartATooBigDyrIsToldWhenNoListIsLeftToFallBackOn) {
  store.Files.push_back({"Dyr.txt", "Ko", false, std::int64_t{0x80000000}});
  Init();
  EXPECT_EQ(player.Messages, std::vector<std::string>{"Filen \"Dyr.txt\" er for stor (2 GB eller mere)"});
  EXPECT_TRUE(player.Questions.empty());
  EXPECT_EQ(store.Opened, 0);

  store.Add("Frugt.txt", "Banan");
  // A second start in the same session, now with a list to fall back on. The count of messages
  // stays at one, so the big Dyr is not mentioned again.
  Init();
  EXPECT_EQ(session.game().CurrentWord(), "Banan") << "the start falls back as for a missing Dyr";
  EXPECT_EQ(player.Messages.size(), 1u);
}

TEST_F(SessionTest, AFailureToOpenLeavesTheOutcomeAndAReadFailureHasClearedIt) {
  store.Add("Dyr.txt", "Ko");
  Init();
  session.Tegn1('x');
  // Opening comes before the outcome is cleared and reading comes after, so the two failures leave
  // different screens behind.
  store.FailOpen = true;
  EXPECT_THROW(NewWord(), IoError);
  EXPECT_EQ(session.View().WrongLetters, "x");
  store.FailOpen = false;
  store.FailRead = true;
  EXPECT_THROW(NewWord(), IoError);
  EXPECT_TRUE(session.View().WrongLetters.empty());
  EXPECT_EQ(Items(), std::vector<std::string>{"Dyr  "}) << "the box was refreshed before the failure";
}

TEST_F(SessionTest, AFailedCreationOpensNoEditorAndReadsNothing) {
  store.FailCreate = true;
  player.Answers = {true};
  EXPECT_THROW(Init(), IoError);
  EXPECT_TRUE(services.Edited.empty());
  EXPECT_EQ(store.Opened, 0);
  // Still the state before a first word, as after a declined question.
  EXPECT_EQ(session.View().Stage, 1);
}

TEST_F(SessionTest, AListInAnotherLetterCaseIsNeverOverwritten) {
  store.Add(Ansi("élan.txt"), "Ko\r\n");
  // Normalising leaves é and É as they are, so this category does not match the listed one and is
  // taken for missing. The store then finds the existing file under the other case, and the
  // session reads it instead of writing.
  session.Omraade1(Ansi("Élan"));
  player.Answers = {true};
  NewWord();
  ASSERT_EQ(store.Files.size(), 1u);
  EXPECT_EQ(store.Files.front().bytes, "Ko\r\n");
  EXPECT_TRUE(services.Edited.empty()) << "only a list this copy made is opened in the editor";
  EXPECT_EQ(session.game().CurrentWord(), "Ko");
}

TEST_F(SessionTest, MoreThanAHundredCategoriesAreAllListed) {
  for (int i = 1; i <= 150; ++i) store.Add("Liste" + std::to_string(i) + ".txt", "Ko");
  Init();
  EXPECT_EQ(Items().size(), 150u);
  // The first one listed, by the order in which they were added.
  EXPECT_EQ(session.Category(), "Liste1");
}

TEST_F(SessionTest, TheGeneratorAdvancesOnlyWhenAWordIsChosen) {
  store.Add("Tom.txt", "");
  session.Omraade1("Tom");
  NewWord();
  session.Omraade1("Mangler");
  NewWord();
  // An empty list and a declined missing one both end before a draw, so the seed keeps its
  // starting value.
  EXPECT_EQ(session.Random().RandomSeed, 0u);
}


// Services without an editor: the flow hands the list to the window's own
// editor and writes back what it saves.
TEST(SessionWindowEditor, ShowsTheListAndPlaysWhatWasSaved) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> lists;
    std::string category;                // empty: the start
    std::deque<bool> answers;
    std::deque<std::string> saved;       // what the editor saves, in turn; none: cancelled
    std::vector<std::string> editor;     // its caption and text, each time
    std::string list;                    // the category's list afterwards
    std::string word;                    // the word in play afterwards
    // Counts the creation of a list and each save from the editor.
    unsigned lists_saved;
  };
  // The first row saves "Hest\nFole\n\n": line breaks become CR LF, the blank last line is
  // dropped, and creating plus saving gives 2. Cancelling after a creation leaves 1, and
  // cancelling on a list that was already there leaves 0. The fourth row keeps the file name
  // "tom.txt" although the category is "Tom".
  const Case cases[] = {
      {"a missing list made and saved", {{"Dyr.txt", "Ko"}}, "heste", {true}, {"Hest\nFole\n\n"},
       {"Heste.txt: "}, "Hest\r\nFole\r\n", "Fole", 2},
      {"the animals made at the first start, the editor cancelled", {}, "", {true}, {},
       {"Dyr.txt: " + EditorText(ListOf(BuiltinAnimals()))}, ListOf(BuiltinAnimals()), "Bamse", 1},
      {"a missing list made, the editor cancelled: then asked about once empty", {{"Dyr.txt", "Ko"}}, "Heste",
       {true, true}, {}, {"Heste.txt: ", "Heste.txt: "}, "", "Ko", 1},
      {"an empty list edited, under its own name", {{"Dyr.txt", "Ko"}, {"tom.txt", "\r\n"}}, "Tom", {true},
       {"Gris\n"}, {"tom.txt: "}, "Gris\r\n", "Gris", 1},
      {"an empty list, the editor cancelled", {{"Dyr.txt", "Ko"}, {"Tom.txt", ""}}, "Tom", {true}, {},
       {"Tom.txt: "}, "", "Ko", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore store;
    ScriptedServices services;
    // Makes the flow stop with a text for the window to edit, instead of calling an editor through
    // the services.
    services.Editor = EditorState::InWindow;
    ScriptedPlayer player;
    GameSession session(store, services);
    for (const auto& [name, bytes] : c.lists) store.Add(name, bytes);
    player.Answers = c.answers;
    player.Saved = c.saved;
    // Where a Dyr exists the start plays "Ko", the word that must remain when the later flow gives
    // no new one.
    player.Follow(session, session.Init());
    if (!c.category.empty()) {
      session.Omraade1(c.category);
      player.Follow(session, session.NewWord(FallBack::Never));
    }
    EXPECT_EQ(player.EditorTexts, c.editor);
    // The start without a category works on Dyr.
    const std::string category = c.category.empty() ? "Dyr" : c.category;
    ASSERT_NE(store.Find(category), nullptr);
    EXPECT_EQ(store.Find(category)->bytes, c.list);
    EXPECT_EQ(session.game().CurrentWord(), c.word);
    EXPECT_EQ(session.ListsSaved(), c.lists_saved);
    // Whatever path was taken, no dialog or editor may be left open.
    EXPECT_FALSE(session.Waiting());
  }
}

TEST(SessionWindowEditor, AListThatCannotBeReadForTheEditorEndsTheFlow) {
  MemoryStore store;
  ScriptedServices services;
  services.Editor = EditorState::InWindow;
  GameSession session(store, services);
  // Followed by hand, since the failure has to be set between the question and its answer.
  const FlowStop asked = session.Init();
  ASSERT_EQ(asked.waits, FlowStop::Waits::Answer);
  store.FailRead = true;
  // The yes first creates the list and then reads it back for the editor; it is the reading that
  // fails.
  EXPECT_THROW(session.Answer(true), IoError);
  EXPECT_FALSE(session.Waiting());
  EXPECT_EQ(session.ListsSaved(), 1U) << "the list was made before";
  store.FailRead = false;
  // A late text from the editor must be ignored: the failed flow no longer waits, and writing "Ko"
  // would replace the animals just made.
  EXPECT_EQ(session.EditorClosed("Ko\n").waits, FlowStop::Waits::Nothing) << "nothing waits for the editor";
  EXPECT_EQ(store.Find("Dyr")->bytes, ListOf(BuiltinAnimals())) << "and nothing is written";
}

}  // namespace
