#include "tform2.hpp"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "controls.hpp"
#include "tform1.hpp"

TForm2* Form2 = nullptr;

namespace {

// The window measures 497 x 658 pixels from frame to frame. Qt sizes the
// client area and leaves the frame to the window manager, so the client is
// that size less a typical sizeable frame: a 4-pixel border on each side and
// a 23-pixel title bar. It keeps this size at every screen resolution.
constexpr QSize kClientSize(489, 627);
constexpr QPoint kWindowPosition(435, 55);

}  // namespace

TForm2::TForm2(QWidget* parent, qreal pixels_per_inch) : QWidget(parent, Qt::Window) {
  Form2 = this;
  const qreal scale = pixels_per_inch / kLayoutPixelsPerInch;
  const auto scaled = [scale](int pixels) { return std::max(1, qRound(pixels * scale)); };
  const auto scaled_rect = [&](int left, int top, int width, int height) {
    return QRect(scaled(left), scaled(top), scaled(width), scaled(height));
  };

  setWindowTitle("Ordfange");
  setAttribute(Qt::WA_QuitOnClose, false);
  setFont(PixelFont("Monotony", scaled(20)));
  QPalette window_palette = palette();
  window_palette.setColor(QPalette::Window, window_palette.color(QPalette::Button));
  window_palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(window_palette);

  // The texts keep their places however the window is sized; a window
  // smaller than they need gets scroll bars.
  auto* scroller = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  auto* canvas = new QWidget;
  scroller->setWidget(canvas);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroller);

  const auto make_label = [&](const char* name, QRect box, const char* text,
                              std::optional<QFont> font = std::nullopt) {
    auto* label = new QLabel(QString::fromUtf8(text), canvas);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(box);
    if (font) label->setFont(*font);
    label->setAccessibleName(label->text());
    return label;
  };
  const QFont address_font = PixelFont("Monotony", scaled(23));
  const QFont notice_font = PixelFont("Monotony", scaled(18));

  Label1 = make_label("Label1", scaled_rect(160, 24, 139, 53), "Ordfange ",
                      PixelFont("Shelley", scaled(43)));
  Label1->setAlignment(Qt::AlignCenter);
  Label2 = make_label("Label2", scaled_rect(16, 128, 420, 22), "Programmeret 1997.08.26, rettet 1997.09.10");
  Label3 = make_label("Label3", scaled_rect(96, 176, 241, 25), "Ordfange-holdet", address_font);
  Label4 = make_label("Label4", scaled_rect(96, 200, 264, 25), "Skriv til os gennem", address_font);
  Label5 = make_label("Label5", scaled_rect(96, 224, 121, 25), "projektets", address_font);
  Label6 = make_label("Label6", scaled_rect(96, 248, 77, 25), "sagsliste.", address_font);
  Bevel1 = MakeBevel(canvas, "Bevel1", scaled_rect(88, 168, 321, 113));
  Bevel2 = MakeBevel(canvas, "Bevel2", scaled_rect(8, 120, 473, 33));
  Bevel3 = MakeBevel(canvas, "Bevel3", scaled_rect(112, 16, 273, 89));
  Bevel4 = MakeBevel(canvas, "Bevel4", scaled_rect(8, 288, 473, 337));
  Label7 = make_label("Label7", scaled_rect(16, 344, 351, 20), "Programmet må frit kopieres og deles", notice_font);
  Label8 = make_label("Label8", scaled_rect(16, 376, 387, 20), "på vilkårene i MIT-licensen, se LICENSE.",
                      notice_font);
  Label9 = make_label("Label9", scaled_rect(16, 448, 385, 20), "Der kan ikke rejses krav af nogen art.", notice_font);
  Label10 = make_label("Label10", scaled_rect(16, 416, 377, 20), "Du bruger programmet på egen risiko.", notice_font);
  Label13 = make_label("Label13", scaled_rect(16, 488, 405, 20), "Læg dine egne ordlister ind som .TXT, i samme",
                       notice_font);
  Label14 = make_label("Label14", scaled_rect(16, 520, 396, 20), "bibliotek som ORDFANGE.EXE, f.eks. SPORT.TXT",
                       notice_font);
  Label15 = make_label("Label15", scaled_rect(16, 584, 396, 20), "Kan du lide programmet, så skriv til os!",
                       notice_font);
  Label16 = make_label("Label16", scaled_rect(16, 296, 300, 22), "© 2026 Ordfange-holdet");
  Label12 = make_label("Label12", scaled_rect(184, 80, 110, 22), "Version 1.0");
  Label17 = make_label("Label17", scaled_rect(16, 552, 333, 20), "Fonten SHELLEY skal være installeret.", notice_font);

  canvas_ = canvas;
  client_size_ = scaled_rect(0, 0, kClientSize.width(), kClientSize.height()).size();
  canvas->setMinimumSize(client_size_);

  // Keys typed here reach neither the game nor anything else, but the main
  // menu's shortcuts still act through the main window's menu.
  const auto forward = [this](QKeyCombination key, QAction* TForm1::*action) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [action] {
      if (Form1 != nullptr) (Form1->*action)->trigger();
    });
  };
  forward(Qt::ALT | Qt::Key_E, &TForm1::E1);
  forward(Qt::ALT | Qt::Key_O, &TForm1::Om1);

  resize(kClientSize);
  move(kWindowPosition);
}

void TForm2::showEvent(QShowEvent* event) {
  if (!fitted_) FitLabelsToTexts();
  QWidget::showEvent(event);
}

void TForm2::FitLabelsToTexts() {
  fitted_ = true;
  // The label sizes are those the texts take in the fonts the layout was
  // drawn with. A substitute font may need more room: like an auto-sizing
  // label, the label then grows to its text rather than cut it off, the
  // centred title on both sides.
  for (QLabel* label : canvas_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    const int missing = label->sizeHint().width() - label->width();
    if (missing <= 0) continue;
    const int left_shift = label->alignment() & Qt::AlignHCenter ? (missing + 1) / 2 : 0;
    label->setGeometry(label->geometry().adjusted(-left_shift, 0, missing - left_shift, 0));
  }

  QSize content = client_size_;
  for (const QWidget* child : canvas_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    content = content.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
  }
  canvas_->setMinimumSize(content);
}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

qreal TForm2::ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchY() : kLayoutPixelsPerInch;
}
