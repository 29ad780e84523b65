// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace segmentor::ui {

namespace {

QStringList wantedFontFamilies() {
#ifdef Q_OS_WIN
    // Qt draws no raster fonts, and "MS Sans Serif" is one on Windows: its TrueType twin of the same metrics, which
    // every Windows has. Wine has neither, and its Tahoma is drawn badly at 16 pixels, so the free face comes next.
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Tahoma"),
            QStringLiteral("Arial")};
#else
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
            QStringLiteral("DejaVu Sans")};
#endif
}

} // namespace

QStringList uiFontFamilies() {
    // Qt takes the first family of the list that the system has, but for a missing first one it asks the font system
    // for its substitutes as well, which costs about as much as loading a font: the missing ones are left out, and
    // the same font is found. When none is there, the list stays whole and the font system's substitute decides.
    static const QStringList families = [] {
        const QStringList installed = QFontDatabase::families();
        QStringList present = wantedFontFamilies();
        present.removeIf(
            [&installed](const QString& family) { return !installed.contains(family, Qt::CaseInsensitive); });
        return present.isEmpty() ? wantedFontFamilies() : present;
    }();
    return families;
}

QFont uiFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies(uiFontFamilies());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void fillWith(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(window->frameGeometry().topLeft() + screen->availableGeometry().center() -
                     window->frameGeometry().center());
}

namespace {

// Names the widget after its layout row and puts it at its designed place, without measuring its text.
void putUnmeasuredAt(QWidget* widget, const layout::Place& place) {
    widget->setObjectName(QLatin1StringView(place.name.data(), qsizetype(place.name.size())));
    switch (place.fit) {
    case layout::Fit::Fixed:
        widget->setGeometry(designedRect(place));
        break;
    case layout::Fit::WrappedText:
        widget->setFixedWidth(place.width);
        [[fallthrough]];
    case layout::Fit::Text:
        widget->move(place.left, place.top);
        break;
    }
}

} // namespace

void fitToText(QWidget* widget, const layout::Place& place) {
    if (place.fit != layout::Fit::Fixed)
        widget->adjustSize();
}

void putAt(QWidget* widget, const layout::Place& place) {
    putUnmeasuredAt(widget, place);
    fitToText(widget, place);
}

QLabel* makeUnmeasuredLabel(QWidget* parent, const layout::Place& place, const QString& text, const QFont& font,
                            const QColor& colour, const QColor& background) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Window, background);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setMargin(0);
    label->setWordWrap(place.fit == layout::Fit::WrappedText);
    putUnmeasuredAt(label, place);
    return label;
}

QLabel* makeLabel(QWidget* parent, const layout::Place& place, const QString& text, const QFont& font,
                  const QColor& colour, const QColor& background) {
    QLabel* label = makeUnmeasuredLabel(parent, place, text, font, colour, background);
    fitToText(label, place);
    return label;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void WrappingButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
}

FrameBox::FrameBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    fillWith(this);
}

void FrameBox::paintEvent(QPaintEvent*) {
    constexpr int kCaptionLeft = 8;
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int lineTop = metrics.height() / 2;
    // Etched frame: a dark line with a light one just inside it.
    const QRect frame = rect().adjusted(0, lineTop, -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    if (title().isEmpty())
        return;
    const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()), metrics.height());
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, title());
}

QDialogButtonBox* makeOkCancelButtons(QDialog* box) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, box);
    buttons->setObjectName(QStringLiteral("Buttons"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setText(QStringLiteral("ОК"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setText(QStringLiteral("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
    return buttons;
}

} // namespace segmentor::ui
