// The player's lists as a page offers them (import, download, the window's
// editor, delete, save all, sharing by a link and the link opened), driven through the main window's logic as the
// page drives it: every dialog left open and answered later. And the one
// state of what the window waits for.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/builtinlist.hpp"
#include "core/catalogue.hpp"
#include "core/listlink.hpp"
#include "core/text.hpp"
#include "memory_store.hpp"
#include "scripted_services.hpp"
#include "zip_maker.hpp"
#include "windowlogic/form1controller.hpp"

namespace {

using forms::Form1Control;
using Awaiting = Form1Controller::Awaiting;

// What one call of OpenEditor was given. The defaulted comparison lets a test compare the whole
// record of calls with a braced list.
struct Editor {
  std::string caption;
  std::string text;
  bool operator==(const Editor&) const = default;
};

struct Archive {
  std::string name;
  std::vector<ArchivedList> lists;
  bool operator==(const Archive&) const = default;
};

// A page: dialogs are answered later, by DialogClosed; what it offers is
// recorded.
class PageView : public Form1View, public ListsView {
 public:
  // Only the latest text of each field is kept, so a test sees what the field shows now, not what
  // it showed on the way.
  void SetFieldText(Form1Control field, const std::string& text) override { fields[field] = text; }
  void ShowStage(Form1Control, std::string_view) override {}
  void FillBox(const std::vector<std::string>&, const std::string&) override {}
  void LimitBoxTyping(int) override {}
  void AnnounceOutcome(const std::string&) override {}
  void Announce(const std::string&) override {}
  // An empty result tells the controller that the answer comes later, so it must keep its place
  // and go on from DialogClosed. Each test therefore has to close the dialogs itself, and what
  // comes after one happens inside that call.
  std::optional<bool> ShowDialog(const Dialog& dialog) override {
    dialogs.push_back(dialog);
    return std::nullopt;
  }
  void PressButton(Form1Control) override {}
  void ShowAbout() override {}
  void EndProgram(int) override {}
  forms::Size TextSize(Form1Control) override { return {1, 1}; }
  void PlaceLabel(Form1Control, forms::Rect) override {}

  void ChooseFilesToImport() override { ++choosing; }
  void OpenEditor(const std::string& caption, const std::string& text) override { editors.push_back({caption, text}); }
  void OfferDownload(const std::string& file_name, std::string_view bytes) override {
    downloads.push_back({file_name, std::string(bytes)});
  }
  void OfferArchive(const std::string& name, const std::vector<ArchivedList>& lists, const Dialog& not_made) override {
    archives.push_back({name, lists});
    // This dialog is kept apart from the dialogs shown, since the page would show it only if
    // making the archive fails. Tests that count dialogs are not disturbed by it.
    archive_not_made = not_made;
  }
  void KeepListsForGood() override { ++kept; }
  void ShowShare(const ListShare& share) override { shares.push_back(share); }
  void ForgetLink() override { ++forgotten; }
  void PackForLink(const std::string& payload) override { to_pack.push_back(payload); }
  void UnpackLink(const std::string& packed, std::size_t limit) override {
    to_unpack.push_back(packed);
    // Both a link's data and a deflated list from a zip are unpacked through this call, and the
    // limit handed over is checked each time. Nothing is unpacked here: the test answers with
    // LinkUnpacked.
    EXPECT_EQ(limit, 1024U * 1024U);
  }
  bool AwaitWrites() override {
    // True means that lists are still being written and ListsWritten will follow, so the import
    // holds its message back. With false the message comes at once, and the call is not counted.
    awaited_writes += writes_in_background ? 1 : 0;
    return writes_in_background;
  }
  void ShowListsState(const std::string& menu_line, const std::string& stopped) override {
    lists_state = {menu_line, stopped};
  }

  std::map<Form1Control, std::string> fields;
  std::vector<Dialog> dialogs;
  int choosing = 0;
  std::vector<Editor> editors;
  std::vector<ArchivedList> downloads;
  std::vector<Archive> archives;
  std::optional<Dialog> archive_not_made;  // what the last archive shows if it cannot be made
  int kept = 0;
  std::vector<ListShare> shares;
  int forgotten = 0;
  std::vector<std::string> to_pack;
  std::vector<std::string> to_unpack;
  bool writes_in_background = false;  // a page's writes: the import's message waits for them
  int awaited_writes = 0;
  std::pair<std::string, std::string> lists_state;  // the menu's line, the text if the game stops
};

// The error box as the player sees it: this text, full stop included.
Dialog Error(const std::string& shown) { return {DialogKind::Error, "Ordfange", shown}; }

// A list of one word, so the game's word on it can only be "Kat"; tests use that to see that a
// game went on undisturbed.
const std::string kKat = "Kat\r\n";

// Holds one store, view and controller for tests that follow a single course of events. Tests that
// run through cases make local ones of the same names, which hide these, so that no case inherits
// lists or dialogs from the one before.
class ListsTest : public testing::Test {
 protected:
  // The window started on "Dyr" (Kat), nothing asked.
  void Start() {
    // The list must be in the store before Init, or the window would have none to start on. The
    // checks after it make sure the start itself asked nothing, so a later count of dialogs starts
    // from zero.
    store.Add("Dyr.txt", kKat);
    controller.Init();
    ASSERT_TRUE(view.dialogs.empty());
    ASSERT_EQ(view.kept, 0);
  }

  // The bytes of a category's list, or "-" when there is none.
  std::string Bytes(const std::string& category) const {
    const MemoryStore::File* file = store.Find(category);
    // "-" keeps a missing list apart from an empty one, whose bytes are "".
    return file != nullptr ? file->bytes : "-";
  }

  // The file names in the store, in its order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const MemoryStore::File& file : store.Files) names.push_back(file.name);
    return names;
  }

  // Answers the open dialog, which must be this one.
  void Answer(const Dialog& expected, bool ok) {
    // The newest dialog is the open one, and back() on an empty vector is undefined, hence the
    // ASSERT. DialogClosed may open the next dialog before it returns, so calls of Answer in a row
    // walk through a chain of dialogs.
    ASSERT_FALSE(view.dialogs.empty());
    EXPECT_EQ(view.dialogs.back(), expected);
    controller.DialogClosed(ok);
  }

  MemoryStore store;
  ScriptedServices services;
  PageView view;
  // The controller works on the store, the services and the view declared above it. Members are
  // built in order and destroyed in reverse, so it must stay last. The view is passed twice, once
  // for each of the two interfaces it implements.
  Form1Controller controller{view, store, services, "Ordfange", &view};
};

TEST_F(ListsTest, AnImportedFileIsStoredAsTheListItsNameStandsFor) {
  struct Case {
    const char* what;
    std::string name;
    std::string bytes;
    Dialog dialog;           // what the import ends with
    std::string stored;      // the category stored, empty for none
    std::string stored_as;   // its file's name
    std::string editor_text; // what the window's editor then shows of it
  };
  // 300 letters are more than the store takes in a file name, so this import fails at the storing
  // and not at the check of the ending.
  const std::string long_name = std::string(300, 'q') + ".txt";
  // Ansi turns the UTF-8 of this source into the single-byte text the controller shows, so "Træer"
  // there is "Tr\xE6er" in the store. The three good files hold Danish or other letters in three
  // encodings: \xC3\xA6, \xC5 and \x9B each come out as the right Windows-1252 letter in the
  // editor. A folder before the name is dropped when the list is stored, but a refusal quotes the
  // name as it came.
  const Case cases[] = {
      {"UTF-8", "Fugle.txt", "\xEF\xBB\xBFSt\xC3\xA6r\r\nAls\xC3\xA5" "g\r\n",
       MessageDialog(Ansi("Listen \"Fugle.txt\" er hentet.")), "Fugle", "Fugle.txt", "St\xE6r\nAls\xE5g\n"},
      {"Windows-1252, from a folder in an archive, its name in other letters", "mappe/fisk.TXT", "Gedde\n\xC5l\n",
       MessageDialog(Ansi("Listen \"Fisk.txt\" er hentet.")), "Fisk", "Fisk.txt", "Gedde\n\xC5l\n"},
      {"DOS", "Tr\xE6" "er.txt", "B\x94g\r\nR\x9Bn\r\n", MessageDialog(Ansi("Listen \"Træer.txt\" er hentet.")),
       "Tr\xE6" "er", "Tr\xE6" "er.txt", "B\xF6g\nR\xF8n\n"},
      {"a file not ending in .txt", "noter.md", "Ko\r\n",
       Error(Ansi("Filen \"noter.md\" er ikke en ordliste: kun filer, hvis navn ender på .txt, kan hentes.")), "",
       "", ""},
      {"nothing before .txt", "mappe/.txt", "Ko\r\n",
       Error(Ansi("Filen \"mappe/.txt\" er ikke en ordliste: kun filer, hvis navn ender på .txt, kan hentes.")), "",
       "", ""},
      {"a name that cannot be a list's", long_name, "Ko\r\n",
       Error(ListFileError(ListOperation::Create, NormalizeWord(std::string(300, 'q')),
                           FileErrorText(FileError::NameTooLong)) +
             "."),
       "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore store;
    PageView view;
    Form1Controller controller(view, store, services, "Ordfange", &view);
    store.Add("Dyr.txt", kKat);
    controller.Init();

    controller.FilesImported({{c.name, c.bytes}});
    // A stored and a refused file alike end in exactly one dialog, and closing it must leave the
    // window waiting for nothing.
    ASSERT_EQ(view.dialogs, std::vector<Dialog>{c.dialog});
    EXPECT_EQ(controller.Awaited(), Awaiting::Answer);
    controller.DialogClosed(true);
    EXPECT_FALSE(controller.Waiting());
    // The page is asked to keep the lists for good only when the import stored something.
    EXPECT_EQ(view.kept, c.stored.empty() ? 0 : 1);
    if (c.stored.empty()) {
      EXPECT_EQ(store.Files.size(), 1U) << "nothing stored";
      continue;
    }
    ASSERT_EQ(store.Files.size(), 2U);
    EXPECT_EQ(store.Files.back().name, c.stored_as);
    EXPECT_EQ(store.Files.back().bytes, c.bytes) << "byte for byte";

    // The box chooses which list the command works on. Opening the editor decodes the bytes and
    // shows lines ended by \n, while the file in the store has just been seen to be unchanged.
    controller.BoxEdited(c.stored);
    controller.ListCommandChosen(ListCommand::Edit);
    EXPECT_EQ(view.editors, (std::vector<Editor>{{c.stored_as, c.editor_text}}));
  }
}

TEST_F(ListsTest, AnImportIsToldOnlyOnceItsListsAreWrittenAndThoseNotSavedApart) {
  view.writes_in_background = true;
  Start();
  // All three lists are new, so no question stops the import and it comes straight to waiting for
  // the page's writes.
  controller.FilesImported({{"Fugle.txt", "Ugle\r\n"}, {"Fisk.txt", "Gedde\r\n"}, {"Heste.txt", "Ko\r\n"}});
  EXPECT_TRUE(view.dialogs.empty()) << "nothing told while the lists are being written";
  EXPECT_EQ(view.awaited_writes, 1);
  EXPECT_EQ(controller.Awaited(), Awaiting::Writing);
  // Neither a closed dialog nor the button answers a wait for writes. If either did, the message
  // could claim lists as saved before the browser had said so.
  controller.DialogClosed(true);
  controller.ButtonPressed();
  EXPECT_EQ(controller.Awaited(), Awaiting::Writing) << "nothing else meanwhile";

  // The page passes the names it could not save. The message takes those two out of the first
  // sentence and puts them in the second, where the wording turns to the plural.
  controller.ListsWritten({"Fisk.txt", "Heste.txt"});
  Answer(MessageDialog(Ansi("Listen \"Fugle.txt\" er hentet. Listerne \"Fisk.txt\", \"Heste.txt\" er hentet, men "
                            "kan ikke gemmes i browseren endnu: de gælder, til siden lukkes, og Ordfange prøver igen.")),
         true);
  EXPECT_FALSE(controller.Waiting());

  // The list is there by now, so the import asks first. Only the OK stores it, and only then does
  // the controller wait for the writes again.
  controller.FilesImported({{"Fugle.txt", "Ugle\r\n"}});
  controller.DialogClosed(true);  // replace it
  // No names means everything was saved, so the message is back to its plain form.
  controller.ListsWritten({});
  Answer(MessageDialog(Ansi("Listen \"Fugle.txt\" er hentet.")), true);
}

TEST(ListsStorageState, TheMenuNamesTheListsNotSavedAndSaysNothingIsSavedThatIsNot) {
  // The text begins with a space because it is added after the last sentence of the messages about
  // lists not saved.
  const std::string advice = Ansi(" Gem dem på computeren med \"Gem alle lister…\".");
  // A refused list outweighs how the browser keeps the rest: even with KeptForGood the line must
  // not say that the lists are saved.
  EXPECT_EQ(Form1Controller::ListsStorageState(ListsKeeping::KeptForGood, {"Fugle.txt"}),
            Ansi("Listen \"Fugle.txt\" er ikke gemt: browseren afviste den. Ordfange prøver igen, men indtil da er "
                 "den væk, når siden lukkes.") + advice);
  EXPECT_EQ(Form1Controller::ListsStorageState(ListsKeeping::MayBeCleared, {"A.txt", "B.txt"}),
            Ansi("Listerne \"A.txt\", \"B.txt\" er ikke gemt: browseren afviste dem. Ordfange prøver igen, men indtil "
                 "da er de væk, når siden lukkes.") + advice);
  EXPECT_EQ(Form1Controller::ListsStorageState(ListsKeeping::KeptForGood, {}),
            "Listerne er gemt i browseren og bliver der, til du sletter dem.");
  EXPECT_EQ(StoppedText(ListsKeeping::KeptForGood, {}), "Ordfange stoppede med en fejl. Dine lister er gemt.");
  // Here the lists fall in two groups, and the text names the one that was lost before it says
  // that the rest is saved.
  EXPECT_EQ(StoppedText(ListsKeeping::MayBeCleared, {"Fugle.txt"}),
            "Ordfange stoppede med en fejl. Listen \"Fugle.txt\" kunne ikke gemmes i browseren. Resten af dine lister "
            "er gemt.");
  EXPECT_EQ(StoppedText(ListsKeeping::NotKept, {}),
            Ansi("Ordfange stoppede med en fejl. Browseren gemmer ikke listerne, så dine ændringer er væk."));
}

// What the browser reports of its keeping stays until it reports again: a
// change of how it keeps them keeps the lists it refused, and the other way.
TEST_F(ListsTest, TheStateOfTheListsFollowsTheBrowsersReports) {
  // Gives both texts the view should have been sent, in the order of its pair: the menu's line,
  // then the text for a game that stops.
  const auto state = [](ListsKeeping keeping, const std::vector<std::string>& unsaved) {
    return std::pair(Form1Controller::ListsStorageState(keeping, unsaved), StoppedText(keeping, unsaved));
  };
  // No report of the keeping has come yet, so the controller must count the lists as not kept
  // rather than promise more than it knows.
  controller.ListsUnsaved({"Fugle.txt"});
  EXPECT_EQ(view.lists_state, state(ListsKeeping::NotKept, {"Fugle.txt"}));
  controller.ListsKept(ListsKeeping::KeptForGood);
  EXPECT_EQ(view.lists_state, state(ListsKeeping::KeptForGood, {"Fugle.txt"}));
  controller.ListsUnsaved({});
  EXPECT_EQ(view.lists_state, state(ListsKeeping::KeptForGood, {}));
}

// A .zip: its directory read by the game, what is no list skipped with one
// message, each deflated list unpacked by the page up to the limit left.
TEST_F(ListsTest, AZipsListsAreImportedAndWhatIsNoListIsSkippedWithOneMessage) {
  Start();
  // An entry is a name, its bytes, the method and the declared size. Method 8 is deflate, and 7 is
  // the length of "Gedde\\r\\n", which the page gives back later. Entries without a method are
  // stored as they are. FUGLE.txt is the same list as Fugle.txt, as names differ in more than
  // letter case or not at all.
  const std::string zip = MakeZip({
      {"Fugle.txt", "Ugle\r\n"},
      {"__MACOSX/._Fugle.txt", "mac"},
      {"mappe/", ""},
      {"mappe/._Kasus.txt", "mac"},
      {"noter.md", "x"},
      {"billede.png", "x"},
      {"mappe/Fisk.txt", "packed", 8, 7},
      {"FUGLE.txt", "Stork\r\n"},
  });
  controller.FilesImported({{"lister.ZIP", zip}});
  // Only noter.md and billede.png are counted. The folder and the files macOS adds, under __MACOSX
  // or with a name starting "._", are passed over without a word, since the player never put them
  // there.
  Answer(MessageDialog(Ansi("2 filer i \"lister.ZIP\" er ikke ordlister og er sprunget over: kun filer, hvis navn ender "
                            "på .txt, kan hentes.")),
         true);
  // The message about skipped files comes before any unpacking. Once it is closed, the stored
  // entry goes straight in, and the import stops at the deflated one until the page answers.
  ASSERT_EQ(view.to_unpack, std::vector<std::string>{"packed"}) << "Fugle.txt was stored as it is";
  controller.LinkUnpacked(LinkUnpacking::Unpacked, "Gedde\r\n");
  // Two entries of one name: the second is asked about.
  Answer(QuestionDialog("Listen \"Fugle.txt\" findes allerede. Vil du erstatte den med den hentede fil?"), false);
  // Declining the replacement does not take Fugle.txt out of the message, as its first entry was
  // stored. Each list is named once.
  Answer(MessageDialog("Listerne \"Fugle.txt\", \"Fisk.txt\" er hentet."), true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dyr.txt", "Fugle.txt", "Fisk.txt"}));
  EXPECT_EQ(Bytes("Fugle"), "Ugle\r\n");
  EXPECT_EQ(Bytes("Fisk"), "Gedde\r\n");
}

TEST_F(ListsTest, AZipPastItsLimitsIsToldInDanishAndNothingOfWhatIsRefusedIsStored) {
  struct Case {
    const char* what;
    std::string zip;
    // One answer for each entry that should reach the page. An entry refused on its declared size
    // must not get that far, so such a case has none.
    std::vector<std::pair<LinkUnpacking, std::string>> unpacked;  // the page's answers, in turn
    std::vector<std::string> told;  // every dialog, in order
    std::vector<std::string> stored;
  };
  std::vector<ZipEntry> many;
  // One list more than the 300 allowed, so the whole file is refused rather than cut off at the
  // limit.
  for (int i = 0; i < 301; ++i) many.push_back({"L" + std::to_string(i) + ".txt", "Ko\r\n"});
  std::vector<ZipEntry> big;
  // Each list declares exactly 1 MB, which is allowed for one list, but nine of them pass the 8 MB
  // allowed together. This keeps the check of the sum apart from the check of a single list.
  for (int i = 0; i < 9; ++i) big.push_back({"L" + std::to_string(i) + ".txt", "p", 8, 1024 * 1024});
  const std::string none = "";
  // The size is checked twice. Stor.txt is refused on the 2 GB it declares, while Bombe.txt
  // declares 10 bytes and is stopped by the page when it grows too big. In both cases the next
  // list is still imported. A fault in one entry names that entry, while a fault of the whole
  // file, as with the data that is no zip, names a.zip.
  const Case cases[] = {
      {"301 lists", MakeZip(many), {},
       {"Filen \"a.zip\" har 301 lister, og Ordfange henter højst 300 fra én fil. Ingen af dem er hentet. Del dem op i "
        "flere, mindre filer."},
       {}},
      {"9 MB declared in all", MakeZip(big), {},
       {"Listerne i filen \"a.zip\" fylder mere end 8 MB tilsammen, når de er pakket ud, og det kan browseren ikke "
        "have. Ingen af dem er hentet, der ikke allerede var."},
       {}},
      {"an entry of 2 GB declared", MakeZip({{"Stor.txt", "p", 8, 0x80000000U}, {"Fugle.txt", "Ugle\r\n"}}), {},
       {"Filen \"Stor.txt\" er for stor til en ordliste: over 1 MB. Den er ikke hentet.",
        "Listen \"Fugle.txt\" er hentet."},
       {"Fugle.txt"}},
      {"an entry that grows past what it declared", MakeZip({{"Bombe.txt", "p", 8, 10}, {"Fugle.txt", "Ugle\r\n"}}),
       {{LinkUnpacking::TooBig, ""}},
       {"Filen \"Bombe.txt\" er for stor til en ordliste: over 1 MB. Den er ikke hentet.",
        "Listen \"Fugle.txt\" er hentet."},
       {"Fugle.txt"}},
      {"broken data", MakeZip({{"Fugle.txt", "p", 8}}), {{LinkUnpacking::NotPacked, ""}},
       {"Filen \"Fugle.txt\" kan ikke læses: den er ikke en hel .zip-fil; den er ødelagt eller af en anden slags."},
       {}},
      {"no zip at all", "PK\x03\x04 nothing more", {},
       {"Filen \"a.zip\" kan ikke læses: den er ikke en hel .zip-fil; den er ødelagt eller af en anden slags."}, {}},
      {"an unknown method", MakeZip({{"Fugle.txt", "p", 12}}), {},
       {"Filen \"Fugle.txt\" kan ikke læses: den er pakket på en måde, som Ordfange ikke kan pakke ud."}, {}},
      {"a list of 1 MB and a byte, stored", MakeZip({{"Fugle.txt", std::string(1024 * 1024 + 1, 'a')}}), {},
       {"Filen \"Fugle.txt\" er for stor til en ordliste: over 1 MB. Den er ikke hentet."}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore store;
    PageView view;
    Form1Controller controller(view, store, services, "Ordfange", &view);
    store.Add("Dyr.txt", kKat);
    controller.Init();
    controller.FilesImported({{"a.zip", c.zip}});
    std::size_t answered = 0;
    std::vector<std::string> told;
    // Plays the page until the window waits for nothing: an unpacking gets the next prepared
    // answer, a dialog is noted and closed with OK. The ASSERT on the index stops a run that asks
    // for more unpackings than the case prepared.
    while (controller.Waiting()) {
      if (controller.Awaited() == Awaiting::Packing) {
        ASSERT_LT(answered, c.unpacked.size());
        controller.LinkUnpacked(c.unpacked[answered].first, c.unpacked[answered].second);
        ++answered;
        continue;
      }
      ASSERT_EQ(controller.Awaited(), Awaiting::Answer);
      // The text is taken before the dialog is closed, because closing it may put the next one
      // last.
      told.push_back(view.dialogs.back().Text);
      controller.DialogClosed(true);
    }
    std::vector<std::string> expected;
    for (const std::string& text : c.told) expected.push_back(Ansi(text));
    EXPECT_EQ(told, expected);
    // An answer left over would mean that an entry was refused before the page was asked, so the
    // count is checked as well as the texts.
    EXPECT_EQ(answered, c.unpacked.size());
    std::vector<std::string> names;
    for (const MemoryStore::File& file : store.Files) names.push_back(file.name);
    std::vector<std::string> stored = {"Dyr.txt"};
    stored.insert(stored.end(), c.stored.begin(), c.stored.end());
    EXPECT_EQ(names, stored);
    EXPECT_EQ(controller.Session().game().CurrentWord(), "Kat") << "the game plays on";
  }
}

TEST(ListsArchive, TheDirectoryIsReadAsDeclaredAndEveryEntryLiesInsideTheFile) {
  const std::string zip = MakeZip({{"a.txt", "xy"}, {"b/c.txt", "packed", 8, 100}});
  const auto read = ReadArchiveDirectory(zip);
  ASSERT_TRUE(std::holds_alternative<std::vector<ArchiveEntry>>(read));
  const auto& entries = std::get<std::vector<ArchiveEntry>>(read);
  ASSERT_EQ(entries.size(), 2U);
  // The offset counts from the start of the file, so cutting the packed size out there must give
  // the entry's data and nothing of its header.
  EXPECT_EQ(zip.substr(entries[0].data_offset, entries[0].packed_size), "xy");
  EXPECT_EQ(entries[1].name, "b/c.txt");
  // This is the size the zip declares, not that of the data it holds: "packed" is 6 bytes but
  // declares 100. The reader passes the number on without unpacking anything.
  EXPECT_EQ(entries[1].size, 100U);
  EXPECT_EQ(entries[1].method, 8);
  EXPECT_EQ(zip.substr(entries[1].data_offset, entries[1].packed_size), "packed");
  // Every shorter file, and the directory pointing past the data, is refused.
  for (std::size_t length = 0; length < zip.size(); ++length) {
    EXPECT_TRUE(std::holds_alternative<ArchiveFault>(ReadArchiveDirectory(zip.substr(0, length)))) << length;
  }
  std::string lying = zip;
  // Without a comment the end record is the last 22 bytes of the file, and the directory's offset
  // is the little-endian number at byte 16 of it. Changing its lowest byte sends the reader to the
  // wrong place, which must give a fault and not entries read from there.
  lying[lying.size() - 22 + 16] = 0x7F;  // the directory's offset
  EXPECT_EQ(std::get<ArchiveFault>(ReadArchiveDirectory(lying)), ArchiveFault::Corrupt);
}

TEST_F(ListsTest, AListOfTheSameNameInAnyLetterCaseIsReplacedOnlyAfterTheQuestion) {
  // The three names differ in letter case, and one has a folder in front, but all come down to the
  // category "Dyr".
  for (const std::string name : {"Dyr.txt", "dYR.TXT", "arkiv/DYR.txt"}) {
    for (const bool ok : {true, false}) {
      SCOPED_TRACE(name + (ok ? ", OK" : ", Cancel"));
      MemoryStore store;
      PageView view;
      Form1Controller controller(view, store, services, "Ordfange", &view);
      store.Add("Dyr.txt", kKat);
      controller.Init();

      controller.FilesImported({{name, "Hund\r\n"}});
      ASSERT_EQ(view.dialogs.size(), 1U);
      EXPECT_EQ(view.dialogs.back(),
                QuestionDialog("Listen \"Dyr.txt\" findes allerede. Vil du erstatte den med den hentede fil?"));
      EXPECT_EQ(store.Files.front().bytes, kKat) << "not before the answer";
      controller.DialogClosed(ok);

      ASSERT_EQ(store.Files.size(), 1U);
      EXPECT_EQ(store.Files.front().name, "Dyr.txt") << "the list keeps its name";
      EXPECT_EQ(store.Files.front().bytes, ok ? "Hund\r\n" : kKat);
      if (ok) {
        ASSERT_EQ(view.dialogs.size(), 2U);
        EXPECT_EQ(view.dialogs.back(), MessageDialog("Listen \"Dyr.txt\" er hentet."));
        controller.DialogClosed(true);
      } else {
        // A declined import ends without a message, for a text saying the list was imported would
        // be false.
        EXPECT_EQ(view.dialogs.size(), 1U) << "nothing stored, nothing told";
      }
      EXPECT_FALSE(controller.Waiting());
      EXPECT_EQ(view.kept, ok ? 1 : 0);
    }
  }
}

TEST_F(ListsTest, SeveralFilesAreImportedOneAfterAnotherThroughTheirDialogs) {
  Start();
  controller.FilesImported({{"Fugle.txt", "Spurv\r\n"},
                            {"noter.md", "x"},
                            {"DYR.txt", "Hund\r\n"},
                            {"Fisk.txt", "Laks\r\n"}});
  // The files are taken in order and the import stops at noter.md, so DYR.txt and Fisk.txt have
  // not been touched yet.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dyr.txt", "Fugle.txt"})) << "stored up to the first dialog";
  Answer(Error(Ansi("Filen \"noter.md\" er ikke en ordliste: kun filer, hvis navn ender på .txt, kan hentes.")),
         true);
  ASSERT_EQ(view.dialogs.size(), 2U);
  EXPECT_EQ(controller.Awaited(), Awaiting::Answer);

  // While the question is open, everything the player does is ignored.
  controller.ButtonPressed();
  controller.ListCommandChosen(ListCommand::Import);
  controller.ListCommandChosen(ListCommand::Delete);
  // An import that comes while a question is open is dropped, not put in a queue: "Heste" is still
  // missing when the first import has ended.
  controller.FilesImported({{"Heste.txt", "Hest\r\n"}});
  controller.EditorClosed("Ko\n");
  EXPECT_EQ(view.dialogs.size(), 2U);
  EXPECT_EQ(view.choosing, 0);
  EXPECT_EQ(Bytes("Dyr"), kKat);

  Answer(QuestionDialog("Listen \"Dyr.txt\" findes allerede. Vil du erstatte den med den hentede fil?"), true);
  // The message gathers what was stored across all the dialogs, new and replaced lists alike,
  // under the names the store has. The refused file had its own message and is not named again.
  Answer(MessageDialog("Listerne \"Fugle.txt\", \"Dyr.txt\", \"Fisk.txt\" er hentet."), true);
  EXPECT_EQ(view.dialogs.size(), 3U);
  EXPECT_FALSE(controller.Waiting());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dyr.txt", "Fugle.txt", "Fisk.txt"}));
  EXPECT_EQ(Bytes("Dyr"), "Hund\r\n");
  EXPECT_EQ(Bytes("Heste"), "-");
  // The request to keep the lists comes once for the import, not once for each list.
  EXPECT_EQ(view.kept, 1);
}

TEST_F(ListsTest, AFailedSaveIsShownAndTheImportGoesOnWithTheNextFile) {
  Start();
  // The failure covers only the first file. Dyr.txt is written when its question gets OK, and by
  // then the flag is off again.
  store.FailCreate = true;
  controller.FilesImported({{"Fugle.txt", "Spurv\r\n"}, {"Dyr.txt", "Hund\r\n"}});
  // The store's own error text is shown. Closing the box goes on to the next file, so one failed
  // save does not end the import.
  Answer(Error("cannot save Fugle."), true);
  store.FailCreate = false;
  Answer(QuestionDialog("Listen \"Dyr.txt\" findes allerede. Vil du erstatte den med den hentede fil?"), true);
  Answer(MessageDialog("Listen \"Dyr.txt\" er hentet."), true);
  EXPECT_EQ(Names(), std::vector<std::string>{"Dyr.txt"});
  EXPECT_FALSE(controller.Waiting());
}

TEST_F(ListsTest, AFileThatCouldNotBeReadIsShownAndTheImportGoesOn) {
  Start();
  // The third value is the name of the browser's error; an empty one means the file was read.
  // Without it, the first file would look like an empty list and be stored as one.
  controller.FilesImported({{"Fugle.txt", "", "NotReadableError"}, {"Heste.txt", "Hest\r\n", ""}});
  Answer(Error(Ansi("Filen \"Fugle.txt\" kan ikke læses: browseren kan ikke læse filen; den er måske flyttet, slettet "
                    "eller i brug.")),
         true);
  Answer(MessageDialog("Listen \"Heste.txt\" er hentet."), true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dyr.txt", "Heste.txt"}));
}

TEST_F(ListsTest, ImportOnlyAsksThePageToPickFiles) {
  Start();
  controller.ListCommandChosen(ListCommand::Import);
  EXPECT_EQ(view.choosing, 1);
  EXPECT_TRUE(view.dialogs.empty());
  // The controller does not wait while files are being picked. A picker closed without a choice
  // therefore leaves no state behind that would block the window.
  EXPECT_FALSE(controller.Waiting());
  controller.FilesImported({});
  EXPECT_TRUE(view.dialogs.empty()) << "no file, no message";
}

TEST_F(ListsTest, DownloadOffersTheListByteForByteUnderTheStoresName) {
  // A mix that no decoding and encoding would give back: a UTF-8 mark, an empty line, both kinds
  // of line ending, a byte that is no UTF-8 and a last control character.
  const std::string bytes = "\xEF\xBB\xBF" "Spurv\r\n\r\nS\xC3\xB8l\nKr\x86ge\x1A";
  store.Add("fugle.TXT", bytes);
  Start();
  // The spaces after the name and its lower case do not matter for finding the list, but the file
  // is offered as "fugle.TXT", the way the store spells it.
  controller.BoxEdited("fugle  ");
  controller.ListCommandChosen(ListCommand::Download);
  EXPECT_EQ(view.downloads, (std::vector<ArchivedList>{{"fugle.TXT", bytes}}));
  EXPECT_TRUE(view.dialogs.empty());
  EXPECT_FALSE(controller.Waiting());
  EXPECT_EQ(view.kept, 0);
}

TEST_F(ListsTest, TheEditorShowsTheWordsAndSavesThemWholeOnlyWhenSaved) {
  struct Case {
    const char* what;
    std::optional<std::string> saved;
    bool fail;
    std::string bytes;            // the list afterwards
    std::vector<Dialog> dialogs;  // what is shown after the editor
  };
  // Starts with a UTF-8 mark and has an empty line and mixed line endings, all of which the editor
  // leaves out. Cancelling must bring back exactly these bytes, which shows that opening a list
  // does not rewrite it.
  const std::string before = "\xEF\xBB\xBFKat\r\n\r\nK\xC3\xB8" "er\n";
  const Case cases[] = {
      {"saved", "Kat\nHund\n\n", false, "Kat\r\nHund\r\n", {}},
      {"cancelled", std::nullopt, false, before, {}},
      {"saved, but the store fails", "Kat\nHund\n", true, before, {Error("cannot save Dyr.")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore store;
    PageView view;
    Form1Controller controller(view, store, services, "Ordfange", &view);
    store.Add("dyr.txt", before);
    controller.Init();

    controller.ListCommandChosen(ListCommand::Edit);
    ASSERT_EQ(view.editors, (std::vector<Editor>{{"dyr.txt", "Kat\nK\xF8" "er\n"}}));
    EXPECT_EQ(controller.Awaited(), Awaiting::Editor);
    // Set only after the editor is open, so it is the saving that fails. The old bytes must then
    // still be there whole.
    store.FailCreate = c.fail;
    controller.EditorClosed(c.saved);
    EXPECT_EQ(store.Files.front().bytes, c.bytes);
    EXPECT_EQ(store.Files.front().name, "dyr.txt");
    EXPECT_EQ(view.dialogs, c.dialogs);
    EXPECT_EQ(view.kept, c.saved && !c.fail ? 1 : 0);
    // Only the failed case has a dialog open. In the other two nothing is awaited, and this call
    // must do nothing.
    controller.DialogClosed(true);
    EXPECT_FALSE(controller.Waiting());
  }
}

TEST_F(ListsTest, SavingAListAnotherTabChangedMeanwhileAsksFirstAndKeepsBothByDefault) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    MemoryStore store;
    PageView view;
    Form1Controller controller(view, store, services, "Ordfange", &view);
    store.Add("dyr.txt", kKat);
    // Takes the first free name, so the copy kept beside the list has to go on to number 3.
    store.Add("Dyr 2.txt", "Ko\r\n");
    controller.Init();

    controller.ListCommandChosen(ListCommand::Edit);
    // The list is changed behind the controller, between opening the editor and saving. Find gives
    // a const pointer, so the cast is needed to play the other tab.
    const_cast<MemoryStore::File*>(store.Find("Dyr"))->bytes = "Hest\r\n";  // another tab saved it
    controller.EditorClosed("Kat\nHund\n");
    ASSERT_EQ(view.dialogs,
              std::vector<Dialog>{SafeQuestionDialog(Ansi(
                  "Listen \"dyr.txt\" er blevet ændret et andet sted (i en anden fane), mens du rettede den. Vil du "
                  "erstatte den med det, du har rettet?\n\nOK: erstat den.\nAnnuller: behold begge; det, du har "
                  "rettet, kommer til at hedde \"dyr 3\"."))});
    // Neither version may be lost before the player has chosen, so the other tab's words still
    // stand while the question is open.
    EXPECT_EQ(store.Find("Dyr")->bytes, "Hest\r\n") << "not before the answer";
    controller.DialogClosed(ok);
    EXPECT_FALSE(controller.Waiting());
    EXPECT_EQ(store.Find("Dyr")->bytes, ok ? "Kat\r\nHund\r\n" : "Hest\r\n");
    std::vector<std::string> names;
    for (const MemoryStore::File& file : store.Files) names.push_back(file.name);
    // Cancel keeps both: the other tab's list stays in its place, and the edited words go in as a
    // new file, spelled after the store's "dyr" and not after the category "Dyr".
    EXPECT_EQ(names, ok ? (std::vector<std::string>{"dyr.txt", "Dyr 2.txt"})
                               : (std::vector<std::string>{"dyr.txt", "Dyr 2.txt", "dyr 3.txt"}));
    if (!ok) {
      EXPECT_EQ(store.Find("dyr 3")->bytes, "Kat\r\nHund\r\n");
    }
    // Both answers save a list, so both ask the page to keep the lists for good.
    EXPECT_EQ(view.kept, 1);
  }
}

TEST_F(ListsTest, DeleteAsksFirstAndDeletesOnlyOnOk) {
  for (const bool ok : {true, false}) {
    MemoryStore store;
    PageView view;
    Form1Controller controller(view, store, services, "Ordfange", &view);
    store.Add("Dyr.txt", kKat);
    store.Add("\xD8l.txt", "Pilsner\r\n");
    controller.Init();
    // \xF8 is the small letter of \xD8 in Windows-1252, so the list is found only if letter case
    // is folded beyond the letters A to Z.
    controller.BoxEdited("\xF8l");
    controller.ListCommandChosen(ListCommand::Delete);
    ASSERT_EQ(view.dialogs, std::vector<Dialog>{QuestionDialog(Ansi("Vil du slette listen \"Øl.txt\"?"))});
    EXPECT_NE(store.Find("\xD8l"), nullptr) << "not before the answer";
    controller.DialogClosed(ok);
    EXPECT_EQ(store.Find("\xD8l") != nullptr, !ok) << ok;
    EXPECT_EQ(store.Files.size(), ok ? 1U : 2U);
    // The question is the only dialog: a deletion that succeeds is not followed by a message.
    EXPECT_EQ(view.dialogs.size(), 1U);
    EXPECT_FALSE(controller.Waiting());
    EXPECT_EQ(view.kept, 0);
  }
}

TEST_F(ListsTest, SaveAllOffersEveryListInOneArchiveOrSaysThereIsNone) {
  Start();
  store.Add("fugle.txt", "Spurv\r\n");
  store.Add("\xD8l.TXT", "\xC3\x98l\n");
  // The list names keep their own spelling, and .TXT counts as well as .txt, but a file with
  // another ending is no list and is left out of the archive.
  store.Add("noter.md", "x");
  controller.ListCommandChosen(ListCommand::SaveAll);
  EXPECT_EQ(view.archives, (std::vector<Archive>{{"ordlister.zip",
                                                   {{"Dyr.txt", kKat}, {"fugle.txt", "Spurv\r\n"},
                                                    {"\xD8l.TXT", "\xC3\x98l\n"}}}}));
  // The error box is handed over together with the lists, so the page can show it later without
  // asking the controller again.
  EXPECT_EQ(view.archive_not_made, Error(Ansi("Filen med listerne kan ikke laves her: browseren kunne ikke hente det, "
                                              "der skal til. Prøv igen senere.")));
  EXPECT_TRUE(view.dialogs.empty());

  store.Files.clear();
  controller.ListCommandChosen(ListCommand::SaveAll);
  Answer(MessageDialog("Der er ingen lister at gemme."), true);
  // An empty store gives the message instead of an archive with nothing in it; the one counted is
  // from the first part of the test.
  EXPECT_EQ(view.archives.size(), 1U);
  EXPECT_FALSE(controller.Waiting());
}

// A store whose lists cannot be deleted.
class UndeletableStore : public MemoryStore {
 public:
  // Throws the error a store gives when access is denied. The text comes from the same functions
  // that make the other messages about files, so the test sees the player's full wording.
  void DeleteList(const std::string& category) override {
    throw IoError(ListFileError(ListOperation::Delete, category, FileErrorText(FileError::AccessDenied)));
  }
};

TEST(ListsFailures, EachIsTheErrorBoxAndEndsTheActionWithNothingHalfDone) {
  const std::string no_category = Ansi("Der er ikke valgt noget område.");
  // The file is named by the normalised category, so "fugle" and "Fugle  " in the cases below give
  // this same text.
  const std::string missing = Ansi("Filen \"Fugle.txt\" kan ikke åbnes: filen findes ikke.");
  struct Case {
    const char* what;
    std::string category;  // typed into the box first
    ListCommand command;
    // Runs after Init, so the fault meets the command and not the start of the window. An empty
    // function means that nothing is to be arranged.
    std::function<void(UndeletableStore&)> arrange;
    std::string error;
    bool ok_first = false;  // a question is answered OK before the error
  };
  const Case cases[] = {
      {"download, no category", "   ", ListCommand::Download, nullptr, no_category},
      {"edit, no category", "", ListCommand::Edit, nullptr, no_category},
      {"delete, no category", "  ", ListCommand::Delete, nullptr, no_category},
      {"download, no list", "Fugle", ListCommand::Download, nullptr, missing},
      {"edit, no list", "fugle", ListCommand::Edit, nullptr, missing},
      {"delete, no list", "Fugle  ", ListCommand::Delete, nullptr, missing},
      {"edit, a folder of the list's name", "Fugle", ListCommand::Edit,
       [](UndeletableStore& s) { s.AddFolder("Fugle.txt"); },
       Ansi("Filen \"Fugle.txt\" kan ikke åbnes: det er en mappe.")},
      {"download, an unreadable list", "Dyr", ListCommand::Download, [](UndeletableStore& s) { s.FailRead = true; },
       "cannot read."},
      {"save all, an unreadable list", "Dyr", ListCommand::SaveAll, [](UndeletableStore& s) { s.FailRead = true; },
       "cannot read."},
      {"delete, refused by the store", "Dyr", ListCommand::Delete, nullptr,
       Ansi("Filen \"Dyr.txt\" kan ikke slettes: adgang nægtet."), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UndeletableStore store;
    ScriptedServices services;
    PageView view;
    Form1Controller controller(view, store, services, "Ordfange", &view);
    store.Add("Dyr.txt", kKat);
    controller.Init();
    if (c.arrange) c.arrange(store);
    controller.BoxEdited(c.category);
    controller.ListCommandChosen(c.command);
    if (c.ok_first) {
      // The deletion fails only after its question, so the error box is the second dialog, while
      // the other cases show theirs at once.
      ASSERT_EQ(view.dialogs.size(), 1U);
      controller.DialogClosed(true);
    }
    ASSERT_FALSE(view.dialogs.empty());
    EXPECT_EQ(view.dialogs.back(), Error(c.error));
    EXPECT_EQ(controller.Awaited(), Awaiting::Answer);
    controller.DialogClosed(true);
    EXPECT_FALSE(controller.Waiting());
    EXPECT_TRUE(view.editors.empty());
    EXPECT_TRUE(view.downloads.empty());
    // For the archive, one unreadable list is enough to stop it all: the player is not offered a
    // file that lacks a list without saying so.
    EXPECT_TRUE(view.archives.empty());
    EXPECT_EQ(store.Find("Dyr")->bytes, kKat);
  }
}

TEST(ListsKeptForGood, AskedAfterThePlayerSavedAListAndOnlyThen) {
  struct Case {
    const char* what;
    std::function<void(Form1Controller&, ScriptedServices&)> act;  // after the start on "Dyr"
    // Tells whether the page should have been asked to keep the lists. The table's rule is that a
    // list must have been stored by the player: looking, downloading, deleting, declining and
    // cancelling do not count.
    bool kept;
  };
  const auto answer = [](Form1Controller& c, bool ok) { c.DialogClosed(ok); };
  // With the services' own editor, making the missing list "Ny" counts at once, because that
  // editor goes on by itself and reports no saving. With the editor in the window, the empty list
  // "Tom" counts only when EditorClosed brings text; cancelling brings none.
  const Case cases[] = {
      {"a new word", [](Form1Controller& c, ScriptedServices&) { c.ButtonPressed(); }, false},
      {"a list imported",
       [&](Form1Controller& c, ScriptedServices&) {
         c.FilesImported({{"Fugle.txt", "Spurv\r\n"}});
         answer(c, true);
       },
       true},
      {"a file refused", [](Form1Controller& c, ScriptedServices&) { c.FilesImported({{"a.md", "x"}}); }, false},
      {"a replacement declined",
       [&](Form1Controller& c, ScriptedServices&) {
         c.FilesImported({{"Dyr.txt", "Hund\r\n"}});
         answer(c, false);
       },
       false},
      {"a list edited and saved",
       [](Form1Controller& c, ScriptedServices&) {
         c.ListCommandChosen(ListCommand::Edit);
         c.EditorClosed("Hund\n");
       },
       true},
      {"a list edited and cancelled",
       [](Form1Controller& c, ScriptedServices&) {
         c.ListCommandChosen(ListCommand::Edit);
         c.EditorClosed(std::nullopt);
       },
       false},
      {"a download", [](Form1Controller& c, ScriptedServices&) { c.ListCommandChosen(ListCommand::Download); }, false},
      {"all saved on the computer",
       [](Form1Controller& c, ScriptedServices&) { c.ListCommandChosen(ListCommand::SaveAll); }, false},
      {"a list deleted",
       [&](Form1Controller& c, ScriptedServices&) {
         c.ListCommandChosen(ListCommand::Delete);
         answer(c, true);
       },
       false},
      {"a missing list declined",
       [&](Form1Controller& c, ScriptedServices&) {
         c.BoxEdited("Ny");
         c.ButtonPressed();
         answer(c, false);
       },
       false},
      {"a missing list made, an editor that goes on",
       [&](Form1Controller& c, ScriptedServices&) {
         c.BoxEdited("Ny");
         c.ButtonPressed();
         answer(c, true);
       },
       true},
      {"an empty list edited in the window and saved",
       [&](Form1Controller& c, ScriptedServices& s) {
         s.Editor = EditorState::InWindow;
         c.BoxEdited("Tom");
         c.ButtonPressed();
         answer(c, true);
         c.EditorClosed("Ko\n");
       },
       true},
      {"an empty list edited in the window and cancelled",
       [&](Form1Controller& c, ScriptedServices& s) {
         s.Editor = EditorState::InWindow;
         c.BoxEdited("Tom");
         c.ButtonPressed();
         answer(c, true);
         c.EditorClosed(std::nullopt);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore store;
    ScriptedServices services;
    PageView view;
    Form1Controller controller(view, store, services, "Ordfange", &view);
    store.Add("Dyr.txt", kKat);
    // An empty list makes the button ask whether to edit it, which is the way into the editor for
    // the last two cases.
    store.Add("Tom.txt", "");
    controller.Init();
    c.act(controller, services);
    // Checks only whether the request was made, not how often, since the cases differ in how many
    // steps they save in.
    EXPECT_EQ(view.kept > 0, c.kept);
  }
}

// Each thing the window may wait for, and each answer a page may give: only
// the answer to what is awaited acts.
TEST(Form1ControllerWaits, OnlyTheAnswerToWhatIsAwaitedActs) {
  struct Answer {
    const char* what;
    std::function<void(Form1Controller&)> give;
  };
  // The order is fixed: answer number a belongs to after[a] in each case below. A new answer needs
  // a new column there, and the size of that array has to follow.
  const Answer answers[] = {
      {"OK", [](Form1Controller& c) { c.DialogClosed(true); }},
      {"Cancel", [](Form1Controller& c) { c.DialogClosed(false); }},
      {"editor saved", [](Form1Controller& c) { c.EditorClosed("Ko\n"); }},
      {"editor cancelled", [](Form1Controller& c) { c.EditorClosed(std::nullopt); }},
  };
  // What follows an answer: what is awaited then, and the lists "Dyr" and
  // "Ny" ("-" for none).
  struct Outcome {
    Awaiting awaited;
    std::string dyr;
    std::string ny;
  };
  struct Case {
    const char* what;
    std::function<void(Form1Controller&, MemoryStore&)> reach;  // after the start on "Dyr"
    Awaiting awaited;
    Outcome after[4];  // for each answer above, in order
  };
  const auto ask_missing = [](Form1Controller& c, MemoryStore&) {
    c.BoxEdited("Ny");
    c.ButtonPressed();
  };
  // DialogClosed must act only on a dialog and EditorClosed only on an editor; the wrong kind
  // leaves both the wait and the lists as they were. Cancelling the editor differs by how it was
  // opened: from the flow the list is still empty, so the player is asked again, while from the
  // menu the window simply goes back to waiting for nothing. For a notice, OK and Cancel do the
  // same.
  const Case cases[] = {
      {"nothing",
       nullptr,
       Awaiting::Nothing,
       {{Awaiting::Nothing, kKat, "-"},
        {Awaiting::Nothing, kKat, "-"},
        {Awaiting::Nothing, kKat, "-"},
        {Awaiting::Nothing, kKat, "-"}}},
      {"a question of the flow",
       ask_missing,
       Awaiting::Answer,
       {{Awaiting::Editor, kKat, ""},  // made, and open in the window's editor
        {Awaiting::Nothing, kKat, "-"},
        {Awaiting::Answer, kKat, "-"},
        {Awaiting::Answer, kKat, "-"}}},
      {"the flow's editor",
       [&](Form1Controller& c, MemoryStore& s) {
         ask_missing(c, s);
         c.DialogClosed(true);
       },
       Awaiting::Editor,
       {{Awaiting::Editor, kKat, ""},
        {Awaiting::Editor, kKat, ""},
        {Awaiting::Nothing, kKat, "Ko\r\n"},      // saved, and a game on it
        {Awaiting::Answer, kKat, ""}}},       // still empty: edit it?
      {"a question about a list",
       [](Form1Controller& c, MemoryStore&) { c.ListCommandChosen(ListCommand::Delete); },
       Awaiting::Answer,
       {{Awaiting::Nothing, "-", "-"},
        {Awaiting::Nothing, kKat, "-"},
        {Awaiting::Answer, kKat, "-"},
        {Awaiting::Answer, kKat, "-"}}},
      {"the editor on a list",
       [](Form1Controller& c, MemoryStore&) { c.ListCommandChosen(ListCommand::Edit); },
       Awaiting::Editor,
       {{Awaiting::Editor, kKat, "-"},
        {Awaiting::Editor, kKat, "-"},
        {Awaiting::Nothing, "Ko\r\n", "-"},
        {Awaiting::Nothing, kKat, "-"}}},
      {"the error box",
       [](Form1Controller& c, MemoryStore& s) {
         // The store fails for this one press only. It works again before the answer is given, so
         // what follows is due to the answer and not to a second failure.
         s.FailOpen = true;
         c.ButtonPressed();
         s.FailOpen = false;
       },
       Awaiting::Notice,
       {{Awaiting::Nothing, kKat, "-"},
        {Awaiting::Nothing, kKat, "-"},
        {Awaiting::Notice, kKat, "-"},
        {Awaiting::Notice, kKat, "-"}}},
      {"a storage message",
       [](Form1Controller& c, MemoryStore&) { c.StorageFailed(StorageFailure::Full, ""); },
       Awaiting::Notice,
       {{Awaiting::Nothing, kKat, "-"},
        {Awaiting::Nothing, kKat, "-"},
        {Awaiting::Notice, kKat, "-"},
        {Awaiting::Notice, kKat, "-"}}},
  };
  for (const Case& c : cases) {
    // Each pair of a wait and an answer gets a store and a controller of its own, because an
    // answer that acts would change the starting point of the next.
    for (std::size_t a = 0; a < std::size(answers); ++a) {
      SCOPED_TRACE(std::string(c.what) + ", " + answers[a].what);
      MemoryStore store;
      ScriptedServices services;
      services.Editor = EditorState::InWindow;
      PageView view;
      Form1Controller controller(view, store, services, "Ordfange", &view);
      store.Add("Dyr.txt", kKat);
      controller.Init();
      if (c.reach) c.reach(controller, store);
      // Must hold before the answer is given, or the outcome would be that of another state than
      // the one the case names.
      ASSERT_EQ(controller.Awaited(), c.awaited);

      answers[a].give(controller);
      const Outcome& expected = c.after[a];
      EXPECT_EQ(controller.Awaited(), expected.awaited);
      const MemoryStore::File* dyr = store.Find("Dyr");
      const MemoryStore::File* ny = store.Find("Ny");
      EXPECT_EQ(dyr != nullptr ? dyr->bytes : "-", expected.dyr);
      EXPECT_EQ(ny != nullptr ? ny->bytes : "-", expected.ny);
    }
  }
}

TEST_F(ListsTest, TheFlowOpensTheWindowsEditorWhenTheServicesHaveNone) {
  services.Editor = EditorState::InWindow;
  Start();
  // The typed "ny" is normalised, so the question, the editor's caption and the stored file all
  // say "Ny".
  controller.BoxEdited("ny");
  controller.ButtonPressed();
  Answer(QuestionDialog("Filen \"Ny.txt\" findes ikke. Vil du lave filen nu?"), true);
  EXPECT_EQ(view.editors, (std::vector<Editor>{{"Ny.txt", ""}}));
  controller.EditorClosed("Ko\n");
  EXPECT_EQ(Bytes("Ny"), "Ko\r\n");
  // One full stop for each letter not yet guessed: the two stand for "Ko", the only word of the
  // list just saved. It shows that closing the editor also starts the game.
  EXPECT_EQ(view.fields[Form1Control::Edit1], "..") << "a game on the list as saved";
  EXPECT_FALSE(controller.Waiting());
}

TEST_F(ListsTest, AStorageFailureIsToldOnceAndNeverOverAnotherDialog) {
  // The fixture's Start is not used here, as the failure has to come before Init. It is held until
  // the window is there to show it.
  controller.StorageFailed(StorageFailure::Unavailable, "");
  EXPECT_TRUE(view.dialogs.empty()) << "not before the window's start";
  store.Add("Dyr.txt", kKat);
  controller.Init();
  Answer(MessageDialog(Ansi("Browseren lader ikke Ordfange gemme noget (måske et privat vindue, eller lager slået "
                            "fra). Du kan spille og lave lister, men de er væk, når siden lukkes.")),
         true);
  // The storage has not worked since the last failure, so a new one is the same trouble to the
  // player and is not told, though its kind is another.
  controller.StorageFailed(StorageFailure::Full, "");
  EXPECT_EQ(view.dialogs.size(), 1U) << "once, until the storage works again";

  // A report that the storage works clears what has been told, so the next failure gets a message
  // again.
  controller.StorageWorks();
  controller.ListCommandChosen(ListCommand::Delete);
  // Two failures arrive while the question is open. Only the first is shown when it closes, as the
  // text below it proves: it is that of a refused write, not of a full storage.
  controller.StorageFailed(StorageFailure::Refused, "UnknownError");
  controller.StorageFailed(StorageFailure::Full, "");
  EXPECT_EQ(view.dialogs.size(), 2U) << "held while the question is open";
  Answer(QuestionDialog("Vil du slette listen \"Dyr.txt\"?"), false);
  EXPECT_EQ(view.dialogs.back(),
            Error(Ansi("Listerne kan ikke gemmes i browserens lager: browseren kunne ikke skrive til sit lager. Dine "
                       "ændringer gælder, til siden lukkes.")));
  EXPECT_EQ(controller.Awaited(), Awaiting::Notice);
  controller.DialogClosed(true);

  controller.StorageWorks();
  controller.ListCommandChosen(ListCommand::Delete);
  controller.StorageFailed(StorageFailure::Full, "");
  // The failure is still held back when the storage recovers, so it is dropped. The count of 4
  // includes this second question about deleting, and nothing after it.
  controller.StorageWorks();
  controller.DialogClosed(false);
  EXPECT_EQ(view.dialogs.size(), 4U) << "a failure since mended is not told";
  EXPECT_FALSE(controller.Waiting());

  // Nothing is open and the storage had recovered, so this one is shown at once.
  controller.StorageFailed(StorageFailure::Full, "");
  EXPECT_EQ(view.dialogs.back(), Error(std::string(kStorageFullError) + "."));
}

TEST_F(ListsTest, TheSiteListsFailureIsToldOnceAfterTheStartAndAfterAStorageFailure) {
  controller.SiteListsFailed(SiteListsFault::TooBig);
  EXPECT_TRUE(view.dialogs.empty()) << "not before the window's start";
  store.Add("Dyr.txt", kKat);
  controller.Init();
  Answer(Error(Ansi("Sidens ordlister i lister/ordlister.zip bruges ikke: filen er for stor (højst 16 MB, 1000 "
                    "lister og 32 MB udpakket). Du spiller videre med de lister, du har.")),
         true);
  EXPECT_FALSE(controller.Waiting());

  controller.ListCommandChosen(ListCommand::Delete);
  // The site's failure is reported first but shown last: once the question closes, the storage's
  // message goes before it. The two are held separately, so neither pushes the other out.
  controller.SiteListsFailed(SiteListsFault::Unreadable);
  controller.StorageFailed(StorageFailure::Full, "");
  EXPECT_EQ(view.dialogs.size(), 2U) << "held while the question is open";
  Answer(QuestionDialog("Vil du slette listen \"Dyr.txt\"?"), false);
  Answer(Error(std::string(kStorageFullError) + "."), true);
  Answer(Error(Ansi("Sidens ordlister i lister/ordlister.zip kan ikke læses: filen er ikke en hel .zip-fil. Du "
                    "spiller videre med de lister, du har.")),
         true);
  EXPECT_FALSE(controller.Waiting());
  EXPECT_EQ(view.dialogs.size(), 4U) << "each told once";
}

// Sharing. The page's packing is left out: the tests hand the payload back
// as if packed, which the link carries all the same.

// A page address that makes the link to `packed` exactly `length` long.
std::string AddressFor(std::size_t length, const std::string& packed) {
  // For 30 packed bytes the tail is 7 characters of mark and 40 of base64url, 47 in all. With the
  // 21 of the start, a length of 200 leaves 132 letters to fill in. The length must be at least
  // the tail and the start together, or the unsigned subtraction wraps round.
  const std::size_t tail = std::string_view("#liste=").size() + Base64UrlEncode(packed).size();
  const std::string start = "http://skole.example/";
  return start + std::string(length - tail - start.size(), 'a');
}

TEST_F(ListsTest, ShareShowsTheLinkWithItsQrCodeUpToWhatACodeHoldsAndRefusesALinkTooLong) {
  struct Case {
    std::size_t length;
    bool shown;
    bool qr_code;
  };
  // Each limit is tried at its last good value and one past it: 2953 bytes are the most a QR code
  // can hold, and 32000 characters the most a link may have.
  const Case cases[] = {{200, true, true}, {2953, true, true}, {2954, true, false}, {32000, true, false},
                        {32001, false, false}};
  store.Add("fugle.txt", "Ugle\r\n\r\nStork\r\n");
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // One controller runs through all the lengths, so the records are emptied each time for the
    // counts to be those of this round.
    view.shares.clear();
    view.dialogs.clear();
    view.to_pack.clear();
    controller.BoxEdited("Fugle");
    controller.ListCommandChosen(ListCommand::Share);
    ASSERT_EQ(view.to_pack, std::vector<std::string>{ListLinkPayload("fugle", "Ugle\r\n\r\nStork\r\n")})
        << "the name as the store has it";
    EXPECT_EQ(controller.Awaited(), Awaiting::Packing);
    // The press must change nothing while the packed data is awaited, or the link could be made
    // for another list than the one on the screen.
    controller.ButtonPressed();
    EXPECT_EQ(controller.Session().Category(), "Fugle") << "nothing else while the page packs";

    const std::string packed(30, 'p');
    // The page's address may carry an old fragment. It is cut off before the new one is added, so
    // "#old" does not count towards the length.
    controller.LinkPacked(packed, AddressFor(c.length, packed) + "#old");
    EXPECT_EQ(controller.Waiting(), !c.shown) << "the message, or nothing";
    if (!c.shown) {
      EXPECT_TRUE(view.shares.empty());
      Answer(MessageDialog(Ansi("Listen \"fugle\" er for stor til et link (32001 tegn; et link kan højst have "
                                "32000). Gem den på computeren med \"Gem på computeren…\", og del filen i stedet.")),
             true);
      continue;
    }
    ASSERT_EQ(view.shares.size(), 1U);
    const ListShare& share = view.shares[0];
    // The link must end in this list's data alone, and its size must be the one the case asked
    // for, which also checks the helper that made the address.
    EXPECT_EQ(share.link, AddressFor(c.length, packed) + "#liste=" + Base64UrlEncode(packed));
    EXPECT_EQ(share.link.size(), c.length);
    EXPECT_EQ(share.caption, "Del listen \"fugle\"");
    // The empty line in the list is not counted, so the text says 2 words for three lines.
    EXPECT_EQ(share.words, Ansi("Linket giver listen \"fugle\" med 2 ord. Den, der åbner det, bliver spurgt, om "
                                "listen skal tilføjes."));
    EXPECT_EQ(share.qr_code, c.qr_code);
    EXPECT_EQ(share.note, c.qr_code ? "" : Ansi("Linket er for langt til en QR-kode, men det virker: kopiér det, og "
                                                 "send det."));
    EXPECT_EQ(share.copied, "Linket er kopieret.");
    EXPECT_TRUE(view.dialogs.empty());
  }
  // Sharing stores no list and opens no link, so it must neither ask the browser to keep the lists
  // nor clear the page's address.
  EXPECT_EQ(view.forgotten, 0);
  EXPECT_EQ(view.kept, 0);
}

TEST_F(ListsTest, AListWithoutWordsIsNotSharedAndAFailedPackingIsTheErrorBox) {
  store.Add("Tom.txt", "\r\n   \r\n");
  Start();
  controller.BoxEdited("tom");
  controller.ListCommandChosen(ListCommand::Share);
  // The lack of words is found before the page is asked to pack. The list has bytes, but only
  // spaces and line ends.
  EXPECT_TRUE(view.to_pack.empty());
  Answer(MessageDialog("Listen \"Tom\" har ingen ord at dele."), true);

  controller.BoxEdited("Dyr");
  controller.ListCommandChosen(ListCommand::Share);
  ASSERT_EQ(view.to_pack.size(), 1U);
  // No packed data means the page could not pack. The address that comes with it is of no use, and
  // no link is shown.
  controller.LinkPacked(std::nullopt, "http://skole.example/");
  Answer(Error("Linket til listen kan ikke laves her."), true);
  EXPECT_TRUE(view.shares.empty());
  EXPECT_FALSE(controller.Waiting());
}

TEST_F(ListsTest, AListWhoseNameNoReceiverTakesGetsNoLinkButTheReason) {
  struct Case {
    const char* name;
    const char* reason;
  };
  // The store can hold lists of these names, as they are put there directly, but the receiver's
  // check of a link would refuse them. Sharing runs into the same reasons on the sender's side,
  // where the player can still rename the list.
  const Case cases[] = {
      {"Con", "navnet hører til en enhed i Windows"},
      {"..", "navnet må ikke indeholde \"..\""},
      {"a<b", "navnet må ikke indeholde \"<\""},
      {"Fugle.", "navnet må ikke ende med punktum eller mellemrum"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.dialogs.clear();
    store.Add(std::string(c.name) + ".txt", "Ugle\r\n");
    controller.BoxEdited(c.name);
    controller.ListCommandChosen(ListCommand::Share);
    EXPECT_TRUE(view.to_pack.empty()) << "nothing packed";
    Answer(MessageDialog(Ansi("Listen \"" + std::string(c.name) +
                              "\" kan ikke deles med et link, for et link kan ikke give en liste med det navn: " +
                              c.reason +
                              ". Giv listen et andet navn, eller gem den på computeren med \"Gem på computeren…\", "
                              "og del filen i stedet.")),
           true);
    EXPECT_TRUE(view.shares.empty()) << "no link, no QR code";
    EXPECT_FALSE(controller.Waiting());
  }
}

// The fragment of a link that carries this payload, unpacked as it is.
std::string Fragment(const std::string& payload) { return "#liste=" + Base64UrlEncode(payload); }

TEST_F(ListsTest, ALinkShowsTheListAndAddsItOnlyOnOkAndThenPlaysIt) {
  // The words are in small letters, so it shows that the stored list keeps them as sent, although
  // the game raises the first letter.
  const std::string bytes = "gr\xE5" "and\r\nravn\r\nugle\r\nstork\r\nhejre\r\nsvane\r\n";
  const std::string payload = ListLinkPayload("Fugle", bytes);
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    MemoryStore store;
    PageView view;
    Form1Controller controller(view, store, services, "Ordfange", &view);
    store.Add("Dyr.txt", kKat);
    controller.Init();

    controller.LinkOpened(Fragment(payload));
    // The page gets the bytes that the base64url stood for, not the text of the link. The test
    // then gives them back as if they had been unpacked.
    ASSERT_EQ(view.to_unpack, std::vector<std::string>{payload});
    EXPECT_EQ(controller.Awaited(), Awaiting::Packing);
    controller.LinkUnpacked(LinkUnpacking::Unpacked, payload);
    ASSERT_EQ(view.dialogs, std::vector<Dialog>{SafeQuestionDialog(
                                Ansi("Linket giver listen \"Fugle\" med 6 ord.\n\nVil du tilføje listen?\n\nOK: "
                                     "tilføj den.\nAnnuller: tilføj ingen liste."))})
        << "Annuller the default; none of the words it is to hide";
    EXPECT_TRUE(view.dialogs[0].SafeDefault);
    EXPECT_EQ(store.Files.size(), 1U) << "not before the answer";
    // The link stays in the address until the player has answered, so a page loaded again before
    // that would still have it.
    EXPECT_EQ(view.forgotten, 0);
    controller.DialogClosed(ok);

    EXPECT_FALSE(controller.Waiting());
    // Both answers finish with the link, so it is forgotten on Cancel as well and is not asked
    // about again.
    EXPECT_EQ(view.forgotten, 1);
    EXPECT_EQ(view.dialogs.size(), 1U);
    if (!ok) {
      EXPECT_EQ(store.Files.size(), 1U);
      EXPECT_EQ(controller.Session().Category(), "Dyr");
      continue;
    }
    ASSERT_EQ(store.Files.size(), 2U);
    EXPECT_EQ(store.Files.back().name, "Fugle.txt");
    EXPECT_EQ(store.Files.back().bytes, bytes) << "byte for byte";
    EXPECT_EQ(view.kept, 1);
    EXPECT_EQ(controller.Session().Category(), "Fugle") << "played at once";
    // The game draws a word from the list and raises its first letter, so it is folded back to
    // small letters before it is looked for in the bytes.
    EXPECT_NE(bytes.find(FoldCase(controller.Session().game().CurrentWord())), std::string::npos);
  }
}

TEST_F(ListsTest, ALinkedListOfANameThatExistsReplacesItOnOkAndOtherwiseStandsBesideIt) {
  // The name arrives in capitals and becomes "Fugle" when it is read; that finds the store's
  // "fugle.txt", which has yet another spelling.
  const std::string payload = ListLinkPayload("FUGLE", "Ravn\r\n");
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    MemoryStore store;
    PageView view;
    Form1Controller controller(view, store, services, "Ordfange", &view);
    store.Add("Dyr.txt", kKat);
    store.Add("fugle.txt", "Ugle\r\n");
    // Makes the first numbered name taken, so the list from the link must be offered as "Fugle 3".
    store.Add("Fugle 2.txt", "Stork\r\n");
    controller.Init();

    controller.LinkOpened(Fragment(payload));
    controller.LinkUnpacked(LinkUnpacking::Unpacked, payload);
    // This OK only says yes to adding the list. The name is taken, so a second question follows
    // before anything is stored.
    controller.DialogClosed(true);
    ASSERT_EQ(view.dialogs.size(), 2U);
    EXPECT_EQ(view.dialogs.back(),
              SafeQuestionDialog("Der findes allerede en liste \"fugle.txt\". Vil du erstatte den med listen fra "
                             "linket?\n\nOK: erstat den.\nAnnuller: behold begge; listen fra linket kommer til at "
                             "hedde \"Fugle 3\"."));
    EXPECT_EQ(store.Find("Fugle")->bytes, "Ugle\r\n") << "not before the answer";
    EXPECT_EQ(view.forgotten, 0);
    controller.DialogClosed(ok);

    EXPECT_FALSE(controller.Waiting());
    EXPECT_EQ(view.forgotten, 1);
    EXPECT_EQ(view.kept, 1);
    EXPECT_EQ(store.Find("Fugle 2")->bytes, "Stork\r\n");
    if (ok) {
      EXPECT_EQ(store.Files.size(), 3U);
      EXPECT_EQ(store.Find("Fugle")->name, "fugle.txt") << "the list keeps its name";
      EXPECT_EQ(store.Find("Fugle")->bytes, "Ravn\r\n");
      EXPECT_EQ(controller.Session().Category(), "Fugle");
    } else {
      EXPECT_EQ(store.Files.size(), 4U);
      EXPECT_EQ(store.Find("Fugle")->bytes, "Ugle\r\n");
      EXPECT_EQ(store.Find("Fugle 3")->bytes, "Ravn\r\n");
      // On Cancel the game moves to the new list under its own name, so the player still gets to
      // play what the link brought.
      EXPECT_EQ(controller.Session().Category(), "Fugle 3");
    }
    EXPECT_EQ(controller.Session().game().CurrentWord(), "Ravn");
  }
}

TEST(ListsLinks, ALinkThatBringsNoListIsToldAndNothingIsStored) {
  struct Case {
    const char* what;
    std::string fragment;
    LinkUnpacking unpacking;  // when the fragment is unpacked
    std::string payload;      // what that gives
    std::string error;
  };
  // Makes a payload that is right in all but the name it is given, so the name is the only thing
  // that can be refused.
  const auto good = [](const std::string& name) { return ListLinkPayload(name, "Ugle\r\n"); };
  // The data here does not matter: the fragment only has to pass the check of its characters,
  // after which the case itself decides what the page answers.
  const std::string any = Fragment("x");
  // The link is checked in stages: its characters, the unpacking, the payload, the name and the
  // words, and each has its own text. A control character in a name is shown as "?", and the name
  // of 121 letters is cut to 40 and an ellipsis, so the box stays readable. In "../../Fugle" the
  // slash is reported rather than the two full stops.
  const Case cases[] = {
      {"not base64url", "#liste=Zm9v+YmFy", LinkUnpacking::Unpacked, "",
       "Linket kan ikke læses: det indeholder tegn, som et link til en liste ikke har. Ingen liste er gemt."},
      {"markup in the link", "#liste=<b>Fugle</b>", LinkUnpacking::Unpacked, "",
       "Linket kan ikke læses: det indeholder tegn, som et link til en liste ikke har. Ingen liste er gemt."},
      {"cut short", any, LinkUnpacking::CutShort, "",
       "Linket er ikke helt: det er blevet afkortet undervejs. Bed om hele linket. Ingen liste er gemt."},
      {"not deflate", any, LinkUnpacking::NotPacked, "",
       "Linket kan ikke pakkes ud: det er ødelagt eller ikke lavet af Ordfange. Ingen liste er gemt."},
      {"over 1 MB", any, LinkUnpacking::TooBig, "",
       "Listen i linket er for stor: over 1 MB, når den er pakket ud. Ingen liste er gemt."},
      {"no packer", any, LinkUnpacking::Failed, "",
       "Linket kan ikke pakkes ud her: browseren kunne ikke hente det, der skal til. Prøv igen senere. Ingen liste er "
       "gemt."},
      {"a newer version", any, LinkUnpacking::Unpacked, "\x02" "Fugle",
       "Linket er lavet af en nyere udgave af Ordfange. Genindlæs siden, og åbn linket igen. Ingen liste er gemt."},
      {"no name", any, LinkUnpacking::Unpacked, good(""),
       "Linket giver ingen liste: listens navn mangler. Ingen liste er gemt."},
      {"a path", any, LinkUnpacking::Unpacked, good("../../Fugle"),
       "Listen i linket kan ikke hedde \"../../Fugle\": navnet må ikke indeholde \"/\". Ingen liste er gemt."},
      {"a Windows path", any, LinkUnpacking::Unpacked, good("C:\\Fugle"),
       "Listen i linket kan ikke hedde \"C:\\Fugle\": navnet må ikke indeholde \"\\\". Ingen liste er gemt."},
      {"two full stops", any, LinkUnpacking::Unpacked, good(".."),
       "Listen i linket kan ikke hedde \"..\": navnet må ikke indeholde \"..\". Ingen liste er gemt."},
      {"a control character", any, LinkUnpacking::Unpacked, good("Fu\x1Bgle"),
       "Listen i linket kan ikke hedde \"Fu?gle\": navnet må ikke indeholde styretegn. Ingen liste er gemt."},
      {"a device", any, LinkUnpacking::Unpacked, good("aux"),
       "Listen i linket kan ikke hedde \"aux\": navnet hører til en enhed i Windows. Ingen liste er gemt."},
      {"too long", any, LinkUnpacking::Unpacked, good(std::string(121, 'x')),
       "Listen i linket kan ikke hedde \"" + std::string(40, 'x') +
           "…\": navnet er for langt. Ingen liste er gemt."},
      {"markup in the name", any, LinkUnpacking::Unpacked, good("<img src=x onerror=alert(1)>"),
       "Listen i linket kan ikke hedde \"<img src=x onerror=alert(1)>\": navnet må ikke indeholde \"<\". Ingen "
       "liste er gemt."},
      {"no words", any, LinkUnpacking::Unpacked, ListLinkPayload("Fugle", "\r\n \r\n"),
       "Listen \"Fugle\" i linket har ingen ord. Ingen liste er gemt."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore store;
    ScriptedServices services;
    PageView view;
    Form1Controller controller(view, store, services, "Ordfange", &view);
    store.Add("Dyr.txt", kKat);
    controller.Init();
    const std::string word = controller.Session().game().CurrentWord();

    controller.LinkOpened(c.fragment);
    // The first two cases are refused by their characters, so the page is never asked to unpack
    // and must not be made to answer.
    if (!view.to_unpack.empty()) controller.LinkUnpacked(c.unpacking, c.payload);
    ASSERT_EQ(view.dialogs, std::vector<Dialog>{Error(Ansi(c.error))});
    // While the error box is open the link is still in the address; closing the box is what lets
    // it go.
    EXPECT_EQ(view.forgotten, 0);
    controller.DialogClosed(true);
    EXPECT_FALSE(controller.Waiting());
    EXPECT_EQ(view.forgotten, 1);
    ASSERT_EQ(store.Files.size(), 1U) << "nothing stored";
    EXPECT_EQ(store.Files[0].bytes, kKat);
    EXPECT_EQ(view.kept, 0);
    EXPECT_EQ(controller.Session().game().CurrentWord(), word) << "the game plays on";
  }
}

TEST(ListsLinks, AFragmentOfAnotherKindIsLeftAloneAndALinkWaitsForTheDialogBeforeIt) {
  MemoryStore store;
  ScriptedServices services;
  PageView view;
  Form1Controller controller(view, store, services, "Ordfange", &view);
  store.Add("Dyr.txt", kKat);
  controller.StorageFailed(StorageFailure::Unavailable, {});
  const std::string payload = ListLinkPayload("Fugle", "Ugle\r\n");
  // Both the storage's failure and the link come before the window has started, so the controller
  // has two things to hold. They are then taken one at a time, the message first and the unpacking
  // after it.
  controller.LinkOpened(Fragment(payload));
  controller.Init();
  ASSERT_EQ(view.dialogs.size(), 1U) << "the storage's message first";
  EXPECT_TRUE(view.to_unpack.empty());
  controller.DialogClosed(true);
  EXPECT_EQ(view.to_unpack, std::vector<std::string>{payload});
  controller.LinkUnpacked(LinkUnpacking::Unpacked, payload);
  EXPECT_EQ(view.dialogs.size(), 2U);
  // Declining the list lets the link go, which is the one forgotten link counted at the end.
  controller.DialogClosed(false);

  // Fragments without the list's mark belong to the page. They open no dialog, ask for no
  // unpacking and are not cleared from the address, so the three counts below stay as they were.
  for (const char* other : {"", "#", "#top", "#listen=abc"}) {
    controller.LinkOpened(other);
    EXPECT_FALSE(controller.Waiting()) << other;
  }
  EXPECT_EQ(view.to_unpack.size(), 1U);
  EXPECT_EQ(view.forgotten, 1);
  EXPECT_EQ(view.dialogs.size(), 2U);
}

}  // namespace
