// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace segmentor::ui {

class PictureBox;

// The cutting-layout window "Раскрой": modeless, created once at start-up, then shown and hidden. Its picture shows
// how one sheet is cut into the two half-segments of the sheet material calculation.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    static constexpr QSize kClientSize{858, 529};

    // Sizes the heading to its text now, as the first showing would; later calls do nothing. Until then the heading
    // has its text, font and corner but no size of its own, so that start-up does not load its bold 16-pixel font,
    // which nothing else there uses.
    void fitHeading();

    QLabel* Label1;     // the heading
    PictureBox* Image1; // empty until the window is first shown
    QPushButton* Button1;

public slots:
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
    bool headingFitted_ = false;
};

extern TForm2* Form2;

} // namespace segmentor::ui
