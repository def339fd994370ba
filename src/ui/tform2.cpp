#include "tform2.hpp"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "../forms/form2layout.hpp"
#include "formcanvas.hpp"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent, const QList<QAction*>& main_menu, qreal pixels_per_inch)
    : QWidget(parent, Qt::Window) {
  Form2 = this;
  setAttribute(Qt::WA_QuitOnClose, false);
  canvas_ = new FormCanvas(*this, forms::Form2Layout, pixels_per_inch / forms::Form2Layout.pixels_per_inch);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(canvas_->Scroller());

  Label1 = canvas_->Control<QLabel>("Label1");
  Label2 = canvas_->Control<QLabel>("Label2");
  Label3 = canvas_->Control<QLabel>("Label3");
  Label4 = canvas_->Control<QLabel>("Label4");
  Label5 = canvas_->Control<QLabel>("Label5");
  Label6 = canvas_->Control<QLabel>("Label6");
  Bevel1 = canvas_->Control<QFrame>("Bevel1");
  Bevel2 = canvas_->Control<QFrame>("Bevel2");
  Bevel3 = canvas_->Control<QFrame>("Bevel3");
  Bevel4 = canvas_->Control<QFrame>("Bevel4");
  Label7 = canvas_->Control<QLabel>("Label7");
  Label8 = canvas_->Control<QLabel>("Label8");
  Label9 = canvas_->Control<QLabel>("Label9");
  Label10 = canvas_->Control<QLabel>("Label10");
  Label13 = canvas_->Control<QLabel>("Label13");
  Label14 = canvas_->Control<QLabel>("Label14");
  Label15 = canvas_->Control<QLabel>("Label15");
  Label16 = canvas_->Control<QLabel>("Label16");
  Label12 = canvas_->Control<QLabel>("Label12");
  Label17 = canvas_->Control<QLabel>("Label17");

  // Keys typed here reach neither the game nor anything else, but the main
  // menu's shortcuts still act.
  for (QAction* action : main_menu) {
    const QKeySequence key = QKeySequence::mnemonic(action->text());
    if (key.isEmpty()) continue;
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
  }

  FormCanvas::PlaceWindow(*this, forms::Form2Layout);
}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

qreal TForm2::ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchY() : forms::Form2Layout.pixels_per_inch;
}
