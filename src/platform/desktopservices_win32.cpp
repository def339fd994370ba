// The local clock, the text editor and the program's title on Windows.
#include <windows.h>

#include <string>
#include <vector>

#include "../core/text.hpp"
#include "desktopservices.hpp"

namespace {

// The system's own notepad.exe. Started by name alone, the search would try
// the program's folder and the working directory first, where a file of that
// name beside the word lists would be run instead.
std::string SystemNotepad() {
  for (const auto folder : {::GetSystemDirectoryA, ::GetWindowsDirectoryA}) {
    char path[MAX_PATH];
    const UINT length = folder(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) continue;
    std::string candidate = std::string(path, length) + "\\notepad.exe";
    if (::GetFileAttributesA(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) return candidate;
  }
  return {};
}

}  // namespace

int LocalSecond() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return now.wSecond % 60;
}

void OpenInTextEditor(const std::string& file_name) {
  const std::string program = SystemNotepad();
  if (program.empty()) return;
  // The command line the editor sees: "notepad.exe " and the file name,
  // unquoted, spaces and all; notepad takes the rest of the line as the name.
  std::string command = "notepad.exe " + file_name;
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  if (::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
}

std::string ApplicationTitle() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::string name = path.substr(path.find_last_of("\\/") + 1);
  name = name.substr(0, name.find('.'));
  if (name.empty()) return name;
  return name.front() + FoldCase(std::string_view(name).substr(1));
}
