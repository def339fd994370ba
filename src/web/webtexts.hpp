#pragma once
// The page's own texts, beyond the game's catalogue: the menu "Lister" and
// the browser's storage. Windows-1252 bytes written as escapes, as the
// catalogue's; the names of lists are put in where the functions say.

#include <string>
#include <string_view>

namespace webtexts {

// The error box's caption: the program's title, as on the desktop.
inline constexpr std::string_view kProgramTitle = "Ordfange";

inline std::string Quoted(std::string_view file_name) { return "\"" + std::string(file_name) + "\""; }

inline std::string NotAListFile(std::string_view file_name) {
  return "Filen " + Quoted(file_name) + " er ikke en ordliste: kun filer, hvis navn ender p\xE5 .txt, kan hentes.";
}
inline std::string ReplaceQuestion(std::string_view file_name) {
  return "Listen " + Quoted(file_name) + " findes allerede. Vil du erstatte den med den hentede fil?";
}
inline std::string Imported(std::string_view file_names, bool several) {
  return several ? "Listerne " + std::string(file_names) + " er hentet." : "Listen " + std::string(file_names) + " er hentet.";
}
inline std::string DeleteQuestion(std::string_view file_name) {
  return "Vil du slette listen " + Quoted(file_name) + "?";
}
inline std::string DeleteFailed(std::string_view file_name, std::string_view reason) {
  return "Filen " + Quoted(file_name) + " kan ikke slettes: " + std::string(reason) + ".";
}
inline constexpr std::string_view kNoCategory = "Der er ikke valgt noget omr\xE5" "de.";

}  // namespace webtexts
