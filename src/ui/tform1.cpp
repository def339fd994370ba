#include "tform1.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <optional>

#include "controls.hpp"
#include "qtext.hpp"
#include "tform2.hpp"

TForm1* Form1 = nullptr;

namespace {

// The client area the controls are laid out in, below the menu bar.
constexpr QSize kClientSize(537, 427);
constexpr QPoint kWindowPosition(323, 125);
constexpr int kFieldLimit = 32767;

// Every typed character goes through a line edit the user cannot change; the
// word display must not come up with its text selected.
class WordEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    deselect();
  }
};

QColor Teal() { return QColor(0, 128, 128); }

void SetColours(QWidget* widget, QColor text, QColor background) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::Base, background);
  widget->setPalette(palette);
}

const char* StageDescription(int stage) {
  static const char* const descriptions[] = {
      "Den tomme galge med løkken",
      "Galgen med et hoved i løkken",
      "Hoved og krop",
      "Hoved, krop og venstre arm",
      "Hoved, krop og begge arme",
      "Hoved, krop, begge arme og venstre ben",
      "Hele figuren: hængt",
  };
  return descriptions[stage - 1];
}

// The Windows-1252 code of the character a key press types, if it types one.
// Tab moves the focus and Alt or Meta combinations are shortcuts: neither is
// a typed character. Backspace, Enter and Esc are.
std::optional<unsigned char> TypedCharacter(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  switch (event.key()) {
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Delete: return std::nullopt;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
  }
  const QList<uint> codes = event.text().toUcs4();
  if (codes.size() != 1) return std::nullopt;
  return cp1252::FromUnicode(codes.front());
}

}  // namespace

// Brings the window up to date before each question, so that a question
// asked in the middle of a new word sees the fields as they now are.
class TForm1::RefreshingDesktop : public Desktop {
 public:
  RefreshingDesktop(TForm1& form, Desktop& inner) : form_(form), inner_(inner) {}
  bool Ask(const std::string& question) override {
    form_.Refresh();
    return inner_.Ask(question);
  }
  void Tell(const std::string& message) override {
    form_.Refresh();
    inner_.Tell(message);
  }
  void LaunchEditor(const std::string& file_name) override { inner_.LaunchEditor(file_name); }
  int CurrentSecond() override { return inner_.CurrentSecond(); }

 private:
  TForm1& form_;
  Desktop& inner_;
};

TForm1::TForm1(ListStore& store, Desktop& desktop, ErrorReporter report_error)
    : desktop_(std::make_unique<RefreshingDesktop>(*this, desktop)),
      session_(store, *desktop_),
      report_error_(std::move(report_error)) {
  Form1 = this;
  BuildControls();
  qApp->installEventFilter(this);
  Guarded([this] { Init(); });
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildControls() {
  setWindowTitle("Ordfange");
  setFont(PixelFont("Arial", 17));
  QPalette window_palette = palette();
  window_palette.setColor(QPalette::Window, window_palette.color(QPalette::Midlight));
  window_palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(window_palette);

  E1 = menuBar()->addAction("&Exit");
  Om1 = menuBar()->addAction("&Om");
  N1 = menuBar()->addSeparator();
  connect(E1, &QAction::triggered, this, [this] { Guarded([this] { E1Click(); }); });
  connect(Om1, &QAction::triggered, this, [this] { Guarded([this] { Om1Click(); }); });

  // The controls keep their places however the window is sized; a window
  // smaller than they need gets scroll bars.
  auto* scroller = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  auto* canvas = new QWidget;
  canvas->setMinimumSize(kClientSize);
  canvas->setAutoFillBackground(true);
  scroller->setWidget(canvas);
  setCentralWidget(scroller);

  auto* image1 = new QLabel(canvas);
  Images[0] = image1;
  Label1 = new QLabel(QString::fromUtf8("Gæt Ord  "), canvas);
  Label1->setGeometry(136, 16, 249, 74);
  Label1->setFont(PixelFont("Shelley", 60));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setAccessibleName(QString::fromUtf8("Gæt Ord"));
  Bevel1 = MakeBevel(canvas, "Bevel1", {416, 240, 113, 169});
  for (std::size_t i = 1; i < Images.size(); ++i) Images[i] = new QLabel(canvas);
  for (std::size_t i = 0; i < Images.size(); ++i) {
    Images[i]->setGeometry(424, 248, 97, 153);
    Images[i]->setScaledContents(true);
    Images[i]->setPixmap(QPixmap(QString(":/stage%1.bmp").arg(i + 1)));
    Images[i]->setObjectName(QString("Image%1").arg(i + 1));
    Images[i]->setAccessibleName("Galge");
    Images[i]->setAccessibleDescription(QString::fromUtf8(StageDescription(static_cast<int>(i) + 1)));
  }
  Bevel2 = MakeBevel(canvas, "Bevel2", {0, 0, 537, 105});
  Bevel3 = MakeBevel(canvas, "Bevel3", {112, 9, 305, 88});

  Edit1 = new WordEdit(canvas);
  Edit1->setGeometry(8, 136, 433, 39);
  Edit1->setFont(PixelFont("Courier New", 27, true));

  Button1 = new QPushButton("Nyt ord", canvas);
  Button1->setGeometry(448, 136, 81, 41);
  Button1->setAccessibleName("Nyt ord");
  connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });

  Edit2 = new QLineEdit(canvas);
  Edit2->setGeometry(8, 320, 249, 41);
  Edit2->setFont(PixelFont("Courier New", 30));
  SetColours(Edit2, Qt::white, Teal());

  Edit3 = new QLineEdit(canvas);
  Edit3->setGeometry(8, 192, 417, 44);
  Edit3->setFont(PixelFont("Shelley", 30));

  Edit4 = new QLineEdit(canvas);
  Edit4->setGeometry(8, 256, 393, 44);
  Edit4->setFont(PixelFont("MS Sans Serif", 30));

  const QColor window_colour = window_palette.color(QPalette::Window);
  for (QLineEdit* edit : {Edit3, Edit4}) {
    edit->setFrame(false);
    SetColours(edit, Qt::black, window_colour);
  }
  SetColours(Edit1, Qt::black, window_palette.color(QPalette::Base));

  ComboBox1 = new QComboBox(canvas);
  ComboBox1->setEditable(true);
  ComboBox1->setGeometry(120, 368, 289, 42);
  ComboBox1->setFont(PixelFont("Shelley", 27, true));
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->setCompleter(nullptr);
  ComboBox1->setMaxVisibleItems(8);
  ComboBox1->lineEdit()->setMaxLength(255);
  SetColours(ComboBox1, Qt::black, window_palette.color(QPalette::Base));
  connect(ComboBox1, &QComboBox::activated, this, [this] {
    Guarded([this] {
      finito2();
      Omraade1();
    });
  });
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this] { Guarded([this] { Omraade1(); }); });

  const std::pair<QWidget*, const char*> names[] = {
      {Edit1, "Ordet"}, {Edit2, "Forkerte bogstaver"}, {Edit3, "Udfald"}, {Edit4, "Ordet var"}, {ComboBox1, "Område"}};
  for (const auto& [widget, name] : names) widget->setAccessibleName(QString::fromUtf8(name));
  // The hints are kept for assistive tools only; the window shows no tooltips.
  Edit1->setAccessibleDescription(QString::fromUtf8("Her skriver du det bogstav, du gætter på"));
  Edit2->setAccessibleDescription("Forkerte bogstaver");
  ComboBox1->setAccessibleDescription(QString::fromUtf8("Vælg et område"));

  for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4}) {
    edit->setReadOnly(true);
    // The game plays a word of any length; a field shows at most this much of
    // it, since laying out a line of millions of characters would stall every
    // key press.
    edit->setMaxLength(kFieldLimit);
  }
  setTabOrder(Edit1, Button1);
  setTabOrder(Button1, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Edit4);
  setTabOrder(Edit4, ComboBox1);
  for (QWidget* widget : std::initializer_list<QWidget*>{Edit1, Button1, Edit2, Edit3, Edit4, ComboBox1}) {
    widget->setFocusPolicy(Qt::StrongFocus);
  }
  Edit1->setFocus();

  resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
  move(kWindowPosition);
}

void TForm1::ShowErrorBox(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), ToQt(message) + ".",
                  QMessageBox::Ok);
  box.exec();
}

template <typename Handler>
void TForm1::Guarded(Handler handler) {
  std::optional<std::string> error;
  try {
    handler();
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  // The window shows the state reached, also behind the error box.
  Refresh();
  if (error) report_error_(*error);
}

void TForm1::Init() {
  // The empty gallows is shown even when the first word fails to load.
  Refresh();
  session_.Init();
}

void TForm1::Button1Click() { session_.NewWord(FallBack::Never); }

void TForm1::Tegn1(unsigned char key) { session_.Tegn1(key); }

// Intended: Exit ends with code 1 (MainWindowTest.ExitEndsTheProgramWithCodeOneAndClosingWithZero).
void TForm1::E1Click() { QCoreApplication::exit(1); }

void TForm1::Om1Click() {
  Form2->show();
  Form2->raise();
  Form2->activateWindow();
}

void TForm1::Omraade1() { session_.Omraade1(FromQt(ComboBox1->currentText())); }

void TForm1::Tegn2() { session_.Tegn2(); }

void TForm1::finito2() { session_.finito2(); }

void TForm1::Refresh() {
  const GameView& view = session_.View();
  Edit1->setText(ToQt(view.Edit1));
  Edit2->setText(ToQt(view.Edit2));
  Edit3->setText(ToQt(view.Edit3));
  Edit4->setText(ToQt(view.Edit4));
  for (std::size_t i = 0; i < Images.size(); ++i) Images[i]->setVisible(static_cast<int>(i) + 1 == view.Stage);

  // The box is written only when the program refilled it, so that what the
  // user is typing there is left alone.
  const CategoryBox& box = session_.Box();
  if (box.Revision != shown_box_revision_) {
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->clear();
    for (const std::string& item : box.Items) ComboBox1->addItem(ToQt(item));
    ComboBox1->setEditText(ToQt(box.Text));
    shown_box_revision_ = box.Revision;
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Key preview: each character typed while this window is active is judged
  // once, before the control with the focus gets it. A key goes first to that
  // control, or to the window itself when no control has the focus; later
  // deliveries of the same key to parents are passed over.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* target = static_cast<QWidget*>(watched);
  const QWidget* first = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : this;
  if (target != first || target->window() != this) return false;
  const auto key = TypedCharacter(*static_cast<QKeyEvent*>(event));
  if (!key) return false;
  Guarded([this, key] { Tegn1(*key); });
  if (target == ComboBox1 || target == ComboBox1->lineEdit()) Guarded([this] { Tegn2(); });
  return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::quit();
}
