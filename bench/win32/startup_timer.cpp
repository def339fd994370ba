// Times Windows programs from their start to their first visible window,
// and their peak memory, from inside the same Wine session:
//
//   startup_timer RUNS PROGRAM.exe...
//
// Starts each program RUNS times, interleaved so that load on the machine
// hits all alike (after one untimed start of each, which fills the caches),
// closes its window once it shows and lets it end. Prints one line per
// program: "<median milliseconds> <median peak working set in KiB>".

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindShown(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != search->pid || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

struct Sample {
  double ms;
  double kib;
};

bool Time(const std::string& program, Sample& sample) {
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  std::string command = "\"" + program + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  QueryPerformanceCounter(&start);
  if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  Search search{process.dwProcessId, nullptr};
  for (int i = 0; i < 20000 && search.found == nullptr; ++i) {
    EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) Sleep(1);
  }
  QueryPerformanceCounter(&now);
  sample.ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  Sleep(300);  // let it paint
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  K32GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
  sample.kib = static_cast<double>(memory.PeakWorkingSetSize) / 1024.0;
  if (search.found != nullptr) PostMessageA(search.found, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return search.found != nullptr;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[(values.size() - 1) / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup_timer RUNS PROGRAM.exe...\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const std::vector<std::string> programs(argv + 2, argv + argc);
  std::vector<std::vector<double>> ms(programs.size()), kib(programs.size());
  for (int run = -1; run < runs; ++run) {
    for (std::size_t i = 0; i < programs.size(); ++i) {
      Sample sample{};
      if (!Time(programs[i], sample)) {
        std::fprintf(stderr, "startup_timer: %s showed no window\n", programs[i].c_str());
        return 1;
      }
      if (run < 0) continue;
      ms[i].push_back(sample.ms);
      kib[i].push_back(sample.kib);
    }
  }
  for (std::size_t i = 0; i < programs.size(); ++i) std::printf("%.2f %.0f\n", Median(ms[i]), Median(kib[i]));
  return 0;
}
