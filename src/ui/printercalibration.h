// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/calibration.h"
#include "print/tiling.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;

namespace segmentor::ui {

// The calibration of a printer: the user chooses the printer (Services::askPrinter), which prints the calibration
// page on its paper (A4 unless it is Letter), then gives the two lengths as measured on it
// (Services::askMeasuredLengths), from which the printer's correction is kept in the settings file under its name.
// Gives the printer's name, or none when the user cancelled. A length that is no number and a measurement that the
// calibration refuses end it with a message for the error box, and nothing is kept.
std::optional<QString> calibratePrinter(QWidget* parent, const QString& printer);

// The length in millimetres that the user typed, read with the user's decimal separator as the input boxes are.
// Throws an error whose message names the length (`what`, "поперек") and the text.
double measuredLength(const QString& text, const QString& what);

// The box that asks for the two lengths measured on the calibration page: two boxes in millimetres, Enter is OK,
// Escape cancels.
class MeasuredLengthsBox : public QDialog {
    Q_OBJECT
public:
    explicit MeasuredLengthsBox(QWidget* parent = nullptr);

    QLineEdit* across;
    QLineEdit* down;
};

// Shows the box; false when the user cancels, the texts typed otherwise (Services::askMeasuredLengths).
bool askMeasuredLengthsInBox(QWidget* parent, QString& across, QString& down);

} // namespace segmentor::ui
