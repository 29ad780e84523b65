// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <filesystem>
#include <string_view>

#ifdef Q_OS_WIN
#include <QDir>
#else
#include <QFile>
#endif

// Where Qt's strings meet the plain C++ libraries, which hold UTF-8 texts and std::filesystem paths.
namespace segmentor::qtbridge {

// A UTF-8 text of the plain C++ libraries (the core's captions and default texts, the bus protocol's names) as a Qt
// string.
inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// A path of Qt's as the system's file calls take it: on Windows its UTF-16 with the system's separators ("\"), on
// Linux the bytes of the file name's encoding that Qt uses for every file it opens (QFile::encodeName).
inline std::filesystem::path toPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace segmentor::qtbridge
