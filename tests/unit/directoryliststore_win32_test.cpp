// The word lists in a real Windows folder: what only Windows has. The rules
// every store keeps are in liststore_contract_test.cpp.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/catalogue.hpp"
#include "core/ioerror.hpp"
#include "core/text.hpp"
#include "list_store_checks.hpp"
#include "platform/desktopservices.hpp"
#include "platform/directoryliststore.hpp"
#include "platform/systemerror.hpp"
#include "platform/widetext_win32.hpp"
#include "temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

class WindowsListStoreTest : public testing::Test {
 protected:
  // Names in UTF-16, so that a name Windows-1252 lacks can be made too.
  static void Write(const std::wstring& name, const std::string& bytes) {
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << Narrow(name);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
  }
  static HANDLE Open(const wchar_t* name, DWORD access, DWORD sharing) {
    return ::CreateFileW(name, access, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
  }

  TempWorkingDirectory dir;
  DirectoryListStore store;
};

TEST_F(WindowsListStoreTest, ListsOnlyNamesThatWindows1252SpellsExactly) {
  Write(L"Bj\u00F8rn.txt", "");
  // No best fit: "Łódź.txt" is not offered as "Lódz.txt", which may be another list.
  Write(L"\u0141\u00F3d\u017A.txt", "");
  Write(L"\u0416.txt", "");
  Write(L"Smiley \U0001F600.txt", "");
  EXPECT_EQ(SortedNames(store), std::vector<std::string>{Ansi("Bjørn.txt")});
  EXPECT_EQ(store.FileName("Dyr"), "Dyr.txt");
}

TEST_F(WindowsListStoreTest, OpensAndCreatesListsWhoseNamesTheAnsiCodePageMayLack) {
  // "€" and "Œ" are Windows-1252 but not Latin-1; on a Windows whose ANSI code
  // page is not 1252 the narrow functions would get all of these wrong.
  Write(L"K\u00E6r \u20AC \u0152.txt", "Ko");
  EXPECT_EQ(ReadAll(store, Ansi("Kær € Œ")), "Ko");
  auto file = store.CreateList(Ansi("Få æbler"));
  ASSERT_NE(file, nullptr);
  file->Close();
  EXPECT_NE(::GetFileAttributesW(L"F\u00E5 \u00E6bler.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WindowsListStoreTest, ReplacesAListUnderItsOwnNameAndKeepsOneMarkedReadOnly) {
  Write(L"k\u00E6r \u20AC \u0152.TXT", "Ko");
  store.ReplaceList(Ansi("KÆR € Œ"), "Gris");
  EXPECT_EQ(SortedNames(store), std::vector<std::string>{Ansi("kær € Œ.TXT")});
  EXPECT_EQ(ReadAll(store, Ansi("kær € Œ")), "Gris");

  ASSERT_TRUE(::SetFileAttributesW(L"k\u00E6r \u20AC \u0152.TXT", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ErrorOf([&] { store.ReplaceList(Ansi("kær € Œ"), "Ko"); }),
            Ansi("Filen \"kær € Œ.txt\" kan ikke gemmes: adgang nægtet"));
  EXPECT_EQ(ReadAll(store, Ansi("kær € Œ")), "Gris");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << "the new file is removed";
}

TEST_F(WindowsListStoreTest, APathLongerThan260CharactersWorks) {
  // A deep folder and a long category together pass the old limit of 260.
  const std::wstring part(60, L'm');
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(::CreateDirectoryW(part.c_str(), nullptr));
    ASSERT_TRUE(::SetCurrentDirectoryW(part.c_str()));
  }
  const std::string category = "Lang " + std::string(120, 'x');
  wchar_t folder[MAX_PATH];
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, folder), 0u);
  ASSERT_GT(std::wstring(folder).size() + 1 + category.size() + 4, 260u);

  auto file = store.CreateList(category);
  ASSERT_NE(file, nullptr);
  file->Write("Gris\r\n");
  file->Close();
  EXPECT_EQ(SortedNames(store), std::vector<std::string>{category + ".txt"});
  EXPECT_EQ(ReadAll(store, category), "Gris\r\n");
  EXPECT_EQ(store.CreateList(category), nullptr);
  store.ReplaceList(category, "Ko\r\n");
  EXPECT_EQ(ReadAll(store, category), "Ko\r\n");
  store.DeleteList(category);
  EXPECT_TRUE(SortedNames(store).empty());
  ::SetCurrentDirectoryW(dir.path().c_str());
}

// A missing folder cannot be brought about here (neither Windows nor Wine lets
// a process remove its working directory), so the reasons are checked by
// their error numbers.
TEST_F(WindowsListStoreTest, EachWindowsErrorKeepsItsOwnReason) {
  const std::pair<DWORD, const char*> cases[] = {
      {ERROR_FILE_NOT_FOUND, "filen findes ikke"},
      {ERROR_PATH_NOT_FOUND, "mappen findes ikke"},
      {ERROR_ACCESS_DENIED, "adgang nægtet"},
      {ERROR_SHARING_VIOLATION, "filen er i brug"},
      {ERROR_DISK_FULL, "disken er fuld"},
      {ERROR_FILENAME_EXCED_RANGE, "navnet er for langt"},
      {ERROR_INVALID_NAME, "navnet er ugyldigt"},
  };
  for (const auto& [error, reason] : cases) EXPECT_EQ(FileErrorReason(error), Ansi(reason)) << error;
  // One the catalogue lacks is the system's own text, without its full stop.
  const std::string other = FileErrorReason(ERROR_NOT_SUPPORTED);
  EXPECT_FALSE(other.empty());
  EXPECT_NE(other.back(), '.');
}

// The game only reads: a list an editor or another copy of the game holds
// open, sharing it, is read, and reading it keeps no one else from writing
// it. Only a program that shares it with no one keeps the game out.
TEST_F(WindowsListStoreTest, AListIsReadAndSharedWhateverOthersDoWithIt) {
  Write(L"Dyr.txt", "Ko");
  const HANDLE writer = Open(L"Dyr.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  {
    const auto reader = store.OpenList("Dyr");
    char bytes[8];
    EXPECT_EQ(reader->Read(bytes, sizeof bytes), 2u);
    const HANDLE second = Open(L"Dyr.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    if (second != INVALID_HANDLE_VALUE) ::CloseHandle(second);
  }
  ::CloseHandle(writer);
  const HANDLE alone = Open(L"Dyr.txt", GENERIC_READ, 0);
  ASSERT_NE(alone, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ErrorOf([&] { store.OpenList("Dyr"); }), Ansi("Filen \"Dyr.txt\" kan ikke åbnes: filen er i brug"));
  ::CloseHandle(alone);
}

TEST_F(WindowsListStoreTest, ANewListIsNamedOnlyWhenWholeAndNeverReplaced) {
  auto first = store.CreateList("Dyr");
  auto second = store.CreateList("Dyr");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->Write("Gris\r\n");
  EXPECT_TRUE(SortedNames(store).empty()) << "nothing named before the list is whole";
  first->Close();
  EXPECT_TRUE(first->Created());
  second->Write("Ko\r\n");
  second->Close();
  EXPECT_FALSE(second->Created()) << "the list the other copy made is there";
  EXPECT_EQ(store.CreateList("dyr"), nullptr);
  EXPECT_EQ(ReadWholeList(store, "Dyr"), "Gris\r\n");
}

TEST_F(WindowsListStoreTest, RefusesNamesNoListCanHaveBeforeCreatingAnything) {
  ASSERT_TRUE(::CreateDirectoryW(L"sub", nullptr));
  const std::string refused[] = {
      "sub\\Dyr", "sub/Dyr", "../Dyr", "C:Dyr", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\tb",
      std::string("a\0b", 3), "CON", "con", "Nul", "Prn", "Aux", "Com1", "LPT9", "Con.Dyr", "Nul .Dyr",
      "Conin$", "COM\xB9",
  };
  for (const std::string& category : refused) {
    EXPECT_THROW(store.CheckName(category), IoError) << category;
    EXPECT_THROW(store.CreateList(category), IoError) << category;
    EXPECT_THROW(store.OpenList(category), IoError) << category;
    EXPECT_THROW(store.FileName(category), IoError) << category;
    EXPECT_THROW(store.ReplaceList(category, "Ko"), IoError) << category;
    EXPECT_THROW(store.DeleteList(category), IoError) << category;
  }
  EXPECT_TRUE(fs::is_empty("sub"));
  EXPECT_FALSE(fs::exists("../Dyr.txt"));
  EXPECT_TRUE(SortedNames(store).empty()) << "no device or odd name was created by the long-path prefix";
  EXPECT_EQ(ErrorOf([&] { store.CreateList("Con"); }),
            Ansi("Filen \"Con.txt\" kan ikke oprettes: navnet hører til en enhed i Windows"));
  EXPECT_EQ(ErrorOf([&] { store.CreateList("a:b"); }),
            Ansi("Filen \"a:b.txt\" kan ikke oprettes: navnet må ikke indeholde \":\""));
  EXPECT_EQ(ErrorOf([&] { store.CreateList("a\tb"); }),
            Ansi("Filen \"a\tb.txt\" kan ikke oprettes: navnet må ikke indeholde styretegn"));

  for (const char* allowed : {"Cons", "Com10", "Lpt", "Nulpunkt", "Aux Dyr", "  Kat"}) {
    auto file = store.CreateList(allowed);
    ASSERT_NE(file, nullptr) << allowed;
    file->Close();
  }
  EXPECT_NE(::GetFileAttributesW(L"  Kat.txt"), INVALID_FILE_ATTRIBUTES) << "leading spaces are kept";
}

TEST(WindowsDesktopTest, TheTitleIsTheProgramFilesNameCutBeforeItsExtension) {
  EXPECT_EQ(ApplicationTitle(), "platform_tests");
  const int second = LocalSecond();
  EXPECT_GE(second, 0);
  EXPECT_LE(second, 59);
}

}  // namespace
