// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/figure.h"
#include "print/calibration.h"
#include "print/tiling.h"

#include <QByteArray>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QLocale;
class QPagedPaintDevice;

// The drawings on paper at true scale, through one painting code for PDF files (QPdfWriter) and printers (QPrinter).
namespace segmentor::print {

// What is printed: the drawing at 1:1, the lines of text (UTF-8) that the overview's page shows beside its
// overview, such as the calculation report, the note of the surface the drawing is developed on (empty for the
// outside), and the view of the assembled elbow (output::assemblyView) where one is asked for.
struct Document {
    output::Figure figure;
    std::vector<std::string> lines;
    std::string surfaceNote;
    std::optional<output::Figure> assembly = std::nullopt;
};

// Paints the document on the device. Where the document has the assembled elbow, the first page shows it alone,
// reduced to fit the drawing area at a scale of 1 : k with k of one decimal (rounded up), written in its footer
// (words::kAssemblyScale). The overview's page, first otherwise, shows the whole drawing at a reduced scale with the
// grid of the tiles, the surface's note (if any) and the overview's scale, then the lines; then come the tiles at 1:1,
// row by row from the top, each with the alignment marks of its overlaps (overlapMarks). Every page has the 100 mm
// scale bar and its label. The paper, its orientation and zero margins are set on the device here, before the first
// page; a printer must be set to full-page mode, so that the painting starts at the paper's corner. A printer's
// correction enlarges the painting across and down the paper, so that it comes out at true size, the scale bar too; the
// margins stay those of the paper, and each tile shows the part of the drawing that its corrected drawing area holds.
// Gives the tiling. Throws PrintError.
Tiling paintDocument(QPagedPaintDevice& device, const Document& document, const PrintOptions& options,
                     const PrinterCorrection& correction = {});

// How many pages paintDocument paints for the document on that tiling: the assembled elbow's, if any, the overview and
// the tiles.
int pageCountOf(const Document& document, const Tiling& tiling);

// The document as the bytes of a PDF file whose title is `title`, never corrected (a PDF is exact); its overview's page
// notes below the overview's scale that it is printed at 100 % (words::kPdfNote). Throws PrintError.
QByteArray pdfOf(const Document& document, const PrintOptions& options, const QString& title);

// The same, written as the whole file at `path` through the atomic writer. Throws PrintError or FileError.
void writePdf(const QString& path, const Document& document, const PrintOptions& options, const QString& title);

// The extents of what the figure draws, in drawing millimetres (y up): its paths and the boxes of its labels.
// An empty figure gives an empty rectangle at the origin.
QRectF drawnExtents(const output::Figure& figure);

// The room kept for the figure's labels on the page of the tile in `column` and `row`, in millimetres from the
// paper's corner: around the box that every output lays labels out by (output::labelBox), lengthened for the wider
// letters of printed faces, the same on every system.
std::vector<QRectF> labelBoxesOnTile(const output::Figure& figure, const Tiling& tiling, int column, int row);

// The marks of the overlaps of one tile, in millimetres from the paper's corner: on each overlap with a neighbour
// three crosses in circles along its middle, each near a quarter, the half and three quarters of the side and
// within its third of it, slid along the overlap to the nearest place where it keeps 1 mm from every label's box
// (and left out where there is none), at the same point of the drawing on both pages; and the dashed line where the
// neighbour's drawing area begins, where the pages are trimmed and laid over, broken 1 mm around every label's box.
struct OverlapMarks {
    std::vector<QPointF> crosses;
    std::vector<QLineF> trimLines;
};
OverlapMarks overlapMarks(const output::Figure& figure, const Tiling& tiling, int column, int row);

// A drawing of polylines as it is printed: the polylines on layer CUT and, at each vertex above the lowest point of
// its polyline, a marking line down to that lowest level on layer MARK, labelled on layer TEXT with its height above
// it, written in `locale`, as output::addMarkingLines lays marking lines and their labels out.
output::Figure markedDrawing(const std::vector<output::Polyline>& polylines, const QLocale& locale);

} // namespace segmentor::print
