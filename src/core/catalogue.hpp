#pragma once
// The player's texts: every question, message, caption and error reason the
// game shows, in Windows-1252, and the name of a list's file. The front ends
// and the platform layers take their texts from here, so that a text is
// changed in one place and reads the same on every system.
//
// An error message about a list reads
//   Filen "Dyr.txt" kan ikke åbnes: filen findes ikke
// that is ListFilePhrase, the operation that failed (ListOperation) and the
// reason (FileError, mapped from the system's own error numbers by each
// platform; a reason the catalogue lacks is given in the system's words).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listlink.hpp"

// The caption of the game's own questions and messages.
inline constexpr std::string_view kMessageCaption = "Meddelelse";
// The error box's text for a failure that is no error of the game's own.
inline constexpr std::string_view kUnexpectedError = "Der skete en uventet fejl";

// The outcome line of a game won, and of a game lost (the lost word follows).
inline constexpr std::string_view kWonText = "Hurra, det er g\xE6ttet";
inline constexpr std::string_view kLostText = "Du er h\xE6ngt! Ordet var ";

// What screen readers are told after a guess and when a new word comes; the
// outcome is told by itself, once. The word as it stands is read place by
// place so that a listener can follow it (SpokenWord). Keys and characters
// are Windows-1252 codes, as typed; the word and what is shown of it are
// GameView's: `shown` as long as `word`, "." where a place is hidden.
// "Forkert: q. 2 af 6." (misses: the wrong letters so far, this one included)
std::string WrongGuessAnnouncement(unsigned char key, int misses);
// "Rigtigt: a. streg, a, streg."
std::string RightGuessAnnouncement(unsigned char key, std::string_view word, std::string_view shown);
// "Allerede gættet: a."
std::string RepeatedGuessAnnouncement(unsigned char key);
// "Nyt ord fra Dyr: 3 bogstaver." or, for a phrase, "... : 2 ord, 9 bogstaver."
std::string NewWordAnnouncement(std::string_view category, std::string_view word);
// The word place by place, ", " between places: a hidden place as "streg",
// punctuation by its name, a space between words as "mellemrum".
std::string SpokenWord(std::string_view word, std::string_view shown);

// The extension that makes a file a word list.
inline constexpr std::string_view kListExtension = ".txt";

// The file name of a category's list: the category followed by ".txt".
std::string ListFileName(std::string_view category);

// Whether a file name ends in ".txt" in any letter case (the bare ".txt"
// included). Looked at for every entry of a folder, so it builds no string.
bool HasListExtension(std::string_view file_name);

// The list's file as the questions and messages name it: Filen "Dyr.txt".
std::string ListFilePhrase(std::string_view category);

// The question asked when a category has no list yet.
std::string MissingListQuestion(std::string_view category);
// The question asked when a category's list holds no word.
std::string EmptyListQuestion(std::string_view category);
// The message shown when a list holds more than kMaxWords words, word_count
// of them in all.
std::string TooManyWordsMessage(std::string_view category, std::int64_t word_count);
// The message shown when a category's list is there but too big to be read
// (2 GiB or more), instead of the missing-list question.
std::string TooBigListMessage(std::string_view category);
// The message shown, instead of a game, when a category's list is longer
// than kMaxListBytes: no list that long is read.
std::string TooLongListMessage(std::string_view category);
// The message shown, instead of the missing-list question, when the category
// typed holds characters that Windows-1252 lacks, and so could name no list:
// which letters a list's name may hold.
extern const char* const kCategoryNotInCodePage;

// What was being done to a list when it failed.
enum class ListOperation { Open, Read, Create, Write, Save, Delete };

// Why a file operation failed, whatever the system. Each platform maps its
// own error numbers (errno, GetLastError) to these.
enum class FileError {
  NotFound,                // the file is missing
  FolderNotFound,          // the folder that should hold it is missing
  AccessDenied,
  IsFolder,
  NotAFolder,              // a part of the path is a file
  NotRegularFile,          // a device, a pipe or the like
  Exists,
  ReadOnlyDrive,
  DiskFull,
  QuotaExceeded,
  FileTooBig,
  NameTooLong,
  InvalidName,
  ControlCharacterInName,
  DeviceName,              // CON, NUL, COM1 and the other names Windows reserves
  TooManyLinks,
  TooManyOpenFiles,
  DiskFault,
  InUse,
};

// The reason as a message about a list's file gives it ("filen findes ikke").
std::string FileErrorText(FileError error);
// The reason as a message that names the file or folder itself gives it:
// the same, except that a missing one "findes ikke".
std::string NamedFileErrorText(FileError error);
// The reason for refusing a name that holds a character no file name may hold.
std::string ForbiddenCharacterText(char c);

// The whole message of a failure on a list: Filen "Dyr.txt" kan ikke åbnes: reason.
std::string ListFileError(ListOperation operation, std::string_view category, std::string_view reason);

// The menu "Lister" of a front end that keeps the player's lists itself (the
// page): its caption and items, each item's "\x85" telling that it asks
// something first.
inline constexpr std::string_view kListsMenuCaption = "&Lister";
inline constexpr std::string_view kImportItem = "Hent fra fil\x85";
inline constexpr std::string_view kDownloadItem = "Gem p\xE5 computeren\x85";
inline constexpr std::string_view kEditItem = "Ret listen\x85";
inline constexpr std::string_view kDeleteItem = "Slet listen\x85";
inline constexpr std::string_view kSaveAllItem = "Gem alle lister\x85";
inline constexpr std::string_view kShareItem = "Del listen\x85";

// The error box's text when an action on the current list finds no category.
inline constexpr std::string_view kNoCategoryChosen = "Der er ikke valgt noget omr\xE5" "de";
// The error box's text for an imported file whose name makes it no list.
std::string NotAListFileError(std::string_view file_name);
// Why a library or the browser failed, in Danish, by the kind of error it
// named: a DOMException's name ("QuotaExceededError", "NotReadableError"),
// a script error's ("RangeError"), or the page's own kinds ("CorruptZip").
// A kind the table lacks is told as an unknown failure, never in English.
std::string BrowserErrorText(std::string_view kind);
// The error box's text for a file to import that could not be read (or a
// .zip that could not be unpacked), with the kind of error (BrowserErrorText).
std::string UnreadableFileError(std::string_view file_name, std::string_view kind);
// An imported .zip whose lists are refused whole: more than `most` lists
// (it holds `lists`), or more than `largest_mb` MB of them unpacked.
std::string TooManyListsInArchiveError(std::string_view archive_name, std::size_t lists, std::size_t most);
std::string ArchiveTooBigError(std::string_view archive_name, std::size_t largest_mb);
// An imported list (a file, or an entry of a .zip) larger than `largest_mb`
// MB, unpacked; nothing of it is stored.
std::string ListTooBigToImportError(std::string_view file_name, std::size_t largest_mb);
// The message that `count` files of a .zip were no lists and were skipped.
std::string NotListsSkippedMessage(std::string_view archive_name, std::size_t count);
// The question before an imported file replaces the list of that name.
std::string ReplaceListQuestion(std::string_view file_name);
// The message after an import, naming every list stored (at least one), in
// order; those of them the browser could not write (`unsaved`) are told
// apart: they stay in the page, not yet saved.
std::string ListsImportedMessage(const std::vector<std::string>& file_names,
                                 const std::vector<std::string>& unsaved = {});
// The question when the list being edited was saved elsewhere (another
// tab) since the editor opened: OK replaces it, Annuller keeps both, what
// was edited under `free_name`.
std::string ListChangedElsewhereQuestion(std::string_view file_name, std::string_view free_name);
// The question before a list is deleted.
std::string DeleteListQuestion(std::string_view file_name);
// The message when there is no list to save on the computer.
inline constexpr std::string_view kNoListsToSave = "Der er ingen lister at gemme.";
// The error box's text when the page could not make the archive of every list.
inline constexpr std::string_view kArchiveNotMade =
    "Filen med listerne kan ikke laves her: browseren kunne ikke hente det, der skal til. Pr\xF8v igen senere";
// The name of the archive that holds every list saved on the computer.
inline constexpr std::string_view kListsArchiveName = "ordlister.zip";

// Sharing a list by a link (listlink.hpp). The sharing dialog: its caption,
// what the link holds, and what it says when the link is too long for a QR
// code; what its copy button tells.
std::string ShareCaption(std::string_view category);
std::string ShareWordsText(std::string_view category, std::int64_t word_count);
inline constexpr std::string_view kShareNoQrCode =
    "Linket er for langt til en QR-kode, men det virker: kopi\xE9r det, og send det.";
inline constexpr std::string_view kLinkCopied = "Linket er kopieret.";
inline constexpr std::string_view kLinkNotCopied = "Linket kan ikke kopieres her: mark\xE9r det, og kopi\xE9r det selv.";
// The message when the list to share holds no word.
std::string NothingToShareMessage(std::string_view category);
// The message when no link can carry a list of this name, `reason` saying
// why a receiver would refuse it (ListLinkNameFault).
std::string NoLinkForNameMessage(std::string_view category, std::string_view reason);
// The message when a list is too big for a link (its link this long).
std::string ListTooBigForLinkMessage(std::string_view category, std::size_t link_length);
// The error box's text when the page could not pack a list for its link.
inline constexpr std::string_view kLinkNotMade = "Linket til listen kan ikke laves her";
// The question a link to a list asks: its name and how many words it holds,
// none of them (a guessing game does not show the words it is to hide). Its
// safe answer, Annuller, adds nothing.
std::string AddLinkedListQuestion(std::string_view category, std::int64_t word_count);
// The question when a list of that name exists: OK replaces it, Annuller,
// the safe answer, keeps both, the new one under `free_name`.
std::string ReplaceLinkedListQuestion(std::string_view existing_file_name, std::string_view free_name);
// The error box's text for a link that brings no list.
std::string BadLinkError(const LinkRefusal& refusal);
// Why a name from a link cannot be a list's, beyond FileErrorText's reasons.
inline constexpr std::string_view kTwoFullStopsInName = "navnet m\xE5 ikke indeholde \"..\"";
inline constexpr std::string_view kNameEndsBadly = "navnet m\xE5 ikke ende med punktum eller mellemrum";

// Where the page keeps the lists, as its menu tells it: nowhere beyond the
// open page, where the browser may clear them when it needs room, or for good.
// Lists whose last change the browser refused (`unsaved`, their file
// names) are named: they stay in the page and are written again, but until
// then nothing says they are saved.
enum class ListsKeeping { NotKept, MayBeCleared, KeptForGood };
std::string ListsStorageText(ListsKeeping keeping, const std::vector<std::string>& unsaved = {});
// What the page says when the game stopped on a fault it cannot go on
// from: whether the lists are saved, as ListsStorageText judges it.
std::string StoppedText(ListsKeeping keeping, const std::vector<std::string>& unsaved);

// Why the site's ordlister.zip gave no lists: it is no whole .zip, or it is
// larger than the page takes.
enum class SiteListsFault { Unreadable, TooBig };
// The error box's text for it (the page plays on with the lists it has).
std::string_view SiteListsFaultText(SiteListsFault fault);
// The message when the browser lets the page keep nothing at all.
inline constexpr std::string_view kNoStorageMessage =
    "Browseren lader ikke Ordfange gemme noget (m\xE5ske et privat vindue, eller lager sl\xE5" "et fra). "
    "Du kan spille og lave lister, men de er v\xE6k, n\xE5r siden lukkes.";
// The error box's text when the browser's storage is full.
inline constexpr std::string_view kStorageFullError =
    "Browserens lager er fuldt, s\xE5 listerne kan ikke gemmes. Dine \xE6ndringer g\xE6lder, til siden lukkes. "
    "Slet lister, du ikke bruger, eller giv plads i browseren, og pr\xF8v igen";
// The error box's text when the browser refused to store the lists for
// another reason, the kind of error it named ("InvalidStateError"), told in
// Danish (BrowserErrorText).
std::string StorageFailedError(std::string_view kind);

// The page's own labels: the button that opens the category box's list,
// and the menu bar.
inline constexpr std::string_view kOpenBoxListLabel = "\xC5" "bn listen";
inline constexpr std::string_view kMenuBarLabel = "Menu";
// The name of a window's close button.
inline constexpr std::string_view kCloseLabel = "Luk";
// The texts the page holds in its markup, each where the page names it
// ("@text:ended@"), written in by the build: what it says without the game
// (where the browser cannot run it, before its script runs, once the game
// has ended or stopped), and the fixed labels of its dialogs.
struct PageText {
  std::string_view name;
  std::string_view text;
};
// The program's title in the browser, where there is no program file to
// take it from: the page's title and the error box's caption.
inline constexpr std::string_view kPageTitle = "Ordfange";
inline constexpr PageText kPageTexts[] = {
    {"title", kPageTitle},
    {"description", "Ordfange: dansk h\xE6ngemand. G\xE6t ordet, f\xF8r galgen er f\xE6rdig."},
    {"noscript", "Ordfange kr\xE6ver JavaScript og WebAssembly."},
    {"cannot-run", "Ordfange kan ikke k\xF8re i denne browser"},
    {"cannot-run-why", "Browseren er for gammel til spillet, eller den har sl\xE5" "et WebAssembly fra, som spillet er "
                       "bygget med."},
    {"cannot-run-update", "Opdat\xE9r browseren (p\xE5 en iPad: opdat\xE9r iPadOS under Indstillinger > Generelt > "
                          "Softwareopdatering), eller \xE5" "bn siden i en af disse browsere eller en nyere: Chrome "
                          "eller Edge 95, Firefox 100, Safari 15.2 (iPadOS og iOS 15.2) eller Samsung Internet 17."},
    {"cannot-run-enable", "Har browseren sl\xE5" "et WebAssembly fra, fx i en s\xE6rlig sikkerhedstilstand, s\xE5 sl\xE5 "
                          "det til for denne side."},
    {"close", kCloseLabel},
    {"error", "Fejl"},
    {"ok", "OK"},
    {"cancel", "Annuller"},
    {"editor-label", "\xC9t ord eller udtryk p\xE5 hver linje:"},
    {"save", "Gem"},
    {"qr-code", "QR-kode med linket"},
    {"link", "Link:"},
    {"copy-link", "Kopi\xE9r linket"},
    {"ended", "Ordfange er afsluttet."},
    {"restart", "Start igen"},
};

// The messages about the player's folder of lists, shown before any window
// opens. Unlike the rest, they are UTF-8: they name folders and files by
// their paths in the file system's encoding, put in as they are, each
// between "»" and "«"; the system's reason follows after ": ".
enum class FolderOperation { Create, Read, Use };
// Windows: the message shown, and the program ended, when the folder it was
// started in cannot hold lists and its own folder (where ORDFANGE.EXE is)
// cannot either, in Windows-1252: Spillet kan ikke bruge mappen, det er
// startet i, og heller ikke sin egen mappe "own": reason. The start folder
// is named too when it is known.
std::string NoFolderForListsMessage(std::string_view start_folder, std::string_view own_folder,
                                    std::string_view reason);
// Mappen »folder« kan ikke oprettes / læses / bruges
std::string FolderFailureUtf8(FolderOperation operation, std::string_view folder);
// Eksempellisterne i »samples« kan ikke læses
std::string SamplesUnreadableUtf8(std::string_view samples);
// Eksempellisten »sample« kan ikke kopieres til »folder«
std::string SampleNotCopiedUtf8(std::string_view sample, std::string_view folder);
// Fortegnelsen »record« kan ikke gemmes
std::string RecordNotSavedUtf8(std::string_view record);
// Neither HOME nor XDG_DATA_HOME tells where the player's folder is.
inline constexpr std::string_view kNoPlayerFolder =
    "Din egen mappe med ordlister kan ikke findes: hverken HOME eller XDG_DATA_HOME er sat";
// On Windows: APPDATA does not tell where the player's folder is.
inline constexpr std::string_view kNoPlayerFolderWindows =
    "Din egen mappe med ordlister kan ikke findes: APPDATA er ikke sat";
