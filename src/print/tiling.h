// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// How a drawing at 1:1 is laid out on sheets of paper: the paper, its orientation, and the grid of pages that
// overlap so that the pieces can be aligned and taped together.
namespace segmentor::print {

struct PrinterCorrection; // calibration.h

// A drawing or a setting that cannot be printed; what() says why, as a sentence for the user of the command line
// (in Russian for a calibration, which only a window asks for), and reason() tells a window which of its own texts
// to show.
class PrintError : public std::runtime_error {
public:
    enum class Reason { Overlap, NotFinite, TooManyPages, Calibration };
    PrintError(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

enum class Paper { A4, Letter };

// The paper of that name, as the template program's option and the settings file write it ("a4" or "letter"), or
// none; and the name of a paper.
std::optional<Paper> paperNamed(std::string_view name);
std::string_view paperName(Paper paper);

// The paper's size as Qt and the printers name it; and the paper of a size, where it is one of them.
QPageSize pageSizeOf(Paper paper);
std::optional<Paper> paperOfSize(QPageSize::PageSizeId size);

// What the user chooses: the paper, and how far neighbouring pages show the same strip of the drawing.
struct PrintOptions {
    Paper paper = Paper::A4;
    double overlapMm = 20;
};

// The most pages of one drawing, so that an absurd drawing is refused instead of filling a printer's tray.
inline constexpr int kMaxPages = 400;

// Where things are on every page, in millimetres from the paper's top left corner: a margin that printers leave
// blank, the drawing area, and below it the footer with the scale bar and the page label.
inline constexpr double kMarginMm = 10;
inline constexpr double kFooterMm = 12;

// The bound of the overlap on the paper, which the overlap must stay below: half the shorter side of the drawing area
// (of the paper across, whose side is shortened by the footer), so that a page between two others keeps a strip of
// its own between the lines where they are trimmed. In whole hundredths of a millimetre, as the messages write it.
double overlapBoundMm(Paper paper);

// The bound as the messages write it: "below 89 mm for A4 paper".
std::string overlapBoundText(Paper paper);

// The pages of one drawing: the paper in the chosen orientation and the grid of its tiles.
struct Tiling {
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double overlapMm = 0;
    int columns = 1;
    int rows = 1;
    // How many times the painting is enlarged along the page's x and y (the printer's correction, turned with the
    // paper): the page is painted in millimetres of the drawing, which the printer prints at 1:1.
    QSizeF enlarged{1, 1};
    // The part of the drawing the tiles cover, in drawing millimetres (y up); the first column starts at its left,
    // the first row at its top.
    QRectF covered;

    int pageCount() const { return columns * rows; }
    // The paper's size in millimetres, in the chosen orientation.
    QSizeF paperMm() const;
    // The drawing area of every page, in the painting's millimetres from the paper's top left corner: within the
    // paper's margins, divided by the enlargement.
    QRectF drawingArea() const;
    // The part of the drawing that the tile in `column` and `row` (both from 0, rows from the top) shows, in
    // drawing millimetres, y up.
    QRectF tile(int column, int row) const;
};

// The tiling of a drawing whose extents (drawing millimetres, y up) are `extents`: the orientation of the paper
// that needs fewer pages (portrait when both need as many). Throws PrintError for an overlap that is not from 0 to
// below overlapBoundMm, for extents that are not finite, or when more than kMaxPages pages would be needed.
Tiling tileDrawing(const QRectF& extents, const PrintOptions& options);

// The same for a printer whose pages are painted enlarged by its correction (calibration.h): each page shows the part
// of the drawing that its drawing area holds once corrected. Throws PrintError as checkCorrection does, too.
Tiling tileDrawing(const QRectF& extents, const PrintOptions& options, const PrinterCorrection& correction);

// The name of a tile: its column as a letter (A, B, ..., Z, AA, ...) and its row from 1, as in "B2".
QString tileName(int column, int row);

// The label of a tile's page: its name, then the grid, as in "Лист B2 из 3 × 2" (columns × rows).
QString pageLabel(int column, int row, int columns, int rows);

} // namespace segmentor::print
