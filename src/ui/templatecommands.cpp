// SPDX-License-Identifier: GPL-3.0-or-later
#include "templatecommands.h"

#include "CHILDWIN.h"
#include "application.h"
#include "reportfiles.h"
#include "services.h"
#include "templatesettings.h"

#include "output/writers.h"
#include "print/document.h"
#include "print/elbow.h"
#include "print/writers.h"
#include "qtbridge/convert.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <array>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace segmentor::ui {

using qtbridge::toQString;

namespace {

// What a command draws: the choices made in the options box, and the drawings made by them.
struct Prepared {
    TemplateChoices choices;
    print::ElbowDrawing drawing;
};

// The error box's words for a drawing that cannot be tiled.
QString printFailure(const print::PrintError& error, const print::PrintOptions& options) {
    switch (error.reason()) {
    case print::PrintError::Reason::TooManyPages:
        return QStringLiteral("Шаблон слишком велик для печати в масштабе 1:1: ему нужно больше %1 страниц.")
            .arg(print::kMaxPages);
    case print::PrintError::Reason::Overlap:
        return QStringLiteral("Нахлест страниц %1 мм не подходит для бумаги %2: он должен быть меньше %3 мм.")
            .arg(QLocale().toString(options.overlapMm))
            .arg(options.paper == print::Paper::A4 ? QStringLiteral("A4") : QStringLiteral("Letter"))
            .arg(QLocale().toString(print::overlapBoundMm(options.paper)));
    case print::PrintError::Reason::Calibration:
        return QString::fromUtf8(error.what());
    case print::PrintError::Reason::NotFinite:
        break;
    }
    return QStringLiteral("Шаблон нельзя разложить на листы в масштабе 1:1: его размеры не конечны.");
}

// Runs a step that tiles the drawing: its PrintError becomes the error box's words.
template <typename Step> auto tiled(const print::PrintOptions& options, Step step) {
    try {
        return step();
    } catch (const print::PrintError& error) {
        throw std::runtime_error(printFailure(error, options).toStdString());
    }
}

print::PrintOptions printOptions(const TemplateChoices& choices) {
    return {choices.paper, choices.overlapMm};
}

std::optional<Prepared> prepare(TMDIChild& section) {
    section.Button1Click();
    const QString settings = services().settingsFile();
    TemplateChoices choices = readTemplateChoices(settings);
    const ElbowTexts texts = section.inputTexts();
    if (!services().askTemplateOptions(&section, texts, choices))
        return std::nullopt;
    writeTemplateChoices(settings, choices);
    print::ElbowRequest request;
    request.texts = texts;
    request.separator = decimalSeparator();
    request.surface = choices.surface;
    request.layout = choices.layout;
    request.withAssembly = choices.withAssembly && choices.layout != output::Layout::Assembly;
    request.date = output::todayText();
    return Prepared{choices, print::elbowDrawing(request)};
}

FileType fileTypeOf(const print::Writer& row) {
    return {toQString(row.caption), toQString(row.extension)};
}

// The row that the saved file asks for: the one of its extension, else the one of the file type chosen.
const print::Writer& rowFor(const SavedFile& saved, const std::vector<const print::Writer*>& rows) {
    const QString extension = QFileInfo(saved.path).suffix();
    for (const print::Writer* row : rows)
        if (extension.compare(toQString(row->extension), Qt::CaseInsensitive) == 0)
            return *row;
    for (const print::Writer* row : rows)
        if (saved.fileType == toQString(row->caption))
            return *row;
    return *rows.front();
}

QString exportTemplate(TMDIChild& section, const QString& caption, const std::vector<const print::Writer*>& rows) {
    const std::optional<Prepared> prepared = prepare(section);
    if (!prepared)
        return {};
    SaveRequest request{caption,
                        initialSaveFolder(),
                        proposedExportName(section.windowTitle(), toQString(rows.front()->extension)),
                        {}};
    for (const print::Writer* row : rows)
        request.fileTypes.push_back(fileTypeOf(*row));
    const SavedFile saved = services().askSaveFile(&section, request);
    if (saved.path.isEmpty())
        return {};
    const print::PrintOptions options = printOptions(prepared->choices);
    writeNamedFile(saved.path, [&] {
        tiled(options, [&] {
            print::writeDocument(rowFor(saved, rows), saved.path, prepared->drawing.document, options,
                                 prepared->drawing.title);
        });
    });
    return QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(saved.path));
}

// The paper of the printer when it is one of the template's, else the one chosen: the print dialog's paper wins.
print::Paper paperOf(const QPrinter& printer, print::Paper chosen) {
    return print::paperOfSize(printer.pageLayout().pageSize().id()).value_or(chosen);
}

} // namespace

QString printTemplate(TMDIChild& section) {
    std::optional<Prepared> prepared = prepare(section);
    if (!prepared)
        return {};
    const print::Document& document = prepared->drawing.document;
    const print::PrintOptions chosen = printOptions(prepared->choices);
    // A drawing that cannot be tiled is refused before anything is shown.
    tiled(chosen, [&] { return print::tileDrawing(print::drawnExtents(document.figure), chosen); });

    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinterNames().contains(prepared->choices.printer))
        printer.setPrinterName(prepared->choices.printer);
    printer.setDocName(prepared->drawing.title);
    printer.setPageSize(print::pageSizeOf(chosen.paper));
    // Painted from the paper's corner, at the printer's own resolution: nothing is scaled to fit.
    printer.setFullPage(true);
    int pages = 0;
    std::exception_ptr failure;
    const QString settings = services().settingsFile();
    const auto paint = [&](QPrinter& target) {
        const print::PrintOptions options{paperOf(target, chosen.paper), chosen.overlapMm};
        const print::PrinterCorrection correction = correctionOf(settings, target.printerName());
        try {
            pages = print::pageCountOf(
                document, tiled(options, [&] { return print::paintDocument(target, document, options, correction); }));
        } catch (...) {
            // Painting is called from the preview's own event handling, through which no error may unwind.
            failure = std::current_exception();
        }
    };
    const std::string inForce =
        print::correctionText(correctionOf(settings, printer.printerName()), decimalSeparator());
    const bool printed = services().showPrintPreview(
        &section, printer, QStringLiteral("Предварительный просмотр шаблона — %1").arg(QString::fromStdString(inForce)),
        paint);
    if (failure)
        std::rethrow_exception(failure);
    if (!printed)
        return {};
    prepared->choices.printer = printer.printerName();
    writeTemplateChoices(settings, prepared->choices);
    return QStringLiteral("Отправлено на печать: %1 стр.").arg(pages);
}

QString exportTemplatePdf(TMDIChild& section) {
    return exportTemplate(section, QStringLiteral("Экспорт шаблона в PDF"), {print::writerNamed("pdf")});
}

QString exportTemplateDrawing(TMDIChild& section) {
    std::vector<const print::Writer*> rows;
    for (const output::Writer& row : output::writers())
        rows.push_back(print::writerNamed(row.name));
    return exportTemplate(section, QStringLiteral("Экспорт в DXF"), rows);
}

} // namespace segmentor::ui
