/*
 * Makes and recognises the file names of lists and words the player's Danish messages, in
 * Windows-1252 except where a function's name ends in Utf8. The functions set their arguments into
 * fixed phrases and keep no state between calls, so they can be called in any order. Small helpers
 * do the quoting, the joining of names and the speaking of single characters. Reasons, such as
 * those from BrowserErrorText, begin in lower case and have no full stop, because the messages set
 * them after a colon.
 */
#include "catalogue.hpp"

#include <algorithm>

#include "cp1252.hpp"
#include "game.hpp"
#include "wordlist.hpp"

// The category goes in unchecked and unchanged: "Dyr" gives "Dyr.txt", and an empty category gives
// the bare ".txt".
std::string ListFileName(std::string_view category) {
  std::string name;
  name.reserve(category.size() + kListExtension.size());
  name += category;
  name += kListExtension;
  return name;
}

bool HasListExtension(std::string_view file_name) {
  // Without this test the unsigned subtraction below would wrap round for a name shorter than the
  // extension, and substr would throw. The bare ".txt" is just long enough and passes.
  if (file_name.size() < kListExtension.size()) return false;
  const std::string_view tail = file_name.substr(file_name.size() - kListExtension.size());
  // The extension is plain ASCII, so only A-Z fold.
  return std::equal(tail.begin(), tail.end(), kListExtension.begin(), [](char c, char wanted) {
    // Only the file's own character is folded, since kListExtension is already in lower case. In
    // "DYR.TXT" the "T" becomes "t" and matches, while the "." is compared as it is.
    return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == wanted;
  });
}

namespace {

// A character as a listener hears it best: punctuation by its name, which
// screen readers would otherwise often leave out; anything else as it is.
std::string SpokenCharacter(unsigned char c) {
  switch (c) {
    case '.': return "punktum";
    case ',': return "komma";
    case '-': return "bindestreg";
    case '\'': return "apostrof";
    // The literal is in two pieces because a hex escape takes in every hex digit after it: in one
    // piece, the "b" would be read as part of \xE5. The other split literals are split for the
    // same reason.
    case '!': return "udr\xE5" "bstegn";
    case '?': return "sp\xF8rgsm\xE5lstegn";
    case ':': return "kolon";
    case ';': return "semikolon";
    case '&': return "og-tegn";
    case '/': return "skr\xE5streg";
    case '"': return "anf\xF8rselstegn";
    case '(': return "venstre parentes";
    case ')': return "h\xF8jre parentes";
    default: break;
  }
  // A control key (Backspace, Enter) can match too; it has no name to read.
  if (c < ' ') return {};
  return std::string(1, static_cast<char>(c));
}

// "Rigtigt: a." and the like; a key without a name is left out.
std::string Judged(std::string_view verdict, unsigned char key) {
  const std::string spoken = SpokenCharacter(key);
  // The verdict and "q" give "Forkert: q."; a key such as Backspace, whose spoken form is empty,
  // gives "Forkert." with no colon left hanging.
  return std::string(verdict) + (spoken.empty() ? "." : ": " + spoken + ".");
}

}  // namespace

std::string WrongGuessAnnouncement(unsigned char key, int misses) {
  return Judged("Forkert", key) + " " + std::to_string(misses) + " af " + std::to_string(kMaxMisses) + ".";
}

std::string RightGuessAnnouncement(unsigned char key, std::string_view word, std::string_view shown) {
  return Judged("Rigtigt", key) + " " + SpokenWord(word, shown) + ".";
}

std::string RepeatedGuessAnnouncement(unsigned char key) { return Judged("Allerede g\xE6ttet", key); }

std::string NewWordAnnouncement(std::string_view category, std::string_view word) {
  std::size_t words = 0;
  std::size_t letters = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == ' ') continue;
    ++letters;
    // A word is counted at its first character, the one at the start or just after a space, so
    // doubled, leading or trailing spaces add no words. "sort kat" counts at "s" and at "k": 2
    // words and 7 letters.
    if (i == 0 || word[i - 1] == ' ') ++words;
  }
  std::string text = "Nyt ord";
  if (!category.empty()) text += " fra " + std::string(category);
  text += ": ";
  // The number of words is told only for a phrase; a single word gets its letters alone.
  // Punctuation counts among the letters, because only spaces are passed over.
  if (words > 1) text += std::to_string(words) + " ord, ";
  text += std::to_string(letters) + (letters == 1 ? " bogstav." : " bogstaver.");
  return text;
}

// Separators are written before a place, not after it, so nothing trails at the end. With the word
// "ko bi" and ".o .." shown, the result is "streg, o, mellemrum, streg, streg".
std::string SpokenWord(std::string_view word, std::string_view shown) {
  std::string spoken;
  bool space_before = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == ' ') {
      // A space is only remembered here and spoken with the next place. Leading spaces are
      // therefore dropped, trailing ones never spoken, and several in a row read as one
      // "mellemrum".
      space_before = !spoken.empty();
      continue;
    }
    if (!spoken.empty()) spoken += space_before ? ", mellemrum, " : ", ";
    space_before = false;
    // A "." of the word itself is shown from the start, as it is.
    const bool hidden = i >= shown.size() || shown[i] != word[i];
    std::string place = hidden ? "streg" : SpokenCharacter(static_cast<unsigned char>(word[i]));
    // A shown character without a spoken form is read as "streg" too, so that each place other
    // than a space is heard and the listener's count stays right.
    spoken += place.empty() ? "streg" : place;
  }
  return spoken;
}

std::string ListFilePhrase(std::string_view category) { return "Filen \"" + ListFileName(category) + "\""; }

std::string MissingListQuestion(std::string_view category) {
  return ListFilePhrase(category) + " findes ikke. Vil du lave filen nu?";
}

std::string EmptyListQuestion(std::string_view category) {
  return ListFilePhrase(category) + " er tom. Vil du redigere filen nu?";
}

// Expects word_count to be above kMaxWords, since the difference is given as the number dropped: a
// list of kMaxWords + 5 words reads "Resten (5)".
std::string TooManyWordsMessage(std::string_view category, std::int64_t word_count) {
  return ListFilePhrase(category) + " Indeholder mere end " + std::to_string(kMaxWords) + " ord. Resten (" +
         std::to_string(word_count - kMaxWords) + ") droppes";
}

std::string TooBigListMessage(std::string_view category) {
  return ListFilePhrase(category) + " er for stor (2 GB eller mere)";
}

std::string TooLongListMessage(std::string_view category) {
  // Shifting right by 20 bits divides by 1048576 and drops the remainder, so the limit is told in
  // whole MB.
  return ListFilePhrase(category) + " er for stor: en ordliste kan h\xF8jst fylde " +
         std::to_string(kMaxListBytes >> 20) + " MB. Der er ikke valgt et nyt ord";
}

// A const pointer at namespace scope would be private to this source file by itself; the extern
// declaration in catalogue.hpp, included above, is what lets other files link to it.
const char* const kCategoryNotInCodePage =
    "Navnet kan ikke bruges til en ordliste. En listes navn kan kun have bogstaverne A-Z, \xC6, \xD8, \xC5 "
    "og de andre bogstaver fra vesteurop\xE6iske sprog (som \xC9, \xDC og \xD1), tal, mellemrum og "
    "almindelige tegn; ikke bogstaver fra fx det gr\xE6ske, russiske eller arabiske alfabet";

// The switch has no default, so a compiler that checks switches over enums can warn when a
// FileError is added without a text. The return after it answers for a value outside the enum.
std::string FileErrorText(FileError error) {
  switch (error) {
    case FileError::NotFound: return "filen findes ikke";
    case FileError::FolderNotFound: return "mappen findes ikke";
    case FileError::AccessDenied: return "adgang n\xE6gtet";
    case FileError::IsFolder: return "det er en mappe";
    case FileError::NotAFolder: return "en del af stien er ikke en mappe";
    case FileError::NotRegularFile: return "det er ikke en almindelig fil";
    case FileError::Exists: return "der findes en fil med det navn";
    case FileError::ReadOnlyDrive: return "drevet er skrivebeskyttet";
    case FileError::DiskFull: return "disken er fuld";
    case FileError::QuotaExceeded: return "diskkvoten er opbrugt";
    case FileError::FileTooBig: return "filen er for stor";
    case FileError::NameTooLong: return "navnet er for langt";
    case FileError::InvalidName: return "navnet er ugyldigt";
    case FileError::ControlCharacterInName: return "navnet m\xE5 ikke indeholde styretegn";
    case FileError::DeviceName: return "navnet h\xF8rer til en enhed i Windows";
    case FileError::TooManyLinks: return "for mange symbolske links";
    case FileError::TooManyOpenFiles: return "for mange \xE5" "bne filer";
    case FileError::DiskFault: return "fejl ved l\xE6sning eller skrivning p\xE5 disken";
    case FileError::InUse: return "filen er i brug";
  }
  return "ukendt fejl";
}

// The caller's message has already named the file or folder, so "filen" would be one subject too
// many. Only NotFound differs; the other reasons come from FileErrorText unchanged.
std::string NamedFileErrorText(FileError error) {
  return error == FileError::NotFound ? "findes ikke" : FileErrorText(error);
}

// The first literal is made a std::string before c is added, because adding a char to a plain
// literal would move a pointer instead of joining text.
std::string ForbiddenCharacterText(char c) { return std::string("navnet m\xE5 ikke indeholde \"") + c + "\""; }

// The verbs are passive forms that fit after "kan ikke". Read, "Dyr" and the reason "adgang
// n\xE6gtet" give: Filen "Dyr.txt" kan ikke l\xE6ses: adgang n\xE6gtet.
std::string ListFileError(ListOperation operation, std::string_view category, std::string_view reason) {
  const char* verb = "";
  switch (operation) {
    case ListOperation::Open: verb = "\xE5" "bnes"; break;
    case ListOperation::Read: verb = "l\xE6ses"; break;
    case ListOperation::Create: verb = "oprettes"; break;
    case ListOperation::Write: verb = "skrives"; break;
    case ListOperation::Save: verb = "gemmes"; break;
    case ListOperation::Delete: verb = "slettes"; break;
  }
  return ListFilePhrase(category) + " kan ikke " + verb + ": " + std::string(reason);
}

namespace {

// Adds no extension, unlike ListFilePhrase, so callers pass either a whole file name or a bare
// category, whichever the message is to show.
std::string Quoted(std::string_view file_name) { return "\"" + std::string(file_name) + "\""; }

}  // namespace

std::string NotAListFileError(std::string_view file_name) {
  return "Filen " + Quoted(file_name) + " er ikke en ordliste: kun filer, hvis navn ender p\xE5 .txt, kan hentes";
}

// Looks the kind up by exact, case-sensitive comparison. The texts are parts of sentences, to be
// set after a colon by UnreadableFileError and StorageFailedError, so a new entry needs the same
// form: no capital first and no full stop.
std::string BrowserErrorText(std::string_view kind) {
  struct Reason {
    std::string_view kind;
    std::string_view text;
  };
  static constexpr Reason kReasons[] = {
      {"QuotaExceededError", "browserens lager er fuldt"},
      {"InvalidStateError", "browserens lager er lukket eller ikke klar; genindl\xE6s siden"},
      {"NotFoundError", "filen eller lageret findes ikke l\xE6ngere"},
      {"NotReadableError", "browseren kan ikke l\xE6se filen; den er m\xE5ske flyttet, slettet eller i brug"},
      {"NotAllowedError", "browseren tillader det ikke"},
      {"SecurityError", "browseren tillader det ikke her"},
      {"AbortError", "det blev afbrudt"},
      {"UnknownError", "browseren kunne ikke skrive til sit lager"},
      {"VersionError", "lageret er lavet af en nyere udgave af Ordfange; genindl\xE6s siden"},
      {"DataCloneError", "browseren kunne ikke gemme dataene"},
      {"ConstraintError", "browserens lager afviste det"},
      {"TransactionInactiveError", "browserens lager afviste det"},
      {"ReadOnlyError", "browserens lager kan kun l\xE6ses"},
      {"EncodingError", "filen kan ikke l\xE6ses som tekst"},
      {"RangeError", "filen er for stor til, at browseren kan have den i hukommelsen"},
      {"TypeError", "browseren kunne ikke behandle filen"},
      {"CorruptZip", "den er ikke en hel .zip-fil; den er \xF8" "delagt eller af en anden slags"},
      {"UnsupportedZip", "den er pakket p\xE5 en m\xE5" "de, som Ordfange ikke kan pakke ud"},
      {"FileTooBig", "filen er for stor til at v\xE6re ordlister"},
      {"ZipNotLoaded", "browseren kunne ikke hente det, der skal til for at pakke den ud; pr\xF8v igen senere"},
  };
  for (const Reason& reason : kReasons) {
    if (reason.kind == kind) return std::string(reason.text);
  }
  return "en ukendt fejl i browseren";
}

std::string UnreadableFileError(std::string_view file_name, std::string_view kind) {
  return "Filen " + Quoted(file_name) + " kan ikke l\xE6ses: " + BrowserErrorText(kind);
}

// Both numbers come from the caller; nothing is counted or compared here.
std::string TooManyListsInArchiveError(std::string_view archive_name, std::size_t lists, std::size_t most) {
  return "Filen " + Quoted(archive_name) + " har " + std::to_string(lists) + " lister, og Ordfange henter h\xF8jst " +
         std::to_string(most) + " fra \xE9n fil. Ingen af dem er hentet. Del dem op i flere, mindre filer";
}

// The last sentence says that none were fetched beyond those that already had been, so it also
// holds when some lists were stored before the limit was met.
std::string ArchiveTooBigError(std::string_view archive_name, std::size_t largest_mb) {
  return "Listerne i filen " + Quoted(archive_name) + " fylder mere end " + std::to_string(largest_mb) +
         " MB tilsammen, n\xE5r de er pakket ud, og det kan browseren ikke have. Ingen af dem er hentet, der "
         "ikke allerede var";
}

std::string ListTooBigToImportError(std::string_view file_name, std::size_t largest_mb) {
  return "Filen " + Quoted(file_name) + " er for stor til en ordliste: over " + std::to_string(largest_mb) +
         " MB. Den er ikke hentet";
}

std::string NotListsSkippedMessage(std::string_view archive_name, std::size_t count) {
  // The noun and the verb phrase must agree, so the count is tested twice: 1 gives "1 fil ... er
  // ikke en ordliste", 3 gives "3 filer ... er ikke ordlister".
  return (count == 1 ? std::string("1 fil") : std::to_string(count) + " filer") + " i " + Quoted(archive_name) + " " +
         (count == 1 ? "er ikke en ordliste og er" : "er ikke ordlister og er") +
         " sprunget over: kun filer, hvis navn ender p\xE5 .txt, kan hentes.";
}

std::string ReplaceListQuestion(std::string_view file_name) {
  return "Listen " + Quoted(file_name) + " findes allerede. Vil du erstatte den med den hentede fil?";
}

namespace {

// "Listen "A.txt"" or "Listerne "A.txt", "B.txt"".
std::string NamedLists(const std::vector<std::string>& file_names) {
  std::string names;
  for (const std::string& name : file_names) {
    if (!names.empty()) names += ", ";
    names += Quoted(name);
  }
  // An empty vector would give "Listen " with no name after it, so the callers test for that
  // first.
  return (file_names.size() > 1 ? "Listerne " : "Listen ") + names;
}

bool Among(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& other : names) {
    if (other == name) return true;
  }
  return false;
}

}  // namespace

std::string ListsImportedMessage(const std::vector<std::string>& file_names, const std::vector<std::string>& unsaved) {
  std::vector<std::string> saved;
  std::vector<std::string> not_saved;
  // The conditional yields one of the two vectors itself, not a copy, so push_back fills the
  // chosen one. Both keep the order of file_names, and a name found only in unsaved is not told.
  for (const std::string& name : file_names) (Among(unsaved, name) ? not_saved : saved).push_back(name);
  std::string message;
  if (!saved.empty()) message = NamedLists(saved) + " er hentet.";
  if (!not_saved.empty()) {
    // The space is needed only when both sentences are there. With A.txt and B.txt imported and
    // B.txt unsaved, A.txt is told first as fetched, then B.txt as fetched but not yet saved.
    if (!message.empty()) message += " ";
    message += NamedLists(not_saved) + " er hentet, men kan ikke gemmes i browseren endnu: " +
               (not_saved.size() > 1 ? "de" : "den") + " g\xE6lder, til siden lukkes, og Ordfange pr\xF8ver igen.";
  }
  return message;
}

// The question box offers only OK and Annuller, so the text itself must tell what each does.
// free_name is only shown here; the caller has to have found it.
std::string ListChangedElsewhereQuestion(std::string_view file_name, std::string_view free_name) {
  return "Listen " + Quoted(file_name) +
         " er blevet \xE6ndret et andet sted (i en anden fane), mens du rettede den. Vil du erstatte den med det, du "
         "har rettet?\n\nOK: erstat den.\nAnnuller: behold begge; det, du har rettet, kommer til at hedde " +
         Quoted(free_name) + ".";
}

std::string DeleteListQuestion(std::string_view file_name) { return "Vil du slette listen " + Quoted(file_name) + "?"; }

std::string ListsStorageText(ListsKeeping keeping, const std::vector<std::string>& unsaved) {
  // The menu item's own constant is quoted, so the advice names the item just as the menu shows
  // it, its "\x85" included.
  const std::string advice = "Gem dem p\xE5 computeren med \"" + std::string(kSaveAllItem) + "\".";
  // Refused lists are told before the general state, because they are the ones at risk. With
  // NotKept they are not singled out: no list is kept then, and naming a few would suggest that
  // the others are.
  if (!unsaved.empty() && keeping != ListsKeeping::NotKept) {
    return NamedLists(unsaved) + " er ikke gemt: browseren afviste " + (unsaved.size() > 1 ? "dem" : "den") +
           ". Ordfange pr\xF8ver igen, men indtil da er " + (unsaved.size() > 1 ? "de" : "den") +
           " v\xE6k, n\xE5r siden lukkes. " + advice;
  }
  switch (keeping) {
    case ListsKeeping::NotKept:
      return "Browseren gemmer ikke listerne: de er v\xE6k, n\xE5r siden lukkes. " + advice;
    case ListsKeeping::MayBeCleared:
      return "Listerne er gemt i browseren, men browseren kan slette dem, hvis den mangler plads. " + advice;
    case ListsKeeping::KeptForGood:
      break;
  }
  return "Listerne er gemt i browseren og bliver der, til du sletter dem.";
}

// Returns a view of a literal, which lasts as long as the program, so the caller need not copy it.
std::string_view SiteListsFaultText(SiteListsFault fault) {
  switch (fault) {
    // These limits are written into the text by hand and follow no constant, so they must be
    // changed here as well if the limits change. They are not those of an archive the player
    // imports, which archive.hpp sets at 300 lists and 8 MB.
    case SiteListsFault::TooBig:
      return "Sidens ordlister i lister/ordlister.zip bruges ikke: filen er for stor (h\xF8jst 16 MB, "
             "1000 lister og 32 MB udpakket). Du spiller videre med de lister, du har";
    case SiteListsFault::Unreadable:
      break;
  }
  return "Sidens ordlister i lister/ordlister.zip kan ikke l\xE6ses: filen er ikke en hel .zip-fil. "
         "Du spiller videre med de lister, du har";
}

std::string StoppedText(ListsKeeping keeping, const std::vector<std::string>& unsaved) {
  const std::string stopped = "Ordfange stoppede med en fejl. ";
  // NotKept is tested first, since the next message ends by saying that the rest of the lists are
  // saved, which would be untrue when nothing is kept. MayBeCleared and KeptForGood are told
  // alike.
  if (keeping == ListsKeeping::NotKept) return stopped + "Browseren gemmer ikke listerne, s\xE5 dine \xE6ndringer er v\xE6k.";
  if (!unsaved.empty()) return stopped + NamedLists(unsaved) + " kunne ikke gemmes i browseren. Resten af dine lister er gemt.";
  return stopped + "Dine lister er gemt.";
}

std::string StorageFailedError(std::string_view kind) {
  return "Listerne kan ikke gemmes i browserens lager: " + BrowserErrorText(kind) +
         ". Dine \xE6ndringer g\xE6lder, til siden lukkes";
}

namespace {

// A path between "\xBB" and "\xAB", in UTF-8.
std::string QuotedUtf8(std::string_view path) {
  // Only the two marks are converted; the path goes in byte for byte. Converting it as well would
  // encode it twice: an "\xE6" already in UTF-8 is the two bytes C3 A6, and each would be taken
  // for a character of its own.
  return cp1252::ToUtf8("\xBB") + std::string(path) + cp1252::ToUtf8("\xAB");
}

}  // namespace

std::string NoFolderForListsMessage(std::string_view start_folder, std::string_view own_folder,
                                    std::string_view reason) {
  std::string text = "Spillet kan ikke bruge mappen";
  // The comma belongs to the sentence and stands in both forms: "mappen, det er startet i" when
  // the start folder is unknown, otherwise the quoted folder and then the comma.
  text += start_folder.empty() ? std::string(",") : " \"" + std::string(start_folder) + "\",";
  text += " det er startet i, og heller ikke sin egen mappe \"" + std::string(own_folder) + "\": ";
  return text + std::string(reason);
}

std::string FolderFailureUtf8(FolderOperation operation, std::string_view folder) {
  const char* verb = "";
  switch (operation) {
    case FolderOperation::Create: verb = "oprettes"; break;
    case FolderOperation::Read: verb = "l\xE6ses"; break;
    case FolderOperation::Use: verb = "bruges"; break;
  }
  // The verb is converted because "l\xE6ses" holds a letter outside ASCII. "Mappen " and " kan
  // ikke " are plain ASCII, whose bytes are the same in both encodings.
  return "Mappen " + QuotedUtf8(folder) + " kan ikke " + cp1252::ToUtf8(verb);
}

std::string SamplesUnreadableUtf8(std::string_view samples) {
  return "Eksempellisterne i " + QuotedUtf8(samples) + cp1252::ToUtf8(" kan ikke l\xE6ses");
}

// The phrases here and in RecordNotSavedUtf8 are plain ASCII and need no conversion; a Danish
// letter added to either would have to go through cp1252::ToUtf8.
std::string SampleNotCopiedUtf8(std::string_view sample, std::string_view folder) {
  return "Eksempellisten " + QuotedUtf8(sample) + " kan ikke kopieres til " + QuotedUtf8(folder);
}

std::string RecordNotSavedUtf8(std::string_view record) {
  return "Fortegnelsen " + QuotedUtf8(record) + " kan ikke gemmes";
}

std::string ShareCaption(std::string_view category) { return "Del listen " + Quoted(category); }

std::string ShareWordsText(std::string_view category, std::int64_t word_count) {
  return "Linket giver listen " + Quoted(category) + " med " + std::to_string(word_count) +
         " ord. Den, der \xE5" "bner det, bliver spurgt, om listen skal tilf\xF8jes.";
}

std::string NothingToShareMessage(std::string_view category) {
  return "Listen " + Quoted(category) + " har ingen ord at dele.";
}

std::string NoLinkForNameMessage(std::string_view category, std::string_view reason) {
  // The reason stands in the middle of the message and gets its full stop here, so it must come
  // without one.
  return "Listen " + Quoted(category) + " kan ikke deles med et link, for et link kan ikke give en liste med det navn: " +
         std::string(reason) + ". Giv listen et andet navn, eller gem den p\xE5 computeren med " +
         Quoted(kDownloadItem) + ", og del filen i stedet.";
}

// link_length is the length the link would have had, shown beside kLongestLink so that the player
// can see how far over the limit the list is.
std::string ListTooBigForLinkMessage(std::string_view category, std::size_t link_length) {
  return "Listen " + Quoted(category) + " er for stor til et link (" + std::to_string(link_length) +
         " tegn; et link kan h\xF8jst have " + std::to_string(kLongestLink) + "). Gem den p\xE5 computeren med " +
         Quoted(kDownloadItem) + ", og del filen i stedet.";
}

std::string AddLinkedListQuestion(std::string_view category, std::int64_t word_count) {
  return "Linket giver listen " + Quoted(category) + " med " + std::to_string(word_count) +
         " ord.\n\nVil du tilf\xF8je listen?\n\nOK: tilf\xF8j den.\nAnnuller: tilf\xF8j ingen liste.";
}

std::string ReplaceLinkedListQuestion(std::string_view existing_file_name, std::string_view free_name) {
  return "Der findes allerede en liste " + Quoted(existing_file_name) +
         ". Vil du erstatte den med listen fra linket?\n\nOK: erstat den.\nAnnuller: behold begge; listen fra "
         "linket kommer til at hedde " + Quoted(free_name) + ".";
}

namespace {

// A name from outside as a message shows it: a control character as "?",
// and no longer than a line.
std::string Shown(std::string_view name) {
  constexpr std::size_t kLongest = 40;
  std::string shown;
  // The cast matters where char is signed: "\xE6" would be negative, hence below 32, and be shown
  // as "?". substr stops at the end of a shorter name, and with one byte to a character the cut
  // cannot split one.
  for (const char c : name.substr(0, kLongest)) shown += static_cast<unsigned char>(c) < 32 || c == '\x7F' ? '?' : c;
  // A name of 40 characters is shown whole; one of 41 is shown as its first 40 and an ellipsis,
  // which is "\x85" in Windows-1252.
  if (name.size() > kLongest) shown += '\x85';
  return shown;
}

}  // namespace

// Each case sets a text without its last full stop, and the return adds that and the sentence that
// nothing was saved. The refusal's name is read only for BadName and NoWords, its reason only for
// BadName.
std::string BadLinkError(const LinkRefusal& refusal) {
  std::string why;
  switch (refusal.fault) {
    case LinkFault::NotBase64Url:
      why = "Linket kan ikke l\xE6ses: det indeholder tegn, som et link til en liste ikke har";
      break;
    case LinkFault::CutShort:
      why = "Linket er ikke helt: det er blevet afkortet undervejs. Bed om hele linket";
      break;
    case LinkFault::NotPacked:
      why = "Linket kan ikke pakkes ud: det er \xF8" "delagt eller ikke lavet af Ordfange";
      break;
    case LinkFault::TooBig:
      why = "Listen i linket er for stor: over 1 MB, n\xE5r den er pakket ud";
      break;
    case LinkFault::Unreadable:
      why = "Linket kan ikke pakkes ud her: browseren kunne ikke hente det, der skal til. Pr\xF8v igen senere";
      break;
    case LinkFault::NewerVersion:
      why = "Linket er lavet af en nyere udgave af Ordfange. Genindl\xE6s siden, og \xE5" "bn linket igen";
      break;
    case LinkFault::Malformed:
      why = "Linket giver ingen liste: listens navn mangler";
      break;
    case LinkFault::BadName:
      // The name comes from the link, so it passes through Shown before it is quoted; line breaks
      // or great length in it cannot upset the message.
      why = "Listen i linket kan ikke hedde " + Quoted(Shown(refusal.name)) + ": " + refusal.reason;
      break;
    case LinkFault::NoWords:
      why = "Listen " + Quoted(Shown(refusal.name)) + " i linket har ingen ord";
      break;
  }
  return why + ". Ingen liste er gemt";
}
