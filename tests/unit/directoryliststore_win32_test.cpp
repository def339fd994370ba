// The word lists in a real Windows folder: listing, opening with sharing,
// exclusive creation and the names Windows cannot give a file.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ioerror.hpp"
#include "core/text.hpp"
#include "platform/desktopservices.hpp"
#include "platform/directoryliststore.hpp"

namespace fs = std::filesystem;

namespace {

class WindowsListStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("ordfange-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(dir_);
  }

  // Names are ANSI (Windows-1252) bytes, as the program sees them.
  static void Write(const std::string& name, const std::string& bytes) {
    const HANDLE file = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
  }
  static std::string Contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string ReadAll(const std::string& category) {
    const auto reader = store.OpenList(category);
    std::string bytes;
    char buffer[5];
    while (const std::size_t n = reader->Read(buffer, sizeof buffer)) bytes.append(buffer, n);
    return bytes;
  }
  std::string ErrorOf(auto&& operation) {
    try {
      operation();
    } catch (const IoError& error) {
      return error.what();
    }
    return "no error";
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const DirEntry& entry : store.Search()) names.push_back(entry.Name);
    std::sort(names.begin(), names.end());
    return names;
  }

  DirectoryListStore store;

 private:
  fs::path previous_;
  fs::path dir_;
};

TEST_F(WindowsListStoreTest, ListsTxtEntriesOfAnyCaseWithTheirSizes) {
  Write("Dyr.txt", "Gris\r\n");
  Write("FRUGT.TXT", "");
  Write(Ansi("Bjørn.txt"), "");
  Write("noter.doc", "");
  Write("noter.txtx", "");
  Write("txt", "");
  ASSERT_TRUE(::CreateDirectoryA("x.txt", nullptr));
  // A name the ANSI code page cannot spell is no category.
  const HANDLE other = ::CreateFileW(L"\u0416.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  ::CloseHandle(other);

  EXPECT_EQ(Names(), (std::vector<std::string>{Ansi("Bjørn.txt"), "Dyr.txt", "FRUGT.TXT", "x.txt"}));
  for (const DirEntry& entry : store.Search()) {
    if (entry.Name == "Dyr.txt") {
      EXPECT_EQ(entry.Size, 6);
    }
  }
}

TEST_F(WindowsListStoreTest, ListsMoreThanAHundredLists) {
  for (int i = 0; i < 150; ++i) Write("Liste" + std::to_string(i) + ".txt", "");
  EXPECT_EQ(store.Search().size(), 150u);
}

TEST_F(WindowsListStoreTest, OpensAListWhateverTheCaseOfItsName) {
  Write("dyr.TXT", "Ko");
  Write(Ansi("Bjørn.txt"), "Is");
  EXPECT_EQ(ReadAll("Dyr"), "Ko");
  EXPECT_EQ(ReadAll(Ansi("BJØRN")), "Is");
  EXPECT_EQ(store.FileName("Dyr"), "Dyr.txt");
}

TEST_F(WindowsListStoreTest, ReadsAListMarkedReadOnly) {
  Write("Dyr.txt", "Ko");
  ASSERT_TRUE(::SetFileAttributesA("Dyr.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ReadAll("Dyr"), "Ko");
}

TEST_F(WindowsListStoreTest, OthersMayReadButNotWriteAListBeingRead) {
  Write("Dyr.txt", "Ko");
  {
    const auto reader = store.OpenList("Dyr");
    const HANDLE writer = ::CreateFileA("Dyr.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);
    const HANDLE other_reader = ::CreateFileA("Dyr.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(other_reader, INVALID_HANDLE_VALUE);
    if (other_reader != INVALID_HANDLE_VALUE) ::CloseHandle(other_reader);
  }
  const HANDLE writer =
      ::CreateFileA("Dyr.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ErrorOf([&] { store.OpenList("Dyr"); }), Ansi("Filen \"Dyr.txt\" kan ikke åbnes: filen er i brug"));
  ::CloseHandle(writer);
}

TEST_F(WindowsListStoreTest, ReportsWhatIsNoListInDanish) {
  ASSERT_TRUE(::CreateDirectoryA("Mappe.txt", nullptr));
  EXPECT_EQ(ErrorOf([&] { store.OpenList("Mappe"); }), Ansi("Filen \"Mappe.txt\" kan ikke åbnes: det er en mappe"));
  EXPECT_EQ(ErrorOf([&] { store.OpenList("Mangler"); }),
            Ansi("Filen \"Mangler.txt\" kan ikke åbnes: filen findes ikke"));
}

TEST_F(WindowsListStoreTest, RefusesNamesNoListCanHaveBeforeCreatingAnything) {
  ASSERT_TRUE(::CreateDirectoryA("sub", nullptr));
  const std::string refused[] = {
      "sub\\Dyr", "sub/Dyr", "../Dyr", "C:Dyr", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\tb",
      std::string("a\0b", 3), "CON", "con", "Nul", "Prn", "Aux", "Com1", "LPT9", "Con.Dyr", "Nul .Dyr",
      "Conin$", "COM\xB9",
  };
  for (const std::string& category : refused) {
    EXPECT_THROW(store.CreateList(category), IoError) << category;
    EXPECT_THROW(store.OpenList(category), IoError) << category;
    EXPECT_THROW(store.FileName(category), IoError) << category;
  }
  EXPECT_TRUE(fs::is_empty("sub"));
  EXPECT_FALSE(fs::exists("../Dyr.txt"));
  EXPECT_EQ(ErrorOf([&] { store.CreateList("Con"); }),
            Ansi("Filen \"Con.txt\" kan ikke oprettes: navnet hører til en enhed i Windows"));
  EXPECT_EQ(ErrorOf([&] { store.CreateList("a:b"); }),
            Ansi("Filen \"a:b.txt\" kan ikke oprettes: navnet må ikke indeholde \":\""));

  for (const char* allowed : {"Cons", "Com10", "Lpt", "Nulpunkt", "Aux Dyr"}) {
    auto file = store.CreateList(allowed);
    ASSERT_NE(file, nullptr) << allowed;
    file->Close();
  }
}

TEST_F(WindowsListStoreTest, CreatesANewEmptyListButNeverReplacesOne) {
  auto file = store.CreateList(Ansi("Bjørn"));
  ASSERT_NE(file, nullptr);
  file->Write("Is\r\n");
  file->Close();
  EXPECT_EQ(Contents(Ansi("Bjørn.txt")), "Is\r\n");

  Write(Ansi("élan.TXT"), "Ko\r\n");
  EXPECT_EQ(store.CreateList(Ansi("Élan")), nullptr);
  EXPECT_EQ(store.CreateList(Ansi("bjørn")), nullptr);
  EXPECT_EQ(Contents(Ansi("élan.TXT")), "Ko\r\n");
  EXPECT_EQ(Contents(Ansi("Bjørn.txt")), "Is\r\n");
}

TEST(WindowsDesktopTest, TheTitleIsTheProgramFilesNameCutBeforeItsExtension) {
  EXPECT_EQ(ApplicationTitle(), "unit_tests");
  const int second = LocalSecond();
  EXPECT_GE(second, 0);
  EXPECT_LE(second, 59);
}

}  // namespace
