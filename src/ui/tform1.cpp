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

// A key press as the key table takes it (src/windowlogic/keytable.hpp).
KeyPress PressOf(const QKeyEvent& event, const std::u32string& text) {
  KeyPress press{.key = Key::Character, .text = text,
                 .shortcut = (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0};
  switch (event.key()) {
    case Qt::Key_Tab: case Qt::Key_Backtab: press.key = Key::Tab; break;
    case Qt::Key_Delete: press.key = Key::Delete; break;
    case Qt::Key_Backspace: press.key = Key::Backspace; break;
    case Qt::Key_Return: case Qt::Key_Enter: press.key = Key::Enter; break;
    case Qt::Key_Escape: press.key = Key::Escape; break;
    default: break;
  }
  return press;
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

TForm1::TForm1(ListStore& store, Services& services, DialogShower show_dialog)
    : show_dialog_(std::move(show_dialog)),
      controller_(*this, store, services, FromQt(QCoreApplication::applicationName())) {
  Form1 = this;
  BuildMenu();
  BuildControls();
  ConnectHandlers();
  FormCanvas::PlaceWindow(*this, forms::Form1Layout, menuBar()->sizeHint().height());
  qApp->installEventFilter(this);
  controller_.Init();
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
  for (QWidget*& notice : game_notices_) {
    notice = new Notice(canvas_);
    notice->setObjectName("Spilmelding");
    notice->setGeometry(c.Edit1->geometry());
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->hide();
  }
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
          [this] { controller_.BoxItemPicked(FromQtBox(controls_.ComboBox1->currentText())); });
  connect(controls_.ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
          [this] { controller_.BoxEdited(FromQtBox(controls_.ComboBox1->currentText())); });
}

bool TForm1::ShowDialogBoxOf(const Dialog& dialog) { return ShowDialogBox(dialog); }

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

void TForm1::ShowStage(Form1Control picture, std::string_view) {
  for (const Form1Control stage : Form1Controller::kStagePictures) {
    canvas_->Control<QWidget>(stage)->setVisible(stage == picture);
  }
  // The gallows a screen reader finds now describes another stage; the
  // picture carries its description from the layout.
  QAccessibleEvent changed(canvas_->Control<QWidget>(picture), QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

void TForm1::FillBox(const std::vector<std::string>& items, const std::string& text) {
  QComboBox* box = controls_.ComboBox1;
  const QSignalBlocker blocker(box);
  const QString shown = box->currentText();
  box->clear();
  for (const std::string& item : items) box->addItem(ToQt(item));
  box->setEditText(ToQtBox(text, shown));
}

void TForm1::LimitBoxTyping(int characters) { controls_.ComboBox1->lineEdit()->setMaxLength(characters); }

void TForm1::AnnounceOutcome(const std::string& outcome) {
  outcome_notice_->hide();
  if (outcome.empty()) return;
  outcome_notice_->setAccessibleName(ToQt(outcome));
  outcome_notice_->show();
}

void TForm1::Announce(const std::string& text) {
  // Shown afresh each time, so that the same text is spoken again.
  QWidget* notice = game_notices_[next_game_notice_];
  next_game_notice_ = (next_game_notice_ + 1) % game_notices_.size();
  notice->hide();
  notice->setAccessibleName(ToQt(text));
  notice->show();
}

std::optional<bool> TForm1::ShowDialog(const Dialog& dialog) { return show_dialog_(dialog); }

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

  const QList<uint> codes = key_event->text().toUcs4();
  const std::u32string text(codes.begin(), codes.end());
  const bool in_box = in_list || ControlOf(target) == Form1Control::ComboBox1;
  const Form1Controller::KeyRoute route = controller_.KeyTyped(PressOf(*key_event, text), in_box);
  if (route == Form1Controller::KeyRoute::Nothing) return true;
  if (route == Form1Controller::KeyRoute::NotTyped) return false;
  // A character the code page lacks reaches a field as "?", the game's text
  // for it; the category box keeps it as typed, since its text may name a
  // list, which must then be refused rather than taken as "?" (FromQtBox).
  // In the open list, a character other than Enter and Esc (which choose or
  // close) goes into the box's text, as when the list is closed.
  const bool as_question_mark = route == Form1Controller::KeyRoute::AsQuestionMark && !in_box;
  if (in_list && (key_event->key() == Qt::Key_Escape || IsEnter(*key_event))) return false;
  if (!in_list && !as_question_mark) return false;
  QKeyEvent copy(QEvent::KeyPress, as_question_mark ? Qt::Key_Question : key_event->key(), key_event->modifiers(),
                 as_question_mark ? QStringLiteral("?") : key_event->text());
  QCoreApplication::sendEvent(in_list ? box->lineEdit() : target, &copy);
  return true;
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Queued, the labels are fitted once the window is mapped (measuring loads
  // the fonts), ahead of the window system's request for its first paint.
  QMetaObject::invokeMethod(this, [this] { controller_.Showing(); }, Qt::QueuedConnection);
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  controller_.CloseRequested();
}
