#include "formcanvas.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <algorithm>
#include <memory>
#include <vector>

#include "fonts.hpp"
#include "qtext.hpp"

namespace {

QString Latin1(std::string_view ascii) {
  return QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
}

// A line edit whose text does not come up selected when it gets the focus.
class UnselectedEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    deselect();
  }
};

QLabel* MakeLabel(const forms::Control& row, QWidget* parent) {
  auto* label = new QLabel(ToQt(row.text), parent);
  label->setTextFormat(Qt::PlainText);
  if (row.align == forms::Align::Centre) label->setAlignment(Qt::AlignCenter);
  return label;
}

QLineEdit* MakeEdit(const forms::Control& row, QWidget* parent) {
  QLineEdit* edit = row.select_on_focus ? new QLineEdit(parent) : new UnselectedEdit(parent);
  edit->setText(ToQt(row.text));
  edit->setReadOnly(row.read_only);
  edit->setFrame(row.border);
  if (row.max_length > 0) edit->setMaxLength(row.max_length);
  return edit;
}

// A category box whose text is in a font of its own. The font is set on the
// box's field, and on its list each time the list opens: set on the box
// itself, it would make the box build its list at once, which most games
// never open.
class CategoryComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;

  void showPopup() override {
    view()->window()->setFont(lineEdit()->font());
    QComboBox::showPopup();
  }
};

// The items are kept in order by the game itself, which sorts what it puts
// in the box.
QComboBox* MakeComboBox(const forms::Control& row, QWidget* parent) {
  auto* box = new CategoryComboBox(parent);
  // The box completes nothing. Handed a field that already has a completer,
  // it builds no completer and model of its own for the field, and its list
  // only when the list is first wanted. Taking the completer away again
  // deletes it, as the field owns it.
  auto* edit = new QLineEdit(box);
  edit->setCompleter(new QCompleter(edit));
  box->setLineEdit(edit);
  box->setCompleter(nullptr);
  box->setInsertPolicy(QComboBox::NoInsert);
  if (row.drop_down_count > 0) box->setMaxVisibleItems(row.drop_down_count);
  if (row.max_length > 0) box->lineEdit()->setMaxLength(row.max_length);
  box->setEditText(ToQt(row.text));
  return box;
}

// A stage picture, stretched to the label's size. Only one stage shows at a
// time, so each picture is read and stretched when its label is first shown.
// Until then the label holds a one-pixel stand-in, so that assistive tools
// find a picture in every stage's label, shown or not.
class StagePicture : public QLabel {
 public:
  StagePicture(QString resource, QWidget* parent) : QLabel(parent), resource_(std::move(resource)) {
    QPixmap stand_in(1, 1);
    stand_in.fill(Qt::transparent);
    setPixmap(stand_in);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    if (!resource_.isEmpty()) {
      // Stretched once here rather than at every paint, and without keeping
      // the unstretched picture as well. Each pixel takes the colour of the
      // nearest one in the picture, as the Windows program stretches it, so
      // the drawing keeps its crisp edges and its exact colours.
      const qreal ratio = devicePixelRatioF();
      QPixmap picture = QPixmap::fromImage(
          QImage(resource_).scaled(size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation));
      picture.setDevicePixelRatio(ratio);
      setPixmap(picture);
      resource_.clear();
    }
    QLabel::showEvent(event);
  }

 private:
  QString resource_;
};

QLabel* MakeImage(const forms::Control& row, QWidget* parent) {
  return new StagePicture(":/" + Latin1(row.picture), parent);
}

// An empty read-only field draws nothing, so it takes its font with its first
// text: the first use of each face at each size costs the font system a
// fontconfig query and a face to load, and most fields are empty when the
// window opens.
void SetFontWithFirstText(QLineEdit* edit, const QFont& font) {
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, font, connection](const QString& text) {
    if (text.isEmpty()) return;
    QObject::disconnect(*connection);
    edit->setFont(font);
  });
}

// A frame, and no obstacle to the mouse.
QFrame* MakeBevel(QWidget* parent) {
  auto* bevel = new QFrame(parent);
  bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bevel->setLineWidth(1);
  bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
  return bevel;
}

}  // namespace

FormCanvas::FormCanvas(QWidget& window, const forms::Form& layout, qreal scale)
    : scale_(scale), defaults_(window.palette()), scroller_(new QScrollArea(&window)) {
  form_colour_ = ColourOf(layout.colour);
  window.setWindowTitle(ToQt(layout.caption));
  window.setFont(FontOf(layout.font));
  QPalette window_palette = window.palette();
  window_palette.setColor(QPalette::Window, form_colour_);
  window_palette.setColor(QPalette::WindowText, ColourOf(layout.font.colour));
  window.setPalette(window_palette);

  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setWidgetResizable(true);
  // The scroll area is no control of the window: neither Tab nor a click on
  // the background may give it the focus.
  scroller_->setFocusPolicy(Qt::NoFocus);
  setMinimumSize(Scaled(forms::Rect{0, 0, layout.client.width, layout.client.height}).size());
  setAutoFillBackground(true);
  scroller_->setWidget(this);

  // Qt lays out a new line edit's text once in the application's font before
  // the edit takes its own. While the controls are made, that font is the
  // window's, so that the desktop's font, which the windows never show, is
  // not loaded at start; dialogs get it back afterwards.
  const QFont desktop_font = QApplication::font();
  QApplication::setFont(window.font());
  for (const forms::Control& row : layout.controls) widgets_.push_back(MakeWidget(row));
  QApplication::setFont(desktop_font);
  SetUpTabOrder(layout);
  if (layout.active_control >= 0) widgets_.at(static_cast<std::size_t>(layout.active_control))->setFocus();
}

int FormCanvas::Scaled(int pixels) const { return forms::ScaledPixels(pixels, scale_); }

QRect FormCanvas::Scaled(const forms::Rect& rect) const {
  const forms::Rect scaled = forms::ScaledRect(rect, scale_);
  return QRect(scaled.left, scaled.top, scaled.width, scaled.height);
}

// The face itself or its installed stand-in, its size in pixels.
QFont FormCanvas::FontOf(const forms::Font& font) const {
  QFont qt_font(InstalledFamily(Latin1(font.face)));
  qt_font.setPixelSize(Scaled(font.height));
  qt_font.setBold(font.bold);
  return qt_font;
}

QColor FormCanvas::ColourOf(forms::Colour colour) const {
  using Source = forms::Colour::Source;
  switch (colour.source) {
    case Source::Rgb: return QColor(colour.red, colour.green, colour.blue);
    case Source::Window: return defaults_.color(QPalette::Base);
    case Source::BtnFace: return defaults_.color(QPalette::Button);
    case Source::Light3D: return defaults_.color(QPalette::Midlight);
    case Source::Form: return form_colour_;
  }
  return {};
}

QWidget* FormCanvas::MakeWidget(const forms::Control& row) {
  QWidget* widget = nullptr;
  switch (row.kind) {
    case forms::Kind::Label: widget = MakeLabel(row, this); break;
    case forms::Kind::Edit: widget = MakeEdit(row, this); break;
    case forms::Kind::Button: widget = new QPushButton(ToQt(row.text), this); break;
    case forms::Kind::ComboBox: widget = MakeComboBox(row, this); break;
    case forms::Kind::Image: widget = MakeImage(row, this); break;
    case forms::Kind::Bevel: widget = MakeBevel(this); break;
  }
  widget->setObjectName(Latin1(row.name));
  widget->setGeometry(Scaled(row.bounds));
  if (!row.font.face.empty()) {
    if (row.kind == forms::Kind::Edit && row.read_only && row.text.empty()) {
      SetFontWithFirstText(static_cast<QLineEdit*>(widget), FontOf(row.font));
    } else if (row.kind == forms::Kind::ComboBox) {
      static_cast<QComboBox*>(widget)->lineEdit()->setFont(FontOf(row.font));
    } else {
      widget->setFont(FontOf(row.font));
    }
  }

  if (row.kind != forms::Kind::Image && row.kind != forms::Kind::Bevel) {
    QPalette palette = widget->palette();
    const QColor text = ColourOf(row.font.colour);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Base, ColourOf(row.background));
    widget->setPalette(palette);
  }

  if (!row.accessible_name.empty()) {
    widget->setAccessibleName(ToQt(row.accessible_name));
  } else if (row.kind == forms::Kind::Label) {
    widget->setAccessibleName(ToQt(row.text));
  }
  // The hints are kept for assistive tools only; no window shows tooltips.
  const std::string_view description = row.accessible_description.empty() ? row.hint : row.accessible_description;
  if (!description.empty()) widget->setAccessibleDescription(ToQt(description));
  return widget;
}

void FormCanvas::SetUpTabOrder(const forms::Form& layout) {
  QWidget* previous = nullptr;
  for (const std::size_t row : forms::TabOrder(layout)) {
    QWidget* widget = widgets_[row];
    widget->setFocusPolicy(Qt::StrongFocus);
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
}

void FormCanvas::PlaceWindow(QWidget& window, const forms::Form& layout, int extra_height) {
  window.resize(layout.client.width, layout.client.height + extra_height);
  window.move(layout.outer.left, layout.outer.top);
}

forms::Size FormCanvas::TextSize(const QLabel& label) {
  const QSize hint = label.sizeHint();
  return {hint.width(), hint.height()};
}

void FormCanvas::Place(QWidget& control, const forms::Rect& bounds) {
  control.setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  const QRect reach = control.geometry();
  setMinimumSize(minimumSize().expandedTo(QSize(reach.right() + 1, reach.bottom() + 1)));
}
