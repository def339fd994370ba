// What the main window tells screen readers besides its controls: the
// notification of the outcome and the category box's label.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "memory_store.hpp"
#include "scripted_services.hpp"
#include "window_test_access.hpp"
#include "ui/tform1.hpp"

namespace {

// Plays the main window with key events and reads back what Qt's accessibility layer reports about
// its notifications and its category box. A test stores a word list first, then builds the window
// on the store and the services and shows it before typing. The window must be exposed by then, as
// visibility and focus are compared. Both members outlive the window, which is local to each test.
class AccessibilityTest : public testing::Test {
 protected:
  // The exposure check is an EXPECT, since gtest's ASSERT macros return without a value and so fit
  // only void functions.
  std::unique_ptr<TForm1> Open(const std::string& list) {
    store.Add("Dyr.txt", list);
    auto form = std::make_unique<TForm1>(store, services, [](const Dialog&) { return false; });
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }

  MemoryStore store;
  ScriptedServices services;
};

TEST_F(AccessibilityTest, TheOutcomeShowsOnceAsANotificationWithoutMovingTheFocus) {
  auto form = Open("Kat\r\n");
  auto* notice = form->findChild<QWidget*>("Udfaldsmelding");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isHidden());
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notice);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Notification);

  // None of the six letters is in Kat, so the sixth miss ends the game and the outcome gives the
  // word away.
  QTest::keyClicks(Ui(*form).Edit1, "bcdefg");
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("Du er hængt! Ordet var Kat"));
  EXPECT_EQ(QApplication::focusWidget(), Ui(*form).Edit1);
  QTest::keyClick(Ui(*form).Edit1, 'h');
  EXPECT_TRUE(notice->isVisible()) << "the same outcome stays";

  // The list holds one word, so the new game is on Kat again and typing it wins.
  Ui(*form).Button1->click();
  EXPECT_TRUE(notice->isHidden());
  QTest::keyClicks(Ui(*form).Edit1, "kat");
  EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("Hurra, det er gættet"));
  EXPECT_TRUE(notice->isVisible());
}

TEST_F(AccessibilityTest, EachGuessIsShownAfreshAsANotificationWithoutMovingTheFocus) {
  // Each showing is what a screen reader speaks, with the name it then has.
  struct Shown : QObject {
    QStringList names;
    // A filter runs before the widget handles the event, so the name must be set before the
    // notification is shown; returning false lets the showing go on.
    bool eventFilter(QObject* object, QEvent* event) override {
      if (event->type() == QEvent::Show) {
        names << QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
      }
      return false;
    }
  } shown;
  store.Add("Dyr.txt", "Kat\r\n");
  // Built here rather than with Open, since the filters must be in place before show() or the
  // first notification would go unrecorded.
  TForm1 form(store, services, [](const Dialog&) { return false; });
  const auto notices = form.findChildren<QWidget*>("Spilmelding");
  ASSERT_FALSE(notices.isEmpty());
  for (QWidget* notice : notices) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notice)->role(), QAccessible::Notification);
    notice->installEventFilter(&shown);
  }
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::keyClicks(Ui(form).Edit1, "qkk");
  // The same text again is shown again; a text stays with its notification
  // while the next ones are told.
  EXPECT_EQ(shown.names, (QStringList{"Nyt ord fra Dyr: 3 bogstaver.", "Forkert: q. 1 af 6.", "Rigtigt: k. K, streg, streg.",
                                      QString::fromUtf8("Allerede gættet: k.")}));
  // The fourth text was told after this one, so it must have used another widget for the third to
  // keep its words.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(notices[2])->text(QAccessible::Name), "Rigtigt: k. K, streg, streg.");
  EXPECT_EQ(QApplication::focusWidget(), Ui(form).Edit1);
}

TEST_F(AccessibilityTest, TheCategoryBoxIsLabelledOmraade) {
  auto form = Open("Kat\r\n");
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Ui(*form).ComboBox1);
  ASSERT_NE(box, nullptr);
  // Each relation is a pair whose first part is the labelling widget's interface.
  const auto labels = box->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->text(QAccessible::Name), QString::fromUtf8("Område"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Ui(*form).ComboBox1->lineEdit())->text(QAccessible::Name),
            QString::fromUtf8("Område"));
}

}  // namespace
