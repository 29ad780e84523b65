#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>

class QLabel;

namespace segmentor::ui {

// The windows' sans font at a pixel height; a metric-close free family stands in where the classic one is missing.
QFont uiFont(int pixelSize, bool bold = false);

inline const QColor kNavy{0x00, 0x00, 0x80};
inline const QColor kGreen{0x00, 0x80, 0x00};
inline const QColor kBlack{0x00, 0x00, 0x00};
inline const QColor kFormGrey{0xEF, 0xEF, 0xEF};

// Paints the widget's background in the light grey of the windows.
void fillWithFormGrey(QWidget* widget);

// A label that sizes itself to its text, keeps its left-top corner and paints its rectangle in the window colour.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QPoint at, const QFont& font,
                  const QColor& colour);

// A push button whose caption wraps onto several lines.
class WrappingButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace segmentor::ui
