// The rules every window layout keeps, whichever front end reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "forms/form1layout.hpp"
#include "forms/form2layout.hpp"

namespace {

// The parameter is a pointer to a form's table, so each TEST_P below runs once for each form named
// in INSTANTIATE_TEST_SUITE_P at the end. A rule written here binds both windows, and a new window
// comes under the same rules by being added there.
class LayoutTest : public testing::TestWithParam<const forms::Form*> {};

TEST_P(LayoutTest, EveryControlHasItsOwnNameAndLiesInTheClientArea) {
  const forms::Form& form = *GetParam();
  std::set<std::string_view> names;
  for (const forms::Control& row : form.controls) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(names.insert(row.name).second) << "a second row of this name";
    // Addresses are compared, not contents: the lookup has to give the row inside the table
    // itself. Two rows of one name would fail here too, since one lookup can point at only one of
    // them.
    EXPECT_EQ(forms::FindControl(form, row.name), &row);
    EXPECT_GE(row.bounds.left, 0);
    EXPECT_GE(row.bounds.top, 0);
    EXPECT_GT(row.bounds.width, 0);
    EXPECT_GT(row.bounds.height, 0);
    // The right and bottom edges may touch the client area's: a left of 16 and a width of 100 fit
    // a client width of 116 exactly.
    EXPECT_LE(row.bounds.left + row.bounds.width, form.client.width);
    EXPECT_LE(row.bounds.top + row.bounds.height, form.client.height);
    // An empty face means the control takes the window's font, so its own height counts for
    // nothing and is not checked.
    if (!row.font.face.empty()) {
      EXPECT_GT(row.font.height, 0);
    }
  }
  EXPECT_EQ(forms::FindControl(form, "NoSuchControl"), nullptr);
  EXPECT_GT(form.font.height, 0);
  EXPECT_FALSE(form.font.face.empty()) << "the window's font stands in for every control naming none";
}

TEST_P(LayoutTest, TheTabOrderRunsFromZeroWithoutGapsAndHoldsTheFirstFocus) {
  const forms::Form& form = *GetParam();
  std::vector<int> positions;
  for (const forms::Control& row : form.controls) {
    // A negative position marks a control outside the tab order, such as one that cannot take the
    // focus.
    if (row.tab_position >= 0) positions.push_back(row.tab_position);
  }
  std::sort(positions.begin(), positions.end());
  // Once sorted, each position must equal its index, which shows both faults: {0, 2} fails at
  // index 1 as a gap, {0, 1, 1} at index 2 as a duplicate.
  for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], static_cast<int>(i));
  // A negative index means the window names no first focus. The ASSERT comes before the indexing,
  // so a bad index ends the test and is not used to read past the table.
  if (form.active_control >= 0) {
    ASSERT_LT(static_cast<std::size_t>(form.active_control), form.controls.size());
    EXPECT_GE(form.controls[static_cast<std::size_t>(form.active_control)].tab_position, 0);
  }
}

TEST_P(LayoutTest, EveryPictureIsAmongTheResources) {
  for (const forms::Control& row : GetParam()->controls) {
    if (row.kind != forms::Kind::Image) continue;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(ORDFANGE_RESOURCES_DIR) / row.picture))
        << row.name << ": " << row.picture;
  }
}

TEST_P(LayoutTest, EveryMenuItemHasOneAccessLetterOfItsOwn) {
  std::set<char> letters;
  for (const forms::MenuItem& item : GetParam()->menu) {
    if (item.separator) continue;
    SCOPED_TRACE(std::string(item.caption));
    const auto at = item.caption.find('&');
    // This must stop the test, because npos + 1 wraps round to 0 and the checks below would then
    // look at the caption's first character.
    ASSERT_NE(at, std::string_view::npos);
    EXPECT_EQ(item.caption.find('&', at + 1), std::string_view::npos);
    ASSERT_LT(at + 1, item.caption.size());
    // Upper case makes "&ny" and "&Nyt" collide, as both answer to Alt+N. The cast to unsigned
    // char is needed because toupper is undefined for a negative char.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(item.caption[at + 1])));
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(letter)));
    EXPECT_TRUE(letters.insert(letter).second) << "two items answer to Alt+" << letter;
  }
}

// Each face a window names has stand-ins, which the Linux program and the
// page put in its place; the window's own font counts as named.
TEST_P(LayoutTest, EveryFaceHasStandInsEndingInAGenericFamily) {
  std::vector<forms::Font> fonts = {GetParam()->font};
  for (const forms::Control& row : GetParam()->controls) fonts.push_back(row.font);
  for (const forms::Font& font : fonts) {
    if (font.face.empty()) continue;
    SCOPED_TRACE(std::string(font.face));
    const forms::StandIns* stand_ins = forms::StandInsOf(font.face);
    ASSERT_NE(stand_ins, nullptr);
    EXPECT_FALSE(stand_ins->families.empty());
    const std::set<std::string_view> generic = {"serif", "sans-serif", "monospace", "cursive"};
    EXPECT_TRUE(generic.contains(stand_ins->generic));
  }
}

TEST(LayoutAccessLetter, IsTheCharacterAfterTheAmpersandIfThereIsOne) {
  // The mark is the index of the ampersand, not of the letter: "E&xit" gives 1. "Om&" has no
  // letter after it and counts as having no mark.
  const struct {
    std::string_view caption;
    std::size_t mark;
  } cases[] = {{"&Nyt ord", 0}, {"E&xit", 1}, {"Lister", std::string_view::npos}, {"Om&", std::string_view::npos},
               {"", std::string_view::npos}};
  for (const auto& [caption, mark] : cases) EXPECT_EQ(forms::AccessMark(caption), mark) << caption;
}

TEST(LayoutScale, RoundsToTheNearestPixelAndKeepsEveryLengthAtLeastOnePixel) {
  struct Case {
    int pixels;
    double scale;
    int scaled;
  };
  // 43 x 0.8 is 34.4 and becomes 34; 5 x 0.1 is 0.5 and becomes 1; 1 x 0.01 would round to 0 and
  // is raised to 1. Zero and negative numbers come back as they are, whatever the scale.
  const Case cases[] = {
      {120, 0.8, 96}, {43, 0.8, 34}, {17, 1.2, 20}, {5, 0.1, 1}, {1, 0.01, 1},
      {0, 0.8, 0}, {0, 1.0, 0},  // a control at the window's edge stays there
      {-3, 2.0, -3}, {473, 1.0, 473},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::ScaledPixels(c.pixels, c.scale), c.scaled) << c.pixels << " x " << c.scale;
  }
}

TEST(LayoutLabels, ALabelTooNarrowForItsTextGrowsCentredOrToTheRight) {
  struct Case {
    forms::Align align;
    forms::Span label;
    int text_width;
    forms::Span widened;
  };
  // A centred label grows on both sides: from 139 to 149 it gains 10 and its left edge moves 5,
  // from 160 to 155. From 139 to 150 it gains 11: 6 to the left and 5 to the right.
  const Case cases[] = {
      {forms::Align::Left, {16, 100}, 90, {16, 100}},    // wide enough
      {forms::Align::Left, {16, 100}, 100, {16, 100}},   // exactly
      {forms::Align::Left, {16, 100}, 130, {16, 130}},   // grows to the right
      {forms::Align::Centre, {160, 139}, 149, {155, 149}},
      {forms::Align::Centre, {160, 139}, 150, {154, 150}},  // the odd pixel goes left
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::WidenedToText(c.align, c.label, c.text_width), c.widened)
        << c.label.left << "+" << c.label.width << " for " << c.text_width;
  }
}

TEST(LayoutTabOrder, FollowsThePositionsAndKeepsRowsOfOnePositionInTableOrder) {
  const forms::Control rows[] = {
      {.name = "a", .tab_position = 2}, {.name = "b"},  {.name = "c", .tab_position = 0},
      {.name = "d", .tab_position = 1}, {.name = "e", .tab_position = 1},
  };
  const forms::Form form{.controls = rows};
  // The result holds table indexes, not positions: c at 0, then d and e sharing 1 in table order,
  // then a at 2. Row b sets no position and is left out, so the default must lie outside the tab
  // order.
  EXPECT_EQ(forms::TabOrder(form), (std::vector<std::size_t>{2, 3, 4, 0}));
  EXPECT_EQ(forms::TabOrder(forms::Form1Layout).size(), 6U);
  EXPECT_TRUE(forms::TabOrder(forms::Form2Layout).empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest, testing::Values(&forms::Form1Layout, &forms::Form2Layout),
                         [](const testing::TestParamInfo<const forms::Form*>& info) {
                           // The form's name becomes the suffix of the test names, so it must be
                           // unique and hold only letters, digits and underscores, or GoogleTest
                           // refuses it.
                           return std::string(info.param->name);
                         });

}  // namespace
