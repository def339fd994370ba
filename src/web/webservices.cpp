/*
 * Reads the second from the local clock and opens the page's list editor, whose closing runs the
 * callback set at that moment, if there is one.
 */
#include "webservices.hpp"

#include <ctime>

#include "weblists.hpp"

int WebServices::CurrentSecond() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_sec;
}

EditorState WebServices::EditList(const std::string& category) {
  const bool opened = weblists::EditListFile(store_.FileName(category), [this] {
    if (editor_closed_) editor_closed_();
  });
  return opened ? EditorState::Waits : EditorState::GoesOn;
}
