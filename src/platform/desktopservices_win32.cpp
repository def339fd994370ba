// The local clock, the text editor and the program's title on Windows.
#include <windows.h>

#include <string>
#include <vector>

#include "../core/text.hpp"
#include "desktopservices.hpp"
#include "widetext_win32.hpp"

namespace {

// The system's own notepad.exe. Started by name alone, the search would try
// the program's folder and the working directory first, where a file of that
// name beside the word lists would be run instead.
std::wstring SystemNotepad() {
  for (const auto folder : {::GetSystemDirectoryW, ::GetWindowsDirectoryW}) {
    wchar_t path[MAX_PATH];
    const UINT length = folder(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) continue;
    std::wstring candidate = std::wstring(path, length) + L"\\notepad.exe";
    if (::GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) return candidate;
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
  const std::wstring program = SystemNotepad();
  if (program.empty()) return;
  std::wstring line = Wide(NotepadCommandLine(file_name));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
}

std::string ApplicationTitle() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::string name = Narrow(std::wstring_view(path).substr(path.find_last_of(L"\\/") + 1));
  name = name.substr(0, name.find('.'));
  if (name.empty()) return name;
  return name.front() + FoldCase(std::string_view(name).substr(1));
}
