#include "weblists.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "../core/ioerror.hpp"
#include "../core/text.hpp"
#include "../core/wordlist.hpp"
#include "../platform/playerlists.hpp"
#include "../platform/systemerror.hpp"
#include "page.hpp"
#include "pagecontract.hpp"
#include "webtexts.hpp"

namespace {

constexpr std::size_t kBlock = 256 * 1024;

// A list file that writes itself to the browser's storage once it is closed.
class PersistingWriter : public ListWriter {
 public:
  explicit PersistingWriter(std::unique_ptr<ListWriter> file) : file_(std::move(file)) {}
  ~PersistingWriter() override {
    // Also when the game gave up on it half-way: what is in the folder is
    // what the browser keeps.
    file_.reset();
    page::Persist();
  }
  PersistingWriter(const PersistingWriter&) = delete;
  PersistingWriter& operator=(const PersistingWriter&) = delete;
  void Write(std::string_view bytes) override { file_->Write(bytes); }
  void Close() override { file_->Close(); }

 private:
  std::unique_ptr<ListWriter> file_;
};

void ShowError(const std::string& message_ansi) {
  page::ShowDialog(page::DialogKind::Error, webtexts::kProgramTitle, cp1252::ToUtf8(message_ansi));
}

void ShowFailure(const IoError& failure) { ShowError(std::string(failure.what()) + "."); }

// The category a file name (UTF-8) stands for, as the game names it in its
// messages: the name without ".txt", in Windows-1252.
std::string CategoryOf(const std::string& file_name) {
  const std::size_t stem = file_name.size() >= kListExtension.size() ? file_name.size() - kListExtension.size() : 0;
  return cp1252::FromUtf8Lossy(std::string_view(file_name).substr(0, stem));
}

[[noreturn]] void Fail(ListOperation operation, const std::string& category, int error) {
  throw IoError(ListFileError(operation, category, FileErrorReason(error)));
}

// Every byte of a file of the list folder. Throws IoError.
std::string ReadWhole(const std::string& path, const std::string& category) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(ListOperation::Open, category, errno);
  std::string bytes;
  std::vector<char> block(kBlock);
  for (;;) {
    const ssize_t count = ::read(fd, block.data(), block.size());
    if (count < 0) {
      const int error = errno;
      ::close(fd);
      Fail(ListOperation::Read, category, error);
    }
    if (count == 0) break;
    bytes.append(block.data(), static_cast<std::size_t>(count));
  }
  ::close(fd);
  return bytes;
}

// Writes a file of the list folder whole, or leaves the old one as it was:
// the bytes go to a new file first, which then takes the old one's place.
// `fill` is called with a function that appends bytes. Throws IoError.
// `size`, when known, is the new file's length, set aside at once.
template <typename Fill>
void ReplaceFile(const std::string& file_name, const std::string& category, Fill fill, off_t size = 0) {
  const std::string fresh = "." + file_name + ".ny";
  ::unlink(fresh.c_str());
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) Fail(ListOperation::Create, category, errno);
  if (size > 0) ::ftruncate(fd, size);
  int error = 0;
  try {
    fill([&](std::string_view bytes) {
    while (error == 0 && !bytes.empty()) {
      const ssize_t count = ::write(fd, bytes.data(), bytes.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        error = count < 0 ? errno : EIO;
        break;
      }
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    });
  } catch (...) {
    ::close(fd);
    ::unlink(fresh.c_str());
    throw;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(fresh.c_str(), file_name.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(fresh.c_str());
    Fail(ListOperation::Save, category, error);
  }
  page::Persist();
}

// The words of a list as the editor shows them: each line decoded as the
// game reads it, one a line, empty lines left out.
std::string EditorText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::string text;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 32) continue;
    const std::string line = DecodeLine(bytes.substr(start, i - start));
    start = i + 1;
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    text += cp1252::ToUtf8(line);
    text += '\n';
  }
  return text;
}

// The editor's text as a list: each line in Windows-1252 (a character the
// code page lacks as "?"), with CR LF, empty lines left out.
std::string ListBytes(std::string_view text) {
  std::string bytes;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    std::string_view line = text.substr(start, i - start);
    start = i + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string ansi = cp1252::FromUtf8Lossy(line);
    if (ansi.find_first_not_of(' ') == std::string::npos) continue;
    bytes += ansi;
    bytes += "\r\n";
  }
  return bytes;
}

bool Exists(const std::string& file_name) {
  struct stat info {};
  return ::lstat(file_name.c_str(), &info) == 0;
}

// The file of the current category's list, which must exist; nothing (with
// the reason shown) when there is none.
std::optional<std::string> CurrentListFile(ListStore& store, const std::string& category) {
  const std::string normal = NormalizeWord(category);
  if (normal.empty()) {
    ShowError(std::string(webtexts::kNoCategory));
    return std::nullopt;
  }
  try {
    store.OpenList(normal);
    return store.FileName(normal);
  } catch (const IoError& failure) {
    ShowFailure(failure);
  }
  return std::nullopt;
}

// The length of a file, 0 when unknown.
off_t SizeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

// Copies an imported file's bytes into a list of the folder with `write`.
void CopyFile(const std::string& source, const std::string& category, const std::function<void(std::string_view)>& write) {
  const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(ListOperation::Open, category, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  std::vector<char> block(kBlock);
  for (;;) {
    const ssize_t count = ::read(fd, block.data(), block.size());
    if (count < 0) Fail(ListOperation::Read, category, errno);
    if (count == 0) break;
    write(std::string_view(block.data(), static_cast<std::size_t>(count)));
  }
}

// The files being imported, one after the other: each stored as a list of
// its own, a list of the same name replaced only when the player agrees.
struct Import {
  ListStore& store;
  int count;
  int next = 0;
  std::vector<std::string> stored;  // the lists' file names, Windows-1252

  // Goes on with the next file; a question stops it until answered.
  static void Go(std::shared_ptr<Import> import) {
    while (import->next < import->count) {
      const int index = import->next++;
      const std::string source = std::string(pagecontract::folder::kImport) + "/" + std::to_string(index);
      const std::string name = page::ImportedFileName(index);
      const std::string category = CategoryOf(name);
      try {
        if (name.size() <= kListExtension.size() || !HasListExtension(name) || category.empty()) {
          ShowError(webtexts::NotAListFile(cp1252::FromUtf8Lossy(name)));
        } else if (auto list = Exists(import->store.FileName(category)) ? nullptr : import->store.CreateList(category)) {
          // The list's whole length set aside at once: the browser's file
          // system otherwise grows a file in small steps, copying it each
          // time, which takes long for a list of a hundred megabytes.
          if (const off_t size = SizeOf(source); size > 0) ::truncate(import->store.FileName(category).c_str(), size);
          CopyFile(source, category, [&](std::string_view bytes) { list->Write(bytes); });
          list->Close();
          import->stored.push_back(cp1252::FromUtf8Lossy(import->store.FileName(category)));
        } else {
          // A list of that name, in any letter case, is there already.
          const std::string existing = import->store.FileName(category);
          page::ShowDialog(page::DialogKind::Question, kMessageCaption,
                           cp1252::ToUtf8(webtexts::ReplaceQuestion(cp1252::FromUtf8Lossy(existing))),
                           [import, source, existing, category](bool ok) {
                             if (ok) {
                               try {
                                 ReplaceFile(
                                     existing, category, [&](auto&& write) { CopyFile(source, category, write); },
                                     SizeOf(source));
                                 import->stored.push_back(cp1252::FromUtf8Lossy(existing));
                               } catch (const IoError& failure) {
                                 ShowFailure(failure);
                               }
                             }
                             ::unlink(source.c_str());
                             Go(import);
                           });
          return;
        }
      } catch (const IoError& failure) {
        ShowFailure(failure);
      }
      ::unlink(source.c_str());
    }
    if (import->stored.empty()) return;
    std::string names;
    for (const std::string& file_name : import->stored) {
      if (!names.empty()) names += ", ";
      names += webtexts::Quoted(file_name);
    }
    page::ShowDialog(page::DialogKind::Message, kMessageCaption,
                     cp1252::ToUtf8(webtexts::Imported(names, import->stored.size() > 1)));
  }
};

// Writes the editor's text back into the list file.
void SaveEdited(const std::string& file_name, const std::string& category, const std::string& text) {
  try {
    const std::string bytes = ListBytes(text);
    ReplaceFile(file_name, category, [&](auto&& write) { write(bytes); });
  } catch (const IoError& failure) {
    ShowFailure(failure);
  }
}

}  // namespace

std::unique_ptr<ListWriter> PageListStore::CreateList(const std::string& category) {
  auto file = files_.CreateList(category);
  if (!file) return file;
  return std::make_unique<PersistingWriter>(std::move(file));
}

namespace weblists {

void PrepareFolder() {
  // Named from the root rather than as an absolute path: emscripten's file
  // system refuses to make "/" with EINVAL rather than EEXIST.
  ::chdir("/");
  try {
    PreparePlayerListFolder(kListFolder + 1, kSampleFolder);
  } catch (const FolderError& failure) {
    page::ShowDialog(page::DialogKind::Error, webtexts::kProgramTitle, std::string(failure.what()) + ".");
  }
  try {
    EnterListFolder(kListFolder);
  } catch (const FolderError& failure) {
    page::ShowDialog(page::DialogKind::Error, webtexts::kProgramTitle, std::string(failure.what()) + ".");
  }
  page::Persist();
}

bool EditListFile(const std::string& file_name, std::function<void()> closed) {
  const std::string category = CategoryOf(file_name);
  std::string text;
  try {
    text = EditorText(ReadWhole(file_name, category));
  } catch (const IoError& failure) {
    ShowFailure(failure);
    return false;
  }
  page::OpenEditor(file_name, text, [file_name, category, closed](std::optional<std::string> edited) {
    if (edited) SaveEdited(file_name, category, *edited);
    if (closed) closed();
  });
  return true;
}

void ImportFiles(ListStore& store, int count) { Import::Go(std::make_shared<Import>(Import{store, count, 0, {}})); }

void Download(ListStore& store, const std::string& category) {
  if (const auto file_name = CurrentListFile(store, category)) {
    page::Download(std::string(kListFolder) + "/" + *file_name, *file_name);
  }
}

void Edit(ListStore& store, const std::string& category) {
  if (const auto file_name = CurrentListFile(store, category)) EditListFile(*file_name);
}

void Delete(ListStore& store, const std::string& category) {
  const auto file_name = CurrentListFile(store, category);
  if (!file_name) return;
  const std::string shown = cp1252::FromUtf8Lossy(*file_name);
  page::ShowDialog(page::DialogKind::Question, kMessageCaption, cp1252::ToUtf8(webtexts::DeleteQuestion(shown)),
                   [file_name = *file_name, shown](bool ok) {
                     if (!ok) return;
                     if (::unlink(file_name.c_str()) != 0) {
                       ShowError(webtexts::DeleteFailed(shown, FileErrorReason(errno)));
                       return;
                     }
                     page::Persist();
                   });
}

}  // namespace weblists
