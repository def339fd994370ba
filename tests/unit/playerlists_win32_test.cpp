// The player's own folder of lists on Windows, as the Start menu entry of
// the installed game uses it (--egne-ordlister).

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/playerlists.hpp"
#include "temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

TEST(PlayerListFolder, IsUnderAppDataAndNeedsItAbsolute) {
  // Room for the longest value Windows allows an environment variable, its terminator included.
  wchar_t saved[32768] = {};
  const bool had = GetEnvironmentVariableW(L"APPDATA", saved, 32768) > 0;
  SetEnvironmentVariableW(L"APPDATA", L"C:\\Users\\elev\\AppData\\Roaming");
  EXPECT_EQ(PlayerListFolder(), fs::path(L"C:\\Users\\elev\\AppData\\Roaming\\Ordfange\\ordlister"));
  // An environment value of null deletes the variable, so the loop covers both a missing and a
  // relative APPDATA.
  for (const wchar_t* unusable : {static_cast<const wchar_t*>(nullptr), L"relativ"}) {
    SetEnvironmentVariableW(L"APPDATA", unusable);
    EXPECT_THROW(PlayerListFolder(), FolderError);
  }
  // The environment belongs to the whole test process, so the old state is put back, including the
  // state of having no APPDATA. The checks above use EXPECT, which lets a mismatch still reach
  // this line.
  SetEnvironmentVariableW(L"APPDATA", had ? saved : nullptr);
}

class PlayerListsWin32Test : public InTempDirectory {
 protected:
  void SetUp() override {
    // The base must be set up before fs::absolute resolves the two paths against the current
    // directory.
    InTempDirectory::SetUp();
    samples = fs::absolute("Program Files\\Ordfange\\ordlister");
    folder = fs::absolute("AppData\\Roaming\\Ordfange\\ordlister");
    // Makes the sample folder too, which the writes below need.
    fs::create_directories(samples / "undermappe.txt");
    Write(samples / "Byer.txt", "Aarhus\r\n");
    Write(samples / "Frugt.txt", "\xC6" "ble\r\n");
    Write(samples / "LANDE.TXT", "Norge\r\n");
    Write(samples / "README", "ikke en liste");
    // Installed read-only, where no player may write.
    for (const char* name : {"Byer.txt", "Frugt.txt", "LANDE.TXT"}) {
      // Copying a file on Windows normally carries this attribute along, so the copies would be
      // read-only unless it is taken off.
      SetFileAttributesW((samples / name).c_str(), FILE_ATTRIBUTE_READONLY);
    }
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorted by bytes, since the directory's own order is not specified; "fugle.txt" therefore
    // lands after "LANDE.TXT".
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path samples;
  fs::path folder;
};

TEST_F(PlayerListsWin32Test, TheFirstStartCopiesTheSamplesAsListsThePlayerMayChange) {
  PreparePlayerListFolder(folder, samples);
  EXPECT_EQ(Names(), (std::vector<std::string>{".eksempellister", "Byer.txt", "Frugt.txt", "LANDE.TXT"}));
  EXPECT_EQ(Contents(folder / "Frugt.txt"), "\xC6" "ble\r\n");
  // A failed call returns a value with all bits set, so a missing file fails this check as well.
  EXPECT_EQ(GetFileAttributesW((folder / "Byer.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EnterListFolder(folder);
  // Compares the folders themselves, not the spelling of their paths.
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder));
}

TEST_F(PlayerListsWin32Test, KeepsThePlayersListsAndNeverBringsBackADeletedSample) {
  PreparePlayerListFolder(folder, samples);
  Write(folder / "Byer.txt", "Odense\r\n");
  fs::remove(folder / "Frugt.txt");
  // A later version brings a new sample, and one the player has in another case.
  Write(folder / "fugle.txt", "Ugle\r\n");
  // Windows treats this name and the player's "fugle.txt" as the same file name, so a copy would
  // replace the player's words with "Ravn".
  Write(samples / "Fugle.txt", "Ravn\r\n");
  Write(samples / "Farver.txt", "Gul\r\n");

  PreparePlayerListFolder(folder, samples);
  // Frugt.txt stays away although its sample is still there, and Farver.txt is the one name that
  // is added.
  EXPECT_EQ(Names(), (std::vector<std::string>{".eksempellister", "Byer.txt", "Farver.txt", "LANDE.TXT", "fugle.txt"}));
  EXPECT_EQ(Contents(folder / "Byer.txt"), "Odense\r\n");
  EXPECT_EQ(Contents(folder / "fugle.txt"), "Ugle\r\n");
  EXPECT_EQ(Contents(folder / "Farver.txt"), "Gul\r\n");
}

TEST_F(PlayerListsWin32Test, AFolderThatCannotBeUsedIsTold) {
  Write("fil", "");
  // The parent is a plain file, so the folder cannot be created.
  EXPECT_THROW(PreparePlayerListFolder(fs::absolute("fil\\ordlister"), samples), FolderError);
  // Entering does not create: a missing folder is an error here, whereas preparing one makes it.
  EXPECT_THROW(EnterListFolder(fs::absolute("findes-ikke")), FolderError);
}

}  // namespace
