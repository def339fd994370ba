// The page's store of lists: what reaches the browser's storage. The rules
// every store keeps are in liststore_contract_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp1252.hpp"
#include "core/ioerror.hpp"
#include "core/text.hpp"
#include "list_store_checks.hpp"
#include "platform/browserliststore.hpp"

namespace {

// Writes down what the store tells its keeper, one line a change.
class RecordingKeeper : public ListKeeper {
 public:
  void Kept(const std::string& file_name, std::string_view bytes) override {
    changes.push_back("kept " + file_name + ": " + std::string(bytes));
  }
  void Removed(const std::string& file_name) override { changes.push_back("removed " + file_name); }

  std::vector<std::string> changes;
};

class BrowserListStoreTest : public testing::Test {
 protected:
  RecordingKeeper keeper;
  BrowserListStore store{keeper};
};

TEST_F(BrowserListStoreTest, ReportsTheGamesChangesButNotWhatTheBrowserHandsIn) {
  store.Load("Dyr.txt", "Ko\r\n");
  store.Load(Ansi("Bjørn.txt"), "Is\r\n");
  for (const char* no_list : {"noter.doc", "a\\b.txt", "sub/c.txt", "d\te.txt"}) store.Load(no_list, "x");
  EXPECT_EQ(SortedNames(store), (std::vector<std::string>{Ansi("Bjørn.txt"), "Dyr.txt"}));
  store.Unload(Ansi("Bjørn.txt"));
  store.Unload("DYR.TXT");  // only the name the browser has
  EXPECT_EQ(SortedNames(store), std::vector<std::string>{"Dyr.txt"});
  EXPECT_TRUE(keeper.changes.empty());

  auto file = store.CreateList(Ansi("Fugle"));
  ASSERT_NE(file, nullptr);
  file->Write("Ugle\r\n");
  file->Write("Ravn\r\n");
  EXPECT_TRUE(keeper.changes.empty()) << "a list reaches the keeper whole";
  file->Close();
  store.ReplaceList("DYR", std::string("Gris\0\xE6\r\n", 8));
  store.DeleteList("fugle");
  EXPECT_EQ(keeper.changes, (std::vector<std::string>{
                                "kept Fugle.txt: Ugle\r\nRavn\r\n",
                                "kept Dyr.txt: " + std::string("Gris\0\xE6\r\n", 8),
                                "removed Fugle.txt",
                            }));
}

TEST_F(BrowserListStoreTest, AWriterNeverClosedLeavesNoHalfList) {
  {
    auto file = store.CreateList("Dyr");
    ASSERT_NE(file, nullptr);
    file->Write("Ko\r\n");
    EXPECT_EQ(store.CreateList("dyr"), nullptr) << "the new list's name is taken while it is written";
  }
  EXPECT_TRUE(store.Search().empty());

  // What another tab stored meanwhile stays.
  {
    auto file = store.CreateList("Dyr");
    ASSERT_NE(file, nullptr);
    store.Load("Dyr.txt", "Gris\r\n");
  }
  EXPECT_EQ(ReadAll(store, "Dyr"), "Gris\r\n");
  EXPECT_TRUE(keeper.changes.empty());
}

TEST_F(BrowserListStoreTest, NamesAListsFileInUtf8AndRefusesNamesAnySystemRefuses) {
  store.Load(Ansi("bjØrn.txt"), "Is");
  EXPECT_EQ(store.FileName(Ansi("Bjørn")), "bjØrn.txt");
  EXPECT_EQ(store.FileName(Ansi("Fugle € Œ")), "Fugle € Œ.txt");

  EXPECT_EQ(ErrorOf([&] { store.ReplaceList("a\\b", "Ko"); }),
            Ansi("Filen \"a\\b.txt\" kan ikke gemmes: navnet må ikke indeholde \"\\\""));
  EXPECT_EQ(ErrorOf([&] { store.CreateList("a\tb"); }),
            Ansi("Filen \"a\tb.txt\" kan ikke oprettes: navnet må ikke indeholde styretegn"));
  // 127 letters of two bytes each in UTF-8 make 258 bytes of file name.
  const std::string long_name(127, '\xE6');
  EXPECT_EQ(ErrorOf([&] { store.CheckName(long_name); }),
            "Filen \"" + long_name + ".txt\" kan ikke oprettes: navnet er for langt");
  EXPECT_EQ(ErrorOf([&] { store.CheckName(std::string(125, '\xE6')); }), "no error");
  EXPECT_EQ(SortedNames(store), std::vector<std::string>{Ansi("bjØrn.txt")});
  EXPECT_TRUE(keeper.changes.empty());
}

TEST_F(BrowserListStoreTest, OffersOnlySamplesNeitherThereNorOfferedBefore) {
  store.Load("dyr.TXT", "Mine dyr\r\n");
  const std::vector<std::pair<std::string, std::string>> samples = {
      {"Dyr.txt", "Ko\r\n"}, {"Fugle.txt", "Ugle\r\n"}, {"Frugt.txt", "Pære\r\n"}};
  const auto record = store.OfferSamples(samples, {"Frugt.txt", "Gammel.txt"});
  EXPECT_EQ(record, (std::vector<std::string>{"Dyr.txt", "Frugt.txt", "Fugle.txt", "Gammel.txt"}));
  EXPECT_EQ(keeper.changes, std::vector<std::string>{"kept Fugle.txt: Ugle\r\n"});
  EXPECT_EQ(SortedNames(store), (std::vector<std::string>{"Fugle.txt", "dyr.TXT"}));
  EXPECT_EQ(ReadAll(store, "Dyr"), "Mine dyr\r\n");

  // A sample the player deleted is not brought back.
  store.DeleteList("Fugle");
  keeper.changes.clear();
  EXPECT_EQ(store.OfferSamples(samples, record), record);
  EXPECT_TRUE(keeper.changes.empty());
  EXPECT_EQ(SortedNames(store), std::vector<std::string>{"dyr.TXT"});
}

}  // namespace
