// The page's windows as its layout code writes them at build time into the
// page's markup and style sheet (HtmlSink). Every step the code takes must
// show in what the build writes, and the page around the windows is written
// from its shell with its texts from the catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "pagewriter/formpage.hpp"
#include "pagewriter/htmlsink.hpp"

namespace {

// The steps the layout code takes; the last of each (element, kind, name) is
// what the page must end up with.
class RecordingSink : public ElementSink {
 public:
  using Key = std::tuple<std::string, std::string, std::string>;  // id, kind, name
  std::vector<std::pair<std::string, std::string>> created;        // parent, id
  std::map<Key, std::string> last;
  std::vector<Key> order;

  void Create(std::string_view parent_id, std::string_view tag, std::string_view id) override {
    created.emplace_back(parent_id, id);
    Record(id, "tag", "", tag);
  }
  void SetAttribute(std::string_view id, std::string_view name, std::string_view value) override {
    Record(id, "attribute", name, value);
  }
  void SetStyle(std::string_view id, std::string_view property, std::string_view value) override {
    Record(id, "style", property, value);
  }
  void SetText(std::string_view id, std::string_view text) override { Record(id, "text", "", text); }
  // Recorded as the src attribute because that is where the built page shows it. The path has no
  // prefix, which matches an HtmlSink constructed without one.
  void SetPicture(std::string_view id, std::string_view file) override {
    Record(id, "attribute", "src", "pictures/" + std::string(file));
  }

 private:
  // A step repeated on the same key overwrites the value but keeps its place: class "edit" and
  // then "edit flat" leaves one key with "edit flat". The lookup must come before the assignment,
  // which would itself add the key.
  void Record(std::string_view id, std::string_view kind, std::string_view name, std::string_view value) {
    const Key key{std::string(id), std::string(kind), std::string(name)};
    if (last.find(key) == last.end()) order.push_back(key);
    last[key] = value;
  }
};

// Text content needs only these three escaped; quotes stay as they are, which is why attribute
// values go through EscapeHtml instead. "<b>" becomes "&lt;b&gt;".
std::string EscapeText(std::string_view text) {
  std::string out;
  for (const char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  return out;
}

// Writes a window into both sinks, under a root element of the given id.
struct Window {
  const char* name;
  const char* root;
  std::function<void(ElementSink&)> write;
};

void PrintTo(const Window& window, std::ostream* out) { *out << window.name; }

class WrittenWindow : public testing::TestWithParam<Window> {};

// The same layout function runs against a recorder and the real sink; each recorded final value is
// then looked for in the markup or the style sheet. The check goes one way: what the sink writes
// beyond the steps is not noticed.
TEST_P(WrittenWindow, HoldsEveryStepTheLivePageTakes) {
  const Window& window = GetParam();
  RecordingSink live;
  HtmlSink built;
  window.write(live);
  window.write(built);
  const std::string markup = built.Html(window.root);
  const std::string css = built.Css();
  // Returns the start tag of an id from '<' to '>', or an empty string. The quotes around the id
  // keep "box" from matching "box2", and the first '>' after it ends the tag because attribute
  // values have theirs escaped.
  const auto start_tag = [&](const std::string& id) {
    const std::size_t at = markup.find(" id=\"" + id + "\"");
    if (at == std::string::npos) return std::string();
    const std::size_t open = markup.rfind('<', at);
    return markup.substr(open, markup.find('>', at) + 1 - open);
  };

  for (const auto& [parent, id] : live.created) {
    SCOPED_TRACE(id);
    if (!parent.empty()) {
      EXPECT_NE(built.Html(parent).find(" id=\"" + id + "\""), std::string::npos) << "not in " << parent;
    }
  }
  for (const RecordingSink::Key& key : live.order) {
    const auto& [id, kind, name] = key;
    const std::string& value = live.last.at(key);
    SCOPED_TRACE(id + " " + kind + " " + name + " " + value);
    const std::string tag = start_tag(id);
    ASSERT_FALSE(tag.empty());
    if (kind == "tag") {
      EXPECT_EQ(tag.rfind("<" + value + " ", 0), 0u);
    } else if (kind == "attribute") {
      const std::string written = " " + name + "=\"" + EscapeHtml(value) + "\"";
      // An attribute with an empty value may stand as a bare name, like readonly, or as a name
      // with empty quotes, like data-keep.
      const bool bare = value.empty() && (tag.find(" " + name + " ") != std::string::npos ||
                                          tag.find(" " + name + ">") != std::string::npos);
      EXPECT_TRUE(bare || tag.find(written) != std::string::npos) << tag;
    } else if (kind == "text") {
      // Text must follow its start tag directly, ahead of any child elements.
      EXPECT_NE(markup.find(tag + EscapeText(value)), std::string::npos);
    } else {
      const std::size_t rule = css.find("#" + id + "{");
      ASSERT_NE(rule, std::string::npos);
      // Cuts out the rule with both braces: for "#box{top:0}" the copy starts at 5, takes 6
      // characters and gives "{top:0}". The brace or semicolon on each side then keeps "top:0"
      // from matching inside "margin-top:0", and a last declaration may lack its semicolon.
      const std::string body = "{" + css.substr(rule + id.size() + 2, css.find('}', rule) - rule - id.size() - 1);
      EXPECT_TRUE(body.find("{" + name + ":" + value + ";") != std::string::npos ||
                  body.find(";" + name + ":" + value + ";") != std::string::npos ||
                  body.find(";" + name + ":" + value + "}") != std::string::npos ||
                  body.find("{" + name + ":" + value + "}") != std::string::npos)
          << body;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WrittenWindow,
    testing::Values(Window{"Main", "Form1", [](ElementSink& sink) { formpage::BuildMainWindow(sink); }},
                    Window{"About", "Form2", [](ElementSink& sink) { formpage::BuildAboutWindow(sink); }}),
    [](const testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

// Quotes are escaped in attribute values but not in text, setting class twice leaves one attribute
// with the last value, and the constructor's prefix goes in front of the picture's path.
TEST(HtmlSink, WritesTextsAndValuesAsTextNeverAsMarkup) {
  HtmlSink sink("app-1/");
  sink.Create({}, "div", "box");
  sink.SetText("box", "<b> & \"q\"");
  sink.Create("box", "input", "field");
  sink.SetAttribute("field", "value", "a\"b<c>'");
  sink.SetAttribute("field", "readonly", "");
  sink.SetAttribute("field", "data-keep", "");
  sink.SetAttribute("field", "class", "edit");
  sink.SetAttribute("field", "class", "edit flat");
  sink.Create("box", "img", "picture");
  sink.SetPicture("picture", "stage1.bmp");
  EXPECT_EQ(sink.Html("box"),
            "<div id=\"box\">&lt;b&gt; &amp; \"q\""
            "<input id=\"field\" value=\"a&quot;b&lt;c&gt;&#x27;\" readonly data-keep=\"\" class=\"edit flat\">"
            "<img id=\"picture\" src=\"app-1/pictures/stage1.bmp\"></div>");
}

// Each fault gets a fresh sink with a root, and the throw must come from the call itself, before
// any markup or style sheet is asked for.
TEST(HtmlSink, RefusesWhatWouldBreakThePage) {
  const std::vector<std::pair<const char*, std::function<void(HtmlSink&)>>> faults = {
      {"an unknown parent", [](HtmlSink& sink) { sink.Create("nowhere", "div", "x"); }},
      {"an id twice", [](HtmlSink& sink) { sink.Create("root", "div", "root"); }},
      {"an unknown element", [](HtmlSink& sink) { sink.SetAttribute("nowhere", "class", "x"); }},
      {"a value ending its rule", [](HtmlSink& sink) { sink.SetStyle("root", "color", "red}body{color:red"); }},
      {"a value ending its declaration", [](HtmlSink& sink) { sink.SetStyle("root", "color", "red;top:0"); }},
      {"a value closing the style sheet", [](HtmlSink& sink) { sink.SetStyle("root", "color", "</style>"); }},
  };
  for (const auto& [what, fault] : faults) {
    SCOPED_TRACE(what);
    HtmlSink sink;
    sink.Create({}, "div", "root");
    EXPECT_THROW(fault(sink), std::runtime_error);
  }
}

TEST(WritePage, PutsTheWindowAndTheCatalogueTextsIntoTheShell) {
  std::ifstream file(ORDFANGE_SOURCE_DIR "/src/web/shell.html", std::ios::binary);
  std::stringstream shell;
  shell << file.rdbuf();
  const std::string page = WritePage(shell.str(), "<div id=\"Form1\"></div>", "app-1/", "<link id=\"preload\">\n",
                                     "fit()", "DIGEST=");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  // "@text:" stands without a key, so a text left unfilled is caught whatever its key is.
  for (const char* marker : {"@text:", "@ASSETS@", "@WINDOWS@", "@FIRST_FIT@", "@FONT_PRELOADS@"}) {
    EXPECT_EQ(page.find(marker), std::string::npos) << marker;
  }
  // The "<" after the preload line checks that no empty line remains where the marker stood.
  // "DIGEST=" must land in the script-src policy, where a browser looks for the hash of an inline
  // script before running it.
  for (const char* written : {"<div id=\"Form1\"></div>", "<script>fit()</script>", "<link id=\"preload\">\n<",
                              "script-src 'self' 'wasm-unsafe-eval' 'sha256-DIGEST='", "src=\"app-1/start.js\"",
                              ">Kopi\xC3\xA9r linket</button>", "Indstillinger &gt; Generelt",
                              "aria-label=\"QR-kode med linket\""}) {
    EXPECT_NE(page.find(written), std::string::npos) << written;
  }
}

TEST(WritePage, RefusesAShellItCannotFillWhole) {
  const std::string whole =
      "<!DOCTYPE html>script-src 'self' 'wasm-unsafe-eval' @FIRST_FIT@ @FONT_PRELOADS@\n@WINDOWS@ @text:ok@";
  // The shell must pass unchanged first, so that each refusal below is owed to its one change: a
  // marker twice, the end cut off from the windows' marker on, a text the catalogue lacks, and a
  // start other than the doctype.
  EXPECT_NO_THROW(WritePage(whole, "", "", "", "", ""));
  for (const std::string& shell : {whole + " @WINDOWS@", whole.substr(0, whole.find("@WINDOWS@")),
                                   whole + " @text:no-such-text@", "<html>" + whole}) {
    SCOPED_TRACE(shell);
    EXPECT_THROW(WritePage(shell, "", "", "", "", ""), std::runtime_error);
  }
}

}  // namespace
