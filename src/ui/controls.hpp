#pragma once
// Small builders shared by the two windows' layouts.

#include <QFont>
#include <QFrame>
#include <QString>

#include "fonts.hpp"

// A font whose size is given in pixels, as every layout here is, in the
// family itself or its installed stand-in.
inline QFont PixelFont(const QString& family, int pixels, bool bold = false) {
  QFont font(InstalledFamily(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// A lowered bevel: a frame of two-tone lines around a box, nothing filled,
// and no obstacle to the mouse.
inline QFrame* MakeBevel(QWidget* parent, const QString& name, QRect geometry) {
  auto* bevel = new QFrame(parent);
  bevel->setObjectName(name);
  bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bevel->setLineWidth(1);
  bevel->setGeometry(geometry);
  bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
  return bevel;
}
