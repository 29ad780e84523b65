#pragma once

#include <QWidget>

namespace segmentor::ui {

// The cutting-layout window "Раскрой": modeless, created once, shown and hidden.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

extern TForm2* Form2;

} // namespace segmentor::ui
