// SPDX-License-Identifier: GPL-3.0-or-later
#include "templatebox.h"

#include "application.h"
#include "printercalibration.h"
#include "services.h"
#include "widgets.h"

#include "calc/report.h"
#include "qtbridge/convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace segmentor::ui {

using qtbridge::toQString;

namespace {

// The choices of a list in the order of its items.
constexpr std::array kLayouts{output::Layout::Template, output::Layout::Sheet, output::Layout::Both,
                              output::Layout::Assembly};
const QStringList kLayoutCaptions{QStringLiteral("шаблон полусегмента"), QStringLiteral("раскладка на листе"),
                                  QStringLiteral("оба"), QStringLiteral("вид колена")};
constexpr std::array kPapers{print::Paper::A4, print::Paper::Letter};
const QStringList kPaperCaptions{QStringLiteral("A4"), QStringLiteral("Letter")};
constexpr std::array kSurfaces{DevelopedSurface::Outside, DevelopedSurface::Mean, DevelopedSurface::Inside};

template <typename Value, std::size_t count> int indexOf(const std::array<Value, count>& values, Value value) {
    return int(std::find(values.begin(), values.end(), value) - values.begin());
}

QComboBox* makeList(QWidget* parent, const char* name, const QStringList& items, int current) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setCurrentIndex(current);
    return box;
}

// The largest overlap of one decimal that stays below the paper's bound.
double largestOverlap(print::Paper paper) {
    return (std::ceil(print::overlapBoundMm(paper) * 10) - 1) / 10;
}

} // namespace

TemplateOptionsBox::TemplateOptionsBox(const ElbowTexts& texts, const TemplateChoices& choices, QWidget* parent)
    : QDialog(parent), printer_(choices.printer) {
    setObjectName(QStringLiteral("TemplateOptionsBox"));
    setWindowTitle(QStringLiteral("Параметры шаблона"));

    auto* given = new QGroupBox(QStringLiteral("Исходные данные"), this);
    given->setObjectName(QStringLiteral("Inputs"));
    auto* givenForm = new QFormLayout(given);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        inputs[i] = new QLineEdit(QString::fromStdString(texts[i]), given);
        inputs[i]->setObjectName(QStringLiteral("Input%1").arg(i + 1));
        inputs[i]->setReadOnly(true);
        givenForm->addRow(toQString(kInputCaptions[i]) + QLatin1Char(':'), inputs[i]);
    }

    drawing = makeList(this, "Drawing", kLayoutCaptions, indexOf(kLayouts, choices.layout));
    paper = makeList(this, "Paper", kPaperCaptions, indexOf(kPapers, choices.paper));
    overlap = new QDoubleSpinBox(this);
    overlap->setObjectName(QStringLiteral("Overlap"));
    overlap->setDecimals(1);
    overlap->setSuffix(QStringLiteral(" мм"));
    overlap->setMinimum(0);
    overlap->setMaximum(largestOverlap(choices.paper));
    overlap->setValue(choices.overlapMm);
    QStringList surfaceCaptions;
    for (DevelopedSurface each : kSurfaces)
        surfaceCaptions << toQString(surfaceWords(each));
    surface = makeList(this, "Surface", surfaceCaptions, indexOf(kSurfaces, choices.surface));
    connect(paper, &QComboBox::currentIndexChanged, this, &TemplateOptionsBox::followPaper);
    withAssembly = new QCheckBox(QStringLiteral("Вид &колена первой страницей"), this);
    withAssembly->setObjectName(QStringLiteral("WithAssembly"));
    withAssembly->setChecked(choices.withAssembly);
    connect(drawing, &QComboBox::currentIndexChanged, this, &TemplateOptionsBox::followDrawing);
    followDrawing();
    correction = new QLabel(this);
    correction->setObjectName(QStringLiteral("Correction"));
    calibrate = new QPushButton(QStringLiteral("Калибровка принтера…"), this);
    calibrate->setObjectName(QStringLiteral("Calibrate"));
    calibrate->setAutoDefault(false);
    connectHandler(calibrate, &QPushButton::clicked, this, &TemplateOptionsBox::calibratePrinter);
    showCorrection();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Чертеж:"), drawing);
    form->addRow(QString(), withAssembly);
    form->addRow(QStringLiteral("&Бумага:"), paper);
    form->addRow(QStringLiteral("&Нахлест страниц:"), overlap);
    form->addRow(QStringLiteral("&Развертка:"), surface);
    form->addRow(QStringLiteral("Принтер:"), correction);
    form->addRow(QString(), calibrate);

    buttons = makeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(given);
    layout->addLayout(form);
    layout->addWidget(buttons);
    drawing->setFocus();
}

void TemplateOptionsBox::showCorrection() {
    const QString printer = printer_.isEmpty() ? QPrinterInfo::defaultPrinterName() : printer_;
    const QString name = printer.isEmpty() ? QStringLiteral("по умолчанию") : QStringLiteral("«%1»").arg(printer);
    const std::string text =
        print::correctionText(correctionOf(services().settingsFile(), printer), decimalSeparator());
    correction->setText(QStringLiteral("%1, %2").arg(name, QString::fromStdString(text)));
}

void TemplateOptionsBox::calibratePrinter() {
    if (const std::optional<QString> printer = ui::calibratePrinter(this, printer_)) {
        printer_ = *printer;
        showCorrection();
    }
}

// The assembled elbow as the drawing itself needs no first page of it.
void TemplateOptionsBox::followDrawing() {
    withAssembly->setEnabled(kLayouts[std::size_t(drawing->currentIndex())] != output::Layout::Assembly);
}

void TemplateOptionsBox::followPaper() {
    overlap->setMaximum(largestOverlap(kPapers[std::size_t(paper->currentIndex())]));
}

TemplateChoices TemplateOptionsBox::choices() const {
    TemplateChoices chosen;
    chosen.layout = kLayouts[std::size_t(drawing->currentIndex())];
    chosen.paper = kPapers[std::size_t(paper->currentIndex())];
    chosen.overlapMm = overlap->value();
    chosen.surface = kSurfaces[std::size_t(surface->currentIndex())];
    chosen.printer = printer_;
    chosen.withAssembly = withAssembly->isChecked();
    return chosen;
}

bool askTemplateOptionsInBox(QWidget* parent, const ElbowTexts& texts, TemplateChoices& choices) {
    TemplateOptionsBox box(texts, choices, parent);
    if (box.exec() != QDialog::Accepted)
        return false;
    choices = box.choices();
    return true;
}

} // namespace segmentor::ui
