// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/autosegments.h"
#include "calc/surface.h"
#include "output/layouts.h"
#include "print/calibration.h"
#include "print/tiling.h"

#include <QString>

#include <array>

// What the template commands keep from one use to the next, in the program's one settings file.
namespace segmentor::ui {

// The choices of the template commands' options box, and the printer that was printed on last.
struct TemplateChoices {
    output::Layout layout = output::Layout::Template;
    print::Paper paper = print::Paper::A4;
    double overlapMm = 20;
    DevelopedSurface surface = DevelopedSurface::Outside;
    QString printer; // empty: none yet, the system's default printer
    // A first page with the assembled elbow before the drawing's pages (not with the assembled elbow itself, nor in a
    // drawing file, which hold one drawing).
    bool withAssembly = false;
};

// A rule by which choosing a standard pipe sets the bend radius: a number of outside diameters (bendRadiusMm), or
// 0 to leave the radius box as it is.
struct RadiusRule {
    const char* caption;
    long double diameters;
};
inline constexpr std::array<RadiusRule, 6> kRadiusRules{{
    {"не менять", 0},
    {"1 D", 1},
    {"1,5 D", 1.5L},
    {"2 D", 2},
    {"2,5 D", 2.5L},
    {"3 D", 3},
}};

// The choices of the standard pipes window: the radius rule, and the limit of the turn per weld by which a section
// window's "Авто" counts the full segments, which its check box's menu chooses as well.
struct PipeChoices {
    long double radiusDiameters = 0;                         // one of kRadiusRules
    long double autoLimitDeg = defaultAutoSegmentLimitDeg(); // one of kAutoSegmentLimits
};

// The settings file: in the portable folder (reportfiles.h), else in the user's configuration folder.
QString settingsFilePath(const QString& programFolder, bool portableInstall);
// The same for this program.
QString settingsFilePath();

// The choices that the settings file at `path` holds (an INI file). A missing file, or a value that is missing,
// unreadable, out of range or an unknown word, gives the default of what is missing or broken.
TemplateChoices readTemplateChoices(const QString& path);

// Keeps the choices in the settings file, the rest of the file as it was. A file that cannot be written keeps the
// previous choices: nothing that the user made is lost by that.
void writeTemplateChoices(const QString& path, const TemplateChoices& choices);

// The standard pipes window's choices that the settings file at `path` holds; a value that is missing or none of
// those offered gives its default.
PipeChoices readPipeChoices(const QString& path);
// Keeps them, the rest of the file as it was.
void writePipeChoices(const QString& path, const PipeChoices& choices);

// The correction kept for the printer of that name: none when the file keeps none for it, or one that no measurement
// within the calibration's bounds gives.
print::PrinterCorrection correctionOf(const QString& path, const QString& printer);

// Keeps the correction for the printer of that name, in place of the one it had.
void keepCorrection(const QString& path, const QString& printer, const print::PrinterCorrection& correction);

} // namespace segmentor::ui
