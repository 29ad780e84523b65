// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QPlainTextEdit;

namespace segmentor::ui {

// The most bytes that a report box takes from a file. The box shows this much text of report-like or short lines in
// about 0.3 s here, and one line of it in about 0.7 s (setting the text, not reading it, is what costs); a larger
// file is refused at once.
inline constexpr qint64 kReportCapacity = 4 * 1024 * 1024;

// The report box's whole text as it stands: its line breaks as "\n", no-break spaces kept (the box's plain text
// would turn them into spaces, and an opened file would no longer save byte for byte).
QString reportText(const QPlainTextEdit* box);

// The most blocks that the report box's document is given for one text. Qt inserts a block in about 3 µs, so a text
// of more lines has several lines to a block, joined by line separators (U+2028): the box shows each as a line,
// reportText saves each as a line, and a triple click selects one of them as it does a block.
inline constexpr qsizetype kMostReportBlocks = 131072;

// The length from which a block of the report box keeps its shaped glyphs: shaping is what costs in a long one.
inline constexpr int kLongReportBlock = 4096;

// Shows the text in the report box as its setPlainText does (the cursor at the start, nothing to undo), with
// several lines to a block where the text has more than kMostReportBlocks lines. A long line is shaped once, when it
// is laid out, and its shaped glyphs are kept for finding places in it and painting it.
void showReportText(QPlainTextEdit* box, const QString& text);

// The text of a report file for the report box. Reads at most the capacity and one byte more, without waiting for
// a source that has nothing to give (a pipe, a terminal), so nothing can hold the window or fill the memory.
// Throws "Cannot open file "%s". %s" or "Text exceeds memo capacity".
QString readReportFile(const QString& path);

// Writes the text as a report file, through the one atomic writer (output/atomic_file.h): on a failure the old file
// stays as it was, unless the folder takes no new file and the old one is written in place.
// Throws "Cannot create file "%s". %s".
void writeReportFile(const QString& path, const QString& text);

// Runs `write`, which writes the file at `path`: a FileError it raises becomes "Cannot create file "%s". %s", the
// error of every file that the windows write.
void writeNamedFile(const QString& path, const std::function<void()>& write);

// Whether a file for the report box goes by that name: anything that exists, and a symbolic link too whose file is
// missing or cannot be reached, which then fails to open with the system's reason.
bool nameExists(const QString& path);

// The program's own folder for a portable install that may make files there, otherwise none (empty): where a
// carried copy keeps what it writes, so that it goes with it.
QString portableFolder(const QString& programFolder, bool portableInstall);
// The same for this program: portable unless it is an installed copy (platformfiles.h).
QString portableFolder();

// Where the save dialog starts: the portable folder, otherwise the user's documents folder, or the home folder when
// there is none.
QString initialSaveFolder(const QString& programFolder, bool portableInstall);
// The same for this program.
QString initialSaveFolder();

// The main window's text as a proposed file name: every character that no file name may hold here ("/", "\", ":"
// and what the platform forbids besides) becomes "_".
QString proposedFileName(const QString& mainWindowText);

// The name that an export of a section window's drawings proposes, with the extension: the caption made a file name
// as above, or for a window opened from a file (whose caption is the file's path) that file's base name.
QString proposedExportName(const QString& sectionCaption, const QString& extension);

// Runs a file dialog modally; true when the user confirmed a file. The keyboard goes back to the widget that had it,
// in the window that asked, however the dialog ends: the system's dialog on Windows (Wine's) leaves that window
// inactive after OK. The dialog's name-completion list closes with it, and when the dialog opens a folder whose path
// was typed: Qt leaves it on screen, holding the keyboard, when Enter confirms a name while the list shows.
bool runFileDialog(QFileDialog* dialog);

// Gives a file dialog the caption of its kind ("Save As", "Open"), in the user's language as Qt's own dialog words it.
// Qt hands the system's dialog the caption it has, an empty one unless given: the dialog would show none.
void setDefaultCaption(QFileDialog* dialog);

// The file that a confirmed save dialog chose, the default extension added to a name without one, and whether the
// dialog itself asked before replacing it. Qt's own dialog adds the extension and asks about the name it gives; the
// system's dialog asks about the name it gives, which Qt extends only after it has closed (Wine's leaves a typed name
// without an extension as it is, where Qt gives it no file type but "*").
struct SaveChoice {
    QString file;
    bool askedByDialog = false;
};
SaveChoice savedFile(QFileDialog* dialog);

// Whether the user lets the save replace the existing file: the question that Qt's own save dialog asks, in its
// words and with its caption, owned by the window that asked, No the default.
bool askToReplace(QFileDialog* dialog, const QString& file);

// Runs a save dialog until the user gives a file that may be written: a name that exists is asked about once (here
// only when the dialog asked about another one), and No goes back to the dialog. Empty when the user cancels.
QString chooseFileToSave(QFileDialog* dialog);

} // namespace segmentor::ui
