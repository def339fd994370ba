#pragma once
// The page's windows written at build time, for index.html: the layout
// code (formpage.hpp) writes their elements here, and this sink gives them
// back as markup and their styles as a style sheet (the page's Content-Security-Policy allows no style in the
// markup). Every fault (an unknown element, a style that would break out of
// its rule, a marker the shell lacks) throws std::runtime_error: the build
// stops rather than write a broken page.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "elementsink.hpp"

class HtmlSink : public ElementSink {
 public:
  // assets: the page's versioned folder ("app-<hash>/"), where its pictures are.
  explicit HtmlSink(std::string assets = {}) : assets_(std::move(assets)) {}
  // An element made with no parent is a root, written by Html.
  void Create(std::string_view parent_id, std::string_view tag, std::string_view id) override;
  void SetAttribute(std::string_view id, std::string_view name, std::string_view value) override;
  void SetStyle(std::string_view id, std::string_view property, std::string_view value) override;
  void SetText(std::string_view id, std::string_view text) override;
  void SetPicture(std::string_view id, std::string_view file) override;

  // The element and all made inside it, as markup: attributes in the order
  // first set, those whose presence is their value written bare ("hidden").
  std::string Html(std::string_view id) const;
  // One rule an element styled, in the order first styled:
  // "#Edit1{left:8px;top:8px}\n".
  std::string Css() const;

 private:
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  struct Element {
    std::string tag;
    std::string id;
    Pairs attributes;
    Pairs styles;
    std::string text;
    std::vector<std::size_t> children;
  };
  Element& Find(std::string_view id);
  const Element& Find(std::string_view id) const;
  void Write(const Element& element, std::string& out) const;

  std::string assets_;
  std::vector<Element> elements_;
  std::vector<std::size_t> styled_;  // elements in the order first styled
};

// Text for markup: "&", "<", ">" and both quotes as character references.
std::string EscapeHtml(std::string_view text);

// The page from its shell: the markup `windows` for "@WINDOWS@", each
// text of the catalogue's kPageTexts for its "@text:name@", `assets` (the
// versioned folder) for "@ASSETS@", `preloads` for the line
// "@FONT_PRELOADS@", and the script `fit` for "@FIRST_FIT@", its SHA-256
// (`fit_digest`, base64) allowed by the page's policy. Throws when a marker
// is missing, doubled or unknown, or the page does not begin with its
// doctype.
std::string WritePage(std::string shell, std::string_view windows, std::string_view assets, std::string_view preloads,
                      std::string_view fit, std::string_view fit_digest);
