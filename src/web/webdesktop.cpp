/*
 * Passes the game's questions, messages and list editing on to the page, turning Windows-1252 text
 * into UTF-8 for the dialogs, and reads the second from the local clock.
 */
#include "webdesktop.hpp"

#include <ctime>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "page.hpp"
#include "weblists.hpp"

bool WebDesktop::Ask(const std::string& question) {
  return page::Dialog(page::DialogKind::Question, kMessageCaption, cp1252::ToUtf8(question));
}

void WebDesktop::Tell(const std::string& message) {
  page::Dialog(page::DialogKind::Message, kMessageCaption, cp1252::ToUtf8(message));
}

void WebDesktop::LaunchEditor(const std::string& file_name) { weblists::EditListFileAndWait(file_name); }

int WebDesktop::CurrentSecond() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // 0 to 59, or 60 in a leap second.
  return local.tm_sec;
}
