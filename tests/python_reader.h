// SPDX-License-Identifier: GPL-3.0-or-later
// Running a reader written in Python over a file that the tests wrote, for the readers of DXF and SVG files.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

// What `script` printed as one JSON object for the file at `path` (its first argument); empty, with a warning, when
// it could not read the file. `python` is the interpreter.
inline QJsonObject readWithPython(const char* python, const char* script, const QString& path) {
    QProcess reader;
    reader.start(QString::fromLocal8Bit(python), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        qWarning("%s did not read the file: %s%s", python, qPrintable(reader.errorString()),
                 reader.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}
