#pragma once

#include "output/file_error.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

// What the report files need of the platform: reading a file without waiting on it, a file's name as the system
// takes it, and whether this copy of the program was installed or is carried about.
namespace segmentor::ui {

// The whole content of the file, or nothing as soon as it proves longer than `limit` bytes. Never waits for a
// source that has nothing to give (a pipe, a terminal, a device). Throws segmentor::FileError.
std::optional<std::string> readFileWithin(const QString& path, qint64 limit);

// The path as the system's file calls take it.
std::filesystem::path systemPath(const QString& path);

namespace detail {

// What both systems' readers share: the source read in chunks through `read(buffer, wanted)`, which gives how many
// bytes it put there (0 at the end) or throws segmentor::FileError; the whole content, or nothing as soon as it proves
// longer than `limit`. A size that the system knows beforehand refuses a larger file unread and sizes the buffer once.
template <class Read>
std::optional<std::string> readInChunks(std::optional<qint64> knownSize, qint64 limit, Read read) {
    constexpr qint64 kChunk = 64 * 1024;
    std::string bytes;
    if (knownSize) {
        if (*knownSize > limit)
            return std::nullopt;
        bytes.reserve(std::size_t(*knownSize) + 1);
    }
    for (;;) {
        const std::size_t have = bytes.size();
        const qint64 wanted = std::min<qint64>(kChunk, limit + 1 - qint64(have));
        bytes.resize(have + std::size_t(wanted));
        const std::size_t got = read(bytes.data() + have, std::size_t(wanted));
        bytes.resize(have + got);
        if (got == 0)
            return bytes;
        if (qint64(bytes.size()) > limit)
            return std::nullopt;
    }
}

} // namespace detail

// True for a copy of the program that an installer put in place, false for one that runs where it was unpacked
// (say on a flash drive the user carries from machine to machine).
bool installedCopy(const QString& programFolder);

#ifdef Q_OS_WIN
// The file that the installer puts beside the program, and only the installer.
inline const QString kInstalledMarker = QStringLiteral("segmentor.installed");

// Installed: the installer's marker is beside the program, or its folder lies inside one of the system's folders
// for installed programs (where nobody unpacks a program to carry it about, and where no user may write).
bool installedCopy(const QString& programFolder, const QStringList& programFilesFolders);

// The system's folders for installed programs (64-bit, 32-bit).
QStringList programFilesFolders();
#endif

} // namespace segmentor::ui
