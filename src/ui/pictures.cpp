// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QImageReader>
#include <QPainter>

#include <map>
#include <utility>

static void initPictureResources() {
    Q_INIT_RESOURCE(segmentor);
}

namespace segmentor::ui {

namespace {

QString resourcePath(Picture which) {
    switch (which) {
    case Picture::Logo:
        return QStringLiteral(":/logo.jpg");
    case Picture::Development:
        return QStringLiteral(":/development.jpg");
    case Picture::HalfSegment:
        return QStringLiteral(":/halfsegment.jpg");
    case Picture::CuttingLayout:
        return QStringLiteral(":/cuttinglayout.jpg");
    }
    return {};
}

void ensureResources() {
    static const bool done = (initPictureResources(), true);
    Q_UNUSED(done);
}

// Read through an image reader rather than QPixmap's loader, which would keep another copy in the pixmap cache.
QPixmap decode(Picture which) {
    ensureResources();
    QImageReader reader(resourcePath(which), "JPG");
    return QPixmap::fromImageReader(&reader);
}

} // namespace

const QPixmap& picture(Picture which) {
    static std::map<Picture, QPixmap> decoded;
    auto it = decoded.find(which);
    if (it == decoded.end())
        it = decoded.emplace(which, decode(which)).first;
    return it->second;
}

QSize fitSize(QSize picture, QSize box) {
    if (picture.isEmpty())
        return {};
    const double factor = std::min(double(box.width()) / picture.width(), double(box.height()) / picture.height());
    return {int(picture.width() * factor), int(picture.height() * factor)};
}

const QPixmap& scaledPicture(Picture which, QSize box) {
    static std::map<std::pair<Picture, std::pair<int, int>>, QPixmap> scaled;
    const auto key = std::make_pair(which, std::make_pair(box.width(), box.height()));
    auto it = scaled.find(key);
    if (it == scaled.end()) {
        // Decoded for the scaling only: a full-size copy kept for good would cost memory and serve nothing.
        const QPixmap original = decode(which);
        const QSize size = fitSize(original.size(), box);
        QPixmap result =
            size == original.size() ? original : original.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        it = scaled.emplace(key, std::move(result)).first;
    }
    return it->second;
}

QIcon toolIcon(ToolPicture which) {
    ensureResources();
    const std::string_view name = toolPictureFile(which).name;
    return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name.data(), qsizetype(name.size()))));
}

QIcon programIcon() {
    ensureResources();
    return QIcon(QStringLiteral(":/segmentor.png"));
}

PictureBox::PictureBox(const QPixmap& pixmap, QWidget* parent) : QWidget(parent), pixmap_(pixmap) {}

void PictureBox::setPixmap(const QPixmap& pixmap) {
    pixmap_ = pixmap;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}

} // namespace segmentor::ui
