// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout.h"

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QPushButton>
#include <QRect>

class QLabel;

class QDialog;
class QDialogButtonBox;

namespace segmentor::ui {

// The families of the windows' sans font that the system has, best first: the classic one where it exists, else a
// metric-close free one.
QStringList uiFontFamilies();

// The windows' sans font at a pixel height.
QFont uiFont(int pixelSize, bool bold = false);

inline const QColor kNavy{0x00, 0x00, 0x80};
inline const QColor kGreen{0x00, 0x80, 0x00};
inline const QColor kBlack{0x00, 0x00, 0x00};
inline const QColor kFormGrey = QColor::fromRgb(layout::kWindowGreyRgb);

// Paints the widget's background in `colour` (the light grey of the windows unless told otherwise).
void fillWith(QWidget* widget, const QColor& colour = kFormGrey);

// Puts the window, with its frame where the platform tells it, in the middle of the primary screen's free area.
void centreOnScreen(QWidget* window);

// The designed rectangle of a layout row.
inline QRect designedRect(const layout::Place& place) {
    return {place.left, place.top, place.width, place.height};
}

// Names the widget after its layout row and puts it at its designed place: a fixed control takes the designed size,
// a label its text's size from the designed corner (wrapped at the designed width where it wraps).
void putAt(QWidget* widget, const layout::Place& place);

// A label at its layout row that sizes itself to its text, keeps its left-top corner and paints its rectangle in the
// colour of what it stands on (the window grey unless told otherwise).
QLabel* makeLabel(QWidget* parent, const layout::Place& place, const QString& text, const QFont& font,
                  const QColor& colour, const QColor& background = kFormGrey);

// As makeLabel, but the label only takes its name, its designed corner and, where it wraps, its designed width, until
// fitToText gives it the size that makeLabel would have given it. Measuring loads the label's font, which a hidden
// window's label can leave until the window is shown.
QLabel* makeUnmeasuredLabel(QWidget* parent, const layout::Place& place, const QString& text, const QFont& font,
                            const QColor& colour, const QColor& background = kFormGrey);

// Sizes a widget that putAt placed to its text, as putAt does; one of a fixed size keeps it.
void fitToText(QWidget* widget, const layout::Place& place);

// Gives the widget's text the colour.
void setTextColour(QWidget* widget, const QColor& colour);

// A push button whose caption wraps onto several lines.
class WrappingButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A group box drawn as the classic frame: an etched line whose top runs through the middle of the caption, the
// caption on it, and the inside filled with the window colour.
class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    FrameBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The OK and Cancel buttons of one of the program's own boxes, in Russian, OK the default (Enter), Cancel also by
// Escape; they accept and reject the box.
QDialogButtonBox* makeOkCancelButtons(QDialog* box);

} // namespace segmentor::ui
