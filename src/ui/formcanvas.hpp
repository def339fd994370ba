#pragma once
// What both windows are built on: the caption, font and colours of the window
// from its layout, and a canvas holding one widget per row of the layout at
// its pixel place. The canvas sits in a scroll area, so a window made smaller
// than its controls need gets scroll bars, and no control moves or grows when
// the window does. The pixels are the window's own: on a scaled desktop Qt
// stretches the whole window by the desktop's factor.

#include <QString>
#include <QWidget>
#include <string_view>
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

  // The client area at the layout's scale.
  QSize ClientSize() const { return client_size_; }

  // The widget of the row `name`. The row must exist and be of that widget type.
  template <typename Widget>
  Widget* Control(std::string_view name) const {
    auto* widget = findChild<Widget*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                                      Qt::FindDirectChildrenOnly);
    Q_ASSERT(widget != nullptr);
    return widget;
  }

  // Gives `window` the layout's client size, plus `extra_height` above the
  // canvas (a menu bar), and moves it where the layout puts it. The size is
  // the layout's at every scale.
  static void PlaceWindow(QWidget& window, const forms::Form& layout, int extra_height = 0);

 protected:
  // Right after the canvas is first shown, each label grows to its text.
  void showEvent(QShowEvent* event) override;

 private:
  // Makes room for texts wider than their labels, in whatever face stands in
  // for the layout's. Measuring the texts loads the window's fonts, so it
  // waits until the window is on the screen rather than slow down its
  // showing; it comes before the window's first paint all the same.
  void FitLabelsToTexts();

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
  QSize client_size_;
  std::vector<QLabel*> labels_;  // the layout's labels of text
  bool fitted_ = false;
};
