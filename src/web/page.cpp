/*
 * Carries the game's requests to the page: changing and reading elements, opening dialogs, keeping
 * lists, offering downloads and links. Only Value and MeasureText bring a result back at once, a
 * text that Take frees and a size unpacked from one int. Dialogs, the editor and link packing are
 * merely started here; their outcome arrives later through the web_ functions of main.cpp, which
 * use Take for their own texts. Nothing is remembered here between calls.
 */
#include "page.hpp"

#include <cstdlib>

#include "pagecalls.h"
#include "pagecontract.hpp"

// Each function calls the page's function that PAGE_CALL (pagecontract.hpp)
// declares, through the build's pagecall::<name> (pagecalls.h): it hands the
// game's import page_<name> the arguments, which it decodes for the object
// `page` that the script hands the game's module (src/web/js/page.js).

namespace page {

std::string Take(char* text) {
  // Null and an empty text both come out empty, so a caller that must tell them apart tests the
  // pointer first, as web_editor_closed does.
  if (text == nullptr) return {};
  std::string result(text);
  // The copy above comes first because the pointer is dead from here on; each pointer may be taken
  // only once.
  std::free(text);
  return result;
}

void SetAttribute(std::string_view id, std::string_view name, std::string_view value) {
  pagecall::setAttribute(id, name, value);
}
void SetText(std::string_view id, std::string_view text) { pagecall::setText(id, text); }
void Announce(std::string_view text) { pagecall::announce(text); }
void SetValue(std::string_view id, std::string_view text) { pagecall::setValue(id, text); }
std::string Value(std::string_view id) { return Take(pagecall::value(id)); }
void SetHidden(std::string_view id, bool hidden) { pagecall::setHidden(id, hidden); }
void Place(std::string_view id, int left, int top, int width, int height) {
  pagecall::place(id, left, top, width, height);
}
TextExtent MeasureText(std::string_view id) {
  // A text 120 wide and 18 high arrives as 120 * 65536 + 18 = 7864338: the shift by 16 gives 120,
  // the mask 65535 gives 18. Widths stop at 32767, which keeps the sign bit clear.
  const int packed = pagecall::measure(id);
  return {packed >> pagecontract::textextent::kWidthShift, packed & ((1 << pagecontract::textextent::kWidthShift) - 1)};
}
void ShowWindow(std::string_view id, bool shown) { pagecall::showWindow(id, shown); }
void Focus(std::string_view id) { pagecall::focus(id); }
void ClearOptions() { pagecall::clearOptions(); }
void AddOption(std::string_view text) { pagecall::addOption(text); }
void ShowDialog(DialogKind kind, std::string_view caption, std::string_view text, bool safe_default) {
  pagecall::showDialog(static_cast<int>(kind), caption, text, safe_default);
}
void OpenEditor(std::string_view file_name, std::string_view text) { pagecall::openEditor(file_name, text); }
void KeepList(std::string_view file_name, std::string_view bytes) { pagecall::keepList(file_name, bytes); }
void RemoveList(std::string_view file_name) { pagecall::removeList(file_name); }
void SetOfferedLists(std::string_view record) { pagecall::setOffered(record); }
void KeepStorageForGood() { pagecall::keepForGood(); }
void AwaitWrites() { pagecall::awaitWrites(); }
void SetStoppedText(std::string_view text) { pagecall::setStoppedText(text); }
void ChooseFiles() { pagecall::chooseFiles(); }
void OfferDownload(std::string_view file_name, std::string_view bytes) { pagecall::download(file_name, bytes); }
void AddToArchive(std::string_view file_name, std::string_view bytes) { pagecall::archiveAdd(file_name, bytes); }
void OfferArchive(std::string_view archive_name, std::string_view error_caption, std::string_view error_text) {
  pagecall::archiveOffer(archive_name, error_caption, error_text);
}
void Ready() { pagecall::ready(); }
void ShowEnded() { pagecall::ended(); }
void PackForLink(std::string_view payload) { pagecall::packLink(payload); }
// The limit crosses as an int, so callers keep it within int's range.
void UnpackLink(std::string_view packed, std::size_t limit) { pagecall::unpackLink(packed, static_cast<int>(limit)); }
void ShowShare(const Share& share) {
  // Arguments match PAGE_CALL's showShare by position; swapping two texts would still compile.
  pagecall::showShare(share.caption, share.link, share.words, share.qr_code, share.note, share.copied,
                      share.not_copied);
}
void ForgetLink() { pagecall::forgetLink(); }

}  // namespace page
