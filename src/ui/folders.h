// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

namespace segmentor::ui {

// The folder that a save dialog proposes when it has nothing better: the user's documents folder, or the home folder
// when there is none (a fresh account may have no documents folder yet, and the dialog would otherwise show "/").
// The calculator's report save and the CAD host's drawing save both start here.
inline QString documentsOrHome() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

} // namespace segmentor::ui
