// Times the game's work on word lists against baselines taken in the same run:
//
//   list_bench WORKDIR
//
// - a new word from a 100 MB list (the whole list is read through the list
//   store in the game's blocks) against `wc -l` over the same file;
// - a new word in a directory of 10,000 small lists against one of 100.
//
// Builds its lists under WORKDIR and prints one "name value" line per figure
// (milliseconds for the list reading, microseconds per new word).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/cp1252.hpp"
#include "core/session.hpp"
#include "core/text.hpp"
#include "platform/directoryliststore.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Services where nothing opens and the clock stands at second 0. The lists
// are found, so the flow asks nothing.
class SilentServices : public Services {
 public:
  EditorState EditList(const std::string&) override { return EditorState::GoesOn; }
  int CurrentSecond() override { return 0; }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median over runs of the seconds one call of work takes.
double MedianSeconds(int runs, const std::function<void()>& work) {
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  return Median(seconds);
}

// A random Danish-looking word of 3 to 12 letters in Windows-1252, about one
// letter in twelve an æ, ø or å.
std::string RandomWord(std::mt19937& random) {
  static const std::string kDanish = Ansi("æøå");
  std::uniform_int_distribution<int> length(3, 12);
  std::uniform_int_distribution<int> danish(0, 11);
  std::string word;
  const int n = length(random);
  for (int i = 0; i < n; ++i) {
    word += danish(random) == 0 ? kDanish[static_cast<std::size_t>(random() % 3)]
                                : static_cast<char>('a' + random() % 26);
  }
  return word;
}

void WriteBigList(const fs::path& file, std::uintmax_t bytes) {
  std::mt19937 random(1);
  std::string text;
  text.reserve(bytes + 64);
  while (text.size() < bytes) {
    text += RandomWord(random);
    text += "\r\n";
  }
  std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A directory of lists with distinct random names, each of a few words.
void WriteSmallLists(const fs::path& dir, int count, std::string& some_category) {
  fs::create_directories(dir);
  std::mt19937 random(static_cast<unsigned>(count));
  std::set<std::string> taken;
  while (static_cast<int>(taken.size()) < count) {
    const std::string name = NormalizeWord(RandomWord(random));
    if (!taken.insert(FoldCase(name)).second) continue;
    std::ofstream list(dir / (cp1252::ToUtf8(name) + ".txt"), std::ios::binary);
    for (int i = 0; i < 20; ++i) list << RandomWord(random) << "\r\n";
    some_category = name;
  }
}

void RunWcLines(const fs::path& file) {
  const std::string path = file.string();
  char wc[] = "wc";
  char lines[] = "-l";
  std::vector<char> argument(path.begin(), path.end());
  argument.push_back('\0');
  char* argv[] = {wc, lines, argument.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "wc", &actions, nullptr, argv, environ) != 0) {
    std::perror("wc");
    std::exit(2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "wc -l failed\n");
    std::exit(2);
  }
}

// Runs NewWord for the category in the directory until the median of runs
// is known; returns seconds per NewWord.
double NewWordSeconds(const fs::path& dir, const std::string& category, int calls_per_run, int runs) {
  const fs::path back = fs::current_path();
  fs::current_path(dir);
  DirectoryListStore store;
  SilentServices services;
  GameSession session(store, services);
  session.Omraade1(category);
  session.NewWord(FallBack::Never);  // warms the caches
  if (session.game().GameOver() || session.View().Edit1.empty()) {
    std::fprintf(stderr, "no word was drawn from %s\n", dir.c_str());
    std::exit(2);
  }
  const double seconds = MedianSeconds(runs, [&] {
    for (int i = 0; i < calls_per_run; ++i) session.NewWord(FallBack::Never);
  });
  fs::current_path(back);
  return seconds / calls_per_run;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: list_bench WORKDIR\n");
    return 2;
  }
  const fs::path work = fs::absolute(argv[1]);
  fs::create_directories(work / "big");

  const fs::path big = work / "big" / "Stor.txt";
  WriteBigList(big, 100'000'000);
  RunWcLines(big);  // brings the file into the page cache
  const double read_seconds = NewWordSeconds(work / "big", "Stor", 1, 7);
  const double wc_seconds = MedianSeconds(7, [&] { RunWcLines(big); });
  std::printf("list_mb %.1f\n", static_cast<double>(fs::file_size(big)) / 1e6);
  std::printf("read_list_ms %.2f\n", read_seconds * 1e3);
  std::printf("wc_l_ms %.2f\n", wc_seconds * 1e3);
  fs::remove(big);

  std::string category_100;
  std::string category_10000;
  WriteSmallLists(work / "lists100", 100, category_100);
  WriteSmallLists(work / "lists10000", 10'000, category_10000);
  std::printf("newword_100_us %.2f\n", NewWordSeconds(work / "lists100", category_100, 200, 7) * 1e6);
  std::printf("newword_10000_us %.2f\n", NewWordSeconds(work / "lists10000", category_10000, 2, 7) * 1e6);
  return 0;
}
