#pragma once

#include <QByteArrayView>
#include <QIcon>
#include <QImage>

// The program's icon, the gallows of the resource ":/ordfange.ico", for every
// window of the program.
QIcon ProgramIcon();

// The picture of an icon file that holds one uncompressed image of 1, 4 or 8
// bits a pixel with its transparency mask, as the program's own icon is
// stored; a null image for anything else. Decoding it here spares loading an
// image-format plugin at start for one small picture.
QImage DecodeSimpleIcon(QByteArrayView file);
