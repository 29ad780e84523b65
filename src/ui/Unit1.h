// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace segmentor::ui {

// The standard-pipes window: created at start-up, never shown.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};

extern TForm1* Form1;

} // namespace segmentor::ui
