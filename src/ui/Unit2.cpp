// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

#include "application.h"
#include "layout.h"
#include "pictures.h"
#include "widgets.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace segmentor::ui {

TForm2* Form2 = nullptr;

namespace {

consteval const layout::Place& at(std::string_view name) {
    return layout::placeOf(layout::kCuttingLayoutWindow, name);
}

// A plain widget is exposed to screen readers as a filler; this one is a window, as the section windows are.
QAccessibleInterface* windowAccessible(const QString&, QObject* object) {
    auto* form = qobject_cast<TForm2*>(object);
    return form ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

} // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Раскрой"));
    QAccessible::installFactory(windowAccessible); // once: a factory installed already is not added again
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kClientSize);
    setFont(uiFont(11));
    fillWith(this);

    Label1 =
        makeUnmeasuredLabel(this, at("Label1"), QStringLiteral("Раскрой двух полусегментов выполняется одновременно"),
                            uiFont(16, true), kNavy);
    Image1 = new PictureBox(QPixmap(), this);
    putAt(Image1, at("Image1"));
    Image1->setAccessibleName(QStringLiteral("Схема раскроя листа"));
    Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
    putAt(Button1, at("Button1"));
    // Enter presses it, and it has the focus: the window has no other control that takes it.
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    Button1->setFocusPolicy(Qt::StrongFocus);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    // Escape closes it, as it closes a dialog.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &TForm2::Button1Click);
}

void TForm2::fitHeading() {
    if (headingFitted_)
        return;
    fitToText(Label1, at("Label1"));
    headingFitted_ = true;
}

void TForm2::Button1Click() {
    close();
}

void TForm2::showEvent(QShowEvent* event) {
    // The focus frame shows from the start, not only once the user has moved the focus with the keyboard.
    setAttribute(Qt::WA_KeyboardFocusChange);
    // Centred when first shown: by then the platform knows the frame around the client area.
    if (!placed_) {
        centreOnScreen(this);
        placed_ = true;
    }
    fitHeading();
    // The picture is large and the window seldom opened: it is decoded on the first show, not at every start-up.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(scaledPicture(Picture::CuttingLayout, Image1->size()));
    QWidget::showEvent(event);
}

} // namespace segmentor::ui
