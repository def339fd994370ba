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

class AccessibilityTest : public testing::Test {
 protected:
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

  QTest::keyClicks(Ui(*form).Edit1, "bcdefg");
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("Du er hængt! Ordet var Kat"));
  EXPECT_EQ(QApplication::focusWidget(), Ui(*form).Edit1);
  QTest::keyClick(Ui(*form).Edit1, 'h');
  EXPECT_TRUE(notice->isVisible()) << "the same outcome stays";

  Ui(*form).Button1->click();
  EXPECT_TRUE(notice->isHidden());
  QTest::keyClicks(Ui(*form).Edit1, "kat");
  EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("Hurra, det er gættet"));
  EXPECT_TRUE(notice->isVisible());
}

TEST_F(AccessibilityTest, EachGuessIsShownAfreshAsANotificationWithoutMovingTheFocus) {
  auto form = Open("Kat\r\n");
  auto* notice = form->findChild<QWidget*>("Spilmelding");
  ASSERT_NE(notice, nullptr);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notice);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Notification);
  EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("Nyt ord fra Dyr: 3 bogstaver."));

  // Each showing is what a screen reader speaks: the same text again is
  // shown again.
  int shown = 0;
  struct Counter : QObject {
    int* shown;
    explicit Counter(int* count) : shown(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Show) ++*shown;
      return false;
    }
  } counter(&shown);
  notice->installEventFilter(&counter);
  QTest::keyClicks(Ui(*form).Edit1, "qkk");
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("Allerede gættet: k."));
  EXPECT_EQ(QApplication::focusWidget(), Ui(*form).Edit1);
}

TEST_F(AccessibilityTest, TheCategoryBoxIsLabelledOmraade) {
  auto form = Open("Kat\r\n");
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Ui(*form).ComboBox1);
  ASSERT_NE(box, nullptr);
  const auto labels = box->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->text(QAccessible::Name), QString::fromUtf8("Område"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Ui(*form).ComboBox1->lineEdit())->text(QAccessible::Name),
            QString::fromUtf8("Område"));
}

}  // namespace
