/*
 * Drives the main window with simulated keys, clicks and menu actions, then compares its widgets
 * and its game session with what a player should see. A test usually calls Open, sometimes with
 * the bytes of the word list, and reaches the controls through Ui. Faults are switched on in the
 * store, and the messages they cause are read back from errors. Timing matters: a list or fault
 * meant for the start must be in the store before the window is built, and an action that ends the
 * program must run inside the event loop. The last two tests check the icon decoder and the
 * program title without a window.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "main_window_fixture.hpp"
#include "window_test_access.hpp"
#include "forms/form1layout.hpp"
#include "forms/form2layout.hpp"
#include "ui/apptitle.hpp"
#include "ui/programicon.hpp"
#include "ui/qtext.hpp"
#include "ui/tform1.hpp"
#include "ui/tform2.hpp"

namespace {

class MainWindowTest : public MainWindowFixture {
 protected:
  // Gives the number, counted from 1, of the one picture not hidden, 0 if all are hidden and -1 if
  // several are shown. Once -1 is set it stays, because only 0 lets a number in. It asks isHidden,
  // not isVisible, so it also works on a window that has not been shown.
  static int VisibleStage(TForm1& form) {
    int visible = 0;
    for (std::size_t i = 0; i < Ui(form).Images.size(); ++i) {
      if (!Ui(form).Images[i]->isHidden()) visible = visible == 0 ? static_cast<int>(i) + 1 : -1;
    }
    return visible;
  }
};

TEST_F(MainWindowTest, StartsWithTheWordHiddenAndTheFocusInTheWordField) {
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), "Ordfange");
  EXPECT_EQ(Ui(*form).Edit1->text(), "...");
  EXPECT_EQ(QApplication::focusWidget(), Ui(*form).Edit1);
  EXPECT_FALSE(Ui(*form).Edit1->hasSelectedText());
  // The box's text carries two trailing spaces that the session's category below does not have.
  // Had the program's own filling of the box run the change handler, the category would have
  // picked them up.
  EXPECT_EQ(Ui(*form).ComboBox1->currentText(), "Dyr  ");
  EXPECT_EQ(Ui(*form).ComboBox1->count(), 1);
  EXPECT_EQ(form->Session().Category(), "Dyr") << "the program's own changes to the box raise no handler";
  EXPECT_EQ(VisibleStage(*form), 1);
  for (QWidget* widget : std::initializer_list<QWidget*>{Ui(*form).Edit1, Ui(*form).Edit2, Ui(*form).ComboBox1}) {
    EXPECT_TRUE(widget->toolTip().isEmpty());
  }
}

TEST_F(MainWindowTest, TheWordFieldGainsTheFocusWithoutSelectingItsText) {
  auto form = Open();
  // Tab is the reason to test with: a plain QLineEdit selects all its text when Tab brings the
  // focus, and the next typed key would then replace it.
  Ui(*form).Edit2->setFocus(Qt::TabFocusReason);
  Ui(*form).Edit1->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(Ui(*form).Edit1->hasSelectedText());
}

// For the word Kat, "k" is a hit and "x" a miss, so one pair of keys shows that the word, the list
// of misses and the picture all react, whichever control has the focus.
TEST_F(MainWindowTest, EveryControlPassesTypedCharactersToTheGameFirst) {
  auto form = Open("Kat\r\n");
  for (QWidget* control : std::initializer_list<QWidget*>{Ui(*form).Edit1, Ui(*form).Button1, Ui(*form).Edit2, Ui(*form).Edit3,
                                                           Ui(*form).Edit4}) {
    QTest::mouseClick(Ui(*form).Button1, Qt::LeftButton);  // a fresh word
    control->setFocus();
    // The keys go to the widget that really has the focus after setFocus, as they would from a
    // keyboard.
    QTest::keyClicks(QApplication::focusWidget(), "kx");
    EXPECT_EQ(Ui(*form).Edit1->text(), "K..") << control->accessibleName().toStdString();
    EXPECT_EQ(Ui(*form).Edit2->text(), "x");
    EXPECT_EQ(VisibleStage(*form), 2);
  }
}

TEST_F(MainWindowTest, ACharacterTypedIntoTheCategoryBoxIsAGuessThatEndsTheGame) {
  auto form = Open("Kat\r\n");
  Ui(*form).ComboBox1->setFocus();
  // With all the text selected, the typed letter replaces it, so the box ends up holding "a" and
  // not the old category with a letter added.
  Ui(*form).ComboBox1->lineEdit()->selectAll();
  QTest::keyClick(QApplication::focusWidget(), 'a');
  EXPECT_EQ(Ui(*form).Edit1->text(), ".a.");
  EXPECT_TRUE(form->Session().game().GameOver());
  EXPECT_EQ(Ui(*form).ComboBox1->currentText(), "a");
  EXPECT_EQ(form->Session().Category(), "a") << "the box's change handler ran after the key";
  // "k" is in Kat and would show as "Ka." in a running game. The word staying at ".a." proves that
  // the change of category ended it.
  QTest::keyClick(QApplication::focusWidget(), 'k');
  EXPECT_EQ(Ui(*form).Edit1->text(), ".a.") << "the game is over";
}

// The typed keys are matched by character code, and each reveals the character 32 above it, just
// as a capital letter lies 32 below its small one: 8 + 32 = 40, 13 + 32 = 45, 27 + 32 = 59. The
// "!" is left unguessed, so the game is not won on the way.
TEST_F(MainWindowTest, BackspaceEnterAndEscAreTypedWhileTabAndShortcutsAreNot) {
  auto form = Open("(-;!\r\n");
  QTest::keyClick(Ui(*form).Edit1, Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClick(Ui(*form).Edit1, Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Ui(*form).Edit1->text(), "....");
  QTest::keyClick(Ui(*form).Edit1, Qt::Key_Backspace);  // 8 reveals 40 "("
  QTest::keyClick(Ui(*form).Edit1, Qt::Key_Return);     // 13 reveals 45 "-"
  QTest::keyClick(Ui(*form).Edit1, Qt::Key_Escape);     // 27 reveals 59 ";"
  EXPECT_EQ(Ui(*form).Edit1->text(), "(-;.");
  // Edit2 collects the misses. Its being empty shows that Tab, Backtab and Alt+A were not counted
  // as wrong guesses either, which the unchanged word alone would not tell.
  EXPECT_TRUE(Ui(*form).Edit2->text().isEmpty());
}

TEST_F(MainWindowTest, PickingFromTheBoxEndsTheGameAndThenTakesTheCategory) {
  // The second list has to be in the store before the window opens, since the box is expected to
  // offer both lists from the start.
  store.Add("Frugt.txt", "Banan\r\n");
  auto form = Open("Kat\r\n");
  ASSERT_EQ(Ui(*form).ComboBox1->count(), 2);
  Ui(*form).ComboBox1->setFocus();
  QTest::keyClick(Ui(*form).ComboBox1, Qt::Key_Down);
  EXPECT_TRUE(form->Session().game().GameOver());
  // The category is taken from the box's text with its two spaces. The new word then puts two more
  // after it, so "Frugt" goes from two trailing spaces to four below.
  EXPECT_EQ(form->Session().Category(), "Frugt  ");
  QTest::mouseClick(Ui(*form).Button1, Qt::LeftButton);
  EXPECT_EQ(Ui(*form).Edit1->text(), ".....");
  EXPECT_EQ(Ui(*form).ComboBox1->currentText(), "Frugt    ");
  EXPECT_FALSE(form->Session().game().GameOver());
}

TEST_F(MainWindowTest, EachMissShowsTheNextStageAndTheSixthLoses) {
  auto form = Open("Kat\r\n");
  // Six letters that are not in Kat. The first, at i = 0, must show stage 2 and the last, at i =
  // 5, stage 7.
  const std::string misses = "bcdefg";
  for (std::size_t i = 0; i < misses.size(); ++i) {
    QTest::keyClick(Ui(*form).Edit1, misses[i]);
    EXPECT_EQ(VisibleStage(*form), static_cast<int>(i) + 2);
    EXPECT_EQ(Ui(*form).Images[i + 1]->accessibleName(), "Galge");
  }
  EXPECT_EQ(Ui(*form).Edit3->text(), QString::fromUtf8("Du er hængt! Ordet var "));
  EXPECT_EQ(Ui(*form).Edit4->text(), "Kat");
  // A lost game leaves the dots in the word field; the word is given away in Edit4 instead.
  EXPECT_EQ(Ui(*form).Edit1->text(), "...");
}

// Pictures and fonts that are not needed when the window opens are set up
// when first needed; by then they must be as the layout has them.
TEST_F(MainWindowTest, EveryStagePictureAndFieldFontIsThereWhenItsTimeComes) {
  auto form = Open("Kat\r\n");
  // Six misses bring every stage on screen once, so each picture has had its turn before the loop
  // below looks at it.
  QTest::keyClicks(Ui(*form).Edit1, "bcdefg");
  ASSERT_EQ(VisibleStage(*form), 7);
  QImage previous;
  for (const QLabel* image : Ui(*form).Images) {
    SCOPED_TRACE(image->objectName().toStdString());
    const QImage picture = image->pixmap().toImage();
    // In device pixels, on a scaled desktop too.
    EXPECT_EQ(picture.size(), (QSizeF(image->size()) * image->devicePixelRatioF()).toSize())
        << "stretched to the control";
    // Compares a picture with the one just before it. The first is compared with a null image, so
    // it must at least hold something.
    EXPECT_NE(picture, previous) << "each stage its own picture";
    previous = picture;
  }
  for (const forms::Control& row : forms::Form1Layout.controls) {
    if (row.kind != forms::Kind::Edit) continue;
    SCOPED_TRACE(std::string(row.name));
    // The name is passed with its length, so the lookup does not depend on a terminating zero.
    const auto* edit = form->findChild<QLineEdit*>(QString::fromLatin1(row.name.data(), row.name.size()));
    EXPECT_EQ(edit->font().pixelSize(), row.font.height);
    EXPECT_EQ(edit->font().bold(), row.font.bold);
  }
  // The category box's text, and its list once open.
  const forms::Control& box_row = *std::find_if(forms::Form1Layout.controls.begin(), forms::Form1Layout.controls.end(),
                                                [](const forms::Control& row) { return row.name == "ComboBox1"; });
  EXPECT_EQ(Ui(*form).ComboBox1->lineEdit()->font().pixelSize(), box_row.font.height);
  EXPECT_EQ(Ui(*form).ComboBox1->lineEdit()->font().bold(), box_row.font.bold);
  // The list's font is compared while the list is open, because it may be set as late as that.
  Ui(*form).ComboBox1->showPopup();
  EXPECT_EQ(Ui(*form).ComboBox1->view()->font(), Ui(*form).ComboBox1->lineEdit()->font());
  Ui(*form).ComboBox1->hidePopup();
}

TEST_F(MainWindowTest, AWinIsAnnounced) {
  auto form = Open(Ansi("Ærø\r\n"));
  // The list holds the word in the game's single-byte encoding while the keys arrive as Unicode,
  // in the opposite case for all three letters. A win therefore needs both the conversion and the
  // case folding to work for Æ and Ø, and the word is still shown in the list's own spelling.
  QTest::keyClicks(Ui(*form).Edit1, QString::fromUtf8("æRØ"));
  EXPECT_EQ(Ui(*form).Edit1->text(), QString::fromUtf8("Ærø"));
  EXPECT_EQ(Ui(*form).Edit3->text(), QString::fromUtf8("Hurra, det er gættet"));
}

TEST_F(MainWindowTest, AnErrorAtStartIsReportedAndTheEmptyGallowsShown) {
  store.Add("Dyr.txt", "Kat\r\n");
  // Set before the window is built, because the constructor itself starts the first word and so
  // meets the error.
  store.FailRead = true;
  TForm1 form(store, services, [this](const Dialog& d) { return player.Answer(d); });
  EXPECT_EQ(errors, std::vector<std::string>{"cannot read."});
  EXPECT_EQ(VisibleStage(form), 1);
  EXPECT_EQ(Ui(form).ComboBox1->currentText(), "Dyr  ") << "the state reached stays";
}

TEST_F(MainWindowTest, AnErrorInAHandlerIsReportedAndTheProgramGoesOn) {
  auto form = Open("Kat\r\n");
  // Set after a good start, so that the button's handler is what fails. The word already in play
  // must survive: "k" still uncovers the K of Kat.
  store.FailOpen = true;
  QTest::mouseClick(Ui(*form).Button1, Qt::LeftButton);
  EXPECT_EQ(errors, std::vector<std::string>{"cannot open Dyr."});
  QTest::keyClick(QApplication::focusWidget(), 'k');
  EXPECT_EQ(Ui(*form).Edit1->text(), "K..");
}

TEST_F(MainWindowTest, ExitEndsTheProgramWithCodeOneAndClosingWithZero) {
  struct Case {
    std::function<void(TForm1&)> action;
    int code;
  };
  const Case cases[] = {
      {[](TForm1& f) { QTest::keyClick(Ui(f).Edit1, Qt::Key_E, Qt::AltModifier); }, 1},
      {[](TForm1& f) { QTest::keyClick(Ui(f).ComboBox1, Qt::Key_E, Qt::AltModifier); }, 1},
      {[](TForm1& f) { Ui(f).E1->trigger(); }, 1},
      {[](TForm1& f) { f.close(); }, 0},
  };
  for (const Case& c : cases) {
    auto form = Open();
    const std::string before = Ui(*form).Edit1->text().toStdString();
    // Queued, not called directly, because an exit asked for before exec() is running would have
    // no effect on it.
    QTimer::singleShot(0, form.get(), [&] { c.action(*form); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // never hang
    EXPECT_EQ(QApplication::exec(), c.code);
    EXPECT_EQ(Ui(*form).Edit1->text().toStdString(), before) << "Alt+E is no guess";
    // The store belongs to the fixture and outlives the window, so it is emptied before the next
    // case opens its own.
    store.Files.clear();
  }
}

// One widget per row of each window's layout, at the row's place, with its text.
TEST_F(MainWindowTest, EveryRowOfTheLayoutsIsAWidgetAtItsPlace) {
  auto main = Open();
  // At 120 pixels per inch the about window uses the layout's numbers unscaled, so they can be
  // compared directly. It is not shown here, so its labels take the exact comparison below.
  const TForm2 about(nullptr, {}, 120);
  const std::pair<const QWidget*, const forms::Form*> windows[] = {{main.get(), &forms::Form1Layout},
                                                                    {&about, &forms::Form2Layout}};
  for (const auto& [window, layout] : windows) {
    EXPECT_EQ(window->windowTitle(), ToQt(layout->caption));
    for (const forms::Control& row : layout->controls) {
      SCOPED_TRACE(std::string(row.name));
      const auto* widget = window->findChild<QWidget*>(QString::fromLatin1(row.name.data(), row.name.size()));
      ASSERT_NE(widget, nullptr);
      const QRect bounds(row.bounds.left, row.bounds.top, row.bounds.width, row.bounds.height);
      if (row.kind == forms::Kind::Label && widget->isVisible()) {
        // Shown, a label may have grown to its text in a substitute face,
        // around its text's place: its centre, or its left edge.
        EXPECT_TRUE(widget->geometry().contains(bounds));
        // One pixel of slack, because QRect::center() rounds down. A label at top 10, height 20
        // has its centre at 19; grown to height 25 from top 8 it has it at 20, though it has
        // hardly moved.
        EXPECT_LE(std::abs(widget->geometry().center().y() - bounds.center().y()), 1);
        if (row.align == forms::Align::Centre) {
          EXPECT_LE(std::abs(widget->geometry().center().x() - bounds.center().x()), 1);
        } else {
          EXPECT_EQ(widget->x(), bounds.x());
        }
      } else {
        EXPECT_EQ(widget->geometry(), bounds);
      }
      // Pictures are QLabels too, so the row's kind decides whether there is a text to compare.
      if (const auto* label = qobject_cast<const QLabel*>(widget); label != nullptr && row.kind == forms::Kind::Label) {
        EXPECT_EQ(label->text(), ToQt(row.text));
      }
      if (row.kind == forms::Kind::Image) {
        EXPECT_FALSE(static_cast<const QLabel*>(widget)->pixmap().isNull());
      }
    }
  }
  EXPECT_EQ(Ui(*main).Label1->text(), QString::fromUtf8("Gæt Ord  "));
  EXPECT_EQ(Ui(*main).ComboBox1->accessibleName(), QString::fromUtf8("Område"));
}

TEST_F(MainWindowTest, AboutWithoutAnAboutWindowDoesNothing) {
  auto form = Open();
  // The test means something only while no about window exists, so a pointer left over from
  // another test stops it here.
  ASSERT_EQ(Form2, nullptr);
  Ui(*form).Om1->trigger();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(QApplication::activeWindow(), form.get());
}

TEST_F(MainWindowTest, DialogsKeepTheDesktopsFontWhileTheWindowsHaveTheirOwn) {
  // The windows are built with their own font as the application's, and the
  // desktop's is handed back when they are done.
  const QFont desktop_font = QApplication::font();
  auto form = Open();
  TForm2 about(form.get(), {Ui(*form).E1, Ui(*form).Om1});
  // Both windows are still alive here, so the font must have been handed back when they were
  // built, not when they are destroyed.
  EXPECT_EQ(QApplication::font(), desktop_font);
}

TEST(ProgramIcon, IsTheIconFilesPictureAsTheImageReaderSeesIt) {
  const QImage stored = QImage(":/ordfange.ico").convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(stored.isNull());
  // Asking for the stored size avoids scaling, and the common format makes the comparison one of
  // pixels and not of storage.
  const QImage decoded = ProgramIcon().pixmap(stored.size()).toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(decoded, stored);

  // Anything but one plain paletted image is left to the image reader.
  QFile file(":/ordfange.ico");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_FALSE(DecodeSimpleIcon(bytes).isNull());
  // Cut to nothing, to the directory alone (a 6-byte header and one 16-byte entry), to 61 bytes
  // and to one byte short of the whole. A short file must give a null image, not a read past its
  // end.
  for (const qsizetype size : {qsizetype{0}, qsizetype{22}, qsizetype{61}, bytes.size() - 1}) {
    EXPECT_TRUE(DecodeSimpleIcon(bytes.first(size)).isNull()) << size;
  }
  QByteArray two_images = bytes;
  // Byte 4 is the low byte of the icon header's image count, so the file now claims two images
  // while the rest is unchanged.
  two_images[4] = 2;
  EXPECT_TRUE(DecodeSimpleIcon(two_images).isNull());
  QByteArray far_offset = bytes;
  // The entry begins after the 6-byte header and keeps the image's offset at its byte 12, lowest
  // byte first. Changing the highest byte to 0x7F puts the image far beyond the end of the file.
  far_offset[6 + 12 + 3] = 0x7F;
  EXPECT_TRUE(DecodeSimpleIcon(far_offset).isNull());
}

TEST(ApplicationTitle, IsTheProgramNameCutAtItsFirstDotWithTheRestInLowerCase) {
  EXPECT_EQ(ApplicationTitle("/usr/bin/ordfange"), "ordfange");
  EXPECT_EQ(ApplicationTitle("C:/SPIL/ORDFANGE.EXE"), "Ordfange");
  // The folder must go before the cut: otherwise the dot in "./" would come first and leave
  // nothing. Cutting at the first dot, not the last, gives "Mit" and not "Mit.Spil".
  EXPECT_EQ(ApplicationTitle("./Mit.Spil.bin"), "Mit");
}

}  // namespace
