// Drives the Windows program for the end-to-end scenarios, from inside the
// same Wine session: starts it, reads its windows and message boxes back
// with window messages, types and clicks with SendInput, posts commands, and
// reports its exit code. It reads one command a line on stdin and answers
// each with lines on stdout ending in "end", so that one Wine start serves a
// whole scenario.
//
//   start CWD EXE        starts EXE in CWD (UTF-8 words)   -> ok | error CODE
//   run CWD EXE ARGS     the same with the command line's arguments, as a
//                        shortcut gives them; each hex of its UTF-8 (a path
//                        may hold spaces)                  -> ok | error CODE
//   exit MS              waits up to MS ms for the end     -> exit CODE | running
//   view                 every window of the program       -> window/control/item/dropped/focus/
//                                                             label/button/icon lines
//   type HEX...          types UTF-16 code units (hex) as characters
//   key HEX...           presses virtual keys (hex) in order, releases them in reverse
//   foreground HWND      makes a top-level window the active one
//   click HWND           clicks the middle of a window with the left button
//   answer HWND ID       presses a message box's button
//   close HWND           posts WM_CLOSE
//   rect HWND            where a window lies on the screen -> rect LEFT TOP RIGHT BOTTOM
//   items HWND           every item of a combo box        -> item TEXT lines
//   layout HWND          each named control's client rectangle in its window's
//                        client area -> client NAME LEFT TOP RIGHT BOTTOM lines
//   colours HWND         the screen's pixels over a window, counted by hue
//                                                          -> colours RED YELLOW BLUE ALL
//   codepage             the ANSI and OEM code pages       -> codepage ACP OEMCP
//   hold PATH            opens a file for reading and writing, sharing it
//                        for both, and keeps it open, as an editor or a
//                        second copy of the game would  -> ok | error CODE
//   events               the WinEvents of the program since the last call
//                                                          -> event ID HWND OBJECT CHILD NAME lines
//                        (Wine 8 delivers none to a hook out of context in
//                        another process: under Wine this stays empty)
//
// The view's lines: "window HWND CLASS VISIBLE TEXT" for each top-level
// window; in the program's own windows "control NAME HWND VISIBLE LENGTH
// TEXT" for each named control, then for the combo box "items COUNT" and
// "dropped 0|1" (its list open); "focus NAME" for the named control
// with the keyboard focus (the combo box for its edit field); in a message
// box "label TEXT", "button ID TEXT" and "icon" if it shows one.
// Texts go out as hex of their UTF-16 code units (little-endian), as the
// windows hold them, so that a reader sees exactly what the player sees;
// window handles in hex. Everything is read with the wide functions, so the
// driver's own code page changes nothing.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

PROCESS_INFORMATION program{};

std::string Hex(const std::wstring& text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (wchar_t unit : text) {
    for (unsigned byte : {unsigned(unit) & 0xFF, (unsigned(unit) >> 8) & 0xFF}) {
      out += digits[byte >> 4];
      out += digits[byte & 15];
    }
  }
  return out.empty() ? "-" : out;
}

std::wstring Wide(const std::string& utf8) {
  std::wstring wide(utf8.size() + 1, L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
  return wide;
}

// Bytes written as hex, two digits each ("-" for none).
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
  }
  return bytes;
}

std::wstring Text(HWND window, std::size_t limit, LRESULT* length_out = nullptr) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) length = 0;
  if (length_out != nullptr) *length_out = static_cast<LRESULT>(length);
  const std::size_t wanted = std::min<std::size_t>(length, limit);
  std::wstring text(wanted + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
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

bool OwnVisible(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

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
  const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(control, L"Name")));
  if (atom == 0) return {};
  char name[64] = "";
  GlobalGetAtomNameA(atom, name, sizeof name);
  return name;
}

// The named control a window belongs to: itself, or the combo box around
// its edit field or list.
std::string OwningName(HWND window) {
  for (; window != nullptr; window = GetParent(window)) {
    std::string name = ControlName(window);
    if (!name.empty()) return name;
    if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return {};
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// Every item of a combo box, in one command and one message an item (Wine
// measures the item in the box's own process): a view reads only their
// number, since each message to another process costs a round trip.
void Items(HWND box) {
  const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
  std::wstring item;
  for (LRESULT i = 0; i < count; ++i) {
    item.assign(1024, L'\0');
    LRESULT copied = SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    if (copied >= static_cast<LRESULT>(item.size()) - 1) {
      const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, i, 0);
      item.assign(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
      copied = SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    }
    item.resize(copied > 0 ? std::min(static_cast<std::size_t>(copied), item.size()) : 0);
    std::cout << "item " << Hex(item) << '\n';
  }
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
          if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
            std::cout << "label " << Hex(Text(child, 4096)) << '\n';
          } else if (OwnVisible(child)) {
            std::cout << "icon " << HandleText(child) << '\n';
          }
        } else if (_stricmp(child_class.c_str(), "Button") == 0 && OwnVisible(child)) {
          std::cout << "button " << GetDlgCtrlID(child) << ' ' << Hex(Text(child, 256)) << '\n';
        }
        continue;
      }
      const std::string name = ControlName(child);
      if (name.empty()) continue;
      LRESULT length = 0;
      const std::wstring text = Text(child, 4096, &length);
      std::cout << "control " << name << ' ' << HandleText(child) << ' ' << OwnVisible(child) << ' ' << length << ' '
                << Hex(text) << '\n';
      if (_stricmp(child_class.c_str(), "ComboBox") == 0) {
        std::cout << "items " << SendMessageW(child, CB_GETCOUNT, 0, 0) << '\n';
        std::cout << "dropped " << (SendMessageW(child, CB_GETDROPPEDSTATE, 0, 0) != 0) << '\n';
      }
    }
    if (kind != "#32770" && OwnVisible(window)) {
      const std::string focused = OwningName(FocusOf(window));
      if (!focused.empty()) std::cout << "focus " << focused << '\n';
    }
  }
}

void Layout(HWND window) {
  for (HWND child : Children(window)) {
    const std::string name = ControlName(child);
    if (name.empty()) continue;
    RECT box{};
    GetWindowRect(child, &box);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
    std::cout << "client " << name << ' ' << box.left << ' ' << box.top << ' ' << box.right << ' ' << box.bottom
              << '\n';
  }
}

// The screen's pixels over a window by their look: strong red (an error
// icon), yellow (a warning), blue (a question or a notice).
void Colours(HWND window) {
  RECT box{};
  GetWindowRect(window, &box);
  HDC screen = GetDC(nullptr);
  long red = 0, yellow = 0, blue = 0, all = 0;
  for (LONG y = box.top; y < box.bottom; ++y) {
    for (LONG x = box.left; x < box.right; ++x) {
      const COLORREF pixel = GetPixel(screen, x, y);
      if (pixel == CLR_INVALID) continue;
      const int r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
      ++all;
      if (r > 160 && g < 100 && b < 100) ++red;
      if (r > 160 && g > 160 && b < 100) ++yellow;
      if (b > 160 && r < 100) ++blue;
    }
  }
  ReleaseDC(nullptr, screen);
  std::cout << "colours " << red << ' ' << yellow << ' ' << blue << ' ' << all << '\n';
}

// WinEvents of the program, caught out of context by a thread of their own
// that does nothing but wait for them, so that the program is never kept
// waiting for the driver.
std::mutex events_lock;
std::vector<std::string> events;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  char line[96];
  std::snprintf(line, sizeof line, "event %lx %s %ld %ld ", static_cast<unsigned long>(event),
                HandleText(window).c_str(), static_cast<long>(object), static_cast<long>(child));
  std::string name = window != nullptr ? OwningName(window) : std::string();
  const std::lock_guard<std::mutex> hold(events_lock);
  events.push_back(line + (name.empty() ? std::string("-") : name));
}

DWORD WINAPI WatchEvents(LPVOID) {
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, program.dwProcessId, 0,
                                       WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  if (hook != nullptr) UnhookWinEvent(hook);
  return 0;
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
      input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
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

std::string Start(const std::string& cwd, const std::string& exe, const std::string& arguments = {}) {
  const std::wstring wide_exe = Wide(exe);
  const std::wstring wide_cwd = Wide(cwd);
  std::wstring command = L"\"" + wide_exe + L"\"";
  if (!arguments.empty()) command += L" " + Wide(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(wide_exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, wide_cwd.c_str(),
                      &startup, &program)) {
    return "error " + std::to_string(GetLastError());
  }
  CloseHandle(program.hThread);
  CloseHandle(CreateThread(nullptr, 0, WatchEvents, nullptr, 0, nullptr));
  return "ok";
}

std::vector<WORD> HexWords(std::istringstream& in) {
  std::vector<WORD> words;
  std::string word;
  while (in >> word) words.push_back(static_cast<WORD>(std::strtoul(word.c_str(), nullptr, 16)));
  return words;
}

HWND ReadHandle(std::istringstream& in) {
  std::string handle;
  in >> handle;
  return ParseHandle(handle);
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
    } else if (command == "run") {
      std::string cwd, exe, arguments;
      in >> cwd >> exe >> arguments;
      std::cout << Start(FromHex(cwd), FromHex(exe), FromHex(arguments)) << '\n';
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
      SetForegroundWindow(ReadHandle(in));
    } else if (command == "click") {
      Click(ReadHandle(in));
    } else if (command == "answer") {
      HWND box = ReadHandle(in);
      int id = 0;
      in >> id;
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
    } else if (command == "rect") {
      RECT box{};
      GetWindowRect(ReadHandle(in), &box);
      std::cout << "rect " << box.left << ' ' << box.top << ' ' << box.right << ' ' << box.bottom << '\n';
    } else if (command == "items") {
      Items(ReadHandle(in));
    } else if (command == "layout") {
      Layout(ReadHandle(in));
    } else if (command == "colours") {
      Colours(ReadHandle(in));
    } else if (command == "codepage") {
      std::cout << "codepage " << GetACP() << ' ' << GetOEMCP() << '\n';
    } else if (command == "events") {
      const std::lock_guard<std::mutex> hold(events_lock);
      for (const std::string& event : events) std::cout << event << '\n';
      events.clear();
    } else if (command == "close") {
      PostMessageW(ReadHandle(in), WM_CLOSE, 0, 0);
    } else if (command == "hold") {
      std::string path;
      in >> path;
      const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        std::cout << "error " << GetLastError() << '\n';
      } else {
        std::cout << "ok\n";  // held until the driver ends with the scenario
      }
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
