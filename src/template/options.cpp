// SPDX-License-Identifier: GPL-3.0-or-later
#include "template/options.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace segmentor::templates {

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

print::Paper paperOf(const std::string& value) {
    if (const std::optional<print::Paper> paper = print::paperNamed(value))
        return *paper;
    throw UsageError("--paper must be a4 or letter, not " + quoted(value));
}

// The overlap in millimetres, with either decimal separator as the user's keyboard gives them, checked against the
// bound of the paper once all options are read (the paper may come after it).
double overlapOf(const std::string& value, print::Paper paper) {
    bool ok = false;
    const double overlap = QString::fromStdString(value).replace(u',', u'.').toDouble(&ok);
    if (!ok || !(overlap >= 0 && overlap < print::overlapBoundMm(paper)))
        throw UsageError("--overlap must be a number of millimetres, at least 0 and " + print::overlapBoundText(paper) +
                         ", not " + quoted(value));
    return overlap;
}

char separatorOf(const std::string& value) {
    if (value == "," || value == ".")
        return value.front();
    throw UsageError("--separator must be \",\" or \".\", not " + quoted(value));
}

output::Layout layoutOf(const std::string& value) {
    if (const std::optional<output::Layout> layout = output::layoutNamed(value))
        return *layout;
    throw UsageError("--layout must be " + output::layoutNamesText(", ", " or ") + ", not " + quoted(value));
}

} // namespace

Options parseCommandLine(std::span<const std::string> args) {
    Options options;
    std::string pdf, paper, overlap, layout, surface, separator;
    cli::ArgumentReader reader(options.help, options.version);
    const CLI::Option* const pdfOption = reader.addValue("--pdf", pdf);
    const CLI::Option* const paperOption = reader.addValue("--paper", paper);
    const CLI::Option* const overlapOption = reader.addValue("--overlap", overlap);
    const CLI::Option* const layoutOption = reader.addValue("--layout", layout);
    reader.addFlag("--with-assembly", options.withAssembly);
    const CLI::Option* const surfaceOption = reader.addValue("--surface", surface);
    const CLI::Option* const separatorOption = reader.addValue("--separator", separator);
    const std::vector<std::string> texts = reader.read(args);
    if (options.help || options.version)
        return options;
    if (*paperOption)
        options.print.paper = paperOf(paper);
    if (*separatorOption)
        options.separator = separatorOf(separator);
    if (*layoutOption)
        options.layout = layoutOf(layout);
    if (*surfaceOption)
        options.surface = cli::surfaceOption(surface);
    if (*pdfOption && pdf.empty())
        throw UsageError("--pdf needs a file name");
    if (*overlapOption)
        options.print.overlapMm = overlapOf(overlap, options.print.paper);
    cli::storeTexts(texts, options.texts);
    if (!*pdfOption)
        throw UsageError("--pdf FILE is required");
    options.pdfFile = QString::fromStdString(pdf);
    return options;
}

QString usageText() {
    const QString text = QStringLiteral(
        "Usage: segmentor-template --pdf FILE [OPTION]... [--] D t R A n k\n"
        "Writes the PDF of the elbow's templates at true scale (1:1), tiled over pages.\n"
        "D t R A n k: pipe diameter, wall thickness, bend radius, bend angle, full segments, cut allowance,\n"
        "read as the calculator reads them.\n"
        "%5"
        "  --separator=,|.                 decimal separator of the texts (default: the user's locale's)\n"
        "  --pdf FILE                      write the PDF to FILE (replaced only once it is complete)\n"
        "  --paper=a4|letter               paper size (default: a4); portrait or landscape, whichever\n"
        "                                  needs fewer pages\n"
        "  --overlap=MM                    how far neighbouring pages overlap (default: 20), at least 0 and\n"
        "                                  below half the shorter side of the drawing area: %1 mm for A4,\n"
        "                                  %2 mm for Letter\n"
        "  --layout=%4\n"
        "                                  the half-segment template (default), the sheet layout, both,\n"
        "                                  or the assembled elbow from the side, at 1:1\n"
        "  --with-assembly                 a first page with the assembled elbow from the side, reduced\n"
        "                                  to fit it, before the overview\n"
        "  --surface=outside|mean|inside   the surface that the drawings are developed on; the title block's\n"
        "                                  inputs stay as typed:\n"
        "%3"
        "  --help                          print this text and exit\n"
        "  --version                       print the version and exit\n"
        "  --                              end of the options; a text beginning with \"-\" must follow it\n"
        "Exit status: 0 done, 1 a calculation error or a file that cannot be written, 2 a usage error.\n");
    return text.arg(
        QString::number(print::overlapBoundMm(print::Paper::A4)),
        QString::number(print::overlapBoundMm(print::Paper::Letter)), QString::fromStdString(cli::surfaceUsage(34)),
        QString::fromStdString(output::layoutNamesText("|", "|")), QString::fromStdString(cli::autoSegmentsUsage()));
}

} // namespace segmentor::templates
