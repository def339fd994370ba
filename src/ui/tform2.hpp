#pragma once
// The about window: what the program is, who makes it, on what terms it may
// be copied, and how to add word lists of one's own. It holds labels and
// frames only; nothing in it reacts to the user.

#include <QList>
#include <QWidget>

class FormCanvas;
class QAction;
class QFrame;
class QLabel;

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  // Builds the window, still hidden. On a screen of another resolution than
  // the layout's own its labels, frames and fonts are scaled in
  // proportion; the window's own size stays the same. Closing the window only
  // hides it, and never ends the program. The Alt shortcuts of `main_menu`,
  // the main window's menu items, act here too.
  explicit TForm2(QWidget* parent = nullptr, const QList<QAction*>& main_menu = {},
                  qreal pixels_per_inch = ScreenPixelsPerInch());
  ~TForm2() override;

  // The primary screen's logical vertical resolution, in pixels per inch.
  static qreal ScreenPixelsPerInch();

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QFrame* Bevel1;
  QFrame* Bevel2;
  QFrame* Bevel3;
  QFrame* Bevel4;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label10;
  QLabel* Label13;
  QLabel* Label14;
  QLabel* Label15;
  QLabel* Label16;
  QLabel* Label12;
  QLabel* Label17;

 private:
  FormCanvas* canvas_ = nullptr;
};

// The about window, created once at start right after the main window.
extern TForm2* Form2;
