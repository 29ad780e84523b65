#pragma once

#include <QDialog>

namespace segmentor::ui {

// The About box "О программе", shown modally.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

extern TAboutBox* AboutBox;

} // namespace segmentor::ui
