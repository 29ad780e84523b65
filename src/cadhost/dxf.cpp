// SPDX-License-Identifier: GPL-3.0-or-later
#include "dxf.h"

#include "output/dxf.h"
#include "output/file_error.h"
#include "qtbridge/convert.h"

#include <QDir>

#include <stdexcept>

namespace segmentor::cadhost {

void writeDxf(const QString& path, const std::vector<Polyline>& polylines) {
    output::Figure figure;
    for (const Polyline& polyline : polylines)
        figure.paths.push_back({"0", polyline});
    writeNamedFile(path, [&] { output::writeDxf(qtbridge::toPath(path), figure); });
}

void writeNamedFile(const QString& path, const std::function<void()>& write) {
    try {
        write();
    } catch (const FileError& error) {
        throw std::runtime_error(QStringLiteral("Не удалось сохранить файл «%1»: %2")
                                     .arg(QDir::toNativeSeparators(path), QString::fromUtf8(error.what()))
                                     .toStdString());
    }
}

} // namespace segmentor::cadhost
