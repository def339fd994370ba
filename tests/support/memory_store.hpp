#pragma once
// A ListStore held in memory, listing its files in the order they were added
// and matching names without regard to letter case, as the real one does.

#include <algorithm>
#include <deque>
#include <cstring>
#include <optional>
#include <stdexcept>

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

  const File* Find(const std::string& category) const {
    const std::string wanted = FoldCase(category + ".txt");
    const auto it = std::find_if(Files.begin(), Files.end(), [&](const File& f) { return FoldCase(f.name) == wanted; });
    return it == Files.end() ? nullptr : &*it;
  }

  std::vector<DirEntry> Search() override {
    std::vector<DirEntry> entries;
    for (const File& f : Files) {
      if (f.name.size() >= 4 && FoldCase(f.name.substr(f.name.size() - 4)) == ".txt") {
        entries.push_back({f.name, f.size.value_or(static_cast<std::int64_t>(f.bytes.size()))});
      }
    }
    return entries;
  }

  std::unique_ptr<ListReader> OpenList(const std::string& category) override {
    ++Opened;
    const File* file = Find(category);
    if (file == nullptr || file->directory || FailOpen) throw IoError("cannot open " + category);
    return std::make_unique<Reader>(file->bytes, FailRead);
  }

  std::unique_ptr<ListWriter> CreateList(const std::string& category) override {
    if (FailCreate) throw IoError("cannot create " + category);
    if (Find(category) != nullptr) return nullptr;
    Files.push_back({category + ".txt", "", false, std::nullopt});
    return std::make_unique<Writer>(Files.back().bytes);
  }

  std::string FileName(const std::string& category) override {
    const File* file = Find(category);
    return cp1252::ToUtf8(file != nullptr ? file->name : category + ".txt");
  }

  std::deque<File> Files;  // a deque keeps a writer's reference valid
  bool FailOpen = false;
  bool FailRead = false;
  bool FailCreate = false;
  int Opened = 0;

 private:
  class Reader : public ListReader {
   public:
    Reader(std::string bytes, bool fail) : bytes_(std::move(bytes)), fail_(fail) {}
    std::size_t Read(char* buffer, std::size_t size) override {
      if (fail_) throw IoError("cannot read");
      const std::size_t count = std::min(size, bytes_.size() - at_);
      std::memcpy(buffer, bytes_.data() + at_, count);
      at_ += count;
      return count;
    }

   private:
    std::string bytes_;
    bool fail_;
    std::size_t at_ = 0;
  };

  class Writer : public ListWriter {
   public:
    explicit Writer(std::string& target) : target_(target) {}
    void Write(std::string_view bytes) override { target_ += bytes; }
    void Close() override {}

   private:
    std::string& target_;
  };
};
