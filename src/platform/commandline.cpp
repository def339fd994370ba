/*
 * Turns the arguments into one CommandLine and builds the texts that answer it. Arguments are read
 * left to right, and a request for help or the version, or a mistake, returns at once, so later
 * ones go unread. Folder choices are gathered on the way, at most one per command line; without
 * one the defaults, Play and Working, stand. A mistake's message travels in the error field to
 * UsageErrorText, which frames it.
 */
#include "commandline.hpp"

#include <string_view>

#ifndef ORDFANGE_VERSION
#error "the build defines ORDFANGE_VERSION"
#endif

namespace {

constexpr std::string_view kFolderOption = "--ordlister";
constexpr std::string_view kPlayerOption = "--egne-ordlister";

// Starts from a fresh CommandLine, so a folder read before the mistake is dropped.
CommandLine Error(std::string message) {
  CommandLine command;
  command.action = CommandLine::Action::Error;
  command.error = std::move(message);
  return command;
}

std::string Quoted(std::string_view text) { return "»" + std::string(text) + "«"; }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  bool folder_chosen = false;
  // Takes the first folder choice and returns false on a second, even the same option repeated,
  // leaving the first in place.
  auto choose = [&](CommandLine::Folder folder, std::string given) {
    if (folder_chosen) return false;
    folder_chosen = true;
    command.folder = folder;
    command.given_folder = std::move(given);
    return true;
  };
  const std::string only_one = "der kan kun vælges én mappe med ordlister (" + std::string(kFolderOption) +
                               " eller " + std::string(kPlayerOption) + ")";

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      command.action = CommandLine::Action::Help;
      return command;
    }
    if (argument == "--version") {
      command.action = CommandLine::Action::Version;
      return command;
    }
    if (argument == kFolderOption || argument.starts_with(std::string(kFolderOption) + "=")) {
      std::string folder;
      if (argument == kFolderOption) {
        if (i + 1 == arguments.size()) {
          return Error("tilvalget " + Quoted(kFolderOption) + " skal efterfølges af en mappe");
        }
        // The next argument is the folder whatever it looks like: "--ordlister --help" names a
        // folder "--help". The increment keeps the loop from reading it again.
        folder = arguments[++i];
      } else {
        // Skips the option's 11 characters and the "=", so "--ordlister=Dyr" gives "Dyr" and
        // "--ordlister=" gives the empty text refused below.
        folder = std::string(argument.substr(kFolderOption.size() + 1));
      }
      if (folder.empty()) return Error("tilvalget " + Quoted(kFolderOption) + " skal have en mappe, ikke en tom tekst");
      if (!choose(CommandLine::Folder::Given, std::move(folder))) return Error(only_one);
      continue;
    }
    if (argument == kPlayerOption) {
      if (!choose(CommandLine::Folder::Player, {})) return Error(only_one);
      continue;
    }
    if (argument.starts_with(std::string(kPlayerOption) + "=")) {
      return Error("tilvalget " + Quoted(kPlayerOption) + " tager ingen værdi");
    }
    // A lone "-" is not treated as an option and gets the message for unexpected arguments.
    if (argument.starts_with("-") && argument != "-") return Error("ukendt tilvalg " + Quoted(argument));
    return Error("uventet argument " + Quoted(argument) + "; spillet tager ingen filnavne");
  }
  return command;
}

std::string HelpText() {
  return "Brug: ordfange [TILVALG]\n"
         "Galgespil på dansk: gæt ordet, før galgen er færdig.\n"
         "\n"
         "Ordene kommer fra ordlister: tekstfiler med ét ord eller udtryk pr. linje,\n"
         "opkaldt efter deres kategori (Dyr.txt, Frugt.txt). Uden tilvalg bruger\n"
         "spillet ordlisterne i den mappe, det startes i.\n"
         "\n"
         "Tilvalg:\n"
         "      --ordlister MAPPE  brug ordlisterne i MAPPE\n"
         "      --egne-ordlister   brug dine egne ordlister i\n"
#ifdef _WIN32
         "                         %APPDATA%\\Ordfange\\ordlister; mappen oprettes\n"
#else
         "                         $XDG_DATA_HOME/ordfange/ordlister (normalt\n"
         "                         ~/.local/share/ordfange/ordlister); mappen oprettes\n"
#endif
         "                         ved første start med spillets eksempellister\n"
         "  -h, --help             vis denne hjælp og afslut\n"
         "      --version          vis versionsnummeret og afslut\n";
}

std::string VersionText() { return "ordfange " ORDFANGE_VERSION "\n"; }

// Adds the line breaks itself, so the error text must come without one.
std::string UsageErrorText(const CommandLine& command) {
  return "ordfange: " + command.error + "\nSkriv " + Quoted("ordfange --help") + " for at se tilvalgene.\n";
}
