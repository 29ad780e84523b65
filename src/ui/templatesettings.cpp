// SPDX-License-Identifier: GPL-3.0-or-later
#include "templatesettings.h"

#include "reportfiles.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <array>
#include <optional>
#include <string_view>

namespace segmentor::ui {

namespace {

const QString kFileName = QStringLiteral("segmentor.ini");

// The settings' keys.
const QString kLayoutKey = QStringLiteral("templates/drawing");
const QString kPaperKey = QStringLiteral("templates/paper");
const QString kOverlapKey = QStringLiteral("templates/overlap");
const QString kSurfaceKey = QStringLiteral("templates/surface");
const QString kPrinterKey = QStringLiteral("templates/printer");

// The papers by the words of the template program's option.
struct PaperWord {
    print::Paper paper;
    std::string_view word;
};
constexpr std::array kPaperWords{PaperWord{print::Paper::A4, "a4"}, PaperWord{print::Paper::Letter, "letter"}};

std::optional<print::Paper> paperNamed(std::string_view word) {
    for (const PaperWord& row : kPaperWords)
        if (row.word == word)
            return row.paper;
    return std::nullopt;
}

std::string_view paperName(print::Paper paper) {
    for (const PaperWord& row : kPaperWords)
        if (row.paper == paper)
            return row.word;
    return {};
}

QString stored(std::string_view word) {
    return QString::fromLatin1(word.data(), qsizetype(word.size()));
}

// A stored word as a value of a table, or the fallback when the word is none of its names.
template <typename Value>
Value named(const QVariant& stored, std::optional<Value> (*named)(std::string_view), Value fallback) {
    return named(stored.toString().toStdString()).value_or(fallback);
}

// The overlap as stored, when it is a number that the paper takes.
double overlapOf(const QVariant& stored, print::Paper paper, double fallback) {
    bool ok = false;
    const double overlap = stored.toString().toDouble(&ok);
    return ok && overlap >= 0 && overlap < print::overlapBoundMm(paper) ? overlap : fallback;
}

// The settings file in the portable folder, or in the user's configuration folder when there is none.
QString settingsFileIn(const QString& portable) {
    const QString folder =
        portable.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) : portable;
    return QDir(folder).filePath(kFileName);
}

} // namespace

QString settingsFilePath(const QString& programFolder, bool portableInstall) {
    return settingsFileIn(portableFolder(programFolder, portableInstall));
}

QString settingsFilePath() {
    return settingsFileIn(portableFolder());
}

TemplateChoices readTemplateChoices(const QString& path) {
    const QSettings file(path, QSettings::IniFormat);
    TemplateChoices choices;
    choices.layout = named(file.value(kLayoutKey), output::layoutNamed, choices.layout);
    choices.paper = named(file.value(kPaperKey), paperNamed, choices.paper);
    choices.overlapMm = overlapOf(file.value(kOverlapKey), choices.paper, choices.overlapMm);
    choices.surface = named(file.value(kSurfaceKey), surfaceNamed, choices.surface);
    choices.printer = file.value(kPrinterKey).toString();
    return choices;
}

void writeTemplateChoices(const QString& path, const TemplateChoices& choices) {
    QSettings file(path, QSettings::IniFormat);
    file.setValue(kLayoutKey, stored(output::layoutName(choices.layout)));
    file.setValue(kPaperKey, stored(paperName(choices.paper)));
    file.setValue(kOverlapKey, QString::number(choices.overlapMm));
    file.setValue(kSurfaceKey, stored(surfaceName(choices.surface)));
    file.setValue(kPrinterKey, choices.printer);
}

} // namespace segmentor::ui
