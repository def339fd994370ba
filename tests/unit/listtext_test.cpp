// A list as an editor of the window's own shows it and saves it, the
// category an imported file's name stands for, and the texts of the lists'
// actions and of the browser's storage as the player reads them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/catalogue.hpp"
#include "core/listtext.hpp"
#include "core/text.hpp"
#include "core/wordlist.hpp"

namespace {

// The result is Windows-1252 text in which each line that holds something is ended by one LF, the
// last line too. The encoding is settled line by line: in the case with one line of each, the
// first is DOS, the second UTF-8 and the third Windows-1252. A hex escape runs on through the hex
// digits after it, so "\xF8" "er" is split to keep the e out of the byte.
TEST(EditorText, ShowsEachLineDecodedAsTheGameReadsIt) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // In the UTF-16 case the length 16 counts the mark and seven characters of two bytes each: G, r,
  // æ, s, CR, LF and a no-break space. That space is alone on the last line, which is therefore
  // blank and dropped. The length must be given because the text is full of NUL bytes.
  const Case cases[] = {
      {"Windows-1252 with CR LF", "Gr\xE6s\r\nK\xF8" "er\r\n", "Gr\xE6s\nK\xF8" "er\n"},
      {"UTF-8, with its mark at the start", "\xEF\xBB\xBF" "Gr\xC3\xA6s\n\xC3\x85l", "Gr\xE6s\n\xC5l\n"},
      {"DOS letters", "Gr\x91s\r\n\x9B" "l\r\n", "Gr\xE6s\n\xF8l\n"},
      {"one line of each, as an old and a new editor leave them", "\x86l\r\n\xC3\xB8l\r\nM\xE5ne\r\n",
       "\xE5l\n\xF8l\nM\xE5ne\n"},
      {"a character Windows-1252 lacks", "\xC5\x81\xC3\xB3" "d\xC5\xBA\n", "?\xF3" "d?\n"},
      {"empty and blank lines, and every byte below 32 ends a line", "\r\n  \r\nKo\tHest\x1A\n\nGris   ",
       "Ko\nHest\nGris   \n"},
      {"words keep their letter case", "kat\r\nSORT KAT\r\n", "kat\nSORT KAT\n"},
      {"the mark at the start of a later line, where two files were joined", "Ko\r\n\xEF\xBB\xBF" "Ged",
       "Ko\nGed\n"},
      {"UTF-16 with its mark, as Notepad saves \"Unicode\"", std::string("\xFF\xFEG\0r\0\xE6\0s\0\r\0\n\0\xA0\0", 16),
       "Gr\xE6s\n"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorText(c.bytes), c.text) << c.what;
}

// Goes the other way from EditorText: LF, CR LF or a tab ends a line, CR LF is written, and blank
// lines are dropped. "Ko\r\nGed\r\n" therefore gains no extra line between CR and LF, and a last
// line with no break gets one. Spaces around a word are kept, front and back.
TEST(ListBytes, WritesEachLineAsTheGameWritesAList) {
  struct Case {
    const char* what;
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"lines ended by LF", "Gr\xE6s\nK\xF8" "er\n", "Gr\xE6s\r\nK\xF8" "er\r\n"},
      {"the last line without its break", "Ko\nGed", "Ko\r\nGed\r\n"},
      {"CR LF from a browser's text field", "Ko\r\nGed\r\n", "Ko\r\nGed\r\n"},
      {"empty and blank lines left out", "\n\n   \nKo\n\n", "Ko\r\n"},
      {"a tab ends a line, as the game reads it", "Ko\tHest\n", "Ko\r\nHest\r\n"},
      {"words as written: spaces and letter case kept", " sort kat \n", " sort kat \r\n"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ListBytes(c.text), c.bytes) << c.what;
}

// The bytes may change but the words may not. The file mixes a mark, UTF-8, a DOS letter, an empty
// line and a last line with no break; saving leaves plain Windows-1252 lines. Both versions then
// go through the game's reader, and the word lists must be equal.
TEST(ListBytes, WhatTheEditorShowsIsSavedAsTheSameWords) {
  const std::string file = "\xEF\xBB\xBF" "Gr\xC3\xA6s\n\r\nK\x9B\r\n\xC3\x85l  \r\nGed";
  const std::string saved = ListBytes(EditorText(file));
  EXPECT_EQ(saved, "Gr\xE6s\r\nK\xF8\r\n\xC5l  \r\nGed\r\n");
  WordListReader before;
  before.Feed(file);
  WordListReader after;
  after.Feed(saved);
  EXPECT_EQ(after.Finish().Words, before.Finish().Words);
}

// The folders go first, up to the last slash of either kind, then ".txt" in any case, and what is
// left is normalised: "lister/dyr/fisk.txt" becomes "fisk.txt" and then "Fisk". Nothing comes back
// when the last extension is another one, or when only spaces or no name at all remain before it.
TEST(ImportedCategory, IsTheNameWithoutTxtNormalisedOrNothing) {
  struct Case {
    std::string name;
    std::optional<std::string> category;
  };
  const Case cases[] = {
      {"Fugle.txt", "Fugle"},
      {"fugle.TXT", "Fugle"},
      {"sorte katte.Txt", "Sorte Katte"},
      {"\xF8" "sters\xF8.txt", "\xD8sters\xF8"},
      {"mappe/Fugle.txt", "Fugle"},
      {"lister/dyr/fisk.txt", "Fisk"},
      {"lister\\fisk.txt", "Fisk"},
      {"Fugle.txt.bak", std::nullopt},
      {"Fugle.text", std::nullopt},
      {"Fugle", std::nullopt},
      {"noter.txt/", std::nullopt},
      {".txt", std::nullopt},
      {"mappe/.txt", std::nullopt},
      {"   .txt", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ImportedCategory(c.name), c.category) << c.name;
}

// Each text against what the player reads, written here in UTF-8.
TEST(ListsTexts, ReadAsThePlayerReadsThem) {
  struct Case {
    std::string text;
    const char* reads;
  };
  // ListFileError takes the category and adds ".txt" itself, while the other functions here that
  // name a file take its whole name. The error's name picks the reason in the sentence, and one
  // with no reason of its own, such as "invalid zip data", ends in the general one about an
  // unknown error.
  const Case cases[] = {
      {NotAListFileError("noter.md"),
       "Filen \"noter.md\" er ikke en ordliste: kun filer, hvis navn ender på .txt, kan hentes"},
      {ReplaceListQuestion("Dyr.txt"), "Listen \"Dyr.txt\" findes allerede. Vil du erstatte den med den hentede fil?"},
      {ListsImportedMessage({"Fugle.txt"}), "Listen \"Fugle.txt\" er hentet."},
      {ListsImportedMessage({"Fugle.txt", "Dyr.txt", "\xD8l.txt"}),
       "Listerne \"Fugle.txt\", \"Dyr.txt\", \"Øl.txt\" er hentet."},
      {DeleteListQuestion("Dyr.txt"), "Vil du slette listen \"Dyr.txt\"?"},
      {ListFileError(ListOperation::Delete, "Dyr", FileErrorText(FileError::AccessDenied)),
       "Filen \"Dyr.txt\" kan ikke slettes: adgang nægtet"},
      {std::string(kNoCategoryChosen), "Der er ikke valgt noget område"},
      {std::string(kNoListsToSave), "Der er ingen lister at gemme."},
      {std::string(kNoStorageMessage),
       "Browseren lader ikke Ordfange gemme noget (måske et privat vindue, eller lager slået fra). "
       "Du kan spille og lave lister, men de er væk, når siden lukkes."},
      {std::string(kStorageFullError),
       "Browserens lager er fuldt, så listerne kan ikke gemmes. Dine ændringer gælder, til siden lukkes. "
       "Slet lister, du ikke bruger, eller giv plads i browseren, og prøv igen"},
      {StorageFailedError("InvalidStateError"),
       "Listerne kan ikke gemmes i browserens lager: browserens lager er lukket eller ikke klar; genindlæs siden. "
       "Dine ændringer gælder, til siden lukkes"},
      {UnreadableFileError("Fugle.zip", "CorruptZip"),
       "Filen \"Fugle.zip\" kan ikke læses: den er ikke en hel .zip-fil; den er ødelagt eller af en anden slags"},
      {UnreadableFileError("Fugle.txt", "NotReadableError"),
       "Filen \"Fugle.txt\" kan ikke læses: browseren kan ikke læse filen; den er måske flyttet, slettet eller i brug"},
      {UnreadableFileError("Fugle.txt", "RangeError"),
       "Filen \"Fugle.txt\" kan ikke læses: filen er for stor til, at browseren kan have den i hukommelsen"},
      {StorageFailedError("invalid zip data"),
       "Listerne kan ikke gemmes i browserens lager: en ukendt fejl i browseren. Dine ændringer gælder, til siden "
       "lukkes"},
      {ListsStorageText(ListsKeeping::KeptForGood), "Listerne er gemt i browseren og bliver der, til du sletter dem."},
      {ListsStorageText(ListsKeeping::MayBeCleared),
       "Listerne er gemt i browseren, men browseren kan slette dem, hvis den mangler plads. "
       "Gem dem på computeren med \"Gem alle lister…\"."},
      {ListsStorageText(ListsKeeping::NotKept),
       "Browseren gemmer ikke listerne: de er væk, når siden lukkes. Gem dem på computeren med \"Gem alle lister…\"."},
      {std::string(kImportItem), "Hent fra fil…"},
      {std::string(kDownloadItem), "Gem på computeren…"},
      {std::string(kEditItem), "Ret listen…"},
      {std::string(kDeleteItem), "Slet listen…"},
      {std::string(kSaveAllItem), "Gem alle lister…"},
  };
  // Ansi turns the UTF-8 of this source into Windows-1252, the encoding the texts are in, so the
  // "\xD8l.txt" passed in above matches the "Øl.txt" written in the expected sentence.
  for (const Case& c : cases) EXPECT_EQ(c.text, Ansi(c.reads));
}

}  // namespace
