// The windows used from the keyboard: the tab order, where clicks leave the
// focus, keys typed into the category box and its open list, the box's limit,
// Enter on the focused button, and plain-text message boxes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main_window_fixture.hpp"
#include "window_test_access.hpp"
#include "ui/dialogbox.hpp"
#include "ui/qtext.hpp"
#include "ui/tform1.hpp"
#include "ui/tform2.hpp"

namespace {

// Opens the main window through the shared fixture, sends it keys and clicks with QTest, and
// checks where the focus went and what the game made of the input. A letter typed in an edit field
// is a guess, while one typed in the category box also edits the category and so ends the game;
// several tests turn on that difference. The helpers name the focused widget, type characters
// outside QTest's keys and catch modal boxes from a timer. The store comes from the fixture, and a
// test that needs a further list adds it before calling Open.
class KeyboardTest : public MainWindowFixture {
 protected:
  // The order is the expected tab order, starting with the control focused on opening; the tab
  // test indexes into it.
  static std::vector<QWidget*> Controls(TForm1& form) {
    return {Ui(form).Edit1, Ui(form).Button1, Ui(form).Edit2, Ui(form).Edit3, Ui(form).Edit4, Ui(form).ComboBox1};
  }
};

// The widget that has the focus, seen as the control the user knows: the
// category box rather than its inner line edit.
QWidget* FocusedControl() {
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr && qobject_cast<QComboBox*>(focus->parentWidget()) != nullptr) return focus->parentWidget();
  return focus;
}

// Types characters QTest has no key for, one key press each.
void TypeText(QWidget* widget, const QString& text) {
  // A character outside the basic plane would arrive as two presses, one per QChar.
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Comparing names instead of pointers makes a failed check readable, and a null widget compares as
// "nothing".
std::string Name(const QWidget* widget) {
  if (widget == nullptr) return "nothing";
  return widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName().toStdString();
}

TEST_F(KeyboardTest, TabVisitsExactlyTheSixControlsInOrderAndComesRoundAgain) {
  auto form = Open();
  const std::vector<QWidget*> order = Controls(*form);
  ASSERT_EQ(FocusedControl(), Ui(*form).Edit1);
  // Two rounds of six: Tab 1 goes to Button1, Tab 6 gives 6 % 6 = 0, Edit1 again, and Tab 12 ends
  // there too.
  for (std::size_t i = 1; i <= 2 * order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Name(FocusedControl()), Name(order[i % order.size()])) << "Tab number " << i;
  }
  // Starts on Edit1, where the twelve tabs ended: step 1 gives (6 - 1) % 6 = 5, ComboBox1, and
  // step 6 returns to Edit1.
  for (std::size_t i = 1; i <= order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Name(FocusedControl()), Name(order[(order.size() - i) % order.size()])) << "Shift+Tab number " << i;
  }
  EXPECT_EQ(Ui(*form).Edit1->text(), "...") << "Tab is no guess";
}

TEST_F(KeyboardTest, NothingButTheSixControlsCanTakeTheFocus) {
  auto form = Open();
  const std::vector<QWidget*> controls = Controls(*form);
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    // A widget with a focus proxy passes the focus on, and a hidden one can't be reached, so
    // neither counts.
    if (widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() != nullptr || !widget->isVisibleTo(form.get())) {
      continue;
    }
    const bool control = std::find(controls.begin(), controls.end(), widget) != controls.end();
    const bool box_edit = widget == Ui(*form).ComboBox1->lineEdit();
    EXPECT_TRUE(control || box_edit) << widget->metaObject()->className() << " "
                                     << widget->objectName().toStdString() << " takes the focus";
  }
}

TEST_F(KeyboardTest, ClicksOnTheBackgroundAPictureOrALabelLeaveTheFocusWhereItIs) {
  auto form = Open("Kat\r\n");
  struct Spot {
    const char* what;
    std::function<QPoint(TForm1&)> at;  // in the window's client area
  };
  const Spot spots[] = {
      {"background", [](TForm1&) { return QPoint(20, 120); }},
      {"picture", [](TForm1& f) { return Ui(f).Images[0]->geometry().center(); }},
      {"heading", [](TForm1& f) { return Ui(f).Label1->geometry().center(); }},
  };
  for (const Spot& spot : spots) {
    Ui(*form).Edit2->setFocus();
    QWidget* canvas = Ui(*form).Edit1->parentWidget();
    // childAt gives null where no visible child lies, and the click then goes to the canvas
    // itself; mapFrom turns the canvas point into the clicked widget's own.
    QWidget* under = canvas->childAt(spot.at(*form));
    QTest::mouseClick(under != nullptr ? under : canvas, Qt::LeftButton, {},
                      (under != nullptr ? under : canvas)->mapFrom(canvas, spot.at(*form)));
    EXPECT_EQ(Name(QApplication::focusWidget()), "Edit2") << spot.what;
  }
  QTest::keyClick(QApplication::focusWidget(), 'k');
  EXPECT_EQ(Ui(*form).Edit1->text(), "K..") << "a letter typed after the clicks is still a guess";
}

TEST_F(KeyboardTest, TheAboutWindowOffersNothingToFocus) {
  auto form = Open();
  TForm2 about(form.get(), {Ui(*form).E1, Ui(*form).Om1}, 120);
  // The about window must be built before the trigger, which is what brings it up.
  Ui(*form).Om1->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &about; }));
  for (QWidget* widget : about.findChildren<QWidget*>()) {
    EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus) << widget->metaObject()->className();
  }
  QTest::mouseClick(Ui(about, forms::Form2Control::Label2), Qt::LeftButton);
  QTest::keyClick(&about, Qt::Key_Tab);
  EXPECT_EQ(Name(QApplication::focusWidget()), "nothing");
}

TEST_F(KeyboardTest, ACharacterTheCodePageLacksEndsTheGameFromTheBoxWithoutBeingAGuess) {
  auto form = Open("Kat\r\n");
  Ui(*form).ComboBox1->setFocus();
  // With the whole text selected the typed character replaces it, so the category becomes just
  // that one character.
  Ui(*form).ComboBox1->lineEdit()->selectAll();
  TypeText(QApplication::focusWidget(), QString::fromUtf8("ł"));
  EXPECT_TRUE(form->Session().game().GameOver()) << "Tegn2 ran";
  EXPECT_EQ(form->Session().Category(), std::string(1, cp1252::kNotInCodePage)) << "Omraade1 ran, and kept that it was no \"?\"";
  EXPECT_EQ(Ui(*form).Edit1->text(), "...");
  EXPECT_EQ(Ui(*form).Edit2->text(), "") << "no guess, no miss";
}

TEST_F(KeyboardTest, ACharacterTheCodePageLacksIsNoGuessElsewhere) {
  auto form = Open("Kat\r\n");
  TypeText(Ui(*form).Edit1, QString::fromUtf8("łΩ"));
  EXPECT_EQ(Ui(*form).Edit2->text(), "");
  EXPECT_FALSE(form->Session().game().GameOver());
}

TEST_F(KeyboardTest, TypingWhileTheBoxsListIsOpenIsJudgedAndEndsTheGame) {
  store.Add("Frugt.txt", "Banan\r\n");
  auto form = Open("Kat\r\n");
  Ui(*form).ComboBox1->setFocus();
  Ui(*form).ComboBox1->showPopup();
  QWidget* list = Ui(*form).ComboBox1->view();
  ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
  // The open list is a window of its own, so the key goes to that window's focused widget, or to
  // the list if it has none.
  QTest::keyClick(list->window()->focusWidget() != nullptr ? list->window()->focusWidget() : list, 'a');
  // The letter works twice: it is guessed in Kat and added to the box's text, and the change of
  // category ends the game.
  EXPECT_EQ(Ui(*form).Edit1->text(), ".a.");
  EXPECT_TRUE(form->Session().game().GameOver());
  EXPECT_TRUE(Ui(*form).ComboBox1->currentText().endsWith("a")) << Ui(*form).ComboBox1->currentText().toStdString();
  EXPECT_EQ(FromQt(Ui(*form).ComboBox1->currentText()), form->Session().Category()) << "Omraade1 ran";
}

TEST_F(KeyboardTest, TheBoxCompletesNothingTyped) {
  store.Add("Frugt.txt", "Banan\r\n");
  auto form = Open("Kat\r\n");
  // This row begins with the F typed below, so a completer would have something to fill in.
  ASSERT_GE(Ui(*form).ComboBox1->findText("Frugt  "), 0);
  Ui(*form).ComboBox1->setFocus();
  Ui(*form).ComboBox1->lineEdit()->selectAll();
  QTest::keyClick(QApplication::focusWidget(), 'F');
  EXPECT_EQ(Ui(*form).ComboBox1->currentText(), "F");
  EXPECT_EQ(Ui(*form).ComboBox1->completer(), nullptr);
}

TEST_F(KeyboardTest, TheBoxLimitsTypingTo255CharactersButNeverCutsWhatTheProgramPutsThere) {
  auto form = Open("Kat\r\n");
  // A category of 300 characters, as a list of that name could give: the box
  // shows it whole, with its two spaces.
  const std::string long_category(300, 'q');
  Ui(*form).ComboBox1->setFocus();
  Ui(*form).ComboBox1->lineEdit()->selectAll();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  // The limit also holds for insert(), so it is raised to let all 300 characters in.
  Ui(*form).ComboBox1->lineEdit()->setMaxLength(300);
  Ui(*form).ComboBox1->lineEdit()->insert(ToQt(long_category));
  emit Ui(*form).ComboBox1->lineEdit()->textEdited(Ui(*form).ComboBox1->currentText());
  QTest::mouseClick(Ui(*form).Button1, Qt::LeftButton);
  // The program writes the category plus two spaces, 300 + 2 = 302, which is over both the 255 for
  // typing and the 300 set above.
  EXPECT_EQ(Ui(*form).ComboBox1->currentText().size(), 302);

  // Typing adds nothing to a text over the limit, while deleting works.
  Ui(*form).ComboBox1->setFocus();
  // Clears any selection, which a key would otherwise replace. From the end, x leaves 302,
  // Backspace makes it 301 and the next x is refused again.
  Ui(*form).ComboBox1->lineEdit()->end(false);
  QTest::keyClick(QApplication::focusWidget(), 'x');
  EXPECT_EQ(Ui(*form).ComboBox1->currentText().size(), 302);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(Ui(*form).ComboBox1->currentText().size(), 301);
  QTest::keyClick(QApplication::focusWidget(), 'x');
  EXPECT_EQ(Ui(*form).ComboBox1->currentText().size(), 301);

  // From an empty box the user types at most 255 characters.
  Ui(*form).ComboBox1->lineEdit()->selectAll();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  QTest::keyClicks(QApplication::focusWidget(), QString(300, 'y'));
  EXPECT_EQ(Ui(*form).ComboBox1->currentText().size(), 255);
}

TEST_F(KeyboardTest, EnterOnTheFocusedButtonPressesItAndIsNoGuess) {
  auto form = Open("A-b\r\n");
  QSignalSpy pressed(Ui(*form).Button1, &QPushButton::clicked);
  // A miss fills Edit2, so that finding it empty later shows the button was acted on.
  QTest::keyClick(Ui(*form).Edit1, 'x');
  ASSERT_EQ(Ui(*form).Edit2->text(), "x");
  Ui(*form).Button1->setFocus();
  QTest::keyClick(Ui(*form).Button1, Qt::Key_Return);
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_EQ(Ui(*form).Edit2->text(), "") << "a new word was drawn";
  // With the list failing to open the game stays; Enter would reveal "-".
  store.FailOpen = true;
  // The keypad's Enter is a different key from Return and needs its own check.
  QTest::keyClick(Ui(*form).Button1, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(pressed.count(), 2);
  EXPECT_EQ(Ui(*form).Edit1->text(), "...");
  EXPECT_EQ(errors, std::vector<std::string>{"cannot open Dyr."});
}

// Runs `show`, which opens a modal box, and hands the box to `inspect`
// before closing it.
void WithModalBox(const std::function<void()>& show, const std::function<void(QMessageBox&)>& inspect) {
  bool seen = false;
  // The zero timer fires in the event loop that show() runs for the box, so the captured
  // references are still alive.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = true;
    inspect(*box);
    box->done(0);
  });
  // Closes a box still open after five seconds so the run can't hang on it. It captures nothing,
  // since it may fire after this function has returned.
  QTimer::singleShot(5000, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  show();
  EXPECT_TRUE(seen) << "no message box came up";
}

TEST(MessageBoxes, ShowTheirTextLiterally) {
  const std::string markup = "Filen \"<b>x</b><img src=\"/etc/passwd\">.txt\" findes ikke";
  const std::vector<std::pair<const char*, std::function<void()>>> boxes = {
      {"question", [&] { ShowDialogBox(QuestionDialog(markup)); }},
      {"message", [&] { ShowDialogBox(MessageDialog(markup)); }},
      {"error", [&] { ShowDialogBox(ErrorDialog(markup, "Ordfange")); }},
  };
  for (const auto& [what, show] : boxes) {
    WithModalBox(show, [&](QMessageBox& box) {
      EXPECT_EQ(box.textFormat(), Qt::PlainText) << what;
      // Found by the object name Qt itself gives the label, which is checked besides the box
      // because it draws the text.
      auto* label = box.findChild<QLabel*>("qt_msgbox_label");
      // A failure here leaves only this lambda, so WithModalBox still closes the box.
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << what;
      EXPECT_TRUE(label->text().startsWith(QString::fromStdString(markup))) << what;
    });
  }
}

}  // namespace
