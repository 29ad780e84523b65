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

    QLabel* Label1;
    PictureBox* Image1; // empty until the window is first shown
    QPushButton* Button1;

public slots:
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};

extern TForm2* Form2;

} // namespace segmentor::ui
