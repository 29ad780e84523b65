// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon, its Windows icon file and the Windows installer's picture.

#include "drawing.h"
#include "pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QLinearGradient>

#include <cstdio>
#include <iterator>
#include <limits>

namespace drawpictures {
namespace {

// The classic 16-colour palette, in its usual order. The program icon is drawn in these colours only.
enum Classic {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White
};
constexpr QRgb kClassicPalette[] = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
    qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0),
    qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
};
constexpr int kClassicCount = int(std::size(kClassicPalette));
constexpr int kTransparentIndex = kClassicCount; // the one entry after the palette: where the icon is not

QColor classic(Classic colour) {
    return QColor::fromRgb(kClassicPalette[colour]);
}

// A piece shaded by three palette colours: dark at both edges, the body colour, a light stripe along it.
QGradientStops classicShade(Classic dark, Classic body, Classic light) {
    return {{0.0, classic(dark)},
            {0.18, classic(body)},
            {0.35, classic(light)},
            {0.55, classic(body)},
            {1.0, classic(dark)}};
}

int nearestClassic(QRgb pixel) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < kClassicCount; ++i) {
        const int r = qRed(pixel) - qRed(kClassicPalette[i]);
        const int g = qGreen(pixel) - qGreen(kClassicPalette[i]);
        const int b = qBlue(pixel) - qBlue(kClassicPalette[i]);
        const int distance = r * r + g * g + b * b;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The picture as an indexed image of the classic palette plus one transparent entry: a pixel more than half covered
// takes the nearest palette colour, the others stay transparent.
QImage toClassicColours(const QImage& picture) {
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(straight.size(), QImage::Format_Indexed8);
    indexed.setDotsPerMeterX(straight.dotsPerMeterX());
    indexed.setDotsPerMeterY(straight.dotsPerMeterY());
    QList<QRgb> table(std::begin(kClassicPalette), std::end(kClassicPalette));
    table << qRgba(0, 0, 0, 0);
    indexed.setColorTable(table);
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb pixel = straight.pixel(x, y);
            indexed.setPixel(x, y, qAlpha(pixel) < 128 ? kTransparentIndex : nearestClassic(pixel));
        }
    return indexed;
}

// The program icon's picture: a bend of blue and red pieces with straight ends, on a grid of 32 units from the
// painter's origin.
void paintIconBend(QPainter& painter) {
    BendLook look;
    look.pieceShades = {classicShade(Navy, Blue, Aqua), classicShade(Maroon, Red, Yellow)};
    look.outline = classic(Navy);
    look.outlineWidth = 1.0;
    look.straightEnd = 8.5;
    drawBend(painter, QPointF(9.5, 22.5), 14.0, 11.0, 0.0, 90.0, 2, look);
}

// The program icon's picture on a square of `size` pixels.
QImage drawIconBend(int size) {
    QImage image = newIcon(size);
    QPainter painter(&image);
    beginPainting(painter);
    painter.scale(size / 32.0, size / 32.0);
    paintIconBend(painter);
    painter.end();
    return image;
}

// The images of the Windows icon file: the program icon itself at 32 pixels; the other sizes in all colours with soft
// edges, since at 16 pixels the nearest palette colours would turn most of the bend into its outline, and from 48 on
// the palette's steps would show.
struct IconImage {
    int size;
    bool classicColours;
};
constexpr IconImage kIconImages[] = {{16, false}, {32, true}, {48, false}, {256, false}};
// Windows reads the images from 256 pixels on as PNG, the smaller ones as bitmaps with a transparency mask.
constexpr int kPngIconSize = 256;

void putLittleEndian(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// One image of an icon file as a bitmap: the header of a 32-bit bitmap twice the image's height (the colours and the
// mask below them), the colours from the bottom row up, then the mask, one bit a pixel, set where the image is
// transparent, each row filled up to 32 bits.
QByteArray iconBitmap(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int size = image.width();
    const int maskRowBytes = (size + 31) / 32 * 4;
    QByteArray bytes;
    for (quint32 field : {40u, quint32(size), quint32(2 * size)})
        putLittleEndian(bytes, field, 4);
    putLittleEndian(bytes, 1, 2);  // planes
    putLittleEndian(bytes, 32, 2); // bits a pixel
    putLittleEndian(bytes, 0, 4);  // no compression
    putLittleEndian(bytes, quint32(size * size * 4 + size * maskRowBytes), 4);
    for (int i = 0; i < 4; ++i) // resolution and colour counts: none
        putLittleEndian(bytes, 0, 4);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x)
            putLittleEndian(bytes, image.pixel(x, y), 4); // blue, green, red, alpha
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskRowBytes, '\0');
        for (int x = 0; x < size; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        bytes.append(row);
    }
    return bytes;
}

QByteArray iconPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "png");
    return bytes;
}

// The Windows icon file: its header, one directory entry for each image, then the images.
QByteArray programIconFile() {
    std::vector<QByteArray> images;
    for (const IconImage& i : kIconImages) {
        const QImage picture = i.classicColours ? toClassicColours(drawIconBend(i.size)) : drawIconBend(i.size);
        images.push_back(i.size >= kPngIconSize ? iconPng(picture) : iconBitmap(picture));
    }
    constexpr int kHeaderBytes = 6;
    constexpr int kEntryBytes = 16;
    QByteArray file;
    putLittleEndian(file, 0, 2);
    putLittleEndian(file, 1, 2); // an icon, not a cursor
    putLittleEndian(file, quint32(images.size()), 2);
    quint32 offset = kHeaderBytes + kEntryBytes * quint32(images.size());
    for (std::size_t k = 0; k < images.size(); ++k) {
        const int size = kIconImages[k].size;
        file.append(char(size >= 256 ? 0 : size)); // 0 stands for 256
        file.append(char(size >= 256 ? 0 : size));
        file.append(char(0)); // no palette
        file.append(char(0));
        putLittleEndian(file, 1, 2);  // planes
        putLittleEndian(file, 32, 2); // bits a pixel
        putLittleEndian(file, quint32(images[k].size()), 4);
        putLittleEndian(file, offset, 4);
        offset += quint32(images[k].size());
    }
    for (const QByteArray& image : images)
        file.append(image);
    return file;
}

} // namespace

// The program icon, 32 x 32 in the 16 classic colours.
QImage drawProgramIcon() {
    return toClassicColours(drawIconBend(32));
}

bool saveProgramIconFile(const QString& path) {
    const QByteArray bytes = programIconFile();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "segmentor-drawpictures: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// The picture at the left of the installer's first and last pages, 164 x 314 as the installer shows it: the icon's bend
// large, on a light blue that fades into white at the bottom.
constexpr int kInstallerWidth = 164;
constexpr int kInstallerHeight = 314;
constexpr double kInstallerBendSize = 128.0; // pixels of the icon's 32 units
constexpr double kInstallerBendTop = 56.0;

QImage drawInstallerPicture() {
    QImage image = newPicture(kInstallerWidth, kInstallerHeight, kPaper);
    QPainter painter(&image);
    beginPainting(painter);
    QLinearGradient sky(0, 0, 0, kInstallerHeight);
    sky.setStops({{0.0, QColor(0xC8, 0xDC, 0xF4)}, {1.0, kPaper}});
    painter.fillRect(image.rect(), sky);
    painter.translate((kInstallerWidth - kInstallerBendSize) / 2.0, kInstallerBendTop);
    painter.scale(kInstallerBendSize / 32.0, kInstallerBendSize / 32.0);
    paintIconBend(painter);
    return image;
}

} // namespace drawpictures
