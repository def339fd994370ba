#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/ioerror.hpp"
#include "core/text.hpp"
#include "platform/directoryliststore.hpp"
#include "platform/process.hpp"
#include "temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

class DirectoryListStoreTest : public InTempDirectory {
 protected:
  std::string ReadAll(const std::string& category) {
    const auto reader = store.OpenList(category);
    std::string bytes;
    char buffer[5];
    while (const std::size_t n = reader->Read(buffer, sizeof buffer)) bytes.append(buffer, n);
    return bytes;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const DirEntry& entry : store.Search()) names.push_back(entry.Name);
    std::sort(names.begin(), names.end());
    return names;
  }

  DirectoryListStore store;
};

TEST_F(DirectoryListStoreTest, ListsTxtEntriesOfAnyCaseWithTheirSizes) {
  Write("Dyr.txt", "Gris\r\n");
  Write("FRUGT.TXT", "");
  Write("Bjørn.txt", "");
  Write("noter.doc", "");
  Write("txt", "");
  Write("bad\xFF.txt", "");
  fs::create_directory("x.txt");
  EXPECT_EQ(Names(), (std::vector<std::string>{Ansi("Bjørn.txt"), "Dyr.txt", "FRUGT.TXT", "x.txt"}));
  for (const DirEntry& entry : store.Search()) {
    if (entry.Name == "Dyr.txt") {
      EXPECT_EQ(entry.Size, 6);
    }
  }
}

TEST_F(DirectoryListStoreTest, ReportsTheFullSizeOfAHugeSparseFile) {
  { std::ofstream("Stor.txt"); }
  fs::resize_file("Stor.txt", (std::uintmax_t{1} << 31) + 10);
  const auto entries = store.Search();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Size, (std::int64_t{1} << 31) + 10);
}

TEST_F(DirectoryListStoreTest, OpensAListWhateverTheCaseOfItsName) {
  Write("dyr.TXT", "Ko");
  Write("Bjørn.txt", "Is");
  EXPECT_EQ(ReadAll("Dyr"), "Ko");
  EXPECT_EQ(ReadAll(Ansi("BJØRN")), "Is");
  EXPECT_EQ(store.FileName("Dyr"), "dyr.TXT");
  EXPECT_EQ(store.FileName("Frugt"), "Frugt.txt");
}

TEST_F(DirectoryListStoreTest, ReadsAListMarkedReadOnly) {
  Write("Dyr.txt", "Ko");
  fs::permissions("Dyr.txt", fs::perms::owner_read);
  EXPECT_EQ(ReadAll("Dyr"), "Ko");
}

TEST_F(DirectoryListStoreTest, RefusesWhatIsNoListWithoutBlocking) {
  fs::create_directory("Mappe.txt");
  ASSERT_EQ(::mkfifo("Kanal.txt", 0600), 0);
  for (const char* category : {"Mappe", "Kanal", "Mangler"}) {
    EXPECT_THROW(store.OpenList(category), IoError) << category;
  }
  try {
    store.OpenList("Mappe");
  } catch (const IoError& error) {
    EXPECT_EQ(std::string(error.what()), Ansi("Filen \"Mappe.txt\" kan ikke åbnes: det er en mappe"));
  }
}

TEST_F(DirectoryListStoreTest, RefusesNamesThatLeaveTheWorkingDirectory) {
  fs::create_directory("sub");
  const std::string nul_name("a\0b", 3);
  for (const std::string& category : {std::string("sub/Dyr"), std::string("../Dyr"), nul_name}) {
    EXPECT_THROW(store.CreateList(category), IoError);
    EXPECT_THROW(store.OpenList(category), IoError);
  }
  EXPECT_TRUE(fs::is_empty("sub"));
  EXPECT_FALSE(fs::exists("../Dyr.txt"));
}

TEST_F(DirectoryListStoreTest, CreatesANewEmptyListButNeverReplacesOne) {
  auto file = store.CreateList(Ansi("Bjørn"));
  ASSERT_NE(file, nullptr);
  file->Write("Is\r\n");
  file->Close();
  EXPECT_EQ(Contents("Bjørn.txt"), "Is\r\n");

  Write("élan.TXT", "Ko\r\n");
  EXPECT_EQ(store.CreateList(Ansi("Élan")), nullptr);
  EXPECT_EQ(store.CreateList(Ansi("bjørn")), nullptr);
  EXPECT_EQ(Contents("élan.TXT"), "Ko\r\n");
  EXPECT_EQ(Contents("Bjørn.txt"), "Is\r\n");
}

TEST_F(DirectoryListStoreTest, AFullDiskFailsTheWritingAndKeepsWhatWasWritten) {
  PrepareProcessForFileWriting();
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 10;
  ::setrlimit(RLIMIT_FSIZE, &small);
  auto file = store.CreateList("Dyr");
  file->Write("Gris\r\n");
  EXPECT_THROW(file->Write("Bamse\r\n"), IoError);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  file.reset();
  EXPECT_EQ(Contents("Dyr.txt").substr(0, 6), "Gris\r\n");
}

TEST_F(DirectoryListStoreTest, AWorkingDirectoryWithoutWritePermissionFailsTheCreation) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(store.CreateList("Dyr"), IoError);
}

}  // namespace
