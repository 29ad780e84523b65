// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

// What the report files need of the platform: a file's name as the system takes it, and whether this copy of the
// program was installed or is carried about.
namespace segmentor::ui {

// The path as the system's file calls take it; on Windows one of MAX_PATH (260) characters or more in its long form
// (longPathForm), which they take at any length.
std::filesystem::path systemPath(const QString& path);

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

// The path in the form that the system's file calls take beyond MAX_PATH: absolute (a relative path is made so first),
// with "\" between its names, "." and ".." resolved (the system resolves none in it), behind "\\?\" for a drive
// ("\\?\C:\...") and "\\?\UNC\" for a share ("\\server\share\..." becomes "\\?\UNC\server\share\...").
// A path already in that form (or a device's "\\.\") stays as it is.
QString longPathForm(const QString& path);
inline constexpr qsizetype kMaxPath = 260;
#endif

} // namespace segmentor::ui
