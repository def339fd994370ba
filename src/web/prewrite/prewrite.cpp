// Writes the main window of the page as it stands before the game starts,
// for the build to put into index.html (scripts/build-web.sh, writepage.py):
// the same C++ that makes the window in the browser (WebForm1::Build), run
// here over a page that records what it is asked to do instead of doing it.
// The page then paints the whole window as soon as it arrives, and the
// program takes the elements over (WebForm1::Build finds them there).
//
// Output, one step to a line, each a JSON array of strings:
//   ["create", parent, tag, id, before]   ["attribute", id, name, value]
//   ["style", id, property, value]        ["text", id, text]
//   ["value", id, text]                   ["hidden", id, "1" or "0"]
//   ["picture", id, file]
// The window's elements only: the page's script, its dialogs and its
// storage are never reached while the window is being made; a call to one
// of them ends this program with an error.

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "../../forms/form1layout.hpp"
#include "../../windowlogic/form1controller.hpp"
#include "../formpage.hpp"
#include "../page.hpp"
#include "../webform1.hpp"

namespace {

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static constexpr char kDigits[] = "0123456789abcdef";
      out += "\\u00";
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    } else {
      out += c;  // UTF-8 passes as it is
    }
  }
  return out + "\"";
}

void Step(std::initializer_list<std::string_view> fields) {
  std::string line = "[";
  for (const std::string_view field : fields) {
    if (line.size() > 1) line += ", ";
    line += Json(field);
  }
  line += "]\n";
  std::fputs(line.c_str(), stdout);
}

[[noreturn]] void NotWhileWriting(const char* what) {
  std::fprintf(stderr, "prewrite: page::%s is not for a window written at build time\n", what);
  std::exit(1);
}

std::string Px(int pixels) { return std::to_string(pixels) + "px"; }

}  // namespace

namespace page {

std::string Take(char* text) {
  if (text != nullptr) NotWhileWriting("Take");
  return {};
}
void Create(std::string_view parent_id, std::string_view tag, std::string_view id, std::string_view before_id) {
  Step({"create", parent_id, tag, id, before_id});
}
void SetAttribute(std::string_view id, std::string_view name, std::string_view value) {
  Step({"attribute", id, name, value});
}
void SetStyle(std::string_view id, std::string_view property, std::string_view value) {
  Step({"style", id, property, value});
}
void SetText(std::string_view id, std::string_view text) { Step({"text", id, text}); }
void SetValue(std::string_view id, std::string_view text) { Step({"value", id, text}); }
std::string Value(std::string_view) { NotWhileWriting("Value"); }
bool Exists(std::string_view) { return false; }  // nothing is written yet
void SetHidden(std::string_view id, bool hidden) { Step({"hidden", id, hidden ? "1" : "0"}); }
void SetPicture(std::string_view id, std::string_view file) { Step({"picture", id, file}); }
void Place(std::string_view id, int left, int top, int width, int height) {
  Step({"style", id, "left", Px(left)});
  Step({"style", id, "top", Px(top)});
  Step({"style", id, "width", Px(width)});
  Step({"style", id, "height", Px(height)});
}
TextExtent MeasureText(std::string_view) { NotWhileWriting("MeasureText"); }
void Focus(std::string_view) { NotWhileWriting("Focus"); }
void ShowWindow(std::string_view, bool) { NotWhileWriting("ShowWindow"); }
void ClearOptions() { NotWhileWriting("ClearOptions"); }
void AddOption(std::string_view) { NotWhileWriting("AddOption"); }
void ShowDialog(DialogKind, std::string_view, std::string_view, bool) { NotWhileWriting("ShowDialog"); }
void OpenEditor(std::string_view, std::string_view) { NotWhileWriting("OpenEditor"); }
void KeepList(std::string_view, std::string_view) { NotWhileWriting("KeepList"); }
void RemoveList(std::string_view) { NotWhileWriting("RemoveList"); }
void SetOfferedLists(std::string_view) { NotWhileWriting("SetOfferedLists"); }
void KeepStorageForGood() { NotWhileWriting("KeepStorageForGood"); }
void AwaitWrites() { NotWhileWriting("AwaitWrites"); }
void SetStoppedText(std::string_view) { NotWhileWriting("SetStoppedText"); }
void ChooseFiles() { NotWhileWriting("ChooseFiles"); }
void OfferDownload(std::string_view, std::string_view) { NotWhileWriting("OfferDownload"); }
void AddToArchive(std::string_view, std::string_view) { NotWhileWriting("AddToArchive"); }
void OfferArchive(std::string_view, std::string_view, std::string_view) { NotWhileWriting("OfferArchive"); }
void PackForLink(std::string_view) { NotWhileWriting("PackForLink"); }
void UnpackLink(std::string_view, std::size_t) { NotWhileWriting("UnpackLink"); }
void ShowShare(const Share&) { NotWhileWriting("ShowShare"); }
void ForgetLink() { NotWhileWriting("ForgetLink"); }
void Announce(std::string_view) { NotWhileWriting("Announce"); }
void Ready() { NotWhileWriting("Ready"); }
void ShowEnded() { NotWhileWriting("ShowEnded"); }

}  // namespace page

int main() {
  WebForm1::Build();
  // The window opens on the empty gallows, as the game's start leaves it:
  // the other stages are hidden from the first paint on, and fetched only
  // once the game has started (js/core.js), so as not to hold up the first.
  const auto first = Form1Controller::kStagePictures.front();
  for (const auto stage : Form1Controller::kStagePictures) {
    const std::string id = formpage::ElementId("", forms::Form1Layout.controls[forms::RowOf(stage)]);
    page::SetHidden(id, stage != first);
    if (stage != first) page::SetAttribute(id, "loading", "lazy");
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
