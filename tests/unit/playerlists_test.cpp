/*
 * Checks which folder holds the player's own word lists and how it is filled from a folder of
 * samples. The fixture lays out a few samples in a temporary directory and leaves the player's
 * folder unmade; the tests prepare it, change files as a player would, prepare it again and
 * compare names and bytes on disk. What a second call does depends on what the first one left in
 * the folder, so the order of the steps within a test matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/playerlists.hpp"
#include "temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

TEST(PlayerListFolder, FollowsXdgDataHomeWhenAbsoluteElseHome) {
  EXPECT_EQ(PlayerListFolder("/data", "/home/p"), fs::path("/data/ordfange/ordlister"));
  // The cast gives the three values one type, which the braced list needs. Null, empty and
  // relative values are passed over alike.
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "relativ/sti"}) {
    EXPECT_EQ(PlayerListFolder(unusable, "/home/p"), fs::path("/home/p/.local/share/ordfange/ordlister"));
  }
  // Without HOME, the account's home folder.
  const fs::path from_account = PlayerListFolder(nullptr, nullptr);
  // The account's home differs between machines, so just the form of the path and its last part
  // are checked.
  EXPECT_TRUE(from_account.is_absolute()) << from_account;
  EXPECT_EQ(from_account.filename(), "ordlister");
}

class PreparePlayerListFolderTest : public InTempDirectory {
 protected:
  void SetUp() override {
    // Must come first: the relative paths below are resolved against the current directory.
    InTempDirectory::SetUp();
    samples = fs::absolute("share/ordlister");
    folder = fs::absolute("home/.local/share/ordfange/ordlister");
    // A directory with a list's name, to show that the suffix alone does not make a sample.
    fs::create_directories("share/ordlister/undermappe.txt");
    Write("share/ordlister/Byer.txt", "Aarhus\r\n");
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape.
    Write("share/ordlister/Frugt.txt", "\xC6" "ble\r\n");
    Write("share/ordlister/LANDE.TXT", "Norge\r\n");
    Write("share/ordlister/README", "ikke en liste");
  }

  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified. Sorting by bytes puts ".eksempellister" first and lower-case
    // names last.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path samples;
  fs::path folder;
};

TEST_F(PreparePlayerListFolderTest, FirstStartCreatesThePrivateFolderWithCopiesOfTheSamples) {
  PreparePlayerListFolder(folder, samples);
  EXPECT_EQ(Names(folder), (std::vector<std::string>{".eksempellister", "Byer.txt", "Frugt.txt", "LANDE.TXT"}));
  EXPECT_EQ(Contents(folder / "Frugt.txt"), "\xC6" "ble\r\n");
  EXPECT_EQ(Contents(folder / "LANDE.TXT"), "Norge\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(fs::path("home/.local").c_str(), &info), 0);
  // The mode is checked on a parent folder made on the way, not on the list folder itself.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(PreparePlayerListFolderTest, KeepsThePlayersListsAndNeverBringsBackADeletedSample) {
  PreparePlayerListFolder(folder, samples);
  Write(folder / "Byer.txt", "Odense\n");
  fs::remove(folder / "Frugt.txt");
  Write(folder / "Dyr.txt", "Ko\r\n");
  // A later version of the game brings a new sample list, and one the player has under another case.
  Write("share/ordlister/Farver.txt", "Gul\r\n");
  Write("share/ordlister/Dyr.txt", "Gris\r\n");
  Write(folder / "fugle.txt", "Ugle\r\n");
  Write("share/ordlister/Fugle.txt", "Ravn\r\n");

  PreparePlayerListFolder(folder, samples);
  EXPECT_EQ(Names(folder),
            (std::vector<std::string>{".eksempellister", "Byer.txt", "Dyr.txt", "Farver.txt", "LANDE.TXT", "fugle.txt"}));
  EXPECT_EQ(Contents(folder / "Byer.txt"), "Odense\n");
  EXPECT_EQ(Contents(folder / "Dyr.txt"), "Ko\r\n");
  EXPECT_EQ(Contents(folder / "fugle.txt"), "Ugle\r\n");
  EXPECT_EQ(Contents(folder / "Farver.txt"), "Gul\r\n");

  // Lists the player deletes later stay deleted too, also those offered but never copied.
  fs::remove(folder / "Dyr.txt");
  // Dyr.txt was never copied, since the player had one, yet it must count as offered; otherwise
  // its absence now would bring the sample in.
  fs::remove(folder / "Farver.txt");
  PreparePlayerListFolder(folder, samples);
  EXPECT_EQ(Names(folder), (std::vector<std::string>{".eksempellister", "Byer.txt", "LANDE.TXT", "fugle.txt"}));
}

TEST_F(PreparePlayerListFolderTest, DeletingTheFolderStartsAfresh) {
  PreparePlayerListFolder(folder, samples);
  fs::remove_all(folder);
  PreparePlayerListFolder(folder, samples);
  EXPECT_EQ(Names(folder), (std::vector<std::string>{".eksempellister", "Byer.txt", "Frugt.txt", "LANDE.TXT"}));
}

TEST_F(PreparePlayerListFolderTest, WithoutSamplesOnlyCreatesTheFolder) {
  PreparePlayerListFolder(folder, {});
  // Not even ".eksempellister" is left behind.
  EXPECT_EQ(Names(folder), std::vector<std::string>{});
  // Samples found later are still offered.
  PreparePlayerListFolder(folder, samples);
  // Three lists and ".eksempellister".
  EXPECT_EQ(Names(folder).size(), 4u);
}

TEST_F(PreparePlayerListFolderTest, ReportsAFolderThatCannotBeMadeOrEntered) {
  Write("fil", "");
  // The first path is itself a plain file, the second has a plain file as its parent.
  for (const fs::path& bad : {fs::absolute("fil"), fs::absolute("fil/ordlister")}) {
    try {
      PreparePlayerListFolder(bad, samples);
      ADD_FAILURE() << bad;
    } catch (const FolderError& error) {
      // rfind from position 0 tests for a prefix; the system's reason after the colon is left
      // open.
      EXPECT_EQ(std::string(error.what()).rfind("Mappen »" + bad.string() + "« kan ikke oprettes: ", 0), 0u)
          << error.what();
    }
  }
  try {
    EnterListFolder("findes-ikke");
    ADD_FAILURE();
  } catch (const FolderError& error) {
    EXPECT_STREQ(error.what(), "Mappen »findes-ikke« kan ikke bruges: findes ikke");
  }
}

}  // namespace
