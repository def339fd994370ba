#pragma once
// The page's elements, as the C++ front end reaches them: the page's
// functions that PAGE_CALL (pagecontract.hpp) declares, over the document
// (src/web/js/page.js), and the waits for the page's own dialogs. Every text
// crosses as UTF-8 and is put in as text, never as markup.

#include <cstddef>
#include <string>
#include <string_view>

#include "../core/dialogs.hpp"

namespace page {

// A string the script allocated (allocateUTF8), taken over and freed; empty
// for null.
std::string Take(char* text);

void SetAttribute(std::string_view id, std::string_view name, std::string_view value);
// The element's text content (plain text, never markup).
void SetText(std::string_view id, std::string_view text);
// Screen readers are told this, politely, once (the live region #game-live).
void Announce(std::string_view text);
// An input's value as the program sets it: no input event follows.
void SetValue(std::string_view id, std::string_view text);
std::string Value(std::string_view id);
void SetHidden(std::string_view id, bool hidden);
// Places an element at a rectangle of its window's pixels.
void Place(std::string_view id, int left, int top, int width, int height);
// The room the element's text takes in its font, in CSS pixels.
struct TextExtent {
  int width = 0;
  int height = 0;
};
TextExtent MeasureText(std::string_view id);

// The element takes the focus.
void Focus(std::string_view id);

// A window of the page (the about window) is shown in front and takes the
// focus; hidden (shown false), it gives the focus back to the main window.
void ShowWindow(std::string_view id, bool shown);

// The category box's list: emptied, then filled item by item.
void ClearOptions();
void AddOption(std::string_view text);

// A dialog in the page (role "alertdialog"), shown at once or after those
// before it; returns at once, and the page answers with web_dialog_closed
// when the player closes it. While a dialog is open the page hands the game
// no event. The kinds cross as DialogKind's numbers (PAGE_ENUM, pagecontract.hpp).
// safe_default: a question's Annuller, not its OK, has the focus.
void ShowDialog(DialogKind kind, std::string_view caption, std::string_view text, bool safe_default);
// The list editor on a list's words under its file name; returns at once,
// and the page answers with web_editor_closed: the text when the player
// saves, nothing when the player cancels.
void OpenEditor(std::string_view file_name, std::string_view text);

// The page's store of lists in the browser (js/storage.js): one list (its
// file name in UTF-8) written whole, or deleted, in the background; a
// failure comes back as web_storage_failed. The record of the site's lists
// offered: a line for each, its file name, a tab and the digest of the
// bytes offered (BrowserListStore::OfferedLists), each followed by "\n".
void KeepList(std::string_view file_name, std::string_view bytes);
void RemoveList(std::string_view file_name);
void SetOfferedLists(std::string_view record);
// The browser is asked to keep the page's storage for good (once).
void KeepStorageForGood();
// The page answers with web_lists_written once every change asked so far
// is written or refused.
void AwaitWrites();
// What the page says if the game stops on a fault it cannot go on from
// (after which the C++ can say nothing).
void SetStoppedText(std::string_view text);

// The player's file picker, for files to import (they come back by
// web_import_*).
void ChooseFiles();
// Offers bytes for download as a file of this name.
void OfferDownload(std::string_view file_name, std::string_view bytes);
// Offers the files added (name, bytes) for download together in one .zip of
// this name; if the page cannot make it, it shows the error box with this
// caption and text.
void AddToArchive(std::string_view file_name, std::string_view bytes);
void OfferArchive(std::string_view archive_name, std::string_view error_caption, std::string_view error_text);

// A list's link (js/share.js): a payload packed (raw deflate), or a link's
// data unpacked, stopping past `limit` bytes; the page answers with
// web_link_packed or web_link_unpacked, the bytes handed over by web_buffer.
void PackForLink(std::string_view payload);
void UnpackLink(std::string_view packed, std::size_t limit);
// The sharing dialog (#share): its caption, the link, what it holds, the QR
// code of the link when qr_code, a note when there is none, and what the
// copy button tells when it copied the link or could not. Texts in UTF-8.
struct Share {
  std::string caption;
  std::string link;
  std::string words;
  bool qr_code = false;
  std::string note;
  std::string copied;
  std::string not_copied;
};
void ShowShare(const Share& share);
// The address loses its fragment, in place (no new history entry).
void ForgetLink();

// The main window is ready for the player (the first word is shown).
void Ready();
// The game has ended: the page says so and offers to start again.
void ShowEnded();

}  // namespace page
