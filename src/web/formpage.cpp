/*
 * Builds a window of the game as HTML elements from the same kind of layout table that the desktop
 * windows use. Build styles the client element, then walks the rows in order: each gets a placed
 * element, its font and colours, the attributes of its kind, and its place in the tab order. A
 * combo box needs several elements, which BuildComboBox adds inside the placed frame. Everything
 * goes to the page through the page:: calls, addressed by ids made from a prefix and the row's
 * name, and the layout's text is converted from Windows-1252 to UTF-8 on the way.
 */
#include "formpage.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "page.hpp"
#include "pagecontract.hpp"

namespace formpage {
namespace {

std::string Px(int pixels) { return std::to_string(pixels) + "px"; }

// An RGB colour becomes six hex digits, so 255, 128, 0 gives #ff8000; the system colours refer to
// CSS variables that the page's styles must define.
std::string Css(forms::Colour colour) {
  using Source = forms::Colour::Source;
  switch (colour.source) {
    case Source::Rgb: {
      constexpr std::string_view kDigits = "0123456789abcdef";
      std::string text = "#";
      for (const int part : {colour.red, colour.green, colour.blue}) {
        // High digit first: 128 gives 8, then 0. The masks keep the index within the 16 digits.
        text += kDigits[(part >> 4) & 15];
        text += kDigits[part & 15];
      }
      return text;
    }
    case Source::Window: return "var(--window)";
    case Source::BtnFace: return "var(--btnface)";
    case Source::Light3D: return "var(--light3d)";
    case Source::Form: return "transparent";
  }
  return "transparent";
}

// The element that stands for a kind of control, and its class (ordfange.css).
struct Element {
  std::string_view tag;
  std::string_view css_class;
};
Element ElementOf(forms::Kind kind) {
  switch (kind) {
    case forms::Kind::Label: return {"div", "label"};
    case forms::Kind::Edit: return {"input", "edit"};
    case forms::Kind::Button: return {"button", "button"};
    // A combo box is a div here because this element is just its frame; BuildComboBox puts the
    // input inside.
    case forms::Kind::ComboBox: return {"div", "combo"};
    case forms::Kind::Image: return {"img", "image"};
    case forms::Kind::Bevel: return {"div", "bevel"};
  }
  return {"div", ""};
}

void SetFont(const std::string& id, const forms::Font& font, double scale) {
  // A row without a face sets no font at all and keeps what the stylesheet or its parent gives.
  // The font's colour isn't handled here; callers set it themselves.
  if (font.face.empty()) return;
  page::SetStyle(id, "font-family", FontFamily(font.face));
  page::SetStyle(id, "font-size", Px(forms::ScaledPixels(font.height, scale)));
  if (font.bold) page::SetStyle(id, "font-weight", "bold");
}

// The editable box: the field, the button that opens its list, and the list.
void BuildComboBox(const std::string& id, const forms::Control& row, const forms::Rect& bounds, double scale) {
  // The field keeps the plain id, so code that addresses the control by its id reaches the input;
  // the other parts add a suffix. The frame must exist already, as Build creates it before calling
  // here.
  const std::string wrapper = id + std::string(pagecontract::boxpart::kFrame);
  const std::string list = id + std::string(pagecontract::boxpart::kList);
  const std::string open = id + std::string(pagecontract::boxpart::kOpen);
  page::SetAttribute(wrapper, "class", "combo");
  page::Create(wrapper, "input", id);
  page::SetAttribute(id, "type", "text");
  page::SetAttribute(id, "role", "combobox");
  page::SetAttribute(id, "aria-autocomplete", "none");
  // The starting state has to agree with the list's hidden attribute below: both say closed.
  page::SetAttribute(id, "aria-expanded", "false");
  page::SetAttribute(id, "aria-controls", list);
  page::SetAttribute(id, "autocomplete", "off");
  page::SetAttribute(id, "spellcheck", "false");
  page::SetAttribute(id, "autocapitalize", "off");
  // Zero stands for no limit. Written out as maxlength 0, it would stop all typing.
  if (row.max_length > 0) page::SetAttribute(id, "maxlength", std::to_string(row.max_length));
  SetFont(id, row.font, scale);
  page::SetStyle(id, "background", Css(row.background));
  page::SetStyle(id, "color", Css(row.font.colour));
  page::Create(wrapper, "button", open);
  page::SetAttribute(open, "type", "button");
  // Keeps the button out of the tab order, so that the field is the box's single stop.
  page::SetAttribute(open, "tabindex", "-1");
  page::SetAttribute(open, "aria-label", cp1252::ToUtf8(kOpenListName));
  page::SetAttribute(open, "aria-controls", list);
  page::Create(wrapper, "ul", list);
  page::SetAttribute(list, "role", "listbox");
  page::SetAttribute(list, "hidden", "");
  page::SetAttribute(list, "aria-label", cp1252::ToUtf8(row.accessible_name));
  SetFont(list, row.font, scale);
  // The open list shows this many items at a time; more scroll.
  if (row.drop_down_count > 0) {
    // A count of 8 gives calc(8 * 1.25em). The em is the list's own font size, so the height
    // follows the scaled font set above.
    page::SetStyle(list, "max-height", "calc(" + std::to_string(row.drop_down_count) + " * 1.25em)");
  }
  // The bounds are already scaled, so the list starts right under the frame's lower edge.
  page::SetStyle(list, "top", Px(bounds.height));
}

}  // namespace

// The prefix keeps apart rows of the same name in two forms on one page.
std::string ElementId(std::string_view prefix, const forms::Control& row) {
  return std::string(prefix) + std::string(row.name);
}

std::string FontFamily(std::string_view face) {
  // The faces of the layouts and their stand-ins, as the Linux program has
  // them (src/ui/fonts.cpp); the page brings the stand-ins along.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kStandIns = {{
      {"Shelley", "\"Z003\", cursive"},
      {"Monotony", "\"URW Bookman\", serif"},
      {"Arial", "\"Liberation Sans\", sans-serif"},
      {"MS Sans Serif", "\"Liberation Sans\", sans-serif"},
      {"Courier New", "\"Liberation Mono\", monospace"},
  }};
  for (const auto& [name, family] : kStandIns) {
    if (name == face) return std::string(family);
  }
  return "\"" + std::string(face) + "\"";
}

void Build(const forms::Form& form, std::string_view client_id, std::string_view prefix, double scale,
           int typeable) {
  const std::string client(client_id);
  page::SetStyle(client, "background", Css(form.colour));
  // The window's own size and font aren't scaled; the scale applies to the controls inside it, as
  // in the about window on the desktop.
  page::SetStyle(client, "width", Px(form.client.width));
  page::SetStyle(client, "height", Px(form.client.height));
  SetFont(client, form.font, 1.0);
  page::SetStyle(client, "color", Css(form.font.colour));

  for (std::size_t index = 0; index < form.controls.size(); ++index) {
    const forms::Control& row = form.controls[index];
    const std::string id = ElementId(prefix, row);
    const forms::Rect bounds = forms::ScaledRect(row.bounds, scale);
    // The element placed on the window: the control itself, or around the
    // combo box its frame of field, button and list.
    const std::string placed =
        row.kind == forms::Kind::ComboBox ? id + std::string(pagecontract::boxpart::kFrame) : id;
    const Element element = ElementOf(row.kind);
    page::Create(client, element.tag, placed);
    page::SetAttribute(placed, "class", element.css_class);
    // The row's index lets page code find its way back from an element to its layout row.
    page::SetAttribute(placed, pagecontract::attribute::kRow, std::to_string(index));
    page::Place(placed, bounds.left, bounds.top, bounds.width, bounds.height);

    if (row.kind == forms::Kind::ComboBox) {
      BuildComboBox(id, row, bounds, scale);
    } else if (row.kind != forms::Kind::Image && row.kind != forms::Kind::Bevel) {
      SetFont(id, row.font, scale);
      page::SetStyle(id, "color", Css(row.font.colour));
      // A control in the form's colour gets no background of its own here.
      if (row.background != forms::clFormColour) page::SetStyle(id, "background", Css(row.background));
    }

    const std::string name = cp1252::ToUtf8(row.accessible_name);
    const std::string text = cp1252::ToUtf8(row.text);
    switch (row.kind) {
      case forms::Kind::Label:
        page::SetText(id, text);
        // An effect of justify-content needs a flex or grid container, so the label class has to
        // lay out its div as one.
        if (row.align == forms::Align::Centre) page::SetStyle(id, "justify-content", "center");
        break;
      case forms::Kind::Edit:
        page::SetAttribute(id, "type", "text");
        page::SetAttribute(id, "autocomplete", "off");
        page::SetAttribute(id, "spellcheck", "false");
        page::SetAttribute(id, "autocapitalize", "off");
        page::SetAttribute(id, "aria-label", name);
        // The comparison is signed, so a negative typeable matches no row and leaves each field to
        // its read_only flag.
        if (static_cast<int>(index) == typeable) {
          // Not read-only to the browser, so that tapping it brings up the
          // on-screen keyboard; the page takes every change as a guess and
          // keeps the field's text the game's.
          page::SetAttribute(id, "aria-readonly", "true");
          page::SetAttribute(id, "inputmode", "text");
          page::SetAttribute(id, "autocorrect", "off");
          page::SetAttribute(id, "enterkeyhint", "next");
        } else if (row.read_only) {
          page::SetAttribute(id, "readonly", "");
        }
        // This replaces the class set above rather than adding to it, which is why "edit" is
        // repeated.
        if (!row.border) page::SetAttribute(id, "class", "edit flat");
        if (!row.select_on_focus) page::SetAttribute(id, pagecontract::attribute::kKeepSelection, "");
        page::SetValue(id, text);
        break;
      case forms::Kind::Button:
        page::SetAttribute(id, "type", "button");
        page::SetText(id, text);
        break;
      case forms::Kind::ComboBox: break;
      case forms::Kind::Image: {
        page::SetPicture(id, row.picture);
        page::SetAttribute(id, "alt", name);
        // The stage's description, for screen readers: hidden, it is read
        // only as the picture's description.
        const std::string description = id + "-description";
        // An img can't hold children, so the span goes into the client beside it, with an id
        // derived from the picture's.
        page::Create(client, "span", description);
        page::SetAttribute(description, "hidden", "");
        page::SetText(description, cp1252::ToUtf8(row.accessible_description));
        page::SetAttribute(id, "aria-describedby", description);
        break;
      }
      case forms::Kind::Bevel: page::SetAttribute(id, "aria-hidden", "true"); break;
    }
    // A hint is passed on just where the row has no accessible description.
    if (!row.hint.empty() && row.accessible_description.empty() && row.kind != forms::Kind::ComboBox) {
      page::SetAttribute(id, "aria-description", cp1252::ToUtf8(row.hint));
    }
    // The name goes on the field, which takes the focus, not on the frame around it.
    if (row.kind == forms::Kind::ComboBox && !name.empty()) page::SetAttribute(id, "aria-label", name);
    if (row.tab_position >= 0) {
      page::SetAttribute(id, pagecontract::attribute::kTabOrder, std::to_string(row.tab_position));
    } else if (row.kind == forms::Kind::Edit || row.kind == forms::Kind::Button) {
      // Browsers put fields and buttons in the tab order by themselves, so those without a tab
      // position must be taken out; -1 still allows focus by click or script.
      page::SetAttribute(id, "tabindex", "-1");
    }
  }
}

}  // namespace formpage
