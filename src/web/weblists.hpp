#pragma once
// The player's word lists in the page: the POSIX directory store of the
// desktop, in emscripten's folder kListFolder, which the page keeps in the
// browser's IndexedDB. Every change is written to the browser's storage at
// once. The first visit fills the folder with the sample lists built into
// the page, under the rules of the Linux player's folder (playerlists.hpp):
// a changed list is never overwritten, a deleted sample never comes back.
//
// Beyond the desktop the page has the menu "Lister": lists imported from
// files, downloaded, edited in the page's own editor and deleted.

#include <functional>
#include <memory>
#include <string>

#include "../core/liststore.hpp"
#include "../platform/directoryliststore.hpp"

inline constexpr const char* kListFolder = "/ordlister";
// The sample lists, built into the page.
inline constexpr const char* kSampleFolder = "/eksempler";

class PageListStore : public ListStore {
 public:
  std::vector<DirEntry> Search() override { return files_.Search(); }
  std::unique_ptr<ListReader> OpenList(const std::string& category) override { return files_.OpenList(category); }
  // The new list is written to the browser's storage once it is closed.
  std::unique_ptr<ListWriter> CreateList(const std::string& category) override;
  std::string FileName(const std::string& category) override { return files_.FileName(category); }
  void CheckName(const std::string& category) override { files_.CheckName(category); }

 private:
  DirectoryListStore files_;
};

namespace weblists {

// Readies the list folder (sample lists on the first visit) and makes it the
// working directory; a failure is shown, and the game goes on with what the
// folder has.
void PrepareFolder();

// The editor on the list file `file_name` (UTF-8, in the list folder): shows
// its words one a line; "Gem" writes them back as the game writes lists
// (Windows-1252, CR LF). Returns at once: true when the editor opened, and
// `closed` runs once it is closed and the list saved; false when the list
// cannot be read (the reason is shown, and `closed` never runs). A failure
// is shown, never thrown.
bool EditListFile(const std::string& file_name, std::function<void()> closed = {});

// The menu "Lister", for the current category (Windows-1252). Each shows
// its own questions and failures.
void ImportFiles(ListStore& store, int count);
void Download(ListStore& store, const std::string& category);
void Edit(ListStore& store, const std::string& category);
void Delete(ListStore& store, const std::string& category);

}  // namespace weblists
