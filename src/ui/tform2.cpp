#include "tform2.hpp"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
  Form2 = this;
  setWindowTitle("Ordfange");
  resize(497, 658);
}
