#pragma once
// What both windows are built on: the caption, font and colours of the window
// from its layout, and a canvas holding one widget per row of the layout at
// its pixel place. The canvas sits in a scroll area, so a window made smaller
// than its controls need gets scroll bars, and no control moves or grows when
// the window does. The pixels are the window's own: on a scaled desktop Qt
// stretches the whole window by the desktop's factor.

#include <QString>
#include <QWidget>
#include <vector>

#include "../forms/layout.hpp"

class QLabel;
class QScrollArea;

class FormCanvas : public QWidget {
  Q_OBJECT

 public:
  // Dresses `window` and makes every control of `layout`, each widget named
  // after its row, in row order; then sets the tab order and the focus.
  // Positions, sizes and font heights are multiplied by `scale`.
  FormCanvas(QWidget& window, const forms::Form& layout, qreal scale = 1);

  // The scroll area around the canvas, to be placed in the window.
  QScrollArea* Scroller() const { return scroller_; }

  // The widget of a row, named by its window's enumeration (Form1Control,
  // Form2Control). The row must be of that widget type.
  template <typename Widget, typename Name>
  Widget* Control(Name control) const {
    return static_cast<Widget*>(widgets_.at(forms::RowOf(control)));
  }

  // Gives `window` the layout's client size, plus `extra_height` above the
  // canvas (a menu bar), and moves it where the layout puts it. The size is
  // the layout's at every scale.
  static void PlaceWindow(QWidget& window, const forms::Form& layout, int extra_height = 0);

  // How much room a label's text takes in its font.
  static forms::Size TextSize(const QLabel& label);
  // Moves a control to `bounds`, in the window's pixels; the window scrolls
  // to wherever it now reaches.
  void Place(QWidget& control, const forms::Rect& bounds);

 private:
  int Scaled(int pixels) const;
  QRect Scaled(const forms::Rect& rect) const;
  QFont FontOf(const forms::Font& font) const;
  QColor ColourOf(forms::Colour colour) const;

  QWidget* MakeWidget(const forms::Control& row);
  void SetUpTabOrder(const forms::Form& layout);

  qreal scale_;
  QPalette defaults_;
  QColor form_colour_;
  QScrollArea* scroller_;
  std::vector<QWidget*> widgets_;  // one for each row, in row order
};
