#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/desktopservices.hpp"
#include "platform/process.hpp"
#include "temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Puts a directory first on PATH for as long as it lives.
class PathFirst {
 public:
  explicit PathFirst(const fs::path& dir) {
    const char* path = std::getenv("PATH");
    previous_ = path != nullptr ? path : "";
    ::setenv("PATH", (dir.string() + ":" + previous_).c_str(), 1);
  }
  ~PathFirst() { ::setenv("PATH", previous_.c_str(), 1); }
  PathFirst(const PathFirst&) = delete;
  PathFirst& operator=(const PathFirst&) = delete;

 private:
  std::string previous_;
};

// The descriptors of this process that a child inherits and that lead to
// /dev/null, with standard input.
std::set<int> InheritedNullDescriptors() {
  std::set<int> fds{0};
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    std::error_code error;
    if (fd > 2 && fs::read_symlink(entry.path(), error) == "/dev/null" && (::fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) {
      fds.insert(fd);
    }
  }
  return fds;
}

class EditorLaunchTest : public InTempDirectory {};

// The opener is a stand-in that records its argument, which signals it
// ignores and which of its descriptors lead to /dev/null.
TEST_F(EditorLaunchTest, TheEditorStartsWithTheUsualSignalsAndNoSpareDescriptor) {
  fs::create_directory("bin");
  Write("bin/xdg-open",
        "#!/bin/sh\n"
        "exec >record.tmp 2>&1\n"
        "printf '%s\\n' \"$1\"\n"
        "grep '^SigIgn:' /proc/self/status\n"
        "find /proc/self/fd -mindepth 1 -maxdepth 1 -lname /dev/null -printf '%f\\n'\n"
        "mv record.tmp record\n");
  fs::permissions("bin/xdg-open", fs::perms::owner_all);
  const PathFirst path(fs::current_path() / "bin");

  // As the game does before it writes any list.
  PrepareProcessForFileWriting();
  OpenInTextEditor("-Dyr.txt");
  for (int i = 0; i < 500 && !fs::exists("record"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists("record")) << "the stand-in opener did not run";

  std::istringstream record(Contents("record"));
  std::string argument, ignored_label;
  std::getline(record, argument);
  unsigned long long ignored = 0;
  record >> ignored_label >> std::hex >> ignored >> std::dec;
  std::set<int> null_fds;
  for (int fd = 0; record >> fd;) null_fds.insert(fd);
  EXPECT_EQ(argument, "./-Dyr.txt");
  ASSERT_EQ(ignored_label, "SigIgn:");
  EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0U) << "SIGXFSZ is still ignored in the editor";
  EXPECT_EQ(null_fds, InheritedNullDescriptors()) << "no spare descriptor on /dev/null is left open";
}

}  // namespace

namespace {

// Built the same on every system, so checked here too.
TEST(NotepadCommandLine, QuotesTheFileNameSoLeadingSpacesAreKept) {
  const std::pair<const char*, const char*> cases[] = {
      {"Dyr.txt", "notepad.exe \"Dyr.txt\""},
      {"  Kat.txt", "notepad.exe \"  Kat.txt\""},
      {"Vilde dyr.txt", "notepad.exe \"Vilde dyr.txt\""},
  };
  for (const auto& [name, line] : cases) EXPECT_EQ(NotepadCommandLine(name), line) << name;
}

}  // namespace
