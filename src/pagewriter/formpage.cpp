/*
 * Turns the layout tables of the two windows into page elements, written step by step to an
 * ElementSink. BuildMainWindow and BuildAboutWindow each make a window's outer elements and then
 * hand its client element to Build, which adds one placed element per table row. An element has to
 * be created before anything is set on it or put inside it, and children appear in the order they
 * are made, so the order of calls shapes the page. Layout texts are Windows-1252 and pass through
 * cp1252::ToUtf8 on their way to the sink. Ids and attribute names shared with the page's script
 * come from pagecontract.
 */
#include "formpage.hpp"

#include <cctype>
#include <string_view>
#include <utility>

#include "../core/catalogue.hpp"
#include "../core/cp1252.hpp"
#include "../forms/form1layout.hpp"
#include "../forms/form2layout.hpp"
#include "../windowlogic/form1controller.hpp"
#include "../windowlogic/form2controller.hpp"
#include "../web/pagecontract.hpp"

namespace formpage {
namespace {

// The CSS font family list of a layout face: its first stand-in, which the
// page brings along, and the generic family.
std::string FontFamily(std::string_view face) {
  const forms::StandIns* stand_ins = forms::StandInsOf(face);
  std::string family = "\"";
  family.append(stand_ins != nullptr ? stand_ins->families.front() : face).push_back('"');
  if (stand_ins != nullptr) family.append(", ").append(stand_ins->generic);
  return family;
}

std::string Px(int pixels) { return std::to_string(pixels) + "px"; }

std::string Css(forms::Colour colour) {
  using Source = forms::Colour::Source;
  // The desktop's colours become CSS variables, so the style sheet decides their values and a
  // theme can change them without rebuilding the elements. The window's colour becomes
  // transparent, which lets the client's background show through.
  switch (colour.source) {
    case Source::Rgb: {
      constexpr std::string_view kDigits = "0123456789abcdef";
      std::string text = "#";
      // Each part gives two digits, high half first: 128 is 8 and 0, so clTeal comes out as
      // #008080. The parts are widened to int before the shifts.
      for (const int part : {colour.red, colour.green, colour.blue}) {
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
    case forms::Kind::ComboBox: return {"div", "combo"};
    case forms::Kind::Image: return {"img", "image"};
    case forms::Kind::Bevel: return {"div", "bevel"};
  }
  return {"div", ""};
}

void SetFont(ElementSink& sink, const std::string& id, const forms::Font& font, double scale) {
  // An empty face means the window's font as a whole, so height and weight are skipped with it.
  // The element then gets no font of its own and a label inherits the one set on the client.
  if (font.face.empty()) return;
  // The pairs hold views of temporary strings that live only until this statement ends, so a sink
  // must copy whatever it wants to keep.
  sink.Styles(id, {{"font-family", FontFamily(font.face)}, {"font-size", Px(forms::ScaledPixels(font.height, scale))}});
  if (font.bold) sink.SetStyle(id, "font-weight", "bold");
}

// The editable box: the field, the button that opens its list, and the list.
void BuildComboBox(ElementSink& sink, const std::string& id, const forms::Control& row, const forms::Rect& bounds,
                   double scale) {
  // Build has already made the wrapper as the row's placed element. The field gets the plain id,
  // so that what Build sets on that id afterwards, such as the label and the tab position, lands
  // on the input and not on the frame.
  const std::string wrapper = id + std::string(pagecontract::boxpart::kFrame);
  const std::string list = id + std::string(pagecontract::boxpart::kList);
  const std::string open = id + std::string(pagecontract::boxpart::kOpen);
  sink.SetAttribute(wrapper, "class", "combo");
  sink.Make(wrapper, "input", id,
            {{"type", "text"}, {"role", "combobox"}, {"aria-autocomplete", "none"}, {"aria-expanded", "false"},
             {"aria-controls", list}, {"autocomplete", "off"}, {"spellcheck", "false"}, {"autocapitalize", "off"}});
  // 0 means the toolkit's own limit, so the attribute is then left out; a maxlength of 0 would let
  // nothing be typed.
  if (row.max_length > 0) sink.SetAttribute(id, "maxlength", std::to_string(row.max_length));
  SetFont(sink, id, row.font, scale);
  sink.Styles(id, {{"background", Css(row.background)}, {"color", Css(row.font.colour)}});
  // Kept out of the tab order, so that the button does not become a second stop beside the field.
  sink.Make(wrapper, "button", open,
            {{"type", "button"}, {"tabindex", "-1"}, {"aria-label", cp1252::ToUtf8(kOpenBoxListLabel)},
             {"aria-controls", list}});
  sink.Make(wrapper, "ul", list,
            {{"role", "listbox"}, {"hidden", ""}, {"aria-label", cp1252::ToUtf8(row.accessible_name)}});
  // The list is the field's sibling, not its child, so it cannot inherit the field's font and
  // needs it set again. The em in max-height below is then this font's size: 8 items at 27 pixels
  // give 8 * 1.25 * 27 = 270 pixels.
  SetFont(sink, list, row.font, scale);
  // The open list shows this many items at a time; more scroll.
  if (row.drop_down_count > 0) {
    sink.SetStyle(list, "max-height", "calc(" + std::to_string(row.drop_down_count) + " * 1.25em)");
  }
  // The list starts where the box ends: for ComboBox1, unscaled, 42 pixels below the frame's top.
  sink.SetStyle(list, "top", Px(bounds.height));
}

// A menu item shows its caption (Windows-1252), whose "&" marks its access
// letter, underlined and used with Alt; gives that letter, or nothing.
std::string SetCaption(ElementSink& sink, const std::string& id, std::string_view caption_ansi) {
  // Converting before the search is harmless, because "&" is the same single byte in both
  // encodings. The access letter itself must be ASCII, since exactly one byte is taken for it
  // below.
  const std::string caption = cp1252::ToUtf8(caption_ansi);
  const std::size_t mark = forms::AccessMark(caption);
  if (mark == std::string::npos) {
    sink.SetText(id, caption);
    return {};
  }
  const std::string letter = caption.substr(mark + 1, 1);
  sink.SetAttribute(id, "aria-keyshortcuts", "Alt+" + letter);
  // The sink takes text and never markup, so the underlined letter needs an element of its own
  // between two spans. "&Exit" has its mark at 0 and splits into an empty text, "E" and "xit".
  const std::string parts[][3] = {
      {"-before", "span", caption.substr(0, mark)}, {"-key", "u", letter}, {"-after", "span", caption.substr(mark + 2)}};
  for (const auto& [suffix, tag, text] : parts) {
    sink.Create(id, tag, id + suffix);
    sink.SetText(id + suffix, text);
  }
  return letter;
}

// The caption's capital is lowered here, "E" to "e". The letter must be ASCII, as std::tolower is
// not defined for negative char values other than EOF.
std::string AccessKey(char letter) { return std::string(1, static_cast<char>(std::tolower(letter))); }

void MakeMenuItem(ElementSink& sink, std::string_view parent, const std::string& id) {
  sink.Make(parent, "button", id, {{"type", "button"}, {"role", "menuitem"}, {"tabindex", "-1"}});
}

// The layout's menu, with the shortcuts as the window logic has them (the
// page acts on them wherever the focus is, in the about window too), then
// the page's own menu "Lister" with its caption and items from the
// catalogue, and the line that tells how the browser keeps the lists.
void BuildMenuBar(ElementSink& sink) {
  namespace id = pagecontract::elementid;
  sink.Make(id::kMainWindow, "div", id::kMenuBar, {{"role", "menubar"}, {"aria-label", cp1252::ToUtf8(kMenuBarLabel)}});
  const auto& menu = forms::Form1Layout.menu;
  // The index counts separators although they get no element, so the number stored on an item
  // stays its Form1Menu value: 0 for E1 and 1 for Om1.
  for (std::size_t index = 0; index < menu.size(); ++index) {
    if (menu[index].separator) continue;
    const std::string item = std::string(pagecontract::idpart::kMenuItem) + std::string(menu[index].name);
    MakeMenuItem(sink, id::kMenuBar, item);
    sink.SetAttribute(item, pagecontract::attribute::kMenuItem, std::to_string(index));
    SetCaption(sink, item, menu[index].caption);
  }
  // Runs after the items are made, since it sets an attribute on them by id. A shortcut must
  // therefore name an item that is not a separator. The letters come from the controller, which is
  // why the loop above drops what SetCaption returns.
  for (const Form1Controller::MenuShortcut& shortcut : Form1Controller::MenuShortcuts()) {
    const std::string item = std::string(pagecontract::idpart::kMenuItem) + std::string(menu[forms::RowOf(shortcut.item)].name);
    sink.SetAttribute(item, pagecontract::attribute::kAccessKey, AccessKey(shortcut.letter));
  }

  const std::string lister(id::kListerItem);
  const std::string items(id::kListerItems);
  sink.Make(id::kMenuBar, "div", id::kListerMenu, {{"class", "menu-wrap"}});
  MakeMenuItem(sink, id::kListerMenu, lister);
  sink.Attributes(lister, {{"aria-haspopup", "menu"}, {"aria-expanded", "false"}, {"aria-controls", items}});
  // This item has no shortcut in the controller's table, so its key is read from its own caption.
  // kListsMenuCaption must hold an access letter: without one SetCaption gives an empty string,
  // and [0] is then a null character.
  sink.SetAttribute(lister, pagecontract::attribute::kAccessKey, AccessKey(SetCaption(sink, lister, kListsMenuCaption)[0]));
  sink.Make(id::kListerMenu, "div", items, {{"role", "menu"}, {"aria-labelledby", lister}, {"hidden", ""}});
  // An item's id is the prefix and its command's own name, as the script
  // reads the names from ListCommand.
#define FORMPAGE_LIST_ITEM(name) std::pair{ListCommand::name, std::string_view(#name)}
  // The order here is the order in the menu, and a command gets an item only by being named here.
  // The macro makes the enumerator and its text from one word, so the two cannot drift apart.
  for (const auto& [command, name] : {FORMPAGE_LIST_ITEM(Import), FORMPAGE_LIST_ITEM(Download), FORMPAGE_LIST_ITEM(Edit),
                                      FORMPAGE_LIST_ITEM(Delete), FORMPAGE_LIST_ITEM(Share), FORMPAGE_LIST_ITEM(SaveAll)}) {
    const std::string item = std::string(pagecontract::idpart::kMenuItem) + std::string(name);
    MakeMenuItem(sink, items, item);
    sink.SetText(item, cp1252::ToUtf8(ListCommandCaption(command)));
  }
#undef FORMPAGE_LIST_ITEM
  // Created without text. It is a disabled menu item rather than a plain note because a menu's
  // children are expected to have item roles.
  sink.Make(items, "div", id::kListsState,
            {{"class", "menu-note"}, {"role", "menuitem"}, {"aria-disabled", "true"}, {"tabindex", "-1"}});
}

}  // namespace

// Both layouts have rows called Label1 and Bevel1, and ids must be unique within the page. The
// main window uses an empty prefix, the about window its own.
std::string ElementId(std::string_view prefix, const forms::Control& row) {
  return std::string(prefix) + std::string(row.name);
}

// Fills the existing element client_id with the form's rows. Positions, sizes and row fonts follow
// scale, while the client's size and the window's font do not. typeable is the index of the one
// edit that accepts typing although its row is read-only; a number that matches no row, such as
// -1, leaves every edit as its row says.
void Build(ElementSink& sink, const forms::Form& form, std::string_view client_id, std::string_view prefix,
           double scale, int typeable) {
  const std::string client(client_id);
  sink.Styles(client, {{"background", Css(form.colour)},
                       {"width", Px(form.client.width)},
                       {"height", Px(form.client.height)}});
  SetFont(sink, client, form.font, 1.0);
  sink.SetStyle(client, "color", Css(form.font.colour));

  for (std::size_t index = 0; index < form.controls.size(); ++index) {
    const forms::Control& row = form.controls[index];
    const std::string id = ElementId(prefix, row);
    // At scale 0.8, for example, {16, 128, 420, 22} becomes {13, 102, 336, 18}.
    const forms::Rect bounds = forms::ScaledRect(row.bounds, scale);
    // The element placed on the window: the control itself, or around the
    // combo box its frame of field, button and list.
    const std::string placed =
        row.kind == forms::Kind::ComboBox ? id + std::string(pagecontract::boxpart::kFrame) : id;
    const Element element = ElementOf(row.kind);
    // The row's index goes on the placed element, which ties it back to the table and to the
    // window's enumeration.
    sink.Make(client, element.tag, placed,
              {{"class", element.css_class}, {pagecontract::attribute::kRow, std::to_string(index)}});
    sink.Styles(placed, {{"left", Px(bounds.left)},
                         {"top", Px(bounds.top)},
                         {"width", Px(bounds.width)},
                         {"height", Px(bounds.height)}});

    // The combo box sets fonts and colours on its inner parts. Images and bevels show no text and
    // need neither.
    if (row.kind == forms::Kind::ComboBox) {
      BuildComboBox(sink, id, row, bounds, scale);
    } else if (row.kind != forms::Kind::Image && row.kind != forms::Kind::Bevel) {
      SetFont(sink, id, row.font, scale);
      sink.SetStyle(id, "color", Css(row.font.colour));
      // A row in the window's colour gets no inline background, which would override the style
      // sheet. Button1 is such a row and so is not forced to be transparent.
      if (row.background != forms::clFormColour) sink.SetStyle(id, "background", Css(row.background));
    }

    const std::string name = cp1252::ToUtf8(row.accessible_name);
    const std::string text = cp1252::ToUtf8(row.text);
    switch (row.kind) {
      case forms::Kind::Label:
        sink.SetText(id, text);
        // justify-content has no effect on an ordinary block, so the style sheet has to lay labels
        // out as flex boxes.
        if (row.align == forms::Align::Centre) sink.SetStyle(id, "justify-content", "center");
        break;
      case forms::Kind::Edit:
        sink.Attributes(id, {{"type", "text"}, {"autocomplete", "off"}, {"spellcheck", "false"},
                             {"autocapitalize", "off"}, {"aria-label", name}});
        // Tested before read_only because Edit1 is both: with the order reversed it would get the
        // readonly attribute.
        if (static_cast<int>(index) == typeable) {
          // Not read-only to the browser, so that tapping it brings up the
          // on-screen keyboard; the page takes every change as a guess and
          // keeps the field's text the game's.
          sink.Attributes(id, {{"aria-readonly", "true"}, {"inputmode", "text"}, {"autocorrect", "off"},
                               {"enterkeyhint", "next"}});
        } else if (row.read_only) {
          sink.SetAttribute(id, "readonly", "");
        }
        // Setting an attribute replaces its whole value, so "edit" is repeated to keep the class
        // given when the element was made.
        if (!row.border) sink.SetAttribute(id, "class", "edit flat");
        if (!row.select_on_focus) sink.SetAttribute(id, pagecontract::attribute::kKeepSelection, "");
        if (!text.empty()) sink.SetAttribute(id, "value", text);
        break;
      case forms::Kind::Button:
        // A button without a type is a submit button in HTML.
        sink.SetAttribute(id, "type", "button");
        sink.SetText(id, text);
        break;
      case forms::Kind::ComboBox: break;
      case forms::Kind::Image: {
        sink.SetPicture(id, row.picture);
        // The stage's description, for screen readers: hidden, it is read
        // only as the picture's description.
        const std::string description = id + "-description";
        // The stages share one name, "Galge", so the description is what tells them apart. It goes
        // into a span beside the picture because an img cannot have children.
        sink.Attributes(id, {{"alt", name}, {"aria-describedby", description}});
        sink.Make(client, "span", description, {{"hidden", ""}});
        sink.SetText(description, cp1252::ToUtf8(row.accessible_description));
        break;
      }
      case forms::Kind::Bevel: sink.SetAttribute(id, "aria-hidden", "true"); break;
    }
    // In the main window this reaches Edit1 and Edit2. ComboBox1 has a hint too but is left out,
    // and a row with a description of its own keeps that one alone.
    if (!row.hint.empty() && row.accessible_description.empty() && row.kind != forms::Kind::ComboBox) {
      sink.SetAttribute(id, "aria-description", cp1252::ToUtf8(row.hint));
    }
    if (row.kind == forms::Kind::ComboBox && !name.empty()) sink.SetAttribute(id, "aria-label", name);
    // Browsers make inputs and buttons tab stops by themselves, so those without a position must
    // be taken out explicitly. Labels, pictures and bevels are not focusable and need nothing.
    if (row.tab_position >= 0) {
      sink.SetAttribute(id, pagecontract::attribute::kTabOrder, std::to_string(row.tab_position));
    } else if (row.kind == forms::Kind::Edit || row.kind == forms::Kind::Button) {
      sink.SetAttribute(id, "tabindex", "-1");
    }
  }
}

void BuildMainWindow(ElementSink& sink) {
  namespace id = pagecontract::elementid;
  const forms::Form& form = forms::Form1Layout;
  // The window starts inert: it takes neither focus nor clicks until that attribute is removed.
  sink.Make({}, "div", id::kMainWindow,
            {{"class", "window"}, {"role", "application"}, {"inert", ""}, {"aria-label", cp1252::ToUtf8(form.caption)}});
  // Made before the client, so that it comes first in the window and in reading order.
  BuildMenuBar(sink);
  sink.Make(id::kMainWindow, "div", id::kMainClient, {{"class", "client"}});
  // The row that has the focus at the start, Edit1, is also the one that takes typing.
  Build(sink, form, id::kMainClient, "", 1.0, form.active_control);
  // The other stages are fetched once the game has started (js/ready.js),
  // so as not to hold up the first paint.
  for (const forms::Form1Control stage : Form1Controller::kStagePictures) {
    // The first stage stays visible and is loaded normally. The loop has to follow Build, which
    // creates the pictures it changes.
    if (stage == Form1Controller::kStagePictures.front()) continue;
    sink.Attributes(ElementId("", form.controls[forms::RowOf(stage)]), {{"hidden", ""}, {"loading", "lazy"}});
  }
}

void BuildAboutWindow(ElementSink& sink) {
  namespace id = pagecontract::elementid;
  const forms::Form& form = forms::Form2Layout;
  const std::string titlebar = std::string(id::kAboutWindow) + "-titlebar";
  // Starts hidden. The tabindex of -1 lets a script put the focus on the dialog itself without
  // making it a tab stop.
  sink.Make({}, "div", id::kAboutWindow,
            {{"class", "window"}, {"role", "dialog"}, {"aria-labelledby", id::kAboutCaption}, {"tabindex", "-1"},
             {"hidden", ""}});
  sink.Make(id::kAboutWindow, "div", titlebar, {{"class", "titlebar"}});
  sink.Make(titlebar, "span", id::kAboutCaption);
  sink.SetText(id::kAboutCaption, cp1252::ToUtf8(form.caption));
  sink.Make(titlebar, "button", id::kAboutClose, {{"type", "button"}, {"aria-label", cp1252::ToUtf8(kCloseLabel)}});
  // Byte D7 is the multiplication sign in Windows-1252, used here as a cross. The aria-label above
  // gives screen readers a word in its place.
  sink.SetText(id::kAboutClose, cp1252::ToUtf8("\xD7"));
  sink.Make(id::kAboutWindow, "div", id::kAboutClient, {{"class", "client"}});
  // The layout is drawn for 120 pixels per inch, so its rows are scaled to the page's resolution.
  Build(sink, form, id::kAboutClient, pagecontract::idpart::kAboutControl,
        Form2Controller::ScaleFor(pagecontract::kCssPixelsPerInch));
}

}  // namespace formpage
