// The about window's behaviour without a toolkit: its scale, the labels
// widened for texts a stand-in font draws wider, and closing that hides.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "forms/form2layout.hpp"
#include "windowlogic/form2controller.hpp"

namespace {

using forms::Form2Control;

class RecordingAboutView : public Form2View {
 public:
  forms::Size TextSize(Form2Control label) override {
    ++measured;
    const auto found = widths.find(label);
    return {found != widths.end() ? found->second : 1, 1};
  }
  // Across only: the widths are what these cases vary.
  void PlaceLabel(Form2Control label, forms::Rect bounds) override { placed[label] = {bounds.left, bounds.width}; }
  void ShowInFront() override { calls.push_back("ShowInFront"); }
  void Hide() override { calls.push_back("Hide"); }

  std::map<Form2Control, int> widths;  // 1 pixel for any other label
  std::map<Form2Control, forms::Span> placed;
  std::vector<std::string> calls;
  int measured = 0;
};

TEST(Form2Controller, FollowsTheScreensResolution) {
  RecordingAboutView view;
  for (const auto& [pixels_per_inch, scale] : {std::pair{120.0, 1.0}, {96.0, 0.8}, {144.0, 1.2}, {0.0, 1.0}}) {
    EXPECT_DOUBLE_EQ(Form2Controller(view, pixels_per_inch).Scale(), scale) << pixels_per_inch;
  }
}

TEST(Form2Controller, WidensTheLabelsTooNarrowForTheirTextsOnceAtTheFirstShowing) {
  struct Case {
    double pixels_per_inch;
    std::map<Form2Control, int> widths;
    std::map<Form2Control, forms::Span> placed;
  };
  const Case cases[] = {
      // Label1 (160, 139 wide) is centred; Label2 (16, 420 wide) is not.
      {120, {{Form2Control::Label1, 150}, {Form2Control::Label2, 430}, {Form2Control::Label3, 241}},
       {{Form2Control::Label1, {154, 150}}, {Form2Control::Label2, {16, 430}}}},
      // At 96 pixels per inch Label1 lies at 128, 111 wide.
      {96, {{Form2Control::Label1, 121}}, {{Form2Control::Label1, {123, 121}}}},
      {120, {}, {}},
  };
  for (const Case& c : cases) {
    RecordingAboutView view;
    view.widths = c.widths;
    Form2Controller controller(view, c.pixels_per_inch);
    EXPECT_EQ(view.measured, 0) << "nothing is measured before the window shows";
    controller.Showing();
    EXPECT_EQ(view.placed, c.placed);
    EXPECT_EQ(view.measured, 16) << "every label, no frame";
    controller.Show();
    controller.Showing();
    EXPECT_EQ(view.measured, 16) << "once";
    EXPECT_EQ(view.calls, std::vector<std::string>{"ShowInFront"});
  }
}

TEST(Form2Controller, OpeningFitsTheLabelsBeforeTheWindowShowsAndClosingOnlyHides) {
  RecordingAboutView view;
  Form2Controller controller(view, 120);
  controller.Show();
  EXPECT_EQ(view.measured, 16);
  EXPECT_EQ(view.calls, std::vector<std::string>{"ShowInFront"});
  controller.Closing();
  controller.Show();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"ShowInFront", "Hide", "ShowInFront"}));
}

}  // namespace
