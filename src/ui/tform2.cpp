#include "tform2.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "../forms/form1layout.hpp"
#include "../forms/form2layout.hpp"
#include "../windowlogic/form1controller.hpp"
#include "formcanvas.hpp"

TForm2* Form2 = nullptr;

using forms::Form2Control;

TForm2::TForm2(QWidget* parent, const QList<QAction*>& main_menu, qreal pixels_per_inch)
    : QWidget(parent, Qt::Window), controller_(*this, pixels_per_inch) {
  Form2 = this;
  setAttribute(Qt::WA_QuitOnClose, false);
  canvas_ = new FormCanvas(*this, forms::Form2Layout, controller_.Scale());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(canvas_->Scroller());

  Controls& c = controls_;
  c.Label1 = canvas_->Control<QLabel>(Form2Control::Label1);
  c.Label2 = canvas_->Control<QLabel>(Form2Control::Label2);
  c.Label3 = canvas_->Control<QLabel>(Form2Control::Label3);
  c.Label4 = canvas_->Control<QLabel>(Form2Control::Label4);
  c.Label5 = canvas_->Control<QLabel>(Form2Control::Label5);
  c.Label6 = canvas_->Control<QLabel>(Form2Control::Label6);
  c.Bevel1 = canvas_->Control<QFrame>(Form2Control::Bevel1);
  c.Bevel2 = canvas_->Control<QFrame>(Form2Control::Bevel2);
  c.Bevel3 = canvas_->Control<QFrame>(Form2Control::Bevel3);
  c.Bevel4 = canvas_->Control<QFrame>(Form2Control::Bevel4);
  c.Label7 = canvas_->Control<QLabel>(Form2Control::Label7);
  c.Label8 = canvas_->Control<QLabel>(Form2Control::Label8);
  c.Label9 = canvas_->Control<QLabel>(Form2Control::Label9);
  c.Label10 = canvas_->Control<QLabel>(Form2Control::Label10);
  c.Label13 = canvas_->Control<QLabel>(Form2Control::Label13);
  c.Label14 = canvas_->Control<QLabel>(Form2Control::Label14);
  c.Label15 = canvas_->Control<QLabel>(Form2Control::Label15);
  c.Label16 = canvas_->Control<QLabel>(Form2Control::Label16);
  c.Label12 = canvas_->Control<QLabel>(Form2Control::Label12);
  c.Label17 = canvas_->Control<QLabel>(Form2Control::Label17);

  // Keys typed here reach neither the game nor anything else, but the main
  // menu's shortcuts still act.
  for (const Form1Controller::MenuShortcut& shortcut : Form1Controller::MenuShortcuts()) {
    const std::string_view name = forms::Form1Layout.menu[forms::RowOf(shortcut.item)].name;
    for (QAction* action : main_menu) {
      if (action->objectName() != QLatin1StringView(name.data(), static_cast<qsizetype>(name.size()))) continue;
      auto* key = new QShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(shortcut.letter)), this);
      key->setContext(Qt::WindowShortcut);
      connect(key, &QShortcut::activated, action, &QAction::trigger);
    }
  }

  FormCanvas::PlaceWindow(*this, forms::Form2Layout);
}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

void TForm2::Open() { controller_.Show(); }

void TForm2::showEvent(QShowEvent* event) {
  controller_.Showing();
  QWidget::showEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event) {
  controller_.Closing();
  QWidget::closeEvent(event);
}

forms::Size TForm2::TextSize(Form2Control label) { return FormCanvas::TextSize(*canvas_->Control<QLabel>(label)); }

void TForm2::PlaceLabel(Form2Control label, forms::Rect bounds) { canvas_->Place(*canvas_->Control<QLabel>(label), bounds); }

void TForm2::ShowInFront() {
  show();
  raise();
  activateWindow();
}

void TForm2::Hide() { hide(); }

qreal TForm2::ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchY() : forms::Form2Layout.pixels_per_inch;
}
