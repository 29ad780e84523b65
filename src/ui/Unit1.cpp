// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "widgets.h"

namespace segmentor::ui {

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Стандартные трубы"));
    resize(696, 480);
    setAttribute(Qt::WA_QuitOnClose, false);
    fillWith(this);
}

} // namespace segmentor::ui
