// Draws the game's pictures: seven hangman stages (8-bit BMP, 100x150), the
// window icon (16-colour ICO, 32x32) and the desktop's icon (RGBA PNG at every
// size of the hicolor theme, and SVG). Standard library only, so it can be
// rebuilt without Qt. Run from the repository root; writes into resources/.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Palette indices shared by every stage picture. Entries past the last one
// stay black, so index 0 doubles as the hair colour.
enum Colour : std::uint8_t { Black, Amber, Grey, Face, EyeBlue, NoseRed, Body, DarkRed };

constexpr std::array<Rgb, 8> kColours{{
    {0, 0, 0},         // Black
    {224, 160, 0},     // Amber background
    {128, 128, 128},   // Grey gallows and noose
    {192, 96, 0},      // Face
    {166, 202, 240},   // Eyes
    {224, 32, 0},      // Nose
    {128, 32, 0},      // Body, arms, legs
    {128, 0, 0},       // Icon drawing
}};

// Inclusive pixel rectangle, top-down coordinates.
struct Box {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct Canvas {
    int w, h;
    std::vector<std::uint8_t> px;  // palette index per pixel, row 0 at the top

    Canvas(int width, int height, std::uint8_t fill) : w(width), h(height), px(width * height, fill) {}

    void set(int x, int y, std::uint8_t c) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            px[y * w + x] = c;
    }
    std::uint8_t at(int x, int y) const { return px[y * w + x]; }

    // Repaints pixels of colour `from` inside the box, e.g. hair over a face.
    void recolour(Box b, std::uint8_t from, std::uint8_t to) {
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x)
                if (x >= 0 && x < w && y >= 0 && y < h && at(x, y) == from)
                    set(x, y, to);
    }

    void fillRect(Box b, std::uint8_t c) {
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x)
                set(x, y, c);
    }

    // Ellipse filling the box: pixel centres inside the inscribed ellipse.
    void fillEllipse(Box b, std::uint8_t c) {
        const double cx = (b.x0 + b.x1) / 2.0, cy = (b.y0 + b.y1) / 2.0;
        const double rx = (b.x1 - b.x0 + 1) / 2.0, ry = (b.y1 - b.y0 + 1) / 2.0;
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                if (dx * dx + dy * dy <= 1.0)
                    set(x, y, c);
            }
    }

    // Stroke of the given width from (x0,y0) to (x1,y1) with round ends,
    // kept inside `clip` so a limb never leaves its box.
    void thickLine(int x0, int y0, int x1, int y1, double width, std::uint8_t c, Box clip) {
        const double r = width / 2.0;
        const double vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
        const int pad = static_cast<int>(std::ceil(r));
        for (int y = std::min(y0, y1) - pad; y <= std::max(y0, y1) + pad; ++y)
            for (int x = std::min(x0, x1) - pad; x <= std::max(x0, x1) + pad; ++x) {
                if (!clip.contains(x, y))
                    continue;
                double t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0.0;
                t = std::clamp(t, 0.0, 1.0);
                const double dx = x - (x0 + t * vx), dy = y - (y0 + t * vy);
                if (dx * dx + dy * dy <= r * r)
                    set(x, y, c);
            }
    }
    void thickLine(int x0, int y0, int x1, int y1, double width, std::uint8_t c) {
        thickLine(x0, y0, x1, y1, width, c, Box{0, 0, w - 1, h - 1});
    }
};

// ---- little-endian file writing -------------------------------------------

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, std::uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back((v >> (8 * i)) & 0xFF);
}

// BITMAPINFOHEADER (40 bytes). `height` is the stored value, which for icons
// counts the XOR bitmap and the AND mask together.
void putInfoHeader(Bytes& out, int width, int height, int bpp, std::uint32_t imageSize,
                   std::uint32_t coloursUsed, std::uint32_t pixelsPerMetre) {
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);    // planes
    put16(out, static_cast<std::uint16_t>(bpp));
    put32(out, 0);    // BI_RGB, uncompressed
    put32(out, imageSize);
    put32(out, pixelsPerMetre);
    put32(out, pixelsPerMetre);
    put32(out, coloursUsed);
    put32(out, 0);    // all colours important
}

// Palette of `entries` BGRX quads; entries beyond kColours are black.
void putPalette(Bytes& out, int entries) {
    for (int i = 0; i < entries; ++i) {
        const Rgb c = i < static_cast<int>(kColours.size()) ? kColours[i] : Rgb{0, 0, 0};
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
}

bool writeFile(const std::string& path, const Bytes& data) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// 8-bit uncompressed BMP with the full 256-entry palette, rows bottom-up.
Bytes encodeBmp(const Canvas& c) {
    const int stride = (c.w + 3) & ~3;
    const std::uint32_t dataOffset = 14 + 40 + 256 * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * c.h);
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    put32(out, dataOffset + imageSize);
    put32(out, 0);  // reserved
    put32(out, dataOffset);
    putInfoHeader(out, c.w, c.h, 8, imageSize, 256, 2835);  // 72 dpi
    putPalette(out, 256);
    for (int y = c.h - 1; y >= 0; --y) {
        for (int x = 0; x < c.w; ++x)
            out.push_back(c.at(x, y));
        out.resize(out.size() + (stride - c.w), 0);
    }
    return out;
}

// Single-image 16-colour icon. Pixels equal to `transparent` are masked out.
Bytes encodeIco(const Canvas& c, std::uint8_t transparent) {
    const int xorStride = ((c.w * 4 + 31) / 32) * 4;
    const int andStride = ((c.w + 31) / 32) * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>((xorStride + andStride) * c.h);
    const std::uint32_t entrySize = 40 + 16 * 4 + imageSize;

    Bytes out;
    put16(out, 0);  // reserved
    put16(out, 1);  // type: icon
    put16(out, 1);  // one image
    out.push_back(static_cast<std::uint8_t>(c.w));
    out.push_back(static_cast<std::uint8_t>(c.h));
    out.push_back(16);  // colours
    out.push_back(0);   // reserved
    put16(out, 1);      // planes
    put16(out, 4);      // bits per pixel
    put32(out, entrySize);
    put32(out, 6 + 16);  // image data follows the directory

    putInfoHeader(out, c.w, c.h * 2, 4, imageSize, 16, 0);
    putPalette(out, 16);
    for (int y = c.h - 1; y >= 0; --y) {  // XOR bitmap, two pixels per byte
        Bytes row(xorStride, 0);
        for (int x = 0; x < c.w; ++x) {
            const std::uint8_t v = c.at(x, y) == transparent ? 0 : c.at(x, y) & 0x0F;
            row[x / 2] |= (x % 2 == 0) ? v << 4 : v;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = c.h - 1; y >= 0; --y) {  // AND mask, 1 = transparent
        Bytes row(andStride, 0);
        for (int x = 0; x < c.w; ++x)
            if (c.at(x, y) == transparent)
                row[x / 8] |= 0x80 >> (x % 8);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// ---- the drawings ------------------------------------------------------------

// Boxes the figure's parts must stay within.
constexpr Box kHead{39, 38, 55, 54};
constexpr Box kBody{34, 54, 59, 100};
constexpr Box kLeftArm{17, 49, 39, 63};
constexpr Box kRightArm{54, 52, 75, 64};
constexpr Box kLeftLeg{26, 93, 42, 121};
constexpr Box kRightLeg{50, 95, 66, 121};
constexpr double kLimbWidth = 4.0;

void drawGallows(Canvas& c) {
    c.fillRect({62, 131, 99, 135}, Grey);     // ground plank
    c.fillRect({90, 17, 93, 130}, Grey);      // post
    c.fillRect({40, 22, 93, 26}, Grey);       // beam
    c.thickLine(72, 25, 91, 44, 3.0, Grey);   // brace between beam and post
    c.fillRect({46, 27, 46, 39}, Grey);       // rope
    // Noose: a ring small enough that the head covers it completely.
    c.fillEllipse({42, 39, 51, 52}, Grey);
    c.fillEllipse({44, 41, 49, 50}, Amber);
}

void drawHead(Canvas& c) {
    c.fillEllipse(kHead, Face);
    c.recolour({kHead.x0, kHead.y0, kHead.x1, kHead.y0 + 4}, Face, Black);  // hair
    c.recolour({kHead.x0, kHead.y0 + 5, kHead.x0 + 1, kHead.y0 + 7}, Face, Black);
    c.recolour({kHead.x1 - 1, kHead.y0 + 5, kHead.x1, kHead.y0 + 7}, Face, Black);
    c.fillRect({42, 45, 43, 46}, EyeBlue);
    c.fillRect({51, 45, 52, 46}, EyeBlue);
    c.fillRect({46, 48, 48, 50}, NoseRed);
}

// Stage 1 is the bare gallows; each further stage adds one part of the figure.
Canvas drawStage(int stage) {
    Canvas c(100, 150, Amber);
    drawGallows(c);
    if (stage >= 3)
        c.fillEllipse(kBody, Body);
    // Limbs run from the body out to the far corner of their box.
    if (stage >= 4)
        c.thickLine(37, 61, 19, 51, kLimbWidth, Body, kLeftArm);
    if (stage >= 5)
        c.thickLine(56, 62, 73, 54, kLimbWidth, Body, kRightArm);
    if (stage >= 6)
        c.thickLine(40, 95, 28, 119, kLimbWidth, Body, kLeftLeg);
    if (stage >= 7)
        c.thickLine(52, 97, 64, 119, kLimbWidth, Body, kRightLeg);
    if (stage >= 2)
        drawHead(c);  // last, so the head sits on top of the body's shoulders
    return c;
}

// The gallows and an empty noose on a transparent background.
Canvas drawIcon() {
    Canvas c(32, 32, Black);
    c.fillRect({3, 28, 29, 30}, DarkRed);      // ground
    c.fillRect({23, 2, 25, 28}, DarkRed);      // post
    c.fillRect({8, 2, 25, 4}, DarkRed);        // beam
    c.thickLine(17, 4, 24, 11, 2.0, DarkRed);  // brace
    c.fillRect({11, 5, 12, 11}, DarkRed);      // rope
    c.fillEllipse({8, 11, 15, 20}, DarkRed);   // noose
    c.fillEllipse({10, 13, 13, 18}, Black);
    return c;
}

// ---- the desktop's icon ------------------------------------------------------
//
// The window icon's drawing as shapes on a 32-unit square, on an amber tile so
// that it stands out on light and dark menus alike. Each size is rasterised
// from the shapes themselves, the edges smoothed by sampling every pixel 8x8
// times, and the SVG states the same shapes.

struct Point {
    double x, y;
};

struct Shape {
    enum Kind { Tile, Rect, Stroke, Ring } kind;
    double x0, y0, x1, y1;  // Tile, Rect: corners; Stroke: the ends; Ring: centre, then radii
    double size;            // Tile: corner radius; Stroke: width; Ring: width
    Rgb colour;
};

constexpr Rgb kTileColour = kColours[Amber];
constexpr Rgb kDrawingColour = kColours[DarkRed];

// A pixel box {x0, y0, x1, y1} of the 32x32 icon covers [x0, x1 + 1) x [y0, y1 + 1).
const std::vector<Shape> kIconShapes = {
    {Shape::Tile, 0, 0, 32, 32, 5, kTileColour},
    {Shape::Rect, 3, 28, 30, 31, 0, kDrawingColour},          // ground
    {Shape::Rect, 23, 2, 26, 29, 0, kDrawingColour},          // post
    {Shape::Rect, 8, 2, 26, 5, 0, kDrawingColour},            // beam
    {Shape::Stroke, 17.5, 4.5, 24.5, 11.5, 2, kDrawingColour},  // brace
    {Shape::Rect, 11, 5, 13, 12, 0, kDrawingColour},          // rope
    {Shape::Ring, 12, 16, 3, 4, 2, kDrawingColour},           // noose
};

bool inside(const Shape& s, Point p) {
    switch (s.kind) {
    case Shape::Tile: {
        if (p.x < s.x0 || p.x > s.x1 || p.y < s.y0 || p.y > s.y1)
            return false;
        const double cx = std::clamp(p.x, s.x0 + s.size, s.x1 - s.size);
        const double cy = std::clamp(p.y, s.y0 + s.size, s.y1 - s.size);
        return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= s.size * s.size;
    }
    case Shape::Rect:
        return p.x >= s.x0 && p.x < s.x1 && p.y >= s.y0 && p.y < s.y1;
    case Shape::Stroke: {
        const double vx = s.x1 - s.x0, vy = s.y1 - s.y0;
        const double t = std::clamp(((p.x - s.x0) * vx + (p.y - s.y0) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        const double dx = p.x - (s.x0 + t * vx), dy = p.y - (s.y0 + t * vy);
        return dx * dx + dy * dy <= s.size * s.size / 4;
    }
    case Shape::Ring: {
        auto within = [&](double rx, double ry) {
            const double dx = (p.x - s.x0) / rx, dy = (p.y - s.y0) / ry;
            return dx * dx + dy * dy <= 1.0;
        };
        const double half = s.size / 2;
        return within(s.x1 + half, s.y1 + half) && !within(s.x1 - half, s.y1 - half);
    }
    }
    return false;
}

// Straight RGBA pixels, row 0 at the top.
struct RgbaImage {
    int size;
    std::vector<std::uint8_t> rgba;
};

RgbaImage drawDesktopIcon(int size) {
    constexpr int kSamples = 8;
    RgbaImage image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    const double unit = 32.0 / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;  // premultiplied sums of the samples
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Point p{(x + (sx + 0.5) / kSamples) * unit, (y + (sy + 0.5) / kSamples) * unit};
                    const Shape* top = nullptr;
                    for (const Shape& shape : kIconShapes)
                        if (inside(shape, p))
                            top = &shape;
                    if (top) {
                        r += top->colour.r;
                        g += top->colour.g;
                        b += top->colour.b;
                        a += 1;
                    }
                }
            std::uint8_t* px = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            if (a > 0) {
                px[0] = static_cast<std::uint8_t>(std::lround(r / a));
                px[1] = static_cast<std::uint8_t>(std::lround(g / a));
                px[2] = static_cast<std::uint8_t>(std::lround(b / a));
                px[3] = static_cast<std::uint8_t>(std::lround(255 * a / (kSamples * kSamples)));
            }
        }
    return image;
}

std::string svgColour(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string drawDesktopIconSvg() {
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n";
    for (const Shape& s : kIconShapes) {
        const std::string fill = svgColour(s.colour);
        switch (s.kind) {
        case Shape::Tile:
        case Shape::Rect:
            svg << "  <rect x=\"" << s.x0 << "\" y=\"" << s.y0 << "\" width=\"" << s.x1 - s.x0 << "\" height=\""
                << s.y1 - s.y0 << "\"";
            if (s.kind == Shape::Tile)
                svg << " rx=\"" << s.size << "\"";
            svg << " fill=\"" << fill << "\"/>\n";
            break;
        case Shape::Stroke:
            svg << "  <line x1=\"" << s.x0 << "\" y1=\"" << s.y0 << "\" x2=\"" << s.x1 << "\" y2=\"" << s.y1
                << "\" stroke=\"" << fill << "\" stroke-width=\"" << s.size << "\" stroke-linecap=\"round\"/>\n";
            break;
        case Shape::Ring: {
            // Two ellipses, the inner one cut out of the outer one.
            svg << "  <path fill=\"" << fill << "\" fill-rule=\"evenodd\" d=\"";
            for (const double grow : {s.size / 2, -s.size / 2}) {
                const double rx = s.x1 + grow, ry = s.y1 + grow;
                svg << "M" << s.x0 - rx << "," << s.y0 << " a" << rx << "," << ry << " 0 1,0 " << 2 * rx << ",0 a"
                    << rx << "," << ry << " 0 1,0 " << -2 * rx << ",0 Z ";
            }
            svg.seekp(-1, std::ios::cur);
            svg << "\"/>\n";
            break;
        }
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

// ---- PNG ------------------------------------------------------------------------

void put32be(Bytes& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i)
        out.push_back((v >> (8 * i)) & 0xFF);
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Deflate bits go out least significant first; Huffman codes most significant first.
struct BitWriter {
    Bytes& out;
    std::uint32_t buffer = 0;
    int count = 0;

    void bits(std::uint32_t value, int n) {
        buffer |= value << count;
        count += n;
        while (count >= 8) {
            out.push_back(buffer & 0xFF);
            buffer >>= 8;
            count -= 8;
        }
    }
    void code(std::uint32_t value, int n) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < n; ++i)
            reversed |= ((value >> i) & 1) << (n - 1 - i);
        bits(reversed, n);
    }
    void flush() {
        if (count > 0)
            bits(0, 8 - count);
    }
};

// The fixed Huffman code of a literal or length symbol.
void putSymbol(BitWriter& w, int symbol) {
    if (symbol < 144)
        w.code(0x30 + symbol, 8);
    else if (symbol < 256)
        w.code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.code(symbol - 256, 7);
    else
        w.code(0xC0 + symbol - 280, 8);
}

// A zlib stream of one deflate block with the fixed codes. The only matches
// it looks for are repeats of the previous pixel (distance 4), which is what
// an icon's flat areas are made of.
Bytes zlibCompress(const Bytes& data) {
    static constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    constexpr std::size_t kDistance = 4;
    Bytes out{0x78, 0x01};
    BitWriter w{out};
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed Huffman codes
    for (std::size_t i = 0; i < data.size();) {
        std::size_t run = 0;
        if (i >= kDistance)
            while (i + run < data.size() && run < 258 && data[i + run] == data[i + run - kDistance])
                ++run;
        if (run < 3) {
            putSymbol(w, data[i++]);
            continue;
        }
        int index = 28;
        while (kLengthBase[index] > static_cast<int>(run))
            --index;
        putSymbol(w, 257 + index);
        w.bits(static_cast<std::uint32_t>(run) - kLengthBase[index], kLengthExtra[index]);
        w.code(3, 5);  // distance 4
        i += run;
    }
    putSymbol(w, 256);
    w.flush();
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32be(out, (b << 16) | a);
    return out;
}

void putChunk(Bytes& out, const char* type, const Bytes& data) {
    put32be(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32be(out, crc32(&out[start], out.size() - start));
}

Bytes encodePng(const RgbaImage& image) {
    Bytes header;
    put32be(header, static_cast<std::uint32_t>(image.size));
    put32be(header, static_cast<std::uint32_t>(image.size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, no filter, no interlace
    Bytes rows;
    const std::size_t stride = static_cast<std::size_t>(image.size) * 4;
    for (int y = 0; y < image.size; ++y) {
        rows.push_back(0);  // no filter
        rows.insert(rows.end(), image.rgba.begin() + y * stride, image.rgba.begin() + (y + 1) * stride);
    }
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", zlibCompress(rows));
    putChunk(out, "IEND", {});
    return out;
}

bool writeText(const std::string& path, const std::string& text) {
    return writeFile(path, Bytes(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "resources";
    bool ok = true;
    for (int stage = 1; stage <= 7; ++stage)
        ok &= writeFile(dir + "/stage" + std::to_string(stage) + ".bmp", encodeBmp(drawStage(stage)));
    ok &= writeFile(dir + "/ordfange.ico", encodeIco(drawIcon(), Black));

    const std::string theme = dir + "/icons/hicolor";
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string apps = theme + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(apps);
        ok &= writeFile(apps + "/ordfange.png", encodePng(drawDesktopIcon(size)));
    }
    std::filesystem::create_directories(theme + "/scalable/apps");
    ok &= writeText(theme + "/scalable/apps/ordfange.svg", drawDesktopIconSvg());
    return ok ? 0 : 1;
}
