// The about window beside a main window playing on a one-word list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "memory_store.hpp"
#include "scripted_services.hpp"
#include "window_test_access.hpp"
#include "ui/tform1.hpp"
#include "ui/tform2.hpp"

namespace {

// Runs the event loop until something ends it, or gives up with 99.
int RunEventLoop() {
  // The timer is local, so it stops when the function returns and cannot end a later loop with 99.
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  safety.start(5000);
  return QApplication::exec();
}

// Builds the two windows as the program pairs them: the about window belongs to the main window
// and shares its two menu actions. Both start hidden, so a test calls ShowMain before OpenAbout.
class AboutWindowTest : public testing::Test {
 protected:
  AboutWindowTest() {
    // The list must be there before the main window is built, because the first word is drawn in
    // the constructor.
    store.Add("Dyr.txt", "Kat\r\n");
    main = std::make_unique<TForm1>(store, services, [this](const Dialog& dialog) { return player.Answer(dialog); });
    about = std::make_unique<TForm2>(main.get(), QList<QAction*>{Ui(*main).E1, Ui(*main).Om1}, 120);
  }

  ~AboutWindowTest() override {
    // The about window goes first. The main window owns it as its Qt parent and would delete it
    // too, leaving this pointer to delete it a second time.
    about.reset();
    main.reset();
  }

  // Qt counts a window active while a window it owns is, so this waits for
  // the window itself to be the one the keys go to.
  static bool BecomesActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
  }

  void ShowMain() {
    main->show();
    main->activateWindow();
    // A failed ASSERT leaves this helper but not the test that called it; the test runs on,
    // already marked as failed.
    ASSERT_TRUE(BecomesActive(main.get()));
  }

  void OpenAbout() {
    // Goes through the menu action as a user would, so the main window has to find the about
    // window by itself.
    Ui(*main).Om1->trigger();
    ASSERT_TRUE(BecomesActive(about.get()));
  }

  // The widget that gets typed keys in the active window.
  static QWidget* KeyTarget() {
    return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : QApplication::activeWindow();
  }

  MemoryStore store;
  ScriptedServices services;
  ScriptedPlayer player;
  // Bound to the player's own list, so player has to be declared above it. The main window's
  // callback also uses player, which is why the windows come last.
  std::vector<std::string>& errors = player.Errors;
  std::unique_ptr<TForm1> main;
  std::unique_ptr<TForm2> about;
};

TEST_F(AboutWindowTest, StartsHiddenAndOpensWithoutModality) {
  // Building the window is enough to make Form2 point to it; no test sets it.
  EXPECT_EQ(Form2, about.get());
  EXPECT_TRUE(about->isHidden());
  ShowMain();
  OpenAbout();
  EXPECT_TRUE(about->isVisible());
  EXPECT_FALSE(about->isModal());
  EXPECT_EQ(about->windowTitle(), "Ordfange");
  EXPECT_TRUE(main->isEnabled());
  EXPECT_TRUE(errors.empty());
}

TEST_F(AboutWindowTest, OpeningTwiceBringsTheOneWindowToTheFront) {
  ShowMain();
  OpenAbout();
  // With the main window in front again, the second opening has something to do, and the check
  // after it cannot pass by itself.
  main->activateWindow();
  ASSERT_TRUE(BecomesActive(main.get()));

  OpenAbout();
  EXPECT_EQ(QApplication::activeWindow(), about.get());
  int about_windows = 0;
  // Adds 1 for each about window among the top-level ones, hidden ones included, so a second copy
  // would be noticed even if it were not on screen.
  for (QWidget* window : QApplication::topLevelWidgets()) about_windows += qobject_cast<TForm2*>(window) != nullptr;
  EXPECT_EQ(about_windows, 1);
}

TEST_F(AboutWindowTest, ClosingHidesItAndItComesBackWhereTheUserLeftIt) {
  ShowMain();
  OpenAbout();
  // 300 by 250 is well below the window's own 489 by 627, so both scroll bars are needed.
  about->setGeometry(200, 100, 300, 250);
  const QRect left_at = about->geometry();
  // Smaller than its texts, the window scrolls.
  auto* scroller = about->findChild<QScrollArea*>();
  ASSERT_NE(scroller, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([scroller] {
    return scroller->verticalScrollBar()->isVisible() && scroller->horizontalScrollBar()->isVisible();
  }));

  // A QPointer turns null when its object is deleted, which tells a window that was hidden from
  // one that was destroyed on closing. The test stops if it is gone, since the fixture's pointer
  // would then be dangling.
  const QPointer<TForm2> alive(about.get());
  EXPECT_TRUE(about->close());
  EXPECT_TRUE(about->isHidden());
  ASSERT_FALSE(alive.isNull());

  OpenAbout();
  EXPECT_EQ(about->geometry(), left_at);
}

TEST(AboutWindowOnItsOwn, ClosingItNeverEndsTheProgram) {
  // Even without a main window to belong to, and where closing the last
  // visible window would otherwise end the program.
  ASSERT_TRUE(QApplication::quitOnLastWindowClosed());
  TForm2 about(nullptr, {}, 120);
  about.show();
  QTimer::singleShot(0, &about, [&about] { about.close(); });
  // The loop must still be running 100 ms after the close to return 7. Had closing the window
  // ended the program, exec() would have returned 0 first.
  QTimer::singleShot(100, &about, [] { QCoreApplication::exit(7); });
  EXPECT_EQ(RunEventLoop(), 7);
  EXPECT_TRUE(about.isHidden());
}

TEST_F(AboutWindowTest, KeysTypedThereAreNoGuessesButTheMainWindowStillTakesThem) {
  ShowMain();
  ASSERT_EQ(Ui(*main).Edit1->text(), "...");
  OpenAbout();
  // "k" is a hit and "q" a miss for Kat, so a leak of either key into the game would show in one
  // of the two fields.
  QTest::keyClicks(KeyTarget(), "kq");
  EXPECT_EQ(Ui(*main).Edit1->text(), "...");
  EXPECT_EQ(Ui(*main).Edit2->text(), "");

  main->activateWindow();
  ASSERT_TRUE(BecomesActive(main.get()));
  // The about window must still be open here, so that the main window is shown to take keys beside
  // it and not merely after it.
  ASSERT_TRUE(about->isVisible());
  ASSERT_EQ(KeyTarget()->window(), main.get());
  QTest::keyClicks(KeyTarget(), "kq");
  EXPECT_EQ(Ui(*main).Edit1->text(), "K..");
  EXPECT_EQ(Ui(*main).Edit2->text(), "q");
}

TEST_F(AboutWindowTest, MenuShortcutsActThroughTheMainWindow) {
  ShowMain();
  OpenAbout();
  QSignalSpy om_chosen(Ui(*main).Om1, &QAction::triggered);
  QTest::keyClick(KeyTarget(), Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(om_chosen.count(), 1);
  EXPECT_EQ(QApplication::activeWindow(), about.get());

  // Queued so that the key arrives while the loop runs. Then 1 is the menu's exit code, and 99
  // would mean that the shortcut did nothing.
  QTimer::singleShot(0, about.get(), [] { QTest::keyClick(KeyTarget(), Qt::Key_E, Qt::AltModifier); });
  EXPECT_EQ(RunEventLoop(), 1);
}

struct ScaleCase {
  qreal pixels_per_inch;
  QRect bevel4;
  QRect bevel3;
  QPoint label2_at;
  int window_font;  // Label2 uses the window's font
  int title_font;   // Label1
  int notice_font;  // Label7 to Label17
};

// GoogleTest finds this by argument lookup and uses it to name the case in its messages, instead
// of dumping the struct's bytes.
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.pixels_per_inch << " dpi"; }

class AboutWindowScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(AboutWindowScaleTest, LabelsFramesAndFontsFollowTheResolutionButNotTheWindow) {
  const ScaleCase& c = GetParam();
  TForm2 about(nullptr, {}, c.pixels_per_inch);
  EXPECT_EQ(Ui(about, forms::Form2Control::Bevel4)->geometry(), c.bevel4);
  EXPECT_EQ(Ui(about, forms::Form2Control::Bevel3)->geometry(), c.bevel3);
  EXPECT_EQ(Ui(about, forms::Form2Control::Label2)->pos(), c.label2_at);
  EXPECT_EQ(Ui(about, forms::Form2Control::Label2)->font().pixelSize(), c.window_font);
  EXPECT_EQ(Ui(about, forms::Form2Control::Label1)->font().pixelSize(), c.title_font);
  EXPECT_EQ(Ui(about, forms::Form2Control::Label7)->font().pixelSize(), c.notice_font);
  EXPECT_EQ(Ui(about, forms::Form2Control::Label17)->font().pixelSize(), c.notice_font);
  // Size and position are the same in every case, though the contents grow or shrink; what no
  // longer fits is reached by scrolling.
  EXPECT_EQ(about.size(), QSize(489, 627));
  EXPECT_EQ(about.pos(), QPoint(435, 55));

  // The labels are fitted to their texts once the window is on the screen.
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  const QList<QLabel*> labels = about.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 16);
  for (QLabel* label : labels) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->accessibleName(), label->text());
    // Checked after showing, because the labels are widened to fit the font in use only then.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << "text cut off";
  }
}

// 120 is the layout's own resolution, and the other rows are its numbers times 96/120 or 144/120,
// rounded to the nearest pixel. The left edge of Bevel4 goes from 8 to 6.4, so 6, and to 9.6, so
// 10; the title font goes from 43 to 34.4, so 34, and to 51.6, so 52.
INSTANTIATE_TEST_SUITE_P(
    Resolutions, AboutWindowScaleTest,
    testing::Values(ScaleCase{120, {8, 288, 473, 337}, {112, 16, 273, 89}, {16, 128}, 20, 43, 18},
                    ScaleCase{96, {6, 230, 378, 270}, {90, 13, 218, 71}, {13, 102}, 16, 34, 14},
                    ScaleCase{144, {10, 346, 568, 404}, {134, 19, 328, 107}, {19, 154}, 24, 52, 22}),
    [](const testing::TestParamInfo<ScaleCase>& info) {
      // The cast drops the decimals: a test name may hold no dot, and to_string of the plain value
      // would give "96.000000".
      return "At" + std::to_string(static_cast<int>(info.param.pixels_per_inch)) + "Dpi";
    });

}  // namespace
