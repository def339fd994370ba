// The rules every list store keeps, checked against each of them: the store
// in a POSIX folder, the one in a Windows folder (under Wine), the page's
// store in the browser, and the one in memory that the session's tests play
// against. The WebAssembly build checks the two in memory only. The rules
// that only one system has stay in that store's own tests.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/catalogue.hpp"
#include "core/cp1252.hpp"
#include "core/ioerror.hpp"
#include "core/text.hpp"
#include "list_store_checks.hpp"
#include "memory_store.hpp"
#include "platform/browserliststore.hpp"
#ifndef __EMSCRIPTEN__
#include "platform/directoryliststore.hpp"
#include "temp_dir.hpp"
#endif
#ifdef _WIN32
#include "platform/widetext_win32.hpp"
#endif

namespace fs = std::filesystem;

namespace {

// Each backend holds a store and lets a test lay out what the store holds.
// Names are Windows-1252, as the game sees them. kHoldsFolders tells whether
// the store can hold a folder named like a list.

#ifndef __EMSCRIPTEN__
// The store in a folder on disk, made the working directory.
class FolderBackend {
 public:
  static constexpr bool kHoldsFolders = true;
  ListStore& store() { return store_; }

  // The stream is a temporary, so it is flushed and closed before the check after it looks for the
  // file. Binary mode keeps "\r\n" as the two bytes the sizes count on. A failed ASSERT leaves
  // only this helper; the test that called it runs on.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    ASSERT_TRUE(fs::exists(Path(name))) << name;
  }
  void AddFolder(const std::string& name) { ASSERT_TRUE(fs::create_directory(Path(name))) << name; }
  void MakeReadOnly(const std::string& name) {
#ifdef _WIN32
    ASSERT_TRUE(::SetFileAttributesW(Path(name).c_str(), FILE_ATTRIBUTE_READONLY));
#else
    fs::permissions(Path(name), fs::perms::owner_read);
#endif
  }
  // A file that cannot be opened reads as empty, so a missing list and an empty one look the same
  // here; tests that care ask Exists or SortedNames as well.
  std::string Contents(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Exists(const std::string& name) { return fs::exists(Path(name)); }
  bool FolderIsEmpty(const std::string& name) { return fs::is_empty(Path(name)); }

 private:
  // The file system's name: UTF-8 on Linux, UTF-16 on Windows.
  static fs::path Path(const std::string& name) {
#ifdef _WIN32
    return fs::path(Wide(name));
#else
    return fs::path(cp1252::ToUtf8(name));
#endif
  }

  // Declared before store_ so that the directory is set up before the store is constructed and
  // goes away only after the store is destroyed.
  TempWorkingDirectory dir_;
  DirectoryListStore store_;
};
#endif

class MemoryBackend {
 public:
  static constexpr bool kHoldsFolders = true;
  ListStore& store() { return store_; }

  void Write(const std::string& name, const std::string& bytes) { store_.Add(name, bytes); }
  void AddFolder(const std::string& name) { store_.AddFolder(name); }
  void MakeReadOnly(const std::string&) {}
  std::string Contents(const std::string& name) {
    const auto* file = Lookup(name);
    return file != nullptr ? file->bytes : "";
  }
  bool Exists(const std::string& name) { return Lookup(name) != nullptr; }
  // Folder contents are told by name alone: "sub/Dyr.txt" counts as inside "sub". The answer is
  // also true for a folder that was never added, unlike is_empty on disk, which throws.
  bool FolderIsEmpty(const std::string& name) {
    return std::none_of(store_.Files.begin(), store_.Files.end(),
                        [&](const MemoryStore::File& file) { return file.name.starts_with(name + "/"); });
  }

 private:
  // Compares names byte for byte, without folding case, so a test has to ask for the spelling the
  // store is expected to hold. The pointer is into store_.Files; use it before the store changes
  // again.
  const MemoryStore::File* Lookup(const std::string& name) {
    for (const auto& file : store_.Files) {
      if (file.name == name) return &file;
    }
    return nullptr;
  }

  MemoryStore store_;
};

// The page's lists: laid out as the browser's storage hands them in. The
// page has no folders, so no list can be in one either.
class BrowserBackend {
 public:
  static constexpr bool kHoldsFolders = false;
  ListStore& store() { return store_; }

  void Write(const std::string& name, const std::string& bytes) { store_.Load(name, bytes); }
  // Does nothing, so tests that call AddFolder("sub") still run for this backend, and
  // FolderIsEmpty then checks that no list got a name starting with "sub/".
  void AddFolder(const std::string&) {}
  void MakeReadOnly(const std::string&) {}
  // Matches the exact spelling first and only then reads through the store itself, with the four
  // characters of ".txt" cut off: "dyr.TXT" is opened as "dyr". A name the search does not return
  // gives the empty string and does not reach the cut.
  std::string Contents(const std::string& name) {
    for (const DirEntry& entry : store_.Search()) {
      if (entry.Name == name) return ReadAll(store_, name.substr(0, name.size() - 4));
    }
    return "";
  }
  bool Exists(const std::string& name) {
    const auto entries = store_.Search();
    return std::any_of(entries.begin(), entries.end(), [&](const DirEntry& entry) { return entry.Name == name; });
  }
  bool FolderIsEmpty(const std::string& name) {
    const auto entries = store_.Search();
    return std::none_of(entries.begin(), entries.end(),
                        [&](const DirEntry& entry) { return entry.Name.starts_with(name + "/"); });
  }

 private:
  // What reaches the browser's storage is the keeper's affair; the store's own tests look at it.
  struct NoKeeper : ListKeeper {
    void Kept(const std::string&, std::string_view) override {}
    void Removed(const std::string&) override {}
  } keeper_;
  BrowserListStore store_{keeper_};
};

// GoogleTest makes a new fixture for each test, so each starts with its own backend and nothing
// carries over from the one before. Test bodies reach the members through this-> because the base
// class depends on the type parameter.
template <typename Backend>
class ListStoreContract : public testing::Test {
 protected:
  Backend backend;
  ListStore& store = backend.store();
};

#ifdef __EMSCRIPTEN__
using Backends = testing::Types<MemoryBackend, BrowserBackend>;
#else
using Backends = testing::Types<FolderBackend, MemoryBackend, BrowserBackend>;
#endif
class BackendNames {
 public:
  // Gives each type's run a readable suffix in place of its index, which is why the int goes
  // unused. The folder backend is what remains after the two comparisons, named after the system
  // the test was built for.
  template <typename Backend>
  static std::string GetName(int) {
    if (std::is_same_v<Backend, MemoryBackend>) return "Memory";
    if (std::is_same_v<Backend, BrowserBackend>) return "Browser";
#ifdef _WIN32
    return "WindowsFolder";
#else
    return "PosixFolder";
#endif
  }
};
TYPED_TEST_SUITE(ListStoreContract, Backends, BackendNames);

// The names that must be missing differ in one way each: another extension, an extension with a
// letter too many, and "txt" with no dot before it. "FRUGT.TXT" shows that the extension counts in
// capitals too.
TYPED_TEST(ListStoreContract, ListsTxtEntriesOfAnyCaseWithTheirSizes) {
  this->backend.Write("Dyr.txt", "Gris\r\n");
  this->backend.Write("FRUGT.TXT", "");
  this->backend.Write(Ansi("Bjørn.txt"), "");
  this->backend.Write("noter.doc", "");
  this->backend.Write("noter.txtx", "");
  this->backend.Write("txt", "");
  // Written in the order SortedNames is expected to return, capitals ahead of small letters, which
  // is why "x.txt" can be appended at the end below.
  std::vector<std::string> expected = {Ansi("Bjørn.txt"), "Dyr.txt", "FRUGT.TXT"};
  if constexpr (TypeParam::kHoldsFolders) {
    this->backend.AddFolder("x.txt");
    expected.push_back("x.txt");
  }
  EXPECT_EQ(SortedNames(this->store), expected);
  const auto entries = this->store.Search();
  const auto dyr = std::find_if(entries.begin(), entries.end(), [](const DirEntry& e) { return e.Name == "Dyr.txt"; });
  ASSERT_NE(dyr, entries.end());
  EXPECT_EQ(dyr->Size, 6);
}

TYPED_TEST(ListStoreContract, ListsMoreThanAHundredLists) {
  for (int i = 0; i < 150; ++i) this->backend.Write("Liste" + std::to_string(i) + ".txt", "");
  EXPECT_EQ(this->store.Search().size(), 150u);
}

TYPED_TEST(ListStoreContract, OpensAListWhateverTheCaseOfItsName) {
  this->backend.Write("dyr.TXT", "Ko");
  this->backend.Write(Ansi("Bjørn.txt"), "Is");
  EXPECT_EQ(ReadAll(this->store, "Dyr"), "Ko");
  // Ø and ø lie outside ASCII, so the match has to fold the Windows-1252 letters as well as A to
  // Z.
  EXPECT_EQ(ReadAll(this->store, Ansi("BJØRN")), "Is");
  // Folded before comparing, so a store may answer "Dyr.txt" or "dyr.TXT" here.
  EXPECT_EQ(FoldCase(this->store.FileName("Dyr")), "dyr.txt") << "the name the editor opens is that list's";
  EXPECT_EQ(this->store.FileName("Frugt"), "Frugt.txt");
}

TYPED_TEST(ListStoreContract, ReadsAListMarkedReadOnly) {
  this->backend.Write("Dyr.txt", "Ko");
  this->backend.MakeReadOnly("Dyr.txt");
  EXPECT_EQ(ReadAll(this->store, "Dyr"), "Ko");
}

TYPED_TEST(ListStoreContract, ReportsWhatIsNoListInDanish) {
  if constexpr (TypeParam::kHoldsFolders) {
    this->backend.AddFolder("Mappe.txt");
    EXPECT_EQ(ErrorOf([&] { this->store.OpenList("Mappe"); }),
              Ansi("Filen \"Mappe.txt\" kan ikke åbnes: det er en mappe"));
  }
  EXPECT_EQ(ErrorOf([&] { this->store.OpenList("Mangler"); }),
            Ansi("Filen \"Mangler.txt\" kan ikke åbnes: filen findes ikke"));
}

TYPED_TEST(ListStoreContract, RefusesNamesThatLeaveTheWorkingDirectory) {
  // The folder exists, so "sub/Dyr" cannot fail merely because there is nowhere to put it. The
  // other two names climb out of the directory and hold a NUL; that last one needs its length of
  // 3, since the constructor would otherwise stop at the NUL and leave "a".
  this->backend.AddFolder("sub");
  for (const std::string& category : {std::string("sub/Dyr"), std::string("../Dyr"), std::string("a\0b", 3)}) {
    EXPECT_THROW(this->store.CreateList(category), IoError);
    EXPECT_THROW(this->store.OpenList(category), IoError);
    EXPECT_THROW(this->store.FileName(category), IoError);
    EXPECT_THROW(this->store.ReplaceList(category, "Ko\r\n"), IoError);
    EXPECT_THROW(this->store.DeleteList(category), IoError);
  }
  EXPECT_TRUE(this->backend.FolderIsEmpty("sub"));
  EXPECT_FALSE(this->backend.Exists("../Dyr.txt"));
}

// A name is refused before the player is asked whether to create its list.
TYPED_TEST(ListStoreContract, ChecksANameAsTheCreationWouldWithoutCreatingAnything) {
  this->backend.AddFolder("sub");
  for (const std::string& category :
       {std::string("sub/Dyr"), std::string("../Dyr"), std::string("a\0b", 3), std::string(252, 'x')}) {
    const std::string refused = ErrorOf([&] { this->store.CheckName(category); });
    EXPECT_NE(refused, "no error") << category;
    EXPECT_EQ(refused.substr(0, 6), "Filen ");
    EXPECT_THROW(this->store.CreateList(category), IoError) << category;
  }
  // The limit is on the whole file name: 252 letters and the four characters of ".txt" make 256,
  // one too many, while the 251 below make 255 and pass.
  EXPECT_EQ(ErrorOf([&] { this->store.CheckName(std::string(252, 'x')); }),
            "Filen \"" + std::string(252, 'x') + ".txt\" kan ikke oprettes: navnet er for langt");
  for (const std::string& category : {std::string("Dyr"), std::string(251, 'x'), Ansi("Bjørn")}) {
    EXPECT_EQ(ErrorOf([&] { this->store.CheckName(category); }), "no error") << category;
  }
  EXPECT_TRUE(this->backend.FolderIsEmpty("sub"));
  EXPECT_TRUE(SortedNames(this->store).empty());
}

// An existing list is reported by a null pointer, not by an exception; the exceptions in these
// tests are for names that are refused.
TYPED_TEST(ListStoreContract, CreatesANewEmptyListButNeverReplacesOne) {
  auto file = this->store.CreateList(Ansi("Bjørn"));
  ASSERT_NE(file, nullptr);
  file->Write("Is\r\n");
  file->Close();
  EXPECT_EQ(this->backend.Contents(Ansi("Bjørn.txt")), "Is\r\n");

  this->backend.Write(Ansi("élan.TXT"), "Ko\r\n");
  EXPECT_EQ(this->store.CreateList(Ansi("Élan")), nullptr);
  EXPECT_EQ(this->store.CreateList(Ansi("bjørn")), nullptr);
  EXPECT_EQ(this->backend.Contents(Ansi("élan.TXT")), "Ko\r\n");
  EXPECT_EQ(this->backend.Contents(Ansi("Bjørn.txt")), "Is\r\n");
}

TYPED_TEST(ListStoreContract, ReplacesAListWholeKeepingTheCaseOfItsName) {
  this->backend.Write("dyr.TXT", "Ko\r\nGris\r\n");
  this->backend.Write("Frugt.txt", "Pære\r\n");
  // Longer, then shorter than before: nothing of the old list may remain.
  for (const std::string& bytes : {std::string("Gris\0\r\n\xE6\xF8\xE5\x81\x9D\xFF\rKo\n\x1A\r\n", 19),
                                   std::string("Ko"), std::string()}) {
    // The list starts at 10 bytes and becomes 19, then 2, then 0. The first text holds a NUL, so
    // it is built with an explicit length; it also has a lone CR, a lone LF and bytes with no
    // Windows-1252 letter, which must come back untouched.
    this->store.ReplaceList("Dyr", bytes);
    EXPECT_EQ(SortedNames(this->store), (std::vector<std::string>{"Frugt.txt", "dyr.TXT"}));
    EXPECT_EQ(this->backend.Contents("dyr.TXT"), bytes);
    EXPECT_EQ(ReadAll(this->store, "DYR"), bytes);
  }
  EXPECT_EQ(this->backend.Contents("Frugt.txt"), "Pære\r\n");
}

TYPED_TEST(ListStoreContract, ReplacingAMissingListCreatesIt) {
  this->store.ReplaceList(Ansi("Bjørn"), "Is\r\n");
  EXPECT_EQ(SortedNames(this->store), (std::vector<std::string>{Ansi("Bjørn.txt")}));
  EXPECT_EQ(this->backend.Contents(Ansi("Bjørn.txt")), "Is\r\n");
  EXPECT_EQ(this->store.CreateList(Ansi("BJØRN")), nullptr);
}

TYPED_TEST(ListStoreContract, RefusesToReplaceUnderANameNoListCanHave) {
  const std::string long_name(252, 'x');
  EXPECT_EQ(ErrorOf([&] { this->store.ReplaceList(long_name, "Ko"); }),
            "Filen \"" + long_name + ".txt\" kan ikke gemmes: navnet er for langt");
  // The first 33 characters end with the colon and the space, so the reason after them is left to
  // each store.
  EXPECT_EQ(ErrorOf([&] { this->store.ReplaceList("a/b", "Ko"); }).substr(0, 33),
            "Filen \"a/b.txt\" kan ikke gemmes: ");
  EXPECT_TRUE(SortedNames(this->store).empty());
}

TYPED_TEST(ListStoreContract, DeletesAListWhateverTheCaseOfItsName) {
  this->backend.Write("DYR.txt", "Ko");
  this->backend.Write("Frugt.txt", "Pære");
  this->store.DeleteList("dyr");
  EXPECT_FALSE(this->backend.Exists("DYR.txt"));
  EXPECT_EQ(SortedNames(this->store), (std::vector<std::string>{"Frugt.txt"}));
  EXPECT_EQ(ErrorOf([&] { this->store.DeleteList("Dyr"); }),
            Ansi("Filen \"Dyr.txt\" kan ikke slettes: filen findes ikke"));
  EXPECT_EQ(this->backend.Contents("Frugt.txt"), "Pære");
}

// The entry carries the spelling in the store, not the one asked with, and a size of 4: two
// letters, CR and LF. A missing list is an empty optional, not an error.
TYPED_TEST(ListStoreContract, FindsAListAsTheStoreNamesIt) {
  this->backend.Write(Ansi("bjØRN.Txt"), "Is\r\n");
  const auto found = FindList(this->store, Ansi("Bjørn"));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->Name, Ansi("bjØRN.Txt"));
  EXPECT_EQ(found->Size, 4);
  EXPECT_FALSE(FindList(this->store, "Dyr").has_value());
}

// The rules about folders, for the stores that can hold one.
template <typename Backend>
class ListStoreFolderContract : public ListStoreContract<Backend> {};
#ifdef __EMSCRIPTEN__
using FolderBackends = testing::Types<MemoryBackend>;
#else
using FolderBackends = testing::Types<FolderBackend, MemoryBackend>;
#endif
// The derived fixture shares the members of ListStoreContract but not its tests, so those do not
// run a second time for these backends.
TYPED_TEST_SUITE(ListStoreFolderContract, FolderBackends, BackendNames);

TYPED_TEST(ListStoreFolderContract, NeitherReplacesNorDeletesAFolderNamedLikeAList) {
  this->backend.AddFolder("Mappe.txt");
  EXPECT_EQ(ErrorOf([&] { this->store.ReplaceList("Mappe", "Gris"); }),
            Ansi("Filen \"Mappe.txt\" kan ikke gemmes: det er en mappe"));
  EXPECT_EQ(ErrorOf([&] { this->store.DeleteList("mappe"); }),
            Ansi("Filen \"mappe.txt\" kan ikke slettes: det er en mappe"));
  EXPECT_EQ(SortedNames(this->store), (std::vector<std::string>{"Mappe.txt"}));
  EXPECT_TRUE(this->backend.FolderIsEmpty("Mappe.txt"));
}

}  // namespace
