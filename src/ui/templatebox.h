// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "templatesettings.h"

#include "calc/parse.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace segmentor::ui {

// The options box of the template commands: the six inputs that will be drawn (read only), the drawing with the choice
// of a first page with the assembled elbow, the paper,
// the pages' overlap (at most below the paper's bound), the developed surface, and the correction in force for the
// printer, with the button that calibrates a printer. Enter is OK, Escape cancels.
class TemplateOptionsBox : public QDialog {
    Q_OBJECT
public:
    TemplateOptionsBox(const ElbowTexts& texts, const TemplateChoices& choices, QWidget* parent = nullptr);

    // The choices as the box shows them; the printer is the one it was given.
    TemplateChoices choices() const;

    std::array<QLineEdit*, 6> inputs{};
    QComboBox* drawing;
    QCheckBox* withAssembly;
    QComboBox* paper;
    QDoubleSpinBox* overlap;
    QComboBox* surface;
    QLabel* correction;
    QPushButton* calibrate;
    QDialogButtonBox* buttons;

    // Calibrates a printer (printercalibration.h); the box then names its correction, and prints on it.
    void calibratePrinter();

private:
    void followDrawing();
    void followPaper();
    void showCorrection();

    QString printer_;
};

// Shows the box over `parent`; false when the user cancels, the choices made otherwise (Services::askTemplateOptions).
bool askTemplateOptionsInBox(QWidget* parent, const ElbowTexts& texts, TemplateChoices& choices);

} // namespace segmentor::ui
