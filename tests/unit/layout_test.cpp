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

class LayoutTest : public testing::TestWithParam<const forms::Form*> {};

TEST_P(LayoutTest, EveryControlHasItsOwnNameAndLiesInTheClientArea) {
  const forms::Form& form = *GetParam();
  std::set<std::string_view> names;
  for (const forms::Control& row : form.controls) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(names.insert(row.name).second) << "a second row of this name";
    EXPECT_EQ(forms::FindControl(form, row.name), &row);
    EXPECT_GE(row.bounds.left, 0);
    EXPECT_GE(row.bounds.top, 0);
    EXPECT_GT(row.bounds.width, 0);
    EXPECT_GT(row.bounds.height, 0);
    EXPECT_LE(row.bounds.left + row.bounds.width, form.client.width);
    EXPECT_LE(row.bounds.top + row.bounds.height, form.client.height);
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
    if (row.tab_position >= 0) positions.push_back(row.tab_position);
  }
  std::sort(positions.begin(), positions.end());
  for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], static_cast<int>(i));
  if (!form.active_control.empty()) {
    const forms::Control* first = forms::FindControl(form, form.active_control);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->tab_position, 0);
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
    ASSERT_NE(at, std::string_view::npos);
    EXPECT_EQ(item.caption.find('&', at + 1), std::string_view::npos);
    ASSERT_LT(at + 1, item.caption.size());
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(item.caption[at + 1])));
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(letter)));
    EXPECT_TRUE(letters.insert(letter).second) << "two items answer to Alt+" << letter;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest, testing::Values(&forms::Form1Layout, &forms::Form2Layout),
                         [](const testing::TestParamInfo<const forms::Form*>& info) {
                           return std::string(info.param->name);
                         });

}  // namespace
