/*
 * Checks ParseCommandLine and the texts that go with it through tables of argument lists. Accepted
 * lists must give the expected action, folder choice and folder name with an empty error; refused
 * ones must give Action::Error and a Danish reason, which UsageErrorText then wraps. The help and
 * version texts are checked for their content. The cases share no state, so rows can be added or
 * moved freely.
 */
#include <gtest/gtest.h>

#include "platform/commandline.hpp"

namespace {

using Action = CommandLine::Action;
using Folder = CommandLine::Folder;

struct AcceptedCase {
  // Without the program's own name: an empty list stands for a start with no options.
  std::vector<std::string> arguments;
  Action action;
  Folder folder;
  std::string given_folder;
};

TEST(ParseCommandLine, AcceptsTheOptions) {
  const AcceptedCase cases[] = {
      {{}, Action::Play, Folder::Working, ""},
      {{"--ordlister", "mine lister"}, Action::Play, Folder::Given, "mine lister"},
      {{"--ordlister=/a/b"}, Action::Play, Folder::Given, "/a/b"},
      {{"--ordlister", "--help"}, Action::Play, Folder::Given, "--help"},
      {{"--egne-ordlister"}, Action::Play, Folder::Player, ""},
      {{"--help"}, Action::Help, Folder::Working, ""},
      {{"-h"}, Action::Help, Folder::Working, ""},
      {{"--version"}, Action::Version, Folder::Working, ""},
      // Help and version end the reading, whatever follows.
      {{"--egne-ordlister", "--help", "--ukendt"}, Action::Help, Folder::Player, ""},
      {{"--version", "x"}, Action::Version, Folder::Working, ""},
  };
  for (const auto& c : cases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(command.action, c.action) << shown;
    EXPECT_EQ(command.folder, c.folder) << shown;
    EXPECT_EQ(command.given_folder, c.given_folder) << shown;
    EXPECT_EQ(command.error, "") << shown;
  }
}

TEST(ParseCommandLine, RefusesWhatItDoesNotKnowWithADanishReason) {
  // The first argument refused decides: in the last row --help comes too late to turn the error
  // into Action::Help.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--ukendt"}, "ukendt tilvalg »--ukendt«"},
      {{"-platform", "xcb"}, "ukendt tilvalg »-platform«"},
      {{"Dyr.txt"}, "uventet argument »Dyr.txt«"},
      {{"--ordlister"}, "»--ordlister« skal efterfølges af en mappe"},
      {{"--ordlister="}, "»--ordlister« skal have en mappe"},
      {{"--egne-ordlister=ja"}, "»--egne-ordlister« tager ingen værdi"},
      {{"--ordlister", "a", "--egne-ordlister"}, "kun vælges én mappe"},
      {{"--egne-ordlister", "--egne-ordlister"}, "kun vælges én mappe"},
      {{"--ukendt", "--help"}, "ukendt tilvalg"},
  };
  for (const auto& [arguments, reason] : cases) {
    const CommandLine command = ParseCommandLine(arguments);
    EXPECT_EQ(command.action, Action::Error) << testing::PrintToString(arguments);
    // The table holds just a telling part of the reason, so the wording around it may change.
    EXPECT_NE(command.error.find(reason), std::string::npos) << command.error;
    const std::string text = UsageErrorText(command);
    EXPECT_EQ(text, "ordfange: " + command.error + "\nSkriv »ordfange --help« for at se tilvalgene.\n");
  }
}

TEST(ParseCommandLine, HelpNamesEveryOptionAndVersionTheNumber) {
  const std::string help = HelpText();
  for (const char* option : {"--ordlister MAPPE", "--egne-ordlister", "--help", "--version", "~/.local/share/ordfange"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_TRUE(help.starts_with("Brug: ordfange [TILVALG]\n"));
  const std::string version = VersionText();
  // Must hold before the cut below: both ends together make at least 10 characters, so size() - 10
  // cannot wrap round.
  ASSERT_TRUE(version.starts_with("ordfange ") && version.ends_with("\n")) << version;
  // Cuts off the 9 characters of "ordfange " and the final newline: a text "ordfange 1.2\n" has
  // 13, so 3 are taken from index 9, giving "1.2".
  const std::string number = version.substr(9, version.size() - 10);
  EXPECT_TRUE(!number.empty() && number.find_first_not_of("0123456789.") == std::string::npos &&
              number.find('.') != std::string::npos)
      << version;
}

}  // namespace
