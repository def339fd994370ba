/*
 * Keeps the page's elements in one flat vector, where a parent holds its children as indexes, and
 * turns them into markup and style rules on request. The setters look an element up by its id, so
 * an element must be created before it is changed, and a parent before its children. Html walks
 * the tree from one element down, while Css follows the order in which elements were first styled.
 * WritePage stands apart from the sink: it fills a shell's markers with finished strings and
 * throws where the shell does not fit.
 */
#include "htmlsink.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "../web/pagecontract.hpp"

namespace {

// Quotes need references only inside attribute values, so element text passes false. Going byte by
// byte leaves UTF-8 whole, since no byte of a longer sequence equals one of these ASCII
// characters.
std::string Escape(std::string_view text, bool quotes) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += quotes ? "&quot;" : "\""; break;
      case '\'': out += quotes ? "&#x27;" : "'"; break;
      default: out += c;
    }
  }
  return out;
}

// A name already there keeps its place and takes the new value, so the output order is that of the
// first setting.
void Set(std::vector<std::pair<std::string, std::string>>& pairs, std::string_view name, std::string_view value) {
  const auto found = std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == name; });
  if (found != pairs.end()) {
    found->second = value;
  } else {
    pairs.emplace_back(name, value);
  }
}

// An id a style rule can name as it is ("#Edit1"), and a value that cannot
// end its declaration or its rule.
bool CssSafe(std::string_view id, std::string_view value) {
  // The cast matters: isalnum and isalpha are undefined for negative values, which a plain char
  // above 127 may have.
  const auto id_character = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
  return !id.empty() && std::isalpha(static_cast<unsigned char>(id[0])) && std::all_of(id.begin(), id.end(), id_character) &&
         value.find_first_of("{};<") == std::string_view::npos;
}

// Both checks come before the change, so the value may itself hold the marker, as the policy in
// WritePage does.
void ReplaceOnce(std::string& page, std::string_view marker, std::string_view value) {
  const std::size_t at = page.find(marker);
  if (at == std::string::npos || page.find(marker, at + 1) != std::string::npos) {
    throw std::runtime_error("the shell must hold " + std::string(marker) + " once");
  }
  page.replace(at, marker.size(), value);
}

}  // namespace

std::string EscapeHtml(std::string_view text) { return Escape(text, true); }

HtmlSink::Element& HtmlSink::Find(std::string_view id) {
  // Casting const away is allowed here because this overload runs only on a sink that is not
  // const.
  return const_cast<Element&>(std::as_const(*this).Find(id));
}

const HtmlSink::Element& HtmlSink::Find(std::string_view id) const {
  for (const Element& element : elements_) {
    if (element.id == id) return element;
  }
  throw std::runtime_error("no element " + std::string(id));
}

void HtmlSink::Create(std::string_view parent_id, std::string_view tag, std::string_view id) {
  if (std::any_of(elements_.begin(), elements_.end(), [&](const Element& element) { return element.id == id; })) {
    throw std::runtime_error("a second element " + std::string(id));
  }
  // The size before the push is the index the new element gets: with two elements held, the child
  // is number 2. Indexes stay valid when the vector grows, where pointers would not. An unknown
  // parent throws before anything is added.
  if (!parent_id.empty()) Find(parent_id).children.push_back(elements_.size());
  elements_.push_back({std::string(tag), std::string(id), {}, {}, {}, {}});
}

void HtmlSink::SetAttribute(std::string_view id, std::string_view name, std::string_view value) {
  Set(Find(id).attributes, name, value);
}

void HtmlSink::SetStyle(std::string_view id, std::string_view property, std::string_view value) {
  if (!CssSafe(id, value)) throw std::runtime_error("no style rule for " + std::string(id) + ": " + std::string(value));
  Element& element = Find(id);
  // Styles are never removed, so an empty list means the first style, and each element enters
  // styled_ once.
  if (element.styles.empty()) styled_.push_back(static_cast<std::size_t>(&element - elements_.data()));
  Set(element.styles, property, value);
}

void HtmlSink::SetText(std::string_view id, std::string_view text) {
  Element& element = Find(id);
  element.text = text;
  // Text takes the place of the children in the markup. They are only unlinked: their entries stay
  // in elements_, so other indexes still hold and their ids remain taken.
  element.children.clear();
}

void HtmlSink::SetPicture(std::string_view id, std::string_view file) {
  // The parts are joined as they are, so assets_ must bring its own closing slash.
  SetAttribute(id, "src", assets_ + std::string(pagecontract::idpart::kPictureFolder) + std::string(file));
}

std::string HtmlSink::Html(std::string_view id) const {
  std::string out;
  Write(Find(id), out);
  return out;
}

void HtmlSink::Write(const Element& element, std::string& out) const {
  // Written bare, as the live page's setAttribute(name, "") makes them.
  static constexpr std::string_view kPresence[] = {"checked", "disabled", "hidden",   "inert",
                                                   "multiple", "readonly", "required", "selected"};
  static constexpr std::string_view kVoid[] = {"img", "input"};
  out += "<" + element.tag + " id=\"" + Escape(element.id, true) + "\"";
  for (const auto& [name, value] : element.attributes) {
    out += " " + name;
    // Only an empty value on a listed name is written bare: hidden set to "" gives just the name,
    // while alt set to "" keeps its empty quotes.
    if (!value.empty() || std::find(std::begin(kPresence), std::end(kPresence), name) == std::end(kPresence)) {
      out += "=\"" + Escape(value, true) + "\"";
    }
  }
  out += ">";
  // Void elements have no end tag in HTML; any text or children given to them are not written.
  if (std::find(std::begin(kVoid), std::end(kVoid), element.tag) != std::end(kVoid)) return;
  out += Escape(element.text, false);
  for (const std::size_t child : element.children) Write(elements_[child], out);
  out += "</" + element.tag + ">";
}

std::string HtmlSink::Css() const {
  std::string out;
  for (const std::size_t index : styled_) {
    const Element& element = elements_[index];
    out += "#" + element.id + "{";
    for (const auto& [name, value] : element.styles) {
      // Values cannot contain a brace (CssSafe), so a brace at the end means that no declaration
      // has been written yet.
      if (out.back() != '{') out += ";";
      out += name + ":" + value;
    }
    out += "}\n";
  }
  return out;
}

std::string WritePage(std::string shell, std::string_view windows, std::string_view assets, std::string_view preloads,
                      std::string_view fit, std::string_view fit_digest) {
  std::string& page = shell;
  static constexpr std::string_view kText = "@text:";
  for (std::size_t at = page.find(kText); at != std::string::npos; at = page.find(kText, at)) {
    const std::size_t end = page.find('@', at + kText.size());
    // Without a closing "@" the length is huge and substr cuts it to the rest of the page; the
    // check below then throws. The view points into the page, so it must not be used after the
    // replace.
    const std::string_view name = std::string_view(page).substr(at + kText.size(), end - at - kText.size());
    const auto text = std::find_if(std::begin(kPageTexts), std::end(kPageTexts),
                                   [&](const PageText& entry) { return entry.name == name; });
    if (end == std::string::npos || text == std::end(kPageTexts)) {
      throw std::runtime_error("the catalogue has no page text " + std::string(name));
    }
    const std::string written = EscapeHtml(cp1252::ToUtf8(text->text));
    // The closing "@" goes too: for "@text:x@" at 0, end is 7 and 8 characters are replaced. The
    // search resumes after the written text, so that text is not searched for further names.
    page.replace(at, end + 1 - at, written);
    at += written.size();
  }
  // Unlike the markers below, this one may stand several times or not at all.
  for (std::size_t at = page.find("@ASSETS@"); at != std::string::npos; at = page.find("@ASSETS@", at)) {
    page.replace(at, 8, assets);
  }
  // The marker includes its line end, so empty preloads leave no blank line.
  ReplaceOnce(page, "@FONT_PRELOADS@\n", preloads);
  // The browser hashes exactly what stands between the tags, so nothing, not even a line break,
  // may be added around the script.
  ReplaceOnce(page, "@FIRST_FIT@", "<script>" + std::string(fit) + "</script>");
  constexpr std::string_view kPolicy = "script-src 'self' 'wasm-unsafe-eval'";
  ReplaceOnce(page, kPolicy, std::string(kPolicy) + " 'sha256-" + std::string(fit_digest) + "'");
  // The windows go in last, so nothing in their markup is taken for a marker.
  ReplaceOnce(page, "@WINDOWS@", windows);
  // White space may come before the doctype, but its spelling must match exactly.
  if (page.find_first_not_of(" \t\r\n") != page.find("<!DOCTYPE html>")) {
    throw std::runtime_error("the page does not begin with <!DOCTYPE html>");
  }
  return page;
}
