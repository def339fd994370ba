// Times the game's work on word lists against baselines taken in the same run:
//
//   list_bench WORKDIR
//
// - a new word from each of three 100 MB lists (the whole list is read
//   through the list store in the game's blocks) against `wc -l` over the
//   same file, the two taken in turn: a list of words, one of phrases, and
//   one of mixed lines (phrases, Danish letters in Windows-1252 and in UTF-8,
//   blank lines, tabs, LF and CR LF);
// - a new word in a directory of 10,000 small lists against one of 100.
//
// Builds its lists under WORKDIR and prints one "name value" line per figure
// (milliseconds for the list reading, in time passed and in processor time,
// microseconds per new word).
//
//   list_bench write KIND BYTES FILE    writes one of the lists (words,
//                                        phrases or mixed) of at least BYTES
//   list_bench read DIR CATEGORY         one new word from DIR's list of
//                                        CATEGORY, for counting instructions
//
// bench/run.sh uses these two for the instructions per byte and for the
// game's whole run to the too-many-words message.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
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

// Two to four words, mostly one space apart, one gap in eight two spaces.
std::string RandomPhrase(std::mt19937& random) {
  std::uniform_int_distribution<int> count(2, 4);
  std::uniform_int_distribution<int> gap(0, 7);
  std::string phrase = RandomWord(random);
  for (int n = count(random); n > 1; --n) {
    phrase += gap(random) == 0 ? "  " : " ";
    phrase += RandomWord(random);
  }
  return phrase;
}

// One line of the mixed list, with its break: a phrase or a word in
// Windows-1252 or UTF-8, ending in CR LF or LF, now and then with trailing
// spaces or a tab inside; or a blank line.
std::string RandomMixedLine(std::mt19937& random) {
  switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0: return "\r\n";
    case 1: return "   \n";
    case 2: return cp1252::ToUtf8(RandomPhrase(random)) + "\r\n";
    case 3: return cp1252::ToUtf8(RandomWord(random)) + "\n";
    case 4: return RandomWord(random) + "\t" + RandomWord(random) + "\r\n";
    case 5: return RandomPhrase(random) + "  \r\n";
    case 6: return RandomWord(random) + "\n";
    default: return RandomPhrase(random) + "\r\n";
  }
}

void WriteBigList(const fs::path& file, const std::string& kind, std::uintmax_t bytes) {
  std::mt19937 random(1);
  std::string text;
  text.reserve(bytes + 256);
  while (text.size() < bytes) {
    if (kind == "words") {
      text += RandomWord(random) + "\r\n";
    } else if (kind == "phrases") {
      text += RandomPhrase(random) + "\r\n";
    } else if (kind == "mixed") {
      text += RandomMixedLine(random);
    } else {
      std::fprintf(stderr, "no list of the kind %s\n", kind.c_str());
      std::exit(2);
    }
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

// Runs `wc -l` on the file; returns the processor time it took (user and
// system), which the load on the machine hardly changes.
double RunWcLines(const fs::path& file) {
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
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "wc -l failed\n");
    std::exit(2);
  }
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The processor time this process has taken so far, user and system.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// A session on the lists of a directory, which it makes the current one
// while it lives.
class SessionIn {
 public:
  SessionIn(const fs::path& dir, const std::string& category) : back_(fs::current_path()) {
    fs::current_path(dir);
    session_.Omraade1(category);
    NewWord();  // warms the caches
    if (session_.game().GameOver() || session_.View().ShownWord.empty()) {
      std::fprintf(stderr, "no word was drawn from %s\n", dir.c_str());
      std::exit(2);
    }
  }
  ~SessionIn() { fs::current_path(back_); }
  SessionIn(const SessionIn&) = delete;
  SessionIn& operator=(const SessionIn&) = delete;

  // A new word, the too-many-words message of a big list closed as soon as
  // it is shown.
  void NewWord() {
    FlowStop stop = session_.NewWord(FallBack::Never);
    if (stop.waits == FlowStop::Waits::Answer && stop.dialog.Kind == DialogKind::Message) stop = session_.Answer(true);
  }

 private:
  fs::path back_;
  DirectoryListStore store_;
  SilentServices services_;
  GameSession session_{store_, services_};
};

// Runs NewWord for the category in the directory until the median of runs
// is known; returns seconds per NewWord.
double NewWordSeconds(const fs::path& dir, const std::string& category, int calls_per_run, int runs) {
  SessionIn session(dir, category);
  return MedianSeconds(runs, [&] {
    for (int i = 0; i < calls_per_run; ++i) session.NewWord();
  }) / calls_per_run;
}

// A new word from a big list and `wc -l` on the same file, taken in turn
// so that the load on the machine hits both alike; prints the medians.
void CompareWithWc(const fs::path& dir, const std::string& kind, int runs) {
  const fs::path list = dir / "Stor.txt";
  WriteBigList(list, kind, 100'000'000);
  RunWcLines(list);  // brings the file into the page cache
  std::vector<double> read_seconds;
  std::vector<double> read_cpu_seconds;
  std::vector<double> wc_seconds;
  std::vector<double> wc_cpu_seconds;
  {
    SessionIn session(dir, "Stor");
    for (int i = 0; i < runs; ++i) {
      const double cpu = ProcessSeconds();
      read_seconds.push_back(MedianSeconds(1, [&] { session.NewWord(); }));
      read_cpu_seconds.push_back(ProcessSeconds() - cpu);
      wc_seconds.push_back(MedianSeconds(1, [&] { wc_cpu_seconds.push_back(RunWcLines(list)); }));
    }
  }
  std::printf("list_mb_%s %.1f\n", kind.c_str(), static_cast<double>(fs::file_size(list)) / 1e6);
  std::printf("read_%s_ms %.2f\n", kind.c_str(), Median(read_seconds) * 1e3);
  std::printf("wc_%s_ms %.2f\n", kind.c_str(), Median(wc_seconds) * 1e3);
  std::printf("read_%s_cpu_ms %.2f\n", kind.c_str(), Median(read_cpu_seconds) * 1e3);
  std::printf("wc_%s_cpu_ms %.2f\n", kind.c_str(), Median(wc_cpu_seconds) * 1e3);
  fs::remove(list);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 5 && std::string(argv[1]) == "write") {
    WriteBigList(argv[4], argv[2], std::stoull(argv[3]));
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "read") {
    SessionIn session(argv[2], argv[3]);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: list_bench WORKDIR | write KIND BYTES FILE | read DIR CATEGORY\n");
    return 2;
  }
  const fs::path work = fs::absolute(argv[1]);
  fs::create_directories(work / "big");
  for (const char* kind : {"words", "phrases", "mixed"}) CompareWithWc(work / "big", kind, 7);

  std::string category_100;
  std::string category_10000;
  WriteSmallLists(work / "lists100", 100, category_100);
  WriteSmallLists(work / "lists10000", 10'000, category_10000);
  std::printf("newword_100_us %.2f\n", NewWordSeconds(work / "lists100", category_100, 200, 7) * 1e6);
  std::printf("newword_10000_us %.2f\n", NewWordSeconds(work / "lists10000", category_10000, 2, 7) * 1e6);
  return 0;
}
