// Draws the game's pictures: seven hangman stages (8-bit BMP, 100x150) and
// the window icon (16-colour ICO, 32x32). Standard library only, so it can be
// rebuilt without Qt. Run from the repository root; writes into resources/.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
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

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "resources";
    bool ok = true;
    for (int stage = 1; stage <= 7; ++stage)
        ok &= writeFile(dir + "/stage" + std::to_string(stage) + ".bmp", encodeBmp(drawStage(stage)));
    ok &= writeFile(dir + "/ordfange.ico", encodeIco(drawIcon(), Black));
    return ok ? 0 : 1;
}
