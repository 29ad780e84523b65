// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/writers.h"

#include "output/atomic_file.h"
#include "output/writers.h"
#include "qtbridge/convert.h"

#include <algorithm>
#include <vector>

namespace segmentor::print {

namespace {

std::string pdfBytes(const Document& document, const PrintOptions& options, const QString& title) {
    const QByteArray pdf = pdfOf(document, options, title);
    return std::string(pdf.constData(), std::size_t(pdf.size()));
}

std::vector<Writer> allWriters() {
    std::vector<Writer> rows;
    for (const output::Writer& row : output::writers())
        rows.push_back({row.name, row.extension, row.caption,
                        [draw = row.bytesOf](const Document& document, const PrintOptions&, const QString&) {
                            return draw(document.figure);
                        }});
    rows.push_back({"pdf", "pdf", "PDF (*.pdf)", pdfBytes});
    return rows;
}

} // namespace

std::span<const Writer> writers() {
    static const std::vector<Writer> rows = allWriters();
    return rows;
}

const Writer* writerNamed(std::string_view name) {
    const std::span<const Writer> rows = writers();
    const auto found = std::find_if(rows.begin(), rows.end(), [name](const Writer& w) { return w.name == name; });
    return found == rows.end() ? nullptr : &*found;
}

void writeDocument(const Writer& writer, const QString& path, const Document& document, const PrintOptions& options,
                   const QString& title) {
    writeFileAtomically(qtbridge::toPath(path), writer.bytesOf(document, options, title));
}

} // namespace segmentor::print
