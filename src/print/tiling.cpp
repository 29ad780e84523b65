// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/tiling.h"
#include "print/calibration.h"
#include "print/words.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace segmentor::print {

namespace {

constexpr double kCountedPages = 1e6;

// Every paper with its name and its size.
struct PaperRow {
    Paper paper;
    std::string_view name;
    QPageSize::PageSizeId size;
};
constexpr std::array kPapers{PaperRow{Paper::A4, "a4", QPageSize::A4},
                             PaperRow{Paper::Letter, "letter", QPageSize::Letter}};

const PaperRow& rowOf(Paper paper) {
    return *std::find_if(
        kPapers.begin(), kPapers.end(), [paper](const PaperRow& row) { return row.paper == paper; });
}

QSizeF orientedMm(const QPageSize& size, QPageLayout::Orientation orientation) {
    const QSizeF portrait = size.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Portrait ? portrait : portrait.transposed();
}

QRectF drawingAreaOn(const QSizeF& paper, QSizeF enlarged = {1, 1}) {
    const QRectF area(kMarginMm, kMarginMm, paper.width() - 2 * kMarginMm, paper.height() - 2 * kMarginMm - kFooterMm);
    return QTransform::fromScale(1 / enlarged.width(), 1 / enlarged.height()).mapRect(area);
}

// The correction along the page's x and y: for paper across, its width (the correction across) runs down the page.
QSizeF enlargementOn(const PrinterCorrection& correction, QPageLayout::Orientation orientation) {
    const QSizeF upright(correction.across, correction.down);
    return orientation == QPageLayout::Portrait ? upright : upright.transposed();
}

// How many tiles of `area` millimetres, each sharing `overlap` with the next, cover `length`; in double, since an
// absurd drawing needs more than an int holds.
double tilesAlong(double length, double area, double overlap) {
    return length <= area ? 1 : std::ceil((length - overlap) / (area - overlap));
}

Tiling tilingFor(const QRectF& extents, const QPageSize& size, QPageLayout::Orientation orientation, double overlap,
                 QSizeF enlarged) {
    const QRectF area = drawingAreaOn(orientedMm(size, orientation), enlarged);
    const double columns = tilesAlong(extents.width(), area.width(), overlap);
    const double rows = tilesAlong(extents.height(), area.height(), overlap);
    if (columns * rows > kMaxPages) {
        // Beyond a million the count says nothing more to the user.
        const double pages = columns * rows;
        const std::string needed = pages > kCountedPages ? "more than " + std::to_string(std::llround(kCountedPages))
                                                         : std::to_string(std::llround(pages));
        throw PrintError(PrintError::Reason::TooManyPages, "The drawing needs " + needed + " pages; at most " +
                                                               std::to_string(kMaxPages) + " are printed.");
    }
    Tiling tiling{size, orientation, overlap, int(columns), int(rows), enlarged, {}};
    // The tiles are centred on the drawing, so that the margins left over are the same on both sides.
    const QSizeF covered(columns * area.width() - (columns - 1) * overlap, rows * area.height() - (rows - 1) * overlap);
    tiling.covered = QRectF(extents.center() - QPointF(covered.width() / 2, covered.height() / 2), covered);
    return tiling;
}

} // namespace

QSizeF Tiling::paperMm() const {
    return orientedMm(pageSize, orientation);
}

QRectF Tiling::drawingArea() const {
    return drawingAreaOn(paperMm(), enlarged);
}

QRectF Tiling::tile(int column, int row) const {
    const QSizeF area = drawingArea().size();
    const double left = covered.left() + column * (area.width() - overlapMm);
    const double top = covered.bottom() - row * (area.height() - overlapMm);
    return QRectF(left, top - area.height(), area.width(), area.height());
}

std::optional<Paper> paperNamed(std::string_view name) {
    for (const PaperRow& row : kPapers)
        if (row.name == name)
            return row.paper;
    return std::nullopt;
}

std::string_view paperName(Paper paper) {
    return rowOf(paper).name;
}

QPageSize pageSizeOf(Paper paper) {
    return QPageSize(rowOf(paper).size);
}

std::optional<Paper> paperOfSize(QPageSize::PageSizeId size) {
    for (const PaperRow& row : kPapers)
        if (row.size == size)
            return row.paper;
    return std::nullopt;
}

double overlapBoundMm(Paper paper) {
    const QSizeF across = orientedMm(pageSizeOf(paper), QPageLayout::Landscape);
    const QSizeF area = drawingAreaOn(across).size();
    return std::round(std::min(area.width(), area.height()) / 2 * 100) / 100;
}

std::string overlapBoundText(Paper paper) {
    char digits[32];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, overlapBoundMm(paper));
    return "below " + std::string(digits, end.ptr) + " mm for " + (paper == Paper::A4 ? "A4" : "Letter") + " paper";
}

Tiling tileDrawing(const QRectF& extents, const PrintOptions& options) {
    return tileDrawing(extents, options, {});
}

Tiling tileDrawing(const QRectF& extents, const PrintOptions& options, const PrinterCorrection& correction) {
    checkCorrection(correction);
    if (!(options.overlapMm >= 0 && options.overlapMm < overlapBoundMm(options.paper)))
        throw PrintError(PrintError::Reason::Overlap,
                         "The overlap must be at least 0 mm and " + overlapBoundText(options.paper) + ".");
    if (!std::isfinite(extents.width()) || !std::isfinite(extents.height()))
        throw PrintError(PrintError::Reason::NotFinite, "The drawing reaches beyond any paper.");
    std::optional<Tiling> best;
    std::optional<PrintError> failure;
    for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        try {
            const Tiling tiling = tilingFor(extents, pageSizeOf(options.paper), orientation, options.overlapMm,
                                            enlargementOn(correction, orientation));
            if (!best || tiling.pageCount() < best->pageCount())
                best = tiling;
        } catch (const PrintError& error) {
            failure = failure.value_or(error);
        }
    }
    if (!best)
        throw *failure;
    return *best;
}

QString tileName(int column, int row) {
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters + QString::number(row + 1);
}

QString pageLabel(int column, int row, int columns, int rows) {
    return QString::fromUtf8(words::kPageLabel).arg(tileName(column, row)).arg(columns).arg(rows);
}

} // namespace segmentor::print
