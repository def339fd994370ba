#pragma once
// Where the layout code (formpage.hpp) writes a window's elements: the
// page's markup and style sheet (htmlsink.hpp), or a test's record of each
// step. Ids are element ids; texts and values are UTF-8, put in as text,
// never as markup.

#include <initializer_list>
#include <string_view>
#include <utility>

class ElementSink {
 public:
  using Pairs = std::initializer_list<std::pair<std::string_view, std::string_view>>;
  virtual ~ElementSink() = default;
  // Makes an element `tag` with this id as the last child of `parent_id`.
  virtual void Create(std::string_view parent_id, std::string_view tag, std::string_view id) = 0;
  // An attribute, set anew if it is there; "" for an attribute whose
  // presence is its value ("hidden").
  virtual void SetAttribute(std::string_view id, std::string_view name, std::string_view value) = 0;
  virtual void SetStyle(std::string_view id, std::string_view property, std::string_view value) = 0;
  // The element's text content.
  virtual void SetText(std::string_view id, std::string_view text) = 0;
  // An image shows one of the page's pictures (a file of its folder "pictures").
  virtual void SetPicture(std::string_view id, std::string_view file) = 0;

  // Makes an element with these attributes; sets these attributes, styles.
  void Make(std::string_view parent_id, std::string_view tag, std::string_view id, Pairs attributes = {}) {
    Create(parent_id, tag, id);
    Attributes(id, attributes);
  }
  void Attributes(std::string_view id, Pairs attributes) {
    for (const auto& [name, value] : attributes) SetAttribute(id, name, value);
  }
  void Styles(std::string_view id, Pairs styles) {
    for (const auto& [property, value] : styles) SetStyle(id, property, value);
  }
};
