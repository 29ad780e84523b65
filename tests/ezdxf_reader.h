// Reading a DXF file back with an independent reader, python3-ezdxf, for the tests of the files we write.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

// What `script` (a Python program that reads the file named by its first argument with ezdxf and prints one JSON
// object) printed for the file at `path`; empty, with a warning, when it could not read it. `python` is the
// interpreter that has ezdxf.
inline QJsonObject readWithEzdxf(const char* python, const char* script, const QString& path) {
    QProcess reader;
    reader.start(QString::fromLocal8Bit(python), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        qWarning("%s did not read the file: %s%s", python, qPrintable(reader.errorString()),
                 reader.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}
