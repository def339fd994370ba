// Stands in for the system's notepad.exe in the scenarios' Wine prefix:
// records how the game started the editor and ends at once. It appends a
// line to the file named by ORDFANGE_EDITOR_LOG: the working directory, a
// tab, and in brackets what followed "notepad.exe " on the command line (the
// file name the real editor would open).

#include <windows.h>

#include <cstdio>
#include <string>

int main() {
  const char* log = std::getenv("ORDFANGE_EDITOR_LOG");
  if (log == nullptr) return 2;
  std::string line = GetCommandLineA();
  // The program's own name comes first, quoted or not.
  std::size_t end = line.front() == '"' ? line.find('"', 1) : line.find(' ');
  end = end == std::string::npos ? line.size() : end + 1;
  if (end < line.size() && line[end] == ' ') ++end;
  std::string name = line.substr(end);
  // Notepad reads a quoted name without its quotes.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  char cwd[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, cwd);
  std::FILE* out = std::fopen(log, "ab");
  if (out == nullptr) return 3;
  std::fprintf(out, "%s\t[%s]\n", cwd, name.c_str());
  std::fclose(out);
  return 0;
}
