// SPDX-License-Identifier: GPL-3.0-or-later
#include "templatesettings.h"

#include "reportfiles.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace segmentor::ui {

namespace {

const QString kFileName = QStringLiteral("segmentor.ini");

// The settings' keys.
const QString kLayoutKey = QStringLiteral("templates/drawing");
const QString kPaperKey = QStringLiteral("templates/paper");
const QString kOverlapKey = QStringLiteral("templates/overlap");
const QString kSurfaceKey = QStringLiteral("templates/surface");
const QString kPrinterKey = QStringLiteral("templates/printer");
const QString kWithAssemblyKey = QStringLiteral("templates/withAssembly");
const QString kRadiusKey = QStringLiteral("pipes/radius");
const QString kAutoLimitKey = QStringLiteral("pipes/autolimit");
// The corrections: an array of printers, each with its name and its two factors.
const QString kCorrections = QStringLiteral("corrections");
const QString kNameKey = QStringLiteral("printer");
const QString kAcrossKey = QStringLiteral("across");
const QString kDownKey = QStringLiteral("down");

struct KeptCorrection {
    QString printer;
    print::PrinterCorrection correction;
};

// The corrections as the file keeps them, those that cannot be read left out.
std::vector<KeptCorrection> keptCorrections(QSettings& file) {
    std::vector<KeptCorrection> kept;
    const int count = file.beginReadArray(kCorrections);
    for (int i = 0; i < count; ++i) {
        file.setArrayIndex(i);
        bool acrossRead = false;
        bool downRead = false;
        const double across = file.value(kAcrossKey).toString().toDouble(&acrossRead);
        const double down = file.value(kDownKey).toString().toDouble(&downRead);
        if (!acrossRead || !downRead)
            continue;
        try {
            // The calibration's own bounds: the factor of no measurement it takes is refused.
            kept.push_back(
                {file.value(kNameKey).toString(), print::correctionFromMeasured(print::kCalibrationAcrossMm / across,
                                                                                print::kCalibrationDownMm / down)});
        } catch (const print::PrintError&) {
        }
    }
    file.endArray();
    return kept;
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

// How the file writes a choice that is on or off; any other text gives `fallback`.
const QString kOn = QStringLiteral("true");
const QString kOff = QStringLiteral("false");
bool switchOf(const QVariant& stored, bool fallback) {
    const QString text = stored.toString();
    return text == kOn || (text != kOff && fallback);
}

// A number as stored: the shortest text that reads back as the same double.
QString storedNumber(long double value) {
    return QString::number(double(value), 'g', 17);
}

// The stored number when it is one of `offered` (as a double, as it was stored), else the fallback.
template <typename Row, std::size_t N, typename Of>
long double offeredNumber(const QVariant& stored, const std::array<Row, N>& offered, Of of, long double fallback) {
    bool ok = false;
    const double value = stored.toString().toDouble(&ok);
    for (const Row& row : offered)
        if (ok && double(of(row)) == value)
            return of(row);
    return fallback;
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
    choices.paper = named(file.value(kPaperKey), print::paperNamed, choices.paper);
    choices.overlapMm = overlapOf(file.value(kOverlapKey), choices.paper, choices.overlapMm);
    choices.surface = named(file.value(kSurfaceKey), surfaceNamed, choices.surface);
    choices.printer = file.value(kPrinterKey).toString();
    choices.withAssembly = switchOf(file.value(kWithAssemblyKey), choices.withAssembly);
    return choices;
}

void writeTemplateChoices(const QString& path, const TemplateChoices& choices) {
    QSettings file(path, QSettings::IniFormat);
    file.setValue(kLayoutKey, stored(output::layoutName(choices.layout)));
    file.setValue(kPaperKey, stored(print::paperName(choices.paper)));
    file.setValue(kOverlapKey, QString::number(choices.overlapMm));
    file.setValue(kSurfaceKey, stored(surfaceName(choices.surface)));
    file.setValue(kPrinterKey, choices.printer);
    file.setValue(kWithAssemblyKey, choices.withAssembly ? kOn : kOff);
}

PipeChoices readPipeChoices(const QString& path) {
    const QSettings file(path, QSettings::IniFormat);
    PipeChoices choices;
    choices.radiusDiameters = offeredNumber(
        file.value(kRadiusKey), kRadiusRules, [](const RadiusRule& rule) { return rule.diameters; },
        choices.radiusDiameters);
    choices.autoLimitDeg = offeredNumber(
        file.value(kAutoLimitKey), kAutoSegmentLimits, [](const AutoSegmentLimit& limit) { return limit.degrees; },
        choices.autoLimitDeg);
    return choices;
}

void writePipeChoices(const QString& path, const PipeChoices& choices) {
    QSettings file(path, QSettings::IniFormat);
    file.setValue(kRadiusKey, storedNumber(choices.radiusDiameters));
    file.setValue(kAutoLimitKey, storedNumber(choices.autoLimitDeg));
}

print::PrinterCorrection correctionOf(const QString& path, const QString& printer) {
    QSettings file(path, QSettings::IniFormat);
    for (const KeptCorrection& kept : keptCorrections(file))
        if (kept.printer == printer)
            return kept.correction;
    return {};
}

void keepCorrection(const QString& path, const QString& printer, const print::PrinterCorrection& correction) {
    QSettings file(path, QSettings::IniFormat);
    std::vector<KeptCorrection> kept = keptCorrections(file);
    std::erase_if(kept, [&printer](const KeptCorrection& each) { return each.printer == printer; });
    kept.push_back({printer, correction});
    file.remove(kCorrections);
    file.beginWriteArray(kCorrections, int(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        file.setArrayIndex(int(i));
        file.setValue(kNameKey, kept[i].printer);
        file.setValue(kAcrossKey, QString::number(kept[i].correction.across, 'g', 17));
        file.setValue(kDownKey, QString::number(kept[i].correction.down, 'g', 17));
    }
    file.endArray();
}

} // namespace segmentor::ui
