// SPDX-License-Identifier: GPL-3.0-or-later
#include "platformfiles.h"

#include "qtbridge/convert.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace segmentor::ui {

namespace {

QString knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

// Whether `path` is `folder` or lies inside it; Windows file names are compared without regard to case.
bool inside(const QString& path, const QString& folder) {
    const QString parent = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString child = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (parent.isEmpty() || !child.startsWith(parent, Qt::CaseInsensitive))
        return false;
    return child.size() == parent.size() || parent.endsWith(QLatin1Char('/')) ||
           child.at(parent.size()) == QLatin1Char('/');
}

} // namespace

QString longPathForm(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(QLatin1String("\\\\?\\")) || native.startsWith(QLatin1String("\\\\.\\")))
        return native;
    const QString full = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (full.startsWith(QLatin1String("\\\\")))
        return QLatin1String("\\\\?\\UNC\\") + full.mid(2);
    return QLatin1String("\\\\?\\") + full;
}

std::filesystem::path systemPath(const QString& path) {
    const bool isLong = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).size() >= kMaxPath;
    return qtbridge::toPath(isLong ? longPathForm(path) : path);
}

bool installedCopy(const QString& programFolder, const QStringList& programFilesFolders) {
    if (QFileInfo::exists(QDir(programFolder).filePath(kInstalledMarker)))
        return true;
    for (const QString& folder : programFilesFolders)
        if (inside(programFolder, folder))
            return true;
    return false;
}

QStringList programFilesFolders() {
    QStringList folders;
    for (const KNOWNFOLDERID& id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86})
        if (const QString folder = knownFolder(id); !folder.isEmpty())
            folders << folder;
    return folders;
}

bool installedCopy(const QString& programFolder) {
    return installedCopy(programFolder, programFilesFolders());
}

} // namespace segmentor::ui
