#pragma once
// The about window: what the program is, who makes it, on what terms it may
// be copied, and how to add word lists of one's own. It holds labels and
// frames only; nothing in it reacts to the user.

#include <QList>
#include <QWidget>

#include "../windowlogic/form2controller.hpp"

class FormCanvas;
class QAction;

class TForm2 : public QWidget, private Form2View {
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

  // Shows the window, or brings it to the front when it is shown already.
  void Open();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class WindowTestAccess;

  // What the controller asks.
  forms::Size TextSize(forms::Form2Control label) override;
  void PlaceLabel(forms::Form2Control label, forms::Rect bounds) override;
  void ShowInFront() override;
  void Hide() override;

  Form2Controller controller_;
  // The controls, each named by its row of the layout (Form2Control), which
  // the window tests reach through WindowTestAccess.
  FormCanvas* canvas_ = nullptr;
};

// The about window, created once at start right after the main window.
extern TForm2* Form2;
