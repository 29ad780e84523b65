// SPDX-License-Identifier: GPL-3.0-or-later
// The check picture: the section window's group box with the two schemes at their places and the labels laid
// over them, each with a typical value and, in red, the outline of its designed size; the other controls that
// stand there in green. Every place comes from the section window's layout table.

#include "drawing.h"
#include "pictures.h"
#include "schemes.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

namespace drawpictures {
namespace {

namespace layout = segmentor::ui::layout;

consteval const layout::Place& sectionRow(std::string_view name) {
    return layout::placeOf(layout::kSectionWindow, name);
}

// The 25 ordinate labels, tick 0 (the left end) to tick 24 (the right end).
constexpr std::span<const layout::Place> kOrdinateRows = layout::placesFrom(layout::kSectionWindow, "Label12", 25);

// The rows that the check picture shows: the table lists the inputs, the buttons and the report box first, then,
// from the half-segment scheme on, the schemes, the labels over them and the controls beside and over them.
constexpr std::span<const layout::Place> kSchemeRows{&sectionRow("Image3"), std::end(layout::kSectionWindow)};

// A typical value for each label that shows one, and the designed texts of the two titles (a name that the table
// lacks does not compile).
std::map<std::string_view, QString> sampleTexts() {
    std::map<std::string_view, QString> texts{
        {sectionRow("Label39").name, QStringLiteral("13,090")},
        {sectionRow("Label38").name, QStringLiteral("157,08")},
        {sectionRow("Label37").name, QStringLiteral("314,2")},
        {sectionRow("Label40").name, QStringLiteral("434,9")},
        {sectionRow("Label44").name, QStringLiteral("414,2")},
        {sectionRow("Label42").name, QStringLiteral("393,5")},
        {sectionRow("Label41").name, QStringLiteral("100,00")},
        {sectionRow("Label9").name, QString::fromUtf8("С Х Е М А    П О Л У С Е Г М Е Н Т А")},
        {sectionRow("Label45").name, QString::fromUtf8("С Х Е М А    Р А З В Е Р Т К И    П О Л У С Е Г М Е Н Т А")},
    };
    for (std::size_t tick = 0; tick < kOrdinateRows.size(); ++tick) {
        const double value = 414.2 - 20.7 * std::cos(std::numbers::pi * double(tick) / 12.0);
        texts[kOrdinateRows[tick].name] = QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return texts;
}

QRect rectOf(const layout::Place& place) {
    return {place.left, place.top, place.width, place.height};
}

// Where a picture control shows `picture`: scaled by one factor to the largest size that fits the control, from
// its top-left corner.
QRect pictureRect(const layout::Place& place, const QImage& picture) {
    return {QPoint(place.left, place.top), picture.size().scaled(place.width, place.height, Qt::KeepAspectRatio)};
}

bool isLabel(const layout::Place& place) {
    return place.fit == layout::Fit::Text || place.fit == layout::Fit::WrappedText;
}

void drawSampleLabel(QPainter& painter, const QFontMetrics& metrics, const layout::Place& place, const QString& text) {
    const int width =
        place.fit == layout::Fit::Text ? std::max(place.width, metrics.horizontalAdvance(text)) : place.width;
    const QRect box(place.left, place.top, width, place.height);
    painter.fillRect(box, kWindowGrey);
    painter.setPen(QColor(0, 0, 0x80));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.setPen(QPen(QColor(255, 0, 0, 160), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rectOf(place)).adjusted(0.5, 0.5, -0.5, -0.5));
}

// How far each tick stands from the middle of its label, with the designed text and with the value.
void printTickOffsets(const QRect& developmentRect, const QFontMetrics& metrics,
                      const std::map<std::string_view, QString>& texts) {
    const double scale = double(developmentRect.width()) / kDevWidth;
    for (int tick = 0; tick < kDevTicks; ++tick) {
        const layout::Place& l = kOrdinateRows[std::size_t(tick)];
        const QString& text = texts.at(l.name);
        const double x = developmentRect.left() + devTickX(tick) * scale;
        std::printf("tick %2d at x %6.1f: off the middle of \"000\" by %+5.1f, of \"%s\" by %+5.1f\n", tick, x,
                    x - (l.left + l.width / 2.0), qPrintable(text),
                    x - (l.left + metrics.horizontalAdvance(text) / 2.0));
    }
}

// The controls over the lower right part of the development picture must find it blank under them.
void printDarkPixels(const QImage& development, const QRect& developmentRect, const QRect& part) {
    const QImage scaled = development.scaled(developmentRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int dark = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            dark += qGray(scaled.pixel(x - developmentRect.left(), y - developmentRect.top())) < 224;
    std::printf("dark pixels in the lower right part (%d..%d, %d..%d): %d\n", part.left(), part.right() + 1, part.top(),
                part.bottom() + 1, dark);
}

} // namespace

QImage drawOverlay(const QString& folder) {
    constexpr const layout::Place& groupBox = sectionRow("GroupBox1");
    QImage box = newPicture(groupBox.width, groupBox.height, kWindowGrey);
    QPainter painter(&box);
    beginPainting(painter);

    const QImage development(folder + QStringLiteral("/development.jpg"));
    const QImage halfSegment(folder + QStringLiteral("/halfsegment.jpg"));
    const QRect developmentRect = pictureRect(sectionRow("Image2"), development);
    painter.drawImage(QRectF(developmentRect), development);
    painter.drawImage(QRectF(pictureRect(sectionRow("Image3"), halfSegment)), halfSegment);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const std::map<std::string_view, QString> texts = sampleTexts();
    std::vector<QRect> controls;
    for (const layout::Place& place : kSchemeRows) {
        if (place.parent != groupBox.name || place.name == "Image2" || place.name == "Image3")
            continue;
        const auto text = texts.find(place.name);
        if (isLabel(place) && text != texts.end())
            drawSampleLabel(painter, metrics, place, text->second);
        else
            controls.push_back(rectOf(place));
    }

    printTickOffsets(developmentRect, metrics, texts);
    QRect lowerRight;
    for (const QRect& c : controls)
        if (c.intersects(developmentRect))
            lowerRight |= c;
    printDarkPixels(development, developmentRect, lowerRight);

    painter.setPen(QPen(QColor(0, 0xA0, 0), 1.0));
    painter.setBrush(QColor(0, 0xC0, 0, 60));
    for (const QRect& c : controls)
        painter.drawRect(QRectF(c).adjusted(0.5, 0.5, -0.5, -0.5));
    return box;
}

} // namespace drawpictures
