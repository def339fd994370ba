// Odd files in the working directory, met through the real list store: each
// gives the game's usual outcome or a clear error, never a crash, a hang or a
// changed list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/ioerror.hpp"
#include "core/session.hpp"
#include "core/text.hpp"
#include "platform/directoryliststore.hpp"
#include "scripted_services.hpp"
#include "list_store_checks.hpp"
#include "temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

class BadInputTest : public InTempDirectory {
 protected:
  // Starts a new word in the category, after a start on the harmless list Ko.
  void NewWordIn(const std::string& category) {
    session.Omraade1(category);
    player.Follow(session, session.NewWord(FallBack::Never));
  }
  void SetUp() override {
    InTempDirectory::SetUp();
    Write("Ko.txt", "Ko\r\n");
    NewWordIn("Ko");
    ASSERT_EQ(session.game().CurrentWord(), "Ko");
  }

  DirectoryListStore store;
  ScriptedServices services;
  ScriptedPlayer player;
  GameSession session{store, services};
};

TEST_F(BadInputTest, ListsWithoutWordsOfferTheEditor) {
  const std::pair<const char*, std::string> lists[] = {
      {"Tom", ""}, {"Styretegn", std::string("\r\n\t\0\x1A\x01\x1F", 7)}, {"Mellemrum", "   \r\n \r\n"}};
  for (const auto& [category, bytes] : lists) {
    Write(std::string(category) + ".txt", bytes);
    NewWordIn(category);
    EXPECT_EQ(player.Questions.back(), "Filen \"" + std::string(category) + ".txt\" er tom. Vil du redigere filen nu?");
    EXPECT_EQ(Contents(std::string(category) + ".txt"), bytes);
  }
  EXPECT_EQ(session.game().CurrentWord(), "Ko");
}

TEST_F(BadInputTest, ASingleLineOfFiftyMegabytesIsOneWord) {
  const std::string line(50 * 1024 * 1024, 'a');
  Write("Lang.txt", line);
  NewWordIn("Lang");
  EXPECT_EQ(session.game().CurrentWord().size(), line.size());
  EXPECT_EQ(session.game().CurrentWord().substr(0, 3), "Aaa");
}

TEST_F(BadInputTest, AFileOfTwoGigabytesOrMoreIsNoCategory) {
  { std::ofstream("Stor.txt"); }
  fs::resize_file("Stor.txt", (std::uintmax_t{1} << 31) + 1);
  NewWordIn("Ko");
  EXPECT_EQ(session.Box().Items, std::vector<std::string>{"Ko  "});
}

TEST_F(BadInputTest, WhatIsNoFileFailsWithoutBlockingAndLeavesTheGame) {
  fs::create_directory("Mappe.txt");
  ASSERT_EQ(::mkfifo("Kanal.txt", 0600), 0);
  for (const char* category : {"Mappe", "Kanal"}) {
    EXPECT_THROW(NewWordIn(category), IoError) << category;
    EXPECT_EQ(session.game().CurrentWord(), "Ko");
  }
  EXPECT_TRUE(fs::is_directory("Mappe.txt"));
  EXPECT_TRUE(fs::is_fifo("Kanal.txt"));
}

TEST_F(BadInputTest, AListDeletedAfterTheScanFailsTheReading) {
  // The store lists the file, then it vanishes before it is opened.
  struct Vanishing : DirectoryListStore {
    std::vector<DirEntry> Search() override {
      auto entries = DirectoryListStore::Search();
      fs::remove("Borte.txt");
      return entries;
    }
  } vanishing;
  Write("Borte.txt", "Ko\r\n");
  GameSession other(vanishing, services);
  other.Omraade1("Borte");
  try {
    other.NewWord(FallBack::Never);
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(std::string(error.what()), Ansi("Filen \"Borte.txt\" kan ikke åbnes: filen findes ikke"));
  }
  EXPECT_TRUE(player.Questions.empty());
}

// A name that can never be a list is refused before the player is asked
// whether to create it; a folder named like a list is found, and fails.
TEST_F(BadInputTest, ANameThatCannotBeAListIsRefusedBeforeTheQuestion) {
  fs::create_directory("under");
  fs::create_directory("Mappe.txt");
  const std::pair<std::string, std::string> cases[] = {
      {"under/Dyr", "Filen \"Under/dyr.txt\" kan ikke oprettes: navnet m\xE5 ikke indeholde \"/\""},
      {"../Ud", "Filen \"../ud.txt\" kan ikke oprettes: navnet m\xE5 ikke indeholde \"/\""},
      {std::string(252, 'x'), "Filen \"X" + std::string(251, 'x') + ".txt\" kan ikke oprettes: navnet er for langt"},
      {"Mappe", "Filen \"Mappe.txt\" kan ikke \xE5" "bnes: det er en mappe"},
  };
  for (const auto& [category, error] : cases) {
    player.Answers = {true};
    EXPECT_EQ(ErrorOf([&] { NewWordIn(category); }), error);
    EXPECT_TRUE(player.Questions.empty()) << category;
    EXPECT_FALSE(session.Waiting());
  }
  EXPECT_TRUE(fs::is_empty("under"));
  EXPECT_TRUE(services.Edited.empty());
  EXPECT_EQ(session.game().CurrentWord(), "Ko");
}

}  // namespace
