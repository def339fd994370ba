#include "tform1.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QFrame>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>
#include <string>

#include "../forms/form1layout.hpp"
#include "formcanvas.hpp"
#include "qtext.hpp"
#include "tform2.hpp"

TForm1* Form1 = nullptr;

namespace {

// The characters the user can type into the category box; what the program
// puts there is never cut.
constexpr int kBoxTypingLimit = 255;

// A character a key press types. Its Windows-1252 code is missing when the
// code page lacks the character: it is then no guess, but it is still typed
// (into the category box, for one).
struct TypedCharacter {
  std::optional<unsigned char> code;
};

// What a key press types, if it types anything. Tab moves the focus and Alt
// or Meta combinations are shortcuts: neither is a typed character.
// Backspace, Enter and Esc are.
std::optional<TypedCharacter> Typed(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  switch (event.key()) {
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Delete: return std::nullopt;
    case Qt::Key_Backspace: return TypedCharacter{8};
    case Qt::Key_Return: case Qt::Key_Enter: return TypedCharacter{13};
    case Qt::Key_Escape: return TypedCharacter{27};
    default: break;
  }
  const QList<uint> codes = event.text().toUcs4();
  if (codes.empty()) return std::nullopt;
  if (codes.size() != 1) return TypedCharacter{};
  return TypedCharacter{cp1252::FromUnicode(codes.front())};
}

bool IsEnter(const QKeyEvent& event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

// A widget that draws nothing and is there for screen readers only: it shows
// as a notification, whose appearance they speak without the focus moving.
class Notice : public QWidget {
 public:
  using QWidget::QWidget;
};

QAccessibleInterface* NoticeAccessible(const QString&, QObject* object) {
  if (auto* notice = dynamic_cast<Notice*>(object)) return new QAccessibleWidget(notice, QAccessible::Notification);
  return nullptr;
}

// Gives a field its text, raising the screen reader's text events only for
// what really changed: nothing for the same text, and only the new letters
// when the text grows at its end (the wrong letters do).
void SetFieldText(QLineEdit* field, const QString& text) {
  const QString old = field->text();
  if (text == old) return;
  if (!old.isEmpty() && text.startsWith(old)) {
    field->end(false);
    field->insert(text.mid(old.size()));
    return;
  }
  field->setText(text);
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
  BuildMenu();
  BuildControls();
  ConnectHandlers();
  FormCanvas::PlaceWindow(*this, forms::Form1Layout, menuBar()->sizeHint().height());
  qApp->installEventFilter(this);
  Guarded([this] { Init(); });
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildControls() {
  canvas_ = new FormCanvas(*this, forms::Form1Layout);
  setCentralWidget(canvas_->Scroller());
  Label1 = canvas_->Control<QLabel>("Label1");
  Edit1 = canvas_->Control<QLineEdit>("Edit1");
  Button1 = canvas_->Control<QPushButton>("Button1");
  Edit2 = canvas_->Control<QLineEdit>("Edit2");
  Edit3 = canvas_->Control<QLineEdit>("Edit3");
  Edit4 = canvas_->Control<QLineEdit>("Edit4");
  Bevel1 = canvas_->Control<QFrame>("Bevel1");
  for (std::size_t i = 0; i < Images.size(); ++i) {
    Images[i] = canvas_->Control<QLabel>("Image" + std::to_string(i + 1));
  }
  Bevel2 = canvas_->Control<QFrame>("Bevel2");
  Bevel3 = canvas_->Control<QFrame>("Bevel3");
  ComboBox1 = canvas_->Control<QComboBox>("ComboBox1");

  // On Linux a screen reader takes an editable box's name from its text; the
  // box's name reaches it through a label, which takes no room on the window.
  const QString box_name = ComboBox1->accessibleName();
  box_label_ = new QLabel(box_name, canvas_);
  box_label_->setObjectName("ComboBox1Label");
  box_label_->setGeometry(ComboBox1->x(), ComboBox1->y(), 0, 0);
  box_label_->setBuddy(ComboBox1);
  ComboBox1->lineEdit()->setAccessibleName(box_name);

  static const bool factory_installed = [] {
    QAccessible::installFactory(NoticeAccessible);
    return true;
  }();
  (void)factory_installed;
  outcome_notice_ = new Notice(canvas_);
  outcome_notice_->setObjectName("Udfaldsmelding");
  outcome_notice_->setGeometry(Edit3->geometry());
  outcome_notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
  outcome_notice_->hide();
}

void TForm1::BuildMenu() {
  for (const forms::MenuItem& item : forms::Form1Layout.menu) {
    QAction* action = item.separator ? menuBar()->addSeparator() : menuBar()->addAction(ToQt(item.caption));
    action->setObjectName(QString::fromLatin1(item.name.data(), static_cast<qsizetype>(item.name.size())));
  }
  E1 = menuBar()->findChild<QAction*>("E1");
  Om1 = menuBar()->findChild<QAction*>("Om1");
  N1 = menuBar()->findChild<QAction*>("N1");
}

void TForm1::ConnectHandlers() {
  connect(E1, &QAction::triggered, this, [this] { Guarded([this] { E1Click(); }); });
  connect(Om1, &QAction::triggered, this, [this] { Guarded([this] { Om1Click(); }); });
  connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
  // Choosing an item gives the box its text first, then ends the game, then
  // takes the category; typing in the box takes it at once.
  connect(ComboBox1, &QComboBox::activated, this, [this] {
    Guarded([this] {
      finito2();
      Omraade1();
    });
  });
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this] {
    KeepBoxLimit();
    Guarded([this] { Omraade1(); });
  });
  KeepBoxLimit();
}

void TForm1::KeepBoxLimit() {
  // The limit is never below the text the box holds, so that nothing the
  // program put there is cut; as the user deletes, it falls back to 255.
  QLineEdit* edit = ComboBox1->lineEdit();
  edit->setMaxLength(std::max(kBoxTypingLimit, static_cast<int>(edit->text().size())));
}

void TForm1::ShowErrorBox(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), ToQt(message) + ".",
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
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
  // The about window is made after this one; until it exists there is
  // nothing to show.
  if (Form2 == nullptr) return;
  Form2->show();
  Form2->raise();
  Form2->activateWindow();
}

void TForm1::Omraade1() { session_.Omraade1(FromQt(ComboBox1->currentText())); }

void TForm1::Tegn2() { session_.Tegn2(); }

void TForm1::finito2() { session_.finito2(); }

void TForm1::Refresh() {
  const GameView& view = session_.View();
  SetFieldText(Edit1, ToQt(view.Edit1));
  SetFieldText(Edit2, ToQt(view.Edit2));
  SetFieldText(Edit3, ToQt(view.Edit3));
  SetFieldText(Edit4, ToQt(view.Edit4));
  ShowStage(view.Stage);
  ShowOutcome();

  // The box is written only when the program refilled it, so that what the
  // user is typing there is left alone.
  const CategoryBox& box = session_.Box();
  if (box.Revision != shown_box_revision_) {
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->clear();
    for (const std::string& item : box.Items) ComboBox1->addItem(ToQt(item));
    const QString text = ToQt(box.Text);
    ComboBox1->lineEdit()->setMaxLength(std::max(kBoxTypingLimit, static_cast<int>(text.size())));
    ComboBox1->setEditText(text);
    shown_box_revision_ = box.Revision;
  }
}

void TForm1::ShowStage(int stage) {
  for (std::size_t i = 0; i < Images.size(); ++i) Images[i]->setVisible(static_cast<int>(i) + 1 == stage);
  if (stage == shown_stage_ || stage < 1 || stage > static_cast<int>(Images.size())) return;
  shown_stage_ = stage;
  // The gallows a screen reader finds now describes another stage.
  QAccessibleEvent changed(Images[static_cast<std::size_t>(stage) - 1], QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

void TForm1::ShowOutcome() {
  QString outcome = Edit3->text();
  if (!Edit4->text().isEmpty()) outcome += Edit4->text();
  outcome = outcome.trimmed();
  if (outcome == announced_outcome_) return;
  announced_outcome_ = outcome;
  outcome_notice_->hide();
  if (outcome.isEmpty()) return;
  outcome_notice_->setAccessibleName(outcome);
  outcome_notice_->show();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Key preview: each character typed while this window is active is judged
  // once, before the control with the focus gets it. A key goes first to that
  // control, or to the window itself when no control has the focus; later
  // deliveries of the same key to parents are passed over.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* target = static_cast<QWidget*>(watched);
  auto* key_event = static_cast<QKeyEvent*>(event);

  // While the category box's list is open its keys go to the list, in a
  // window of its own; they count as typed into the box all the same. The
  // open list is the box's popup window, asked for without making the list,
  // which the box builds only when it first opens.
  QWidget* list = QApplication::activePopupWidget();
  const bool in_list = list != nullptr && list->parentWidget() == ComboBox1 && target->window() == list;
  const QWidget* first = in_list ? (list->focusWidget() != nullptr ? list->focusWidget() : list)
                         : QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                                  : this;
  if (target != first || (!in_list && target->window() != this)) return false;

  // Enter presses the focused button, as on every desktop, and is then no
  // typed character.
  if (target == Button1 && IsEnter(*key_event) && !(key_event->modifiers() & ~Qt::KeypadModifier)) {
    Button1->click();
    return true;
  }

  const auto typed = Typed(*key_event);
  if (!typed) return false;
  if (typed->code) Guarded([this, code = *typed->code] { Tegn1(code); });
  const bool in_box = in_list || target == ComboBox1 || target == ComboBox1->lineEdit();
  if (!in_box) return false;
  Guarded([this] { Tegn2(); });
  // In the open list, a character other than Enter and Esc (which choose or
  // close) goes into the box's text, as when the list is closed.
  if (in_list && key_event->key() != Qt::Key_Escape && !IsEnter(*key_event)) {
    QKeyEvent copy(QEvent::KeyPress, key_event->key(), key_event->modifiers(), key_event->text());
    QCoreApplication::sendEvent(ComboBox1->lineEdit(), &copy);
    return true;
  }
  return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::quit();
}
