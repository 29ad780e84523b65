// SPDX-License-Identifier: GPL-3.0-or-later
#include "printercalibration.h"

#include "application.h"
#include "services.h"
#include "templatesettings.h"
#include "widgets.h"

#include "calc/error.h"
#include "calc/parse.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace segmentor::ui {

namespace {

QString millimetres(double length) {
    return QLocale().toString(length) + QStringLiteral(" мм");
}

} // namespace

double measuredLength(const QString& text, const QString& what) {
    try {
        return double(parseReal(text.toStdString(), decimalSeparator()));
    } catch (const CalcError&) {
        throw std::runtime_error(
            QStringLiteral("Длина %1 «%2» не число: введите измеренную длину в миллиметрах, "
                           "например %3.")
                .arg(what, text, QStringLiteral("150") + QLatin1Char(decimalSeparator()) + QLatin1Char('5'))
                .toStdString());
    }
}

std::optional<QString> calibratePrinter(QWidget* parent, const QString& printer) {
    QPrinter target(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinterNames().contains(printer))
        target.setPrinterName(printer);
    target.setDocName(QStringLiteral("Калибровка принтера"));
    if (!services().askPrinter(parent, target))
        return std::nullopt;
    // Painted from the paper's corner, at the printer's own resolution: nothing is scaled to fit.
    target.setFullPage(true);
    print::paintCalibrationPage(target,
                                print::paperOfSize(target.pageLayout().pageSize().id()).value_or(print::Paper::A4));
    QString across;
    QString down;
    if (!services().askMeasuredLengths(parent, across, down))
        return std::nullopt;
    const print::PrinterCorrection correction = print::correctionFromMeasured(
        measuredLength(across, QStringLiteral("поперек")), measuredLength(down, QStringLiteral("вдоль")));
    keepCorrection(services().settingsFile(), target.printerName(), correction);
    return target.printerName();
}

MeasuredLengthsBox::MeasuredLengthsBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MeasuredLengthsBox"));
    setWindowTitle(QStringLiteral("Калибровка принтера"));
    auto* hint = new QLabel(QStringLiteral("Измерьте линейкой полосы на напечатанной странице\n"
                                           "и введите их длины в миллиметрах."),
                            this);
    hint->setObjectName(QStringLiteral("Hint"));
    across = new QLineEdit(this);
    across->setObjectName(QStringLiteral("Across"));
    across->setPlaceholderText(millimetres(print::kCalibrationAcrossMm));
    down = new QLineEdit(this);
    down->setObjectName(QStringLiteral("Down"));
    down->setPlaceholderText(millimetres(print::kCalibrationDownMm));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Длина полосы &поперек (%1):").arg(millimetres(print::kCalibrationAcrossMm)), across);
    form->addRow(QStringLiteral("Длина полосы в&доль (%1):").arg(millimetres(print::kCalibrationDownMm)), down);

    QDialogButtonBox* buttons = makeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addWidget(buttons);
    across->setFocus();
}

bool askMeasuredLengthsInBox(QWidget* parent, QString& across, QString& down) {
    MeasuredLengthsBox box(parent);
    if (box.exec() != QDialog::Accepted)
        return false;
    across = box.across->text();
    down = box.down->text();
    return true;
}

} // namespace segmentor::ui
