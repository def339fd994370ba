// Drives the Windows program for the end-to-end scenarios, from inside the
// same Wine session: starts it, reads its windows and message boxes back
// with window messages, types and clicks with SendInput, posts commands, and
// reports its exit code. It reads one command a line on stdin and answers
// each with lines on stdout ending in "end", so that one Wine start serves a
// whole scenario.
//
//   start CWD EXE        starts EXE in CWD                 -> ok | error TEXT
//   exit MS              waits up to MS ms for the end     -> exit CODE | running
//   view                 every window of the program       -> window/control/item/label/button lines
//   type HEX...          types UTF-16 code units (hex) as characters
//   key HEX...           presses virtual keys (hex) in order, releases them in reverse
//   foreground HWND      makes a top-level window the active one
//   click HWND           clicks the middle of a window with the left button
//   answer HWND ID       presses a message box's button
//   close HWND           posts WM_CLOSE
//   rect HWND            where a window lies on the screen -> rect LEFT TOP RIGHT BOTTOM
//
// Texts go out as hex of their Windows-1252 bytes; window handles in hex.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

PROCESS_INFORMATION program{};

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : bytes) {
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out.empty() ? "-" : out;
}

std::string Text(HWND window, std::size_t limit, LRESULT* length_out = nullptr) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) length = 0;
  if (length_out != nullptr) *length_out = static_cast<LRESULT>(length);
  const std::size_t wanted = std::min<std::size_t>(length, limit);
  std::string text(wanted + 1, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                           2000, &copied)) {
    copied = 0;
  }
  text.resize(std::min<std::size_t>(copied, wanted));
  return text;
}

std::string ClassName(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string HandleText(HWND window) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
  return buffer;
}

HWND ParseHandle(const std::string& text) {
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(text.c_str(), nullptr, 16)));
}

bool OwnVisible(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

struct Search {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->pid) search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> ProgramWindows() {
  if (program.hProcess == nullptr) return {};
  Search search{program.dwProcessId, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// The name a control of the program carries (an atom in its "Name" property).
std::string ControlName(HWND control) {
  const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(control, "Name")));
  if (atom == 0) return {};
  char name[64] = "";
  GlobalGetAtomNameA(atom, name, sizeof name);
  return name;
}

void View() {
  for (HWND window : ProgramWindows()) {
    const std::string kind = ClassName(window);
    std::cout << "window " << HandleText(window) << ' ' << kind << ' ' << OwnVisible(window) << ' '
              << Hex(Text(window, 1024)) << '\n';
    for (HWND child : Children(window)) {
      const std::string child_class = ClassName(child);
      if (kind == "#32770") {
        // A message box: its text is the static that shows no icon.
        if (_stricmp(child_class.c_str(), "Static") == 0) {
          if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
            std::cout << "label " << Hex(Text(child, 4096)) << '\n';
          }
        } else if (_stricmp(child_class.c_str(), "Button") == 0 && OwnVisible(child)) {
          std::cout << "button " << GetDlgCtrlID(child) << ' ' << Hex(Text(child, 256)) << '\n';
        }
        continue;
      }
      const std::string name = ControlName(child);
      if (name.empty()) continue;
      LRESULT length = 0;
      const std::string text = Text(child, 4096, &length);
      std::cout << "control " << name << ' ' << HandleText(child) << ' ' << OwnVisible(child) << ' ' << length << ' '
                << Hex(text) << '\n';
      if (_stricmp(child_class.c_str(), "ComboBox") == 0) {
        const LRESULT count = SendMessageA(child, CB_GETCOUNT, 0, 0);
        // Wine hands another process a box's items in UTF-16 only.
        for (LRESULT i = 0; i < count; ++i) {
          const LRESULT item_length = SendMessageW(child, CB_GETLBTEXTLEN, i, 0);
          if (item_length < 0) continue;
          std::wstring item(static_cast<std::size_t>(item_length) + 1, L'\0');
          const LRESULT copied = SendMessageW(child, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
          std::string bytes(item.size() * 2, '\0');
          const int converted = WideCharToMultiByte(1252, 0, item.data(), copied > 0 ? static_cast<int>(copied) : 0,
                                                    bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
          bytes.resize(converted > 0 ? static_cast<std::size_t>(converted) : 0);
          std::cout << "item " << Hex(bytes) << '\n';
        }
      }
    }
  }
}

void Send(std::vector<INPUT>& inputs) {
  for (INPUT& input : inputs) {
    SendInput(1, &input, sizeof(INPUT));
    Sleep(15);
  }
}

void TypeUnits(const std::vector<WORD>& units) {
  std::vector<INPUT> inputs;
  for (WORD unit : units) {
    for (DWORD flags : {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = unit;
      input.ki.dwFlags = flags;
      inputs.push_back(input);
    }
  }
  Send(inputs);
}

void PressKeys(const std::vector<WORD>& keys) {
  std::vector<INPUT> inputs;
  for (std::size_t pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const WORD key = pass == 0 ? keys[i] : keys[keys.size() - 1 - i];
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = key;
      input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
      input.ki.dwFlags = pass == 0 ? 0 : KEYEVENTF_KEYUP;
      if (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_DELETE ||
          key == VK_HOME || key == VK_END) {
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
      }
      inputs.push_back(input);
    }
  }
  Send(inputs);
}

void Click(HWND window) {
  RECT box{};
  GetWindowRect(window, &box);
  SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  Sleep(30);
  std::vector<INPUT> inputs;
  for (DWORD flags : {DWORD{MOUSEEVENTF_LEFTDOWN}, DWORD{MOUSEEVENTF_LEFTUP}}) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    inputs.push_back(input);
  }
  Send(inputs);
}

std::string Start(const std::string& cwd, const std::string& exe) {
  std::string command = "\"" + exe + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, cwd.c_str(), &startup,
                      &program)) {
    return "error " + std::to_string(GetLastError());
  }
  CloseHandle(program.hThread);
  return "ok";
}

std::vector<WORD> HexWords(std::istringstream& in) {
  std::vector<WORD> words;
  std::string word;
  while (in >> word) words.push_back(static_cast<WORD>(std::strtoul(word.c_str(), nullptr, 16)));
  return words;
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "start") {
      // The working directory and the exe, each a whole word without spaces.
      std::string cwd, exe;
      in >> cwd >> exe;
      std::cout << Start(cwd, exe) << '\n';
    } else if (command == "exit") {
      DWORD ms = 0;
      in >> ms;
      DWORD code = 0;
      if (program.hProcess != nullptr && WaitForSingleObject(program.hProcess, ms) == WAIT_OBJECT_0 &&
          GetExitCodeProcess(program.hProcess, &code)) {
        std::cout << "exit " << code << '\n';
      } else {
        std::cout << "running\n";
      }
    } else if (command == "view") {
      View();
    } else if (command == "type") {
      TypeUnits(HexWords(in));
    } else if (command == "key") {
      PressKeys(HexWords(in));
    } else if (command == "foreground") {
      std::string handle;
      in >> handle;
      SetForegroundWindow(ParseHandle(handle));
    } else if (command == "click") {
      std::string handle;
      in >> handle;
      Click(ParseHandle(handle));
    } else if (command == "answer") {
      std::string handle;
      int id = 0;
      in >> handle >> id;
      HWND box = ParseHandle(handle);
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
    } else if (command == "rect") {
      std::string handle;
      in >> handle;
      RECT box{};
      GetWindowRect(ParseHandle(handle), &box);
      std::cout << "rect " << box.left << ' ' << box.top << ' ' << box.right << ' ' << box.bottom << '\n';
    } else if (command == "close") {
      std::string handle;
      in >> handle;
      PostMessageA(ParseHandle(handle), WM_CLOSE, 0, 0);
    } else if (!command.empty()) {
      std::cout << "error unknown command\n";
    }
    std::cout << "end" << std::endl;
  }
  if (program.hProcess != nullptr) {
    if (WaitForSingleObject(program.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(program.hProcess, 255);
    CloseHandle(program.hProcess);
  }
  return 0;
}
