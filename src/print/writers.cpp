// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/writers.h"

#include "output/atomic_file.h"
#include "output/writers.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <filesystem>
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

// A path of Qt's as the system's: UTF-16 on Windows, the bytes of the file name's encoding elsewhere.
std::filesystem::path systemPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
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
    writeFileAtomically(systemPath(path), writer.bytesOf(document, options, title));
}

} // namespace segmentor::print
