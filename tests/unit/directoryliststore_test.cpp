/*
 * Runs DirectoryListStore against real files in a temporary working directory: the tests set up
 * files, pipes, links, permissions or a low file-size limit, drive the store, and then look at the
 * directory itself. Refusals are compared as whole Danish messages through ErrorOf. Two settings
 * belong to the whole process: the lowered limit, which FileSizeLimit puts back at the end of its
 * block, and the set-up by PrepareProcessForFileWriting, which must run before a write goes past
 * that limit.
 */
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
#include "list_store_checks.hpp"
#include "platform/directoryliststore.hpp"
#include "platform/process.hpp"
#include "temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// The POSIX store's own rules; those every store keeps are in
// liststore_contract_test.cpp.
class DirectoryListStoreTest : public InTempDirectory {
 protected:
  DirectoryListStore store;
};

TEST_F(DirectoryListStoreTest, LeavesOutNamesThatAreNoText) {
  Write("Dyr.txt", "Gris\r\n");
  // The byte 0xFF occurs nowhere in UTF-8, so this name cannot be read as text and must be missing
  // from the search.
  Write("bad\xFF.txt", "");
  EXPECT_EQ(SortedNames(store), std::vector<std::string>{"Dyr.txt"});
}

TEST_F(DirectoryListStoreTest, ReportsTheFullSizeOfAHugeSparseFile) {
  { std::ofstream("Stor.txt"); }
  // 2^31 + 10 is 2147483658, past the largest signed 32-bit number, so a size kept in 32 bits
  // would come out wrong. The file is sparse and takes up next to no disk space.
  fs::resize_file("Stor.txt", (std::uintmax_t{1} << 31) + 10);
  const auto entries = store.Search();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Size, (std::int64_t{1} << 31) + 10);
}

TEST_F(DirectoryListStoreTest, GivesTheEditorTheListsOwnName) {
  Write("dyr.TXT", "Ko");
  EXPECT_EQ(store.FileName("Dyr"), "dyr.TXT");
}

TEST_F(DirectoryListStoreTest, RefusesAPipeWithoutBlocking) {
  // No one has the other end open, so a plain blocking open for reading would wait here for ever.
  ASSERT_EQ(::mkfifo("Kanal.txt", 0600), 0);
  EXPECT_EQ(ErrorOf([&] { store.OpenList("Kanal"); }),
            Ansi("Filen \"Kanal.txt\" kan ikke åbnes: det er ikke en almindelig fil"));
}

// Nothing is written through a name that is no plain file, nor does a
// replacement wait for a reader of a pipe.
TEST_F(DirectoryListStoreTest, ReplacesOrDeletesOnlyAPlainFile) {
  ASSERT_EQ(::mkfifo("Kanal.txt", 0600), 0);
  EXPECT_EQ(ErrorOf([&] { store.ReplaceList("kanal", "Ko"); }),
            Ansi("Filen \"kanal.txt\" kan ikke gemmes: det er ikke en almindelig fil"));
  EXPECT_EQ(ErrorOf([&] { store.DeleteList("Kanal"); }),
            Ansi("Filen \"Kanal.txt\" kan ikke slettes: det er ikke en almindelig fil"));
  EXPECT_TRUE(fs::is_fifo("Kanal.txt"));

  // A link to a list elsewhere is replaced by the list itself.
  fs::create_directory("ude");
  Write("ude/Dyr.txt", "Ko");
  fs::create_symlink("ude/Dyr.txt", "Dyr.txt");
  store.ReplaceList("Dyr", "Gris");
  EXPECT_EQ(Contents("ude/Dyr.txt"), "Ko");
  EXPECT_FALSE(fs::is_symlink("Dyr.txt"));
  EXPECT_EQ(Contents("Dyr.txt"), "Gris");
}

TEST_F(DirectoryListStoreTest, AReplacedListKeepsItsPermissionsAndAReadOnlyOneIsKept) {
  Write("Dyr.txt", "Ko");
  fs::permissions("Dyr.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  store.ReplaceList("Dyr", "Gris");
  EXPECT_EQ(fs::status("Dyr.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Putting a new file in place by renaming needs write permission on the directory, not on the
  // old file, so this refusal has to come from looking at the file itself.
  fs::permissions("Dyr.txt", fs::perms::owner_read);
  EXPECT_EQ(ErrorOf([&] { store.ReplaceList("Dyr", "Ko"); }),
            Ansi("Filen \"Dyr.txt\" kan ikke gemmes: adgang nægtet"));
  EXPECT_EQ(Contents("Dyr.txt"), "Gris");
}

// The names in the working directory, sorted, hidden ones included.
std::vector<std::string> AllNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  // The directory iterator gives no fixed order, and the tests compare whole vectors.
  std::sort(names.begin(), names.end());
  return names;
}

// Lowers the process's file-size limit for as long as it lives, so that a
// failing test cannot leave the limit behind for the tests after it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    // Lowers just the soft limit; the hard one stays, so the destructor may raise it again without
    // privileges.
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

TEST_F(DirectoryListStoreTest, AFullDiskFailsTheCreationAndLeavesNothing) {
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; it has to be
  // ignored first for the write to fail with an error instead.
  PrepareProcessForFileWriting();
  {
    const FileSizeLimit limit(10);
    ASSERT_TRUE(limit.ok());
    auto file = store.CreateList("Dyr");
    ASSERT_NE(file, nullptr);
    file->Write("Gris\r\n");
    file->Write("Bamse\r\n");
    // 6 + 7 = 13 bytes exceed the limit of 10, yet the failure is expected here: a throw from
    // either Write would escape ErrorOf and fail the test.
    EXPECT_EQ(ErrorOf([&] { file->Close(); }), Ansi("Filen \"Dyr.txt\" kan ikke skrives: filen er for stor"));
  }
  EXPECT_EQ(AllNames(), std::vector<std::string>{}) << "no list, cut off or empty, and no hidden file";
}

TEST_F(DirectoryListStoreTest, AListIsNamedOnlyWhenWholeAndNeverReplaced) {
  auto first = store.CreateList("Dyr");
  // Not null, since the first list has no name yet; the clash shows up when the second is closed.
  auto second = store.CreateList("Dyr");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->Write("Gris\r\n");
  EXPECT_EQ(AllNames(), std::vector<std::string>{}) << "nothing named before the list is whole";
  first->Close();
  EXPECT_TRUE(first->Created());
  second->Write("Ko\r\n");
  second->Close();
  EXPECT_FALSE(second->Created()) << "the list the other copy made is there";
  EXPECT_EQ(Contents("Dyr.txt"), "Gris\r\n");
  EXPECT_EQ(AllNames(), std::vector<std::string>{"Dyr.txt"});
}

TEST_F(DirectoryListStoreTest, ALinkIntoTheSystemsPseudoFilesIsNoList) {
  // The file type alone does not give this away: stat reports pagemap as a regular file.
  fs::create_symlink("/proc/self/pagemap", "Kort.txt");
  EXPECT_EQ(ErrorOf([&] { store.OpenList("Kort"); }),
            Ansi("Filen \"Kort.txt\" kan ikke åbnes: det er ikke en almindelig fil"));
}

TEST_F(DirectoryListStoreTest, AFailedReplacementKeepsTheOldListAndLeavesNothingBehind) {
  PrepareProcessForFileWriting();
  Write("Dyr.txt", "Ko\r\n");
  {
    const FileSizeLimit limit(10);
    ASSERT_TRUE(limit.ok());
    EXPECT_EQ(ErrorOf([&] { store.ReplaceList("Dyr", "Gris\r\nBamse\r\n"); }),
              Ansi("Filen \"Dyr.txt\" kan ikke gemmes: filen er for stor"));
  }
  EXPECT_EQ(Contents("Dyr.txt"), "Ko\r\n");
  EXPECT_EQ(AllNames(), std::vector<std::string>{"Dyr.txt"});
}

TEST_F(DirectoryListStoreTest, AWorkingDirectoryWithoutWritePermissionFailsTheCreation) {
  const std::string expected = Ansi("Filen \"Dyr.txt\" kan ikke oprettes: adgang nægtet");
  if (::geteuid() != 0) {
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ErrorOf([&] { store.CreateList("Dyr")->Close(); }), expected);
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
    // The groups go first and the user last, because after setuid the process may no longer change
    // its groups. Exit code 2 keeps a failed set-up apart from a wrong result, code 1; _exit skips
    // the test framework's own shutdown in the child.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    const std::string error = ErrorOf([] { DirectoryListStore().CreateList("Dyr")->Close(); });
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
