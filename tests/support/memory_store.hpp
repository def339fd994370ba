#pragma once
// A ListStore held in memory, listing its files in the order they were added
// and matching names without regard to letter case, as the real ones do. The
// list stores' contract suite holds it to the same rules as the stores on
// disk, with their texts for a missing list, a folder and a refused name;
// the failures that tests switch on report short texts of their own.

#include <algorithm>
#include <deque>
#include <cstring>
#include <optional>
#include <utility>
#include <stdexcept>

#include "core/catalogue.hpp"
#include "core/cp1252.hpp"
#include "core/ioerror.hpp"
#include "core/liststore.hpp"
#include "core/text.hpp"

class MemoryStore : public ListStore {
 public:
  struct File {
    std::string name;  // Windows-1252
    std::string bytes;
    bool directory = false;
    std::optional<std::int64_t> size;  // what the listing reports, if not the real size
  };

  void Add(const std::string& name, const std::string& bytes) { Files.push_back({name, bytes, false, std::nullopt}); }
  void AddFolder(const std::string& name) { Files.push_back({name, "", true, std::nullopt}); }

  const File* Find(const std::string& category) const {
    const std::string wanted = FoldCase(ListFileName(category));
    const auto it = std::find_if(Files.begin(), Files.end(), [&](const File& f) { return FoldCase(f.name) == wanted; });
    return it == Files.end() ? nullptr : &*it;
  }

  std::vector<DirEntry> Search() override {
    std::vector<DirEntry> entries;
    for (const File& f : Files) {
      if (HasListExtension(f.name)) {
        entries.push_back({f.name, f.size.value_or(static_cast<std::int64_t>(f.bytes.size()))});
      }
    }
    return entries;
  }

  std::unique_ptr<ListReader> OpenList(const std::string& category) override {
    ++Opened;
    Refuse(ListOperation::Open, category);
    if (FailOpen) throw IoError("cannot open " + category);
    const File* file = Find(category);
    if (file == nullptr) throw IoError(ListFileError(ListOperation::Open, category, FileErrorText(FileError::NotFound)));
    if (file->directory) throw IoError(ListFileError(ListOperation::Open, category, FileErrorText(FileError::IsFolder)));
    return std::make_unique<Reader>(file->bytes, FailRead);
  }

  void CheckName(const std::string& category) override {
    Refuse(ListOperation::Create, category);
    RefuseLong(ListOperation::Create, category);
  }

  std::unique_ptr<ListWriter> CreateList(const std::string& category) override {
    Refuse(ListOperation::Create, category);
    RefuseLong(ListOperation::Create, category);
    if (FailCreate) throw IoError("cannot create " + category);
    if (Find(category) != nullptr) return nullptr;
    if (MadeMeanwhile) {
      // Another copy of the game names its list first: this one's is dropped.
      Files.push_back({ListFileName(category), *std::exchange(MadeMeanwhile, std::nullopt), false, std::nullopt});
      return std::make_unique<LateWriter>();
    }
    Files.push_back({ListFileName(category), "", false, std::nullopt});
    return std::make_unique<Writer>(Files.back().bytes);
  }

  std::string FileName(const std::string& category) override {
    Refuse(ListOperation::Open, category);
    const File* file = Find(category);
    return cp1252::ToUtf8(file != nullptr ? file->name : ListFileName(category));
  }

  void ReplaceList(const std::string& category, std::string_view bytes) override {
    Refuse(ListOperation::Save, category);
    RefuseLong(ListOperation::Save, category);
    if (FailCreate) throw IoError("cannot save " + category);
    if (File* file = const_cast<File*>(Find(category))) {
      if (file->directory) throw IoError(ListFileError(ListOperation::Save, category, FileErrorText(FileError::IsFolder)));
      file->bytes.assign(bytes);
      file->size.reset();
      return;
    }
    Files.push_back({ListFileName(category), std::string(bytes), false, std::nullopt});
  }

  void DeleteList(const std::string& category) override {
    Refuse(ListOperation::Delete, category);
    const File* file = Find(category);
    if (file == nullptr) throw IoError(ListFileError(ListOperation::Delete, category, FileErrorText(FileError::NotFound)));
    if (file->directory) throw IoError(ListFileError(ListOperation::Delete, category, FileErrorText(FileError::IsFolder)));
    Files.erase(std::find_if(Files.begin(), Files.end(), [&](const File& f) { return &f == file; }));
  }

  std::deque<File> Files;  // a deque keeps a writer's reference valid
  bool FailOpen = false;
  bool FailRead = false;
  bool FailCreate = false;
  // The next list created is found made meanwhile, with these bytes, by
  // another copy of the game.
  std::optional<std::string> MadeMeanwhile;
  int Opened = 0;

 private:
  // A name that would leave the folder, as the POSIX store refuses it.
  static void Refuse(ListOperation operation, const std::string& category) {
    if (category.find_first_of(std::string("/\0", 2)) != std::string::npos) {
      throw IoError(ListFileError(operation, category, ForbiddenCharacterText('/')));
    }
  }

  // A file name longer than a file system's 255 bytes.
  static void RefuseLong(ListOperation operation, const std::string& category) {
    if (ListFileName(category).size() > 255) {
      throw IoError(ListFileError(operation, category, FileErrorText(FileError::NameTooLong)));
    }
  }

  // A reader that fails when the test says so.
  class Reader : public MemoryListReader {
   public:
    Reader(std::string bytes, bool fail) : MemoryListReader(std::move(bytes)), fail_(fail) {}
    std::size_t Read(char* buffer, std::size_t size) override {
      if (fail_) throw IoError("cannot read");
      return MemoryListReader::Read(buffer, size);
    }

   private:
    bool fail_;
  };

  class Writer : public ListWriter {
   public:
    explicit Writer(std::string& target) : target_(target) {}
    void Write(std::string_view bytes) override { target_ += bytes; }
    void Close() override {}

   private:
    std::string& target_;
  };

  class LateWriter : public ListWriter {
   public:
    void Write(std::string_view) override {}
    void Close() override {}
    bool Created() const override { return false; }
  };
};
