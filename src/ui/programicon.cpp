/*
 * Turns the icon resource into a QIcon, decoding its plain palette form by hand. ProgramIcon
 * passes the raw resource bytes to DecodeSimpleIcon, which checks directory, bitmap header and
 * total size before it reads a pixel and gives a null image at the first mismatch. ProgramIcon
 * then lets Qt load the resource by name instead.
 */
#include "programicon.hpp"

#include <QPixmap>
#include <QResource>

#include <cstdint>

namespace {

// Reads from the highest byte down, so the bytes 28 01 (hex) give 0x0128. It checks no bounds: the
// caller must know that at + size lies within the bytes.
std::uint32_t LittleEndian(QByteArrayView bytes, qsizetype at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Bytes of one stored row of `bits` bits a pixel: rows are padded to 4 bytes.
qsizetype RowBytes(int width, int bits) { return (static_cast<qsizetype>(width) * bits + 31) / 32 * 4; }

}  // namespace

QImage DecodeSimpleIcon(QByteArrayView file) {
  constexpr qsizetype kDirectory = 6, kEntry = 16, kHeader = 40;
  if (file.size() < kDirectory + kEntry || LittleEndian(file, 0, 2) != 0 || LittleEndian(file, 2, 2) != 1 ||
      LittleEndian(file, 4, 2) != 1) {
    return {};
  }
  const qsizetype length = LittleEndian(file, kDirectory + 8, 4);
  const qsizetype offset = LittleEndian(file, kDirectory + 12, 4);
  // The offset is tested first, so file.size() - offset can't be negative, and comparing with that
  // difference needs no sum that might overflow. The minimum length keeps the header reads below
  // in range.
  if (offset < kDirectory + kEntry || offset > file.size() || length > file.size() - offset || length < kHeader) {
    return {};
  }
  const QByteArrayView image = file.sliced(offset, length);
  // The bitmap header: its height counts the colour rows and the mask rows.
  const int width = static_cast<int>(LittleEndian(image, 4, 4));
  const int height = static_cast<int>(LittleEndian(image, 8, 4)) / 2;
  const int bits = static_cast<int>(LittleEndian(image, 14, 2));
  const bool uncompressed = LittleEndian(image, 16, 4) == 0;
  if (LittleEndian(image, 0, 4) != kHeader || width <= 0 || width > 256 || height <= 0 || height > 256 ||
      (bits != 1 && bits != 4 && bits != 8) || !uncompressed) {
    return {};
  }
  const qsizetype used_colours = LittleEndian(image, 32, 4);
  // A count of zero, or one too large for the depth, means the full table: 16 entries at 4 bits.
  const qsizetype colours = used_colours != 0 && used_colours < (1 << bits) ? used_colours : 1 << bits;
  const qsizetype colour_rows = kHeader + colours * 4;
  // With 32 by 32 pixels, 4 bits and 16 colours, the colour rows start at 40 + 64 = 104 and take
  // 16 bytes each, so the mask starts at 616 and ends at 744.
  const qsizetype mask_rows = colour_rows + RowBytes(width, bits) * height;
  if (mask_rows + RowBytes(width, 1) * height > image.size()) return {};

  QImage picture(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    const int stored_row = height - 1 - y;  // rows are stored bottom up
    const qsizetype colour_row = colour_rows + stored_row * RowBytes(width, bits);
    const qsizetype mask_row = mask_rows + stored_row * RowBytes(width, 1);
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int bit = x * bits;
      // The leftmost pixel sits in the high bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
      const int index = (static_cast<std::uint8_t>(image[colour_row + bit / 8]) >> (8 - bits - bit % 8)) &
                        ((1 << bits) - 1);
      const bool transparent = (static_cast<std::uint8_t>(image[mask_row + x / 8]) >> (7 - x % 8)) & 1;
      const qsizetype entry = kHeader + qsizetype{index} * 4;  // blue, green, red, unused
      // An index past a shortened colour table would take pixel rows for colours, so it becomes
      // transparent.
      line[x] = transparent || index >= colours
                    ? qRgba(0, 0, 0, 0)
                    : qRgb(static_cast<std::uint8_t>(image[entry + 2]), static_cast<std::uint8_t>(image[entry + 1]),
                           static_cast<std::uint8_t>(image[entry]));
    }
  }
  return picture;
}

QIcon ProgramIcon() {
  const QString name = QStringLiteral(":/ordfange.ico");
  const QResource resource(name);
  const QImage picture = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
                             ? DecodeSimpleIcon(QByteArrayView(resource.data(), resource.size()))
                             : QImage();
  return picture.isNull() ? QIcon(name) : QIcon(QPixmap::fromImage(picture));
}
