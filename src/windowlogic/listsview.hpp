#pragma once
// What a front end that keeps the player's lists itself (the page) offers
// beyond a desktop's window: the menu "Lister" with its import, download,
// editor and sharing, and the storage written in the background. Only such a
// front end implements it and hands it to Form1Controller; a desktop window
// has none of it, and the controller then offers none of it.
//
// All texts are Windows-1252; a front end converts its own at its boundary.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "../core/dialogs.hpp"

// A list as it goes into an archive: its file name, as the store names it,
// and its bytes.
struct ArchivedList {
  std::string file_name;
  std::string bytes;
  bool operator==(const ArchivedList&) const = default;
};

// A list's link as the sharing dialog shows it; all texts from the catalogue.
struct ListShare {
  std::string caption;     // ShareCaption
  std::string link;        // the whole link
  std::string words;       // what it holds (ShareWordsText)
  bool qr_code = false;    // whether the link fits a QR code (kLongestQrLink)
  std::string note;        // when it does not: kShareNoQrCode; else empty
  std::string copied;      // told when the link was copied (kLinkCopied)
  std::string not_copied;  // told when the browser refused (kLinkNotCopied)
  bool operator==(const ListShare&) const = default;
};

class ListsView {
 public:
  virtual ~ListsView() = default;
  // The player picks files to import; they come back by
  // Form1Controller::FilesImported.
  virtual void ChooseFilesToImport() = 0;
  // The window's editor opens on a list's words (one a line, each ended by
  // "\n"), under the list's file name as its caption. It comes back by
  // Form1Controller::EditorClosed, with the text when the player saved it.
  virtual void OpenEditor(const std::string& caption, const std::string& text) = 0;
  // The player is offered these bytes to keep as a file of this name.
  virtual void OfferDownload(const std::string& file_name, std::string_view bytes) = 0;
  // The player is offered every list in one archive of this name; where the
  // front end cannot make it, it shows `not_made` (the error box) instead,
  // and nothing comes back.
  virtual void OfferArchive(const std::string& archive_name, const std::vector<ArchivedList>& lists,
                            const Dialog& not_made) = 0;
  // The player has saved a list of their own (made, edited or imported):
  // the lists are worth keeping for good (a browser is asked not to clear them).
  virtual void KeepListsForGood() = 0;
  // Shows the sharing dialog of a list's link; the player closes it, and
  // nothing comes back.
  virtual void ShowShare(const ListShare& share) = 0;
  // The link that opened the page has been dealt with: the address no
  // longer carries it, so that opening the page again does not ask again.
  virtual void ForgetLink() = 0;
  // Packs a list's payload for its link (raw deflate); the front end answers
  // with Form1Controller::LinkPacked.
  virtual void PackForLink(const std::string& payload) = 0;
  // Unpacks a link's data, stopping as soon as it grows past `limit` bytes;
  // the front end answers with Form1Controller::LinkUnpacked.
  virtual void UnpackLink(const std::string& packed, std::size_t limit) = 0;
  // Whether the front end writes the lists in the background: then it
  // answers, once every change asked so far is written or refused, with
  // Form1Controller::ListsWritten, naming the lists not saved. A front end
  // whose writes are done when they return says false.
  virtual bool AwaitWrites() = 0;
  // How the browser keeps the lists: the line the menu "Lister" shows, and
  // what the page says of them should the game stop on a fault.
  virtual void ShowListsState(const std::string& menu_line, const std::string& stopped) = 0;
};
