/*
 * Shows a window of fixed labels and frames, drawn by a FormCanvas from a layout and steered by a
 * controller. Open, showEvent and closeEvent report to the controller, which acts on the window
 * through the Form2View overrides. The global Form2 points to the window while it lives, and
 * TForm1::ShowAbout tests it for null.
 */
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
  // The scale comes from the controller, which the initialiser list has already built; the
  // controller's label calls need canvas_, so they can't come before this line.
  canvas_ = new FormCanvas(*this, forms::Form2Layout, controller_.Scale());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(canvas_->Scroller());

  // Keys typed here reach neither the game nor anything else, but the main
  // menu's shortcuts still act.
  for (const Form1Controller::MenuShortcut& shortcut : Form1Controller::MenuShortcuts()) {
    const std::string_view name = forms::Form1Layout.menu[forms::RowOf(shortcut.item)].name;
    // Items are matched by object name, which TForm1::BuildMenu takes from the same layout rows.
    // An empty list simply gives no shortcuts.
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
  // A later window may have taken over the pointer, which must then stay.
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
  // show() alone leaves a visible window where it is, perhaps behind others; the next two calls
  // bring it forward and give it the focus.
  show();
  raise();
  activateWindow();
}

void TForm2::Hide() { hide(); }

// Static, because the constructor's default argument calls it before there is an object. With no
// screen, the layout's own resolution stands in.
qreal TForm2::ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchY() : forms::Form2Layout.pixels_per_inch;
}
