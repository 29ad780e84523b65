// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolpictures.h"

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QWidget>

namespace segmentor::ui {

enum class Picture { Logo, Development, HalfSegment, CuttingLayout };

// Each picture is decoded once per process and shared by every window that shows it (QPixmap shares its data).
const QPixmap& picture(Picture which);

// The picture scaled by one factor to the largest size that fits `box`, width and height truncated; decoded and
// scaled once per process for each box size. Only the scaled copy is kept, not the full-size one.
const QPixmap& scaledPicture(Picture which, QSize box);

// Largest size of `picture` scaled by one factor that fits in `box`, truncated to whole pixels.
QSize fitSize(QSize picture, QSize box);

QIcon toolIcon(ToolPicture which);
QIcon programIcon();

// A picture control: draws its pixmap unscaled from the top-left corner.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(const QPixmap& pixmap, QWidget* parent);
    const QPixmap& pixmap() const { return pixmap_; }
    void setPixmap(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
};

} // namespace segmentor::ui
