#include <gtest/gtest.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The message of the IoError that action throws, or "no error".
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const IoError& error) {
    return error.what();
  }
  return "no error";
}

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
  const auto entries = store.Search();
  const auto dyr = std::find_if(entries.begin(), entries.end(), [](const DirEntry& e) { return e.Name == "Dyr.txt"; });
  ASSERT_NE(dyr, entries.end());
  EXPECT_EQ(dyr->Size, 6);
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
  const std::pair<const char*, const char*> cases[] = {
      {"Mappe", "Filen \"Mappe.txt\" kan ikke åbnes: det er en mappe"},
      {"Kanal", "Filen \"Kanal.txt\" kan ikke åbnes: det er ikke en almindelig fil"},
      {"Mangler", "Filen \"Mangler.txt\" kan ikke åbnes: filen findes ikke"},
  };
  for (const auto& [category, message] : cases) {
    EXPECT_EQ(ErrorOf([&] { store.OpenList(category); }), Ansi(message)) << category;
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

// Lowers the process's file-size limit for as long as it lives, so that a
// failing test cannot leave the limit behind for the tests after it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit previous_{};
  bool ok_ = false;
};

TEST_F(DirectoryListStoreTest, AFullDiskFailsTheWritingAndKeepsWhatWasWritten) {
  PrepareProcessForFileWriting();
  {
    const FileSizeLimit limit(10);
    ASSERT_TRUE(limit.ok());
    auto file = store.CreateList("Dyr");
    ASSERT_NE(file, nullptr);
    file->Write("Gris\r\n");
    EXPECT_EQ(ErrorOf([&] { file->Write("Bamse\r\n"); }), Ansi("Filen \"Dyr.txt\" kan ikke skrives: filen er for stor"));
  }
  EXPECT_EQ(Contents("Dyr.txt").substr(0, 6), "Gris\r\n");
}

TEST_F(DirectoryListStoreTest, AWorkingDirectoryWithoutWritePermissionFailsTheCreation) {
  const std::string expected = Ansi("Filen \"Dyr.txt\" kan ikke oprettes: adgang nægtet");
  if (::geteuid() != 0) {
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ErrorOf([&] { store.CreateList("Dyr"); }), expected);
    return;
  }
  // Root writes anywhere, so the creation is tried by an unprivileged user
  // who owns the directory but may not write to it.
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::chown(".", kNobody, kNobody), 0);
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    const std::string error = ErrorOf([] { DirectoryListStore().CreateList("Dyr"); });
    ::_exit(error == expected && !fs::exists("Dyr.txt") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 2) << "could not become an unprivileged user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the creation was not refused with the expected error";
  EXPECT_FALSE(fs::exists("Dyr.txt"));
}

}  // namespace
