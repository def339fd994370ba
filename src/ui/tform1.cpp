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
#include <QShowEvent>
#include <QSignalBlocker>
#include <optional>
#include <string>

#include "../forms/form1layout.hpp"
#include "formcanvas.hpp"
#include "qtext.hpp"
#include "tform2.hpp"

TForm1* Form1 = nullptr;

namespace {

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

using forms::Form1Control;
using forms::Form1Menu;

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
void ChangeText(QLineEdit* field, const QString& text) {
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

TForm1::TForm1(ListStore& store, Desktop& desktop, ErrorReporter report_error)
    : report_error_(std::move(report_error)), controller_(*this, store, desktop) {
  Form1 = this;
  BuildMenu();
  BuildControls();
  ConnectHandlers();
  FormCanvas::PlaceWindow(*this, forms::Form1Layout, menuBar()->sizeHint().height());
  qApp->installEventFilter(this);
  Init();
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildControls() {
  canvas_ = new FormCanvas(*this, forms::Form1Layout);
  setCentralWidget(canvas_->Scroller());
  Controls& c = controls_;
  c.Label1 = canvas_->Control<QLabel>(Form1Control::Label1);
  c.Edit1 = canvas_->Control<QLineEdit>(Form1Control::Edit1);
  c.Button1 = canvas_->Control<QPushButton>(Form1Control::Button1);
  c.Edit2 = canvas_->Control<QLineEdit>(Form1Control::Edit2);
  c.Edit3 = canvas_->Control<QLineEdit>(Form1Control::Edit3);
  c.Edit4 = canvas_->Control<QLineEdit>(Form1Control::Edit4);
  c.Bevel1 = canvas_->Control<QFrame>(Form1Control::Bevel1);
  for (std::size_t i = 0; i < c.Images.size(); ++i) {
    c.Images[i] = canvas_->Control<QLabel>(Form1Controller::kStagePictures[i]);
  }
  c.Bevel2 = canvas_->Control<QFrame>(Form1Control::Bevel2);
  c.Bevel3 = canvas_->Control<QFrame>(Form1Control::Bevel3);
  c.ComboBox1 = canvas_->Control<QComboBox>(Form1Control::ComboBox1);

  // On Linux a screen reader takes an editable box's name from its text; the
  // box's name reaches it through a label, which takes no room on the window.
  const QString box_name = c.ComboBox1->accessibleName();
  box_label_ = new QLabel(box_name, canvas_);
  box_label_->setObjectName("ComboBox1Label");
  box_label_->setGeometry(c.ComboBox1->x(), c.ComboBox1->y(), 0, 0);
  box_label_->setBuddy(c.ComboBox1);
  c.ComboBox1->lineEdit()->setAccessibleName(box_name);

  static const bool factory_installed = [] {
    QAccessible::installFactory(NoticeAccessible);
    return true;
  }();
  (void)factory_installed;
  outcome_notice_ = new Notice(canvas_);
  outcome_notice_->setObjectName("Udfaldsmelding");
  outcome_notice_->setGeometry(c.Edit3->geometry());
  outcome_notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
  outcome_notice_->hide();
}

void TForm1::BuildMenu() {
  for (const forms::MenuItem& item : forms::Form1Layout.menu) {
    QAction* action = item.separator ? menuBar()->addSeparator() : menuBar()->addAction(ToQt(item.caption));
    action->setObjectName(QString::fromLatin1(item.name.data(), static_cast<qsizetype>(item.name.size())));
    menu_.push_back(action);
  }
  controls_.E1 = menu_.at(forms::RowOf(Form1Menu::E1));
  controls_.Om1 = menu_.at(forms::RowOf(Form1Menu::Om1));
  controls_.N1 = menu_.at(forms::RowOf(Form1Menu::N1));
}

QList<QAction*> TForm1::MenuActions() const { return menu_; }

void TForm1::ConnectHandlers() {
  for (qsizetype i = 0; i < menu_.size(); ++i) {
    const auto item = static_cast<Form1Menu>(i);
    connect(menu_[i], &QAction::triggered, this, [this, item] { controller_.MenuChosen(item); });
  }
  connect(controls_.Button1, &QPushButton::clicked, this, [this] { controller_.ButtonPressed(); });
  // Choosing an item gives the box its text first.
  connect(controls_.ComboBox1, &QComboBox::activated, this,
          [this] { controller_.BoxItemPicked(FromQt(controls_.ComboBox1->currentText())); });
  connect(controls_.ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
          [this] { controller_.BoxEdited(FromQt(controls_.ComboBox1->currentText())); });
}

void TForm1::ShowErrorBox(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), ToQt(message) + ".",
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void TForm1::Init() { controller_.Init(); }

void TForm1::Button1Click() { controller_.Button1Click(); }

void TForm1::Tegn1(unsigned char key) { controller_.Tegn1(key); }

void TForm1::E1Click() { controller_.E1Click(); }

void TForm1::Om1Click() { controller_.Om1Click(); }

void TForm1::Omraade1() { controller_.Omraade1(FromQt(controls_.ComboBox1->currentText())); }

void TForm1::Tegn2() { controller_.Tegn2(); }

void TForm1::finito2() { controller_.finito2(); }

void TForm1::Refresh() { controller_.Refresh(); }

std::optional<Form1Control> TForm1::ControlOf(const QWidget* widget) const {
  if (widget != nullptr && widget == controls_.ComboBox1->lineEdit()) return Form1Control::ComboBox1;
  for (std::size_t row = 0; row < forms::Form1Layout.controls.size(); ++row) {
    const auto control = static_cast<Form1Control>(row);
    if (canvas_->Control<QWidget>(control) == widget) return control;
  }
  return std::nullopt;
}

void TForm1::SetFieldText(Form1Control field, const std::string& text) {
  ChangeText(canvas_->Control<QLineEdit>(field), ToQt(text));
}

void TForm1::ShowPicture(Form1Control picture, bool visible) { canvas_->Control<QWidget>(picture)->setVisible(visible); }

void TForm1::StageChanged(Form1Control picture, std::string_view) {
  // The gallows a screen reader finds now describes another stage; the
  // picture carries its description from the layout.
  QAccessibleEvent changed(canvas_->Control<QWidget>(picture), QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

void TForm1::FillBox(const std::vector<std::string>& items, const std::string& text) {
  QComboBox* box = controls_.ComboBox1;
  const QSignalBlocker blocker(box);
  box->clear();
  for (const std::string& item : items) box->addItem(ToQt(item));
  box->setEditText(ToQt(text));
}

void TForm1::LimitBoxTyping(int characters) { controls_.ComboBox1->lineEdit()->setMaxLength(characters); }

void TForm1::AnnounceOutcome(const std::string& outcome) {
  outcome_notice_->hide();
  if (outcome.empty()) return;
  outcome_notice_->setAccessibleName(ToQt(outcome));
  outcome_notice_->show();
}

void TForm1::ShowError(const std::string& message) { report_error_(message); }

void TForm1::PressButton(Form1Control button) { canvas_->Control<QPushButton>(button)->click(); }

void TForm1::ShowAbout() {
  // The about window is made after this one; until it exists there is
  // nothing to show.
  if (Form2 != nullptr) Form2->Open();
}

void TForm1::EndProgram(int exit_code) { QCoreApplication::exit(exit_code); }

forms::Size TForm1::TextSize(forms::Form1Control label) {
  return FormCanvas::TextSize(*canvas_->Control<QLabel>(label));
}

void TForm1::PlaceLabel(forms::Form1Control label, forms::Rect bounds) {
  canvas_->Place(*canvas_->Control<QLabel>(label), bounds);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Key preview: each character typed while this window is active is judged
  // once, before the control with the focus gets it. A key goes first to that
  // control, or to the window itself when no control has the focus; later
  // deliveries of the same key to parents are passed over.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* target = static_cast<QWidget*>(watched);
  auto* key_event = static_cast<QKeyEvent*>(event);
  QComboBox* box = controls_.ComboBox1;

  // While the category box's list is open its keys go to the list, in a
  // window of its own; they count as typed into the box all the same. The
  // open list is the box's popup window, asked for without making the list,
  // which the box builds only when it first opens.
  QWidget* list = QApplication::activePopupWidget();
  const bool in_list = list != nullptr && list->parentWidget() == box && target->window() == list;
  const QWidget* first = in_list ? (list->focusWidget() != nullptr ? list->focusWidget() : list)
                         : QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                                  : this;
  if (target != first || (!in_list && target->window() != this)) return false;

  if (!in_list && IsEnter(*key_event) && !(key_event->modifiers() & ~Qt::KeypadModifier)) {
    if (const auto focused = ControlOf(target); focused && controller_.EnterPressed(*focused)) return true;
  }

  const auto typed = Typed(*key_event);
  if (!typed) return false;
  const bool in_box = in_list || ControlOf(target) == Form1Control::ComboBox1;
  controller_.CharacterTyped(typed->code, in_box);
  // In the open list, a character other than Enter and Esc (which choose or
  // close) goes into the box's text, as when the list is closed.
  if (in_list && key_event->key() != Qt::Key_Escape && !IsEnter(*key_event)) {
    QKeyEvent copy(QEvent::KeyPress, key_event->key(), key_event->modifiers(), key_event->text());
    QCoreApplication::sendEvent(box->lineEdit(), &copy);
    return true;
  }
  return false;
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Queued, the labels are fitted once the window is mapped (measuring loads
  // the fonts), ahead of the window system's request for its first paint.
  QMetaObject::invokeMethod(this, [this] { controller_.Showing(); }, Qt::QueuedConnection);
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::quit();
}
