// The windows on a scaled desktop. The window tests run once at each of the
// scales 1, 1.5 and 2 (Qt's QT_SCALE_FACTOR, set by CTest), and Qt stretches
// the windows by that factor as it does by a desktop's: each window keeps its
// layout's proportions, in device pixels the layout's size times the factor,
// and no text is cut.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.hpp"
#include "forms/form1layout.hpp"
#include "forms/form2layout.hpp"
#include "main_window_fixture.hpp"
#include "window_test_access.hpp"
#include "ui/tform1.hpp"
#include "ui/tform2.hpp"

namespace {

// The desktop's scale factor this run stands for.
qreal DesktopScale() {
  bool given = false;
  const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
  return given ? scale : 1;
}

QRectF Times(const QRectF& rect, qreal factor) {
  return {rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor};
}

QRectF LayoutRect(const forms::Rect& rect) { return QRectF(rect.left, rect.top, rect.width, rect.height); }

QRectF LayoutRect(const forms::Form& layout, std::string_view name) {
  const auto row = std::find_if(layout.controls.begin(), layout.controls.end(),
                                [name](const forms::Control& control) { return control.name == name; });
  return row == layout.controls.end() ? QRectF() : LayoutRect(row->bounds);
}

// Where a widget lies on its window's client area, in device pixels.
QRectF DeviceRect(const QWidget& widget, const QWidget& client) {
  return Times(QRectF(widget.mapTo(&client, QPoint(0, 0)), QSizeF(widget.size())), widget.devicePixelRatioF());
}

// Each edge within `tolerance` device pixels: the factor may put an edge
// between two.
void ExpectNear(const QRectF& actual, const QRectF& expected, const std::string& what, qreal tolerance = 1) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(actual.left(), expected.left(), tolerance);
  EXPECT_NEAR(actual.top(), expected.top(), tolerance);
  EXPECT_NEAR(actual.right(), expected.right(), tolerance);
  EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance);
}

// A control where its row puts it, its layout's own factor and then the
// desktop's applied; each edge within a pixel of the window's own, where the
// layout's factor rounds it. A label may have grown to its text around its
// text's place: its centre, or its left edge.
void ExpectInProportion(const QWidget& widget, const QWidget& client, const forms::Control& row, qreal own,
                        qreal scale) {
  const QRectF actual = DeviceRect(widget, client);
  const QRectF expected = Times(LayoutRect(row.bounds), own * scale);
  const qreal tolerance = own == 1 ? 1 : scale;
  if (row.kind != forms::Kind::Label) {
    ExpectNear(actual, expected, std::string(row.name), tolerance);
    return;
  }
  SCOPED_TRACE(std::string(row.name));
  EXPECT_TRUE(actual.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(expected));
  EXPECT_NEAR(actual.center().y(), expected.center().y(), tolerance);
  if (row.align == forms::Align::Centre) {
    EXPECT_NEAR(actual.center().x(), expected.center().x(), tolerance);
  } else {
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
  }
}

// The smallest rectangle holding every pixel of `colour`, if there is one.
std::optional<QRect> AreaOf(const QImage& image, QRgb colour) {
  QRect area;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == (colour & 0xFFFFFF)) area |= QRect(x, y, 1, 1);
    }
  }
  if (area.isEmpty()) return std::nullopt;
  return area;
}

// The area a line edit paints its text in, inside its frame, and the line
// it lays the text out on, inside the margins it keeps from that area.
struct TextArea {
  QRect clip;
  QRect line;
};

TextArea TextAreaOf(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.rect = edit.rect();
  option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  const QRect clip =
      edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).marginsRemoved(edit.textMargins());
  return {clip, clip.adjusted(2, 1, -2, -1)};
}

QRect TextAreaOf(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.rect = button.rect();
  option.text = button.text();
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

// The text's ink lies inside `clip` when the text is laid out in `box` as
// `alignment` says: its advance across, a line of the font's height centred
// from top to bottom. The font system rounds each glyph's box out to whole
// pixels of the window's own, so the ink may seem up to a pixel wider than
// it is.
void ExpectInkInside(const QString& text, const QFont& font, const QRect& box, Qt::Alignment alignment,
                     const QRect& clip, const std::string& what) {
  SCOPED_TRACE(what + ": \"" + text.toStdString() + "\"");
  const QFontMetricsF metrics(font);
  qreal left = box.left();
  if (alignment & Qt::AlignHCenter) left += (box.width() - metrics.horizontalAdvance(text)) / 2;
  const qreal top = box.top() + (box.height() - metrics.height()) / 2;
  const QRectF ink = metrics.tightBoundingRect(text).translated(left, top + metrics.ascent());
  EXPECT_TRUE(QRectF(clip).adjusted(-1, -1, 1, 1).contains(ink))
      << "text cut: ink at " << ink.left() << ", " << ink.top() << " to " << ink.right() << ", " << ink.bottom()
      << " in " << clip.left() << ", " << clip.top() << " to " << clip.right() + 1 << ", " << clip.bottom() + 1;
}

void ExpectFits(const QLabel& label) {
  ExpectInkInside(label.text(), label.font(), label.contentsRect(), label.alignment(), label.rect(),
                  label.objectName().toStdString());
}

void ExpectFits(const QPushButton& button) {
  const QRect area = TextAreaOf(button);
  ExpectInkInside(button.text(), button.font(), area, Qt::AlignCenter, area, button.objectName().toStdString());
}

// A line edit shows its text from the start when the text's advance fits its
// line, and scrolls it otherwise.
void ExpectFits(const QLineEdit& edit, const QString& text, const std::string& what) {
  const TextArea area = TextAreaOf(edit);
  EXPECT_LE(QFontMetricsF(edit.font()).horizontalAdvance(text), area.line.width())
      << what << ": \"" << text.toStdString() << "\" scrolled";
  ExpectInkInside(text, edit.font(), area.line, Qt::AlignLeft, area.clip, what);
}

class ScaledScreenTest : public MainWindowFixture {};

TEST_F(ScaledScreenTest, TheMainWindowIsItsLayoutStretchedByTheDesktopsFactor) {
  const qreal scale = DesktopScale();
  auto form = Open();
  ASSERT_DOUBLE_EQ(form->devicePixelRatioF(), scale);
  auto* scroller = qobject_cast<QScrollArea*>(form->centralWidget());
  ASSERT_NE(scroller, nullptr);
  const QWidget& client = *scroller->widget();

  const auto& layout = forms::Form1Layout;
  ExpectNear(DeviceRect(*scroller, *scroller), Times(QRectF(0, 0, layout.client.width, layout.client.height), scale),
             "client area");
  for (const forms::Control& row : layout.controls) {
    const auto* widget = client.findChild<QWidget*>(QString::fromLatin1(row.name.data(), row.name.size()));
    ASSERT_NE(widget, nullptr) << row.name;
    ExpectInProportion(*widget, client, row, 1, scale);
  }
  EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());

  // What is drawn, in device pixels: the wrong letters' teal field inside
  // its frame, and the gallows picture filling its place.
  const QImage shot = scroller->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), (QSizeF(scroller->size()) * scale).toSize());
  const QRectF edit2 = Times(LayoutRect(layout, "Edit2"), scale);
  const auto teal = AreaOf(shot, qRgb(0, 128, 128));
  ASSERT_TRUE(teal.has_value());
  const qreal frame = 3 * scale;
  EXPECT_TRUE(edit2.contains(QRectF(*teal)) && QRectF(*teal).contains(edit2.adjusted(frame, frame, -frame, -frame)))
      << "teal at " << teal->x() << "," << teal->y() << " " << teal->width() << "x" << teal->height();
  const auto amber = AreaOf(shot, qRgb(224, 160, 0));
  ASSERT_TRUE(amber.has_value());
  ExpectNear(QRectF(*amber), Times(LayoutRect(layout, "Image1"), scale), "gallows picture");
}

TEST_F(ScaledScreenTest, NoTextOfTheMainWindowIsCut) {
  auto form = Open(Ansi("Mariehøne\r\n"));
  ExpectFits(*Ui(*form).Label1);
  ExpectFits(*Ui(*form).Button1);
  // The category box's own text, and the longest animal of the built-in list.
  ExpectFits(*Ui(*form).ComboBox1->lineEdit(), Ui(*form).ComboBox1->currentText(), "ComboBox1");
  ExpectFits(*Ui(*form).ComboBox1->lineEdit(), QString::fromUtf8("Mariehøne"), "ComboBox1");
  for (QAction* item : {Ui(*form).E1, Ui(*form).Om1}) {
    const QRect room = form->menuBar()->actionGeometry(item);
    ExpectInkInside(QString(item->text()).remove('&'), form->menuBar()->font(), room, Qt::AlignCenter, room,
                    item->objectName().toStdString());
  }

  QTest::keyClicks(Ui(*form).Edit1, "bcdfgj");
  ASSERT_EQ(Ui(*form).Edit2->text(), "bcdfgj");
  ASSERT_FALSE(Ui(*form).Edit4->text().isEmpty());
  for (QLineEdit* edit : {Ui(*form).Edit1, Ui(*form).Edit2, Ui(*form).Edit3, Ui(*form).Edit4}) {
    ExpectFits(*edit, edit->text(), edit->objectName().toStdString() + " after a loss");
  }
  Ui(*form).Button1->click();
  QTest::keyClicks(Ui(*form).Edit1, QString::fromUtf8("MARIEHØNE"));
  ASSERT_EQ(Ui(*form).Edit1->text(), QString::fromUtf8("Mariehøne"));
  for (QLineEdit* edit : {Ui(*form).Edit1, Ui(*form).Edit3}) {
    ExpectFits(*edit, edit->text(), edit->objectName().toStdString() + " after a win");
  }
}

// The about window's own rule takes the screen's resolution in the window's
// own pixels, which the desktop's factor leaves at 96 dots per inch; the
// factor then stretches the window as a whole.
TEST_F(ScaledScreenTest, TheAboutWindowFollowsItsOwnRuleAndThenTheDesktopsFactor) {
  const qreal scale = DesktopScale();
  EXPECT_EQ(TForm2::ScreenPixelsPerInch(), 96);
  auto form = Open();
  TForm2 about(form.get(), form->MenuActions());
  Ui(*form).Om1->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  ASSERT_DOUBLE_EQ(about.devicePixelRatioF(), scale);
  auto* scroller = about.findChild<QScrollArea*>();
  ASSERT_NE(scroller, nullptr);
  const QWidget& client = *scroller->widget();

  const auto& layout = forms::Form2Layout;
  ExpectNear(DeviceRect(about, about), Times(QRectF(0, 0, layout.client.width, layout.client.height), scale),
             "client area");
  const qreal own = 96.0 / layout.pixels_per_inch;
  for (const forms::Control& row : layout.controls) {
    const auto* widget = client.findChild<QWidget*>(QString::fromLatin1(row.name.data(), row.name.size()));
    ASSERT_NE(widget, nullptr) << row.name;
    ExpectInProportion(*widget, client, row, own, scale);
  }
  EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
  for (const QLabel* label : client.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) ExpectFits(*label);
}

}  // namespace
