// Writes the page's windows as they stand before the game starts, for
// scripts/build-web.sh: the layout code (formpage.hpp) writing to an
// HtmlSink. The page paints the whole main window as soon as it arrives,
// and the program takes both windows over as they are.
//
//   ordfange_prewrite css
//       the windows' style rules, for the end of ordfange.css;
//   ordfange_prewrite fit FIT STYLESHEET
//       the script FIT with the window's size written in: its client area,
//       under the menu bar as the style sheet has it;
//   ordfange_prewrite page SHELL FIT DIGEST ASSETS PRELOADS
//       index.html: the shell with the windows and the page's texts written
//       in (WritePage), FIT being the script above and DIGEST its SHA-256.
// Each writes to standard output; a fault ends it with exit code 1.

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "../forms/form1layout.hpp"
#include "formpage.hpp"
#include "../web/pagecontract.hpp"
#include "htmlsink.hpp"

namespace {

std::string Read(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) throw std::runtime_error(std::string("cannot read ") + path);
  return text.str();
}

void Replace(std::string& text, const std::string& marker, const std::string& value) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) throw std::runtime_error("no " + marker);
  text.replace(at, marker.size(), value);
}

// The menu bar's height in the style sheet's rule "#menubar { ... height: 19px".
int MenuBarHeight(const std::string& stylesheet) {
  const std::size_t rule = stylesheet.find("#menubar {");
  const std::size_t height = stylesheet.find(" height: ", rule);
  if (rule == std::string::npos || height == std::string::npos || height > stylesheet.find('}', rule)) {
    throw std::runtime_error("the style sheet gives the menu bar no height");
  }
  return std::stoi(stylesheet.substr(height + 9));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    HtmlSink window(argc == 7 ? argv[5] : "");
    formpage::BuildMainWindow(window);
    formpage::BuildAboutWindow(window);
    if (mode == "css" && argc == 2) {
      std::cout << "\n/* The windows, as their layouts place them (written by the build). */\n" << window.Css();
    } else if (mode == "fit" && argc == 4) {
      std::string fit = Read(argv[2]);
      const forms::Size client = forms::Form1Layout.client;
      Replace(fit, "@WINDOW_WIDTH@", std::to_string(client.width));
      Replace(fit, "@WINDOW_HEIGHT@", std::to_string(client.height + MenuBarHeight(Read(argv[3]))));
      std::cout << fit;
    } else if (mode == "page" && argc == 7) {
      const std::string html = window.Html(pagecontract::elementid::kMainWindow) + "\n" +
                               window.Html(pagecontract::elementid::kAboutWindow);
      std::cout << WritePage(Read(argv[2]), html, argv[5], Read(argv[6]), Read(argv[3]), argv[4]);
    } else {
      std::cerr << "usage: ordfange_prewrite css | fit FIT STYLESHEET | page SHELL FIT DIGEST ASSETS PRELOADS\n";
      return 2;
    }
  } catch (const std::exception& fault) {
    std::cerr << "ordfange_prewrite: " << fault.what() << "\n";
    return 1;
  }
  return std::cout.flush() ? 0 : 1;
}
