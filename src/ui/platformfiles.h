#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>

// What the report files need of the platform: reading a file without waiting on it, the system's words for why a
// file cannot be made, and whether this copy of the program was installed or is carried about.
namespace segmentor::ui {

// A file that cannot be opened or read; what() is the system's description of why, in UTF-8.
class FileAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of the file, or nothing as soon as it proves longer than `limit` bytes. Never waits for a
// source that has nothing to give (a pipe, a terminal, a device). Throws FileAccessError.
std::optional<std::string> readFileWithin(const QString& path, qint64 limit);

// Why a file cannot be made, told in the system's own words by describe().
enum class FileProblem { NoSuchFolder, NotAFolder, IsAFolder, AccessDenied };
QString describe(FileProblem problem);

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
