// SPDX-License-Identifier: GPL-3.0-or-later
#include "template/options.h"

#include "calc/utf8.h"

#include <optional>

namespace segmentor::templates {

namespace {

// The option's name and, after "=", its value when it has one.
std::pair<QString, std::optional<QString>> splitOption(const QString& arg) {
    const qsizetype equals = arg.indexOf(u'=');
    if (equals < 0)
        return {arg, std::nullopt};
    return {arg.left(equals), arg.mid(equals + 1)};
}

std::string quoted(const QString& text) {
    return "\"" + escapedText(text.toStdString()) + "\"";
}

print::Paper paperOf(const QString& value) {
    if (value == u"a4")
        return print::Paper::A4;
    if (value == u"letter")
        return print::Paper::Letter;
    throw UsageError("--paper must be a4 or letter, not " + quoted(value));
}

// The overlap in millimetres, with either decimal separator as the user's keyboard gives them, checked against the
// bound of the paper once all options are read (the paper may come after it).
void checkOverlap(const QString& value, Options& options) {
    bool ok = false;
    const double overlap = QString(value).replace(u',', u'.').toDouble(&ok);
    if (!ok || !(overlap >= 0 && overlap < print::overlapBoundMm(options.print.paper)))
        throw UsageError("--overlap must be a number of millimetres, at least 0 and " +
                         print::overlapBoundText(options.print.paper) + ", not " + quoted(value));
    options.print.overlapMm = overlap;
}

char separatorOf(const QString& value) {
    if (value == u"," || value == u".")
        return char(value.at(0).unicode());
    throw UsageError("--separator must be \",\" or \".\", not " + quoted(value));
}

output::Layout layoutOf(const QString& value) {
    if (const std::optional<output::Layout> layout = output::layoutNamed(value.toStdString()))
        return *layout;
    throw UsageError("--layout must be template, sheet or both, not " + quoted(value));
}

// Applies one option, taking its value from `next` when it has none after "="; true when it took that value. The
// overlap's text is kept in `overlap` for checkOverlap.
bool applyOption(const QString& arg, const QString* next, Options& options, std::optional<QString>& overlap) {
    const auto [name, inlineValue] = splitOption(arg);
    if (name == u"--help" && !inlineValue) {
        options.help = true;
        return false;
    }
    if (name == u"--version" && !inlineValue) {
        options.version = true;
        return false;
    }
    const bool known =
        name == u"--pdf" || name == u"--paper" || name == u"--overlap" || name == u"--layout" || name == u"--separator";
    if (!known)
        throw UsageError("unknown option " + quoted(arg) + " (put \"--\" before a text that begins with \"-\")");
    if (!inlineValue && !next)
        throw UsageError(name.toStdString() + " needs a value");
    const QString value = inlineValue ? *inlineValue : *next;
    if (name == u"--pdf") {
        if (value.isEmpty())
            throw UsageError("--pdf needs a file name");
        options.pdfFile = value;
    } else if (name == u"--paper") {
        options.print.paper = paperOf(value);
    } else if (name == u"--overlap") {
        overlap = value;
    } else if (name == u"--separator") {
        options.separator = separatorOf(value);
    } else {
        options.layout = layoutOf(value);
    }
    return !inlineValue;
}

} // namespace

Options parseCommandLine(const QStringList& args) {
    Options options;
    QStringList texts;
    std::optional<QString> overlap;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded || !arg.startsWith(u'-'))
            texts << arg;
        else if (arg == u"--")
            optionsEnded = true;
        else if (applyOption(arg, i + 1 < args.size() ? &args[i + 1] : nullptr, options, overlap))
            ++i;
        if (options.help || options.version)
            return options;
    }
    if (overlap)
        checkOverlap(*overlap, options);
    if (texts.size() != qsizetype(options.texts.size()))
        throw UsageError("expected 6 texts (D t R A n k), got " + std::to_string(texts.size()));
    if (options.pdfFile.isEmpty())
        throw UsageError("--pdf FILE is required");
    for (std::size_t i = 0; i < options.texts.size(); ++i)
        options.texts[i] = texts[qsizetype(i)].toStdString();
    return options;
}

QString usageText() {
    const QString text = QStringLiteral(
        "Usage: segmentor-template --pdf FILE [OPTION]... [--] D t R A n k\n"
        "Writes the PDF of the elbow's templates at true scale (1:1), tiled over pages.\n"
        "D t R A n k: pipe diameter, wall thickness, bend radius, bend angle, full segments, cut allowance,\n"
        "read as the calculator reads them.\n"
        "  --separator=,|.                 decimal separator of the texts (default: the user's locale's)\n"
        "  --pdf FILE                      write the PDF to FILE (replaced only once it is complete)\n"
        "  --paper=a4|letter               paper size (default: a4); portrait or landscape, whichever\n"
        "                                  needs fewer pages\n"
        "  --overlap=MM                    how far neighbouring pages overlap (default: 20), at least 0 and\n"
        "                                  below half the shorter side of the drawing area: %1 mm for A4,\n"
        "                                  %2 mm for Letter\n"
        "  --layout=template|sheet|both    the half-segment template, the sheet layout, or both\n"
        "                                  (default: template)\n"
        "  --help                          print this text and exit\n"
        "  --version                       print the version and exit\n"
        "  --                              end of the options; a text beginning with \"-\" must follow it\n"
        "Exit status: 0 done, 1 a calculation error or a file that cannot be written, 2 a usage error.\n");
    return text.arg(QString::number(print::overlapBoundMm(print::Paper::A4)),
                    QString::number(print::overlapBoundMm(print::Paper::Letter)));
}

} // namespace segmentor::templates
