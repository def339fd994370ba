// Stands in for the system's notepad.exe in the scenarios' Wine prefix:
// records how the game started the editor and ends at once. It appends a
// line to the file named by ORDFANGE_EDITOR_LOG: the working directory, a
// tab, and in brackets what followed "notepad.exe " on the command line (the
// file name the real editor would open), in UTF-8 whatever the code page.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  std::string out(text.size() * 3 + 1, '\0');
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()),
                                         nullptr, nullptr);
  out.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
  return out;
}

}  // namespace

int main() {
  const wchar_t* log = _wgetenv(L"ORDFANGE_EDITOR_LOG");
  if (log == nullptr) return 2;
  std::wstring line = GetCommandLineW();
  // The program's own name comes first, quoted or not.
  std::size_t end = !line.empty() && line.front() == L'"' ? line.find(L'"', 1) : line.find(L' ');
  end = end == std::wstring::npos ? line.size() : end + 1;
  if (end < line.size() && line[end] == L' ') ++end;
  std::wstring name = line.substr(end);
  // Notepad reads a quoted name without its quotes.
  if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"') name = name.substr(1, name.size() - 2);
  wchar_t cwd[MAX_PATH] = L"";
  GetCurrentDirectoryW(MAX_PATH, cwd);
  std::FILE* out = _wfopen(log, L"ab");
  if (out == nullptr) return 3;
  std::fprintf(out, "%s\t[%s]\n", Utf8(cwd).c_str(), Utf8(name).c_str());
  std::fclose(out);
  return 0;
}
