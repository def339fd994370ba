// The page's store of lists: what reaches the browser's storage. The rules
// every store keeps are in liststore_contract_test.cpp.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue.hpp"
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
    // The bytes are copied into the line, because the view need not stay valid after the call.
    changes.push_back("kept " + file_name + ": " + std::string(bytes));
  }
  void Removed(const std::string& file_name) override { changes.push_back("removed " + file_name); }

  std::vector<std::string> changes;
};

class BrowserListStoreTest : public testing::Test {
 protected:
  // Declared before the store, so that it exists when the store is built and is still there when
  // the store is destroyed.
  RecordingKeeper keeper;
  BrowserListStore store{keeper};
};

TEST_F(BrowserListStoreTest, ReportsTheGamesChangesButNotWhatTheBrowserHandsIn) {
  store.Load("Dyr.txt", "Ko\r\n");
  store.Load(Ansi("Bjørn.txt"), "Is\r\n");
  // Wrong extension, backslash, slash and control character: names that cannot be lists are passed
  // over silently, without an error.
  for (const char* no_list : {"noter.doc", "a\\b.txt", "sub/c.txt", "d\te.txt"}) store.Load(no_list, "x");
  EXPECT_EQ(SortedNames(store), (std::vector<std::string>{Ansi("Bjørn.txt"), "Dyr.txt"}));
  store.Unload(Ansi("Bjørn.txt"));
  // Unload wants the exact spelling, so this one removes nothing. The game's own calls further
  // down find a list in any case: "DYR" reaches Dyr.txt and "fugle" reaches Fugle.txt.
  store.Unload("DYR.TXT");  // only the name the browser has
  EXPECT_EQ(SortedNames(store), std::vector<std::string>{"Dyr.txt"});
  EXPECT_TRUE(keeper.changes.empty());

  auto file = store.CreateList(Ansi("Fugle"));
  ASSERT_NE(file, nullptr);
  file->Write("Ugle\r\n");
  file->Write("Ravn\r\n");
  EXPECT_TRUE(keeper.changes.empty()) << "a list reaches the keeper whole";
  file->Close();
  // The length is given because the text holds a zero byte, where a plain literal would end: 4
  // letters, the zero, one more byte and the line end make 8. The bytes must reach the keeper
  // unchanged, under the spelling the list already has.
  store.ReplaceList("DYR", std::string("Gris\0\xE6\r\n", 8));
  store.DeleteList("fugle");
  EXPECT_EQ(keeper.changes, (std::vector<std::string>{
                                "kept Fugle.txt: Ugle\r\nRavn\r\n",
                                "kept Dyr.txt: " + std::string("Gris\0\xE6\r\n", 8),
                                "removed Fugle.txt",
                            }));
}

// A new list comes into being at Close. A writer destroyed before that must give the name free
// again, leave nothing in the store and tell the keeper nothing.
TEST_F(BrowserListStoreTest, AWriterNeverClosedLeavesNoHalfList) {
  {
    auto file = store.CreateList("Dyr");
    ASSERT_NE(file, nullptr);
    file->Write("Ko\r\n");
    // A name already taken is answered with a null pointer, not an exception, and case makes no
    // difference.
    EXPECT_EQ(store.CreateList("dyr"), nullptr) << "the new list's name is taken while it is written";
  }
  EXPECT_TRUE(store.Search().empty());

  // What another tab stored meanwhile stays.
  {
    auto file = store.CreateList("Dyr");
    ASSERT_NE(file, nullptr);
    // The list arrives while the writer still holds its name. When the writer is then dropped, it
    // may take back its own unfinished list but not this one.
    store.Load("Dyr.txt", "Gris\r\n");
  }
  EXPECT_EQ(ReadAll(store, "Dyr"), "Gris\r\n");
  EXPECT_TRUE(keeper.changes.empty());
}

TEST_F(BrowserListStoreTest, NamesAListsFileInUtf8AndRefusesNamesAnySystemRefuses) {
  store.Load(Ansi("bjØrn.txt"), "Is");
  // For a list that exists, the file name is the stored spelling, whatever case is asked for. The
  // next line asks for one that does not exist and gets its own spelling back with the extension.
  EXPECT_EQ(store.FileName(Ansi("Bjørn")), "bjØrn.txt");
  // The euro sign and Œ lie outside Latin-1, so they come out right only if the conversion follows
  // the whole Windows code page.
  EXPECT_EQ(store.FileName(Ansi("Fugle € Œ")), "Fugle € Œ.txt");

  // The message follows the attempt: replacing a list says it cannot be saved, creating one says
  // it cannot be created. Both refuse the name before anything is stored.
  EXPECT_EQ(ErrorOf([&] { store.ReplaceList("a\\b", "Ko"); }),
            Ansi("Filen \"a\\b.txt\" kan ikke gemmes: navnet må ikke indeholde \"\\\""));
  EXPECT_EQ(ErrorOf([&] { store.CreateList("a\tb"); }),
            Ansi("Filen \"a\tb.txt\" kan ikke oprettes: navnet må ikke indeholde styretegn"));
  // 127 letters of two bytes each in UTF-8 make 258 bytes of file name.
  const std::string long_name(127, '\xE6');
  EXPECT_EQ(ErrorOf([&] { store.CheckName(long_name); }),
            "Filen \"" + long_name + ".txt\" kan ikke oprettes: navnet er for langt");
  // 125 letters make 250 bytes, 254 with the extension, and pass. The 127 letters above are just
  // 131 characters with theirs, so it is the length in UTF-8 that is measured.
  EXPECT_EQ(ErrorOf([&] { store.CheckName(std::string(125, '\xE6')); }), "no error");
  EXPECT_EQ(SortedNames(store), std::vector<std::string>{Ansi("bjØrn.txt")});
  EXPECT_TRUE(keeper.changes.empty());
}

// The site's lists over visits: what the player holds, what was offered
// before (the bytes; nullopt: an older page recorded the name only), what
// the site has now, and what the player holds and the record says after.
struct SiteListsCase {
  const char* what;
  std::map<std::string, std::string> held;
  // The names are in the site's spelling, which may differ in case from the one the player holds.
  std::map<std::string, std::optional<std::string>> offered;
  std::vector<std::pair<std::string, std::string>> site;
  std::map<std::string, std::string> after;
  std::map<std::string, std::optional<std::string>> record;
  std::vector<std::string> kept;  // what reaches the keeper
  bool current = true;            // the site as it is now, not a copy kept before
};

// Turns the readable bytes of a case into the digests the store works with. A name recorded
// without bytes gets an empty string in place of a digest.
BrowserListStore::OfferedLists Record(const std::map<std::string, std::optional<std::string>>& bytes) {
  BrowserListStore::OfferedLists record;
  for (const auto& [name, offered] : bytes) record[name] = offered ? BrowserListStore::Digest(*offered) : "";
  return record;
}

// The record is what tells a player's change from the site's. Held bytes that match the recorded
// digest were not touched and may be replaced; others are the player's own. A recorded name no
// longer held was deleted and stays away.
TEST(BrowserListStoreSiteListsTest, FollowTheRulesOfThePlayersFolder) {
  using Bytes = std::optional<std::string>;
  // Each row follows the order of the struct's fields. In the fourth, the player holds "Ugle" and
  // the digest of "Ugle" is on record, so the site's longer list replaces it, under the player's
  // spelling fugle.txt but recorded as Fugle.txt. In the fifth, "Uglx" does not match that digest,
  // so both the list and the record stay as they were.
  const std::vector<SiteListsCase> cases = {
      {"a list new on the site is copied in", {{"Dyr.txt", "Ko"}}, {{"Dyr.txt", Bytes("Ko")}},
       {{"Dyr.txt", "Ko"}, {"Fugle.txt", "Ugle"}}, {{"Dyr.txt", "Ko"}, {"Fugle.txt", "Ugle"}},
       {{"Dyr.txt", Bytes("Ko")}, {"Fugle.txt", Bytes("Ugle")}}, {"kept Fugle.txt: Ugle"}},
      {"the player's own list of that name, in any case, stays", {{"fugle.TXT", "Mine"}}, {},
       {{"Fugle.txt", "Ugle"}}, {{"fugle.TXT", "Mine"}}, {{"Fugle.txt", Bytes("Ugle")}}, {}},
      {"a list the player deleted does not come back", {}, {{"Fugle.txt", Bytes("Ugle")}},
       {{"Fugle.txt", "Ugle\r\nRavn"}}, {}, {{"Fugle.txt", Bytes("Ugle")}}, {}},
      {"a list the player never changed follows the site", {{"fugle.txt", "Ugle"}}, {{"Fugle.txt", Bytes("Ugle")}},
       {{"Fugle.txt", "Ugle\r\nRavn"}}, {{"fugle.txt", "Ugle\r\nRavn"}}, {{"Fugle.txt", Bytes("Ugle\r\nRavn")}},
       {"kept fugle.txt: Ugle\r\nRavn"}},
      {"a list the player changed is never overwritten", {{"Fugle.txt", "Uglx"}}, {{"Fugle.txt", Bytes("Ugle")}},
       {{"Fugle.txt", "Ugle\r\nRavn"}}, {{"Fugle.txt", "Uglx"}}, {{"Fugle.txt", Bytes("Ugle")}}, {}},
      {"a player who made the site's new bytes has them already", {{"Fugle.txt", "Ravn"}},
       {{"Fugle.txt", Bytes("Ugle")}}, {{"Fugle.txt", "Ravn"}}, {{"Fugle.txt", "Ravn"}},
       {{"Fugle.txt", Bytes("Ravn")}}, {}},
      {"a name recorded alone, holding the site's bytes, gets them recorded", {{"Dyr.txt", "Ko"}},
       {{"Dyr.txt", std::nullopt}}, {{"Dyr.txt", "Ko"}}, {{"Dyr.txt", "Ko"}}, {{"Dyr.txt", Bytes("Ko")}}, {}},
      {"a name recorded alone, holding other bytes, is never overwritten", {{"Dyr.txt", "Gris"}},
       {{"Dyr.txt", std::nullopt}}, {{"Dyr.txt", "Ko"}}, {{"Dyr.txt", "Gris"}}, {{"Dyr.txt", std::nullopt}}, {}},
      {"a name recorded alone and deleted stays deleted", {}, {{"Dyr.txt", std::nullopt}}, {{"Dyr.txt", "Ko"}}, {},
       {{"Dyr.txt", std::nullopt}}, {}},
      {"what the site leaves out stays, and stays recorded", {{"Gammel.txt", "Ko"}},
       {{"Gammel.txt", Bytes("Ko")}, {"Slettet.txt", std::nullopt}}, {}, {{"Gammel.txt", "Ko"}},
       {{"Gammel.txt", Bytes("Ko")}, {"Slettet.txt", std::nullopt}}, {}},
      {"a copy kept from an earlier visit, perhaps older, is not followed", {{"Fugle.txt", "Ugle\r\nRavn"}},
       {{"Fugle.txt", Bytes("Ugle\r\nRavn")}}, {{"Fugle.txt", "Ugle"}}, {{"Fugle.txt", "Ugle\r\nRavn"}},
       {{"Fugle.txt", Bytes("Ugle\r\nRavn")}}, {}, false},
      {"a copy kept from an earlier visit still brings a list new here", {}, {}, {{"Dyr.txt", "Ko"}},
       {{"Dyr.txt", "Ko"}}, {{"Dyr.txt", Bytes("Ko")}}, {"kept Dyr.txt: Ko"}, false},
      {"a name that can be no list is neither copied nor recorded", {}, {},
       {{"a\\b.txt", "Ko"}, {"noter.doc", "Ko"}, {"d\te.txt", "Ko"}}, {}, {}, {}},
  };
  for (const SiteListsCase& test : cases) {
    SCOPED_TRACE(test.what);
    RecordingKeeper keeper;
    BrowserListStore store(keeper);
    // Load does not tell the keeper, so the changes compared below come from the site's offer
    // alone.
    for (const auto& [name, bytes] : test.held) store.Load(name, bytes);
    const auto record = store.OfferSiteLists(test.site, Record(test.offered), test.current);
    EXPECT_EQ(record, Record(test.record));
    std::map<std::string, std::string> after;
    for (const DirEntry& entry : store.Search()) {
      // ReadAll takes the category without its extension, so "Dyr.txt" is cut to "Dyr".
      after[entry.Name] = ReadAll(store, entry.Name.substr(0, entry.Name.size() - kListExtension.size()));
    }
    EXPECT_EQ(after, test.after);
    EXPECT_EQ(keeper.changes, test.kept);
    // A second visit to the same site changes nothing.
    keeper.changes.clear();
    // Hands back the record the first visit returned, not the one the case began with, as the page
    // would on its next visit.
    EXPECT_EQ(store.OfferSiteLists(test.site, record, test.current), record);
    EXPECT_TRUE(keeper.changes.empty());
  }
}

TEST(BrowserListStoreSiteListsTest, TheDigestTellsBytesOfTheSameLengthApart) {
  // An edit may keep the length, as "Uglx" for "Ugle" does. If the digests were equal, the edited
  // list would count as untouched and the site's would overwrite it.
  EXPECT_NE(BrowserListStore::Digest("Ugle"), BrowserListStore::Digest("Uglx"));
  // The length is given so that the zero byte counts as content; without it both sides would be
  // the empty string.
  EXPECT_NE(BrowserListStore::Digest(std::string("\0", 1)), BrowserListStore::Digest(""));
}

// What the page hands over and is handed: UTF-8 text, a line each.
TEST(BrowserListStoreSiteListsTest, NamesAndTheRecordCrossAsLinesOfUtf8) {
  // Blank lines give no name and the last line needs no line end. The two UTF-8 bytes C3 B8 become
  // the single byte F8 that the game uses for ø.
  const struct {
    std::string_view lines;
    std::vector<std::string> names;
  } cases[] = {
      {"", {}},
      {"Dyr.txt", {"Dyr.txt"}},
      {"Dyr.txt\n\nBj\xC3\xB8rn.txt\n", {"Dyr.txt", "Bj\xF8rn.txt"}},
      {"\n\n", {}},
  };
  for (const auto& test : cases) EXPECT_EQ(BrowserListStore::NamesIn(test.lines), test.names) << test.lines;

  // The last two names hold a tab and a line break, the very characters that separate the fields
  // and the lines. They are left out of the text, since they would be read back as something else.
  const BrowserListStore::OfferedLists record = {
      {"Bj\xF8rn.txt", "4:0123456789abcdef"}, {"Dyr.txt", ""}, {"d\te.txt", "1:x"}, {"f\ng.txt", "1:x"}};
  // A line is the name, a tab and the digest. A name recorded alone keeps its tab with nothing
  // after it, so it is not lost on the way.
  EXPECT_EQ(BrowserListStore::RecordText(record), "Bj\xC3\xB8rn.txt\t4:0123456789abcdef\nDyr.txt\t\n");
  EXPECT_EQ(BrowserListStore::RecordText({}), "");
}

}  // namespace
