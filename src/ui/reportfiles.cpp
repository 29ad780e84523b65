// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportfiles.h"

#include "folders.h"
#include "platformfiles.h"

#include "calc/report_file.h"
#include "output/atomic_file.h"
#include "output/read_file.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyleHints>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <stdexcept>

namespace segmentor::ui {

namespace {

QString fullPath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

[[noreturn]] void cannotOpen(const QString& path, const QString& reason) {
    fail(QStringLiteral("Cannot open file \"%1\". %2").arg(fullPath(path), reason));
}

[[noreturn]] void cannotCreate(const QString& path, const QString& reason) {
    fail(QStringLiteral("Cannot create file \"%1\". %2").arg(fullPath(path), reason));
}

[[noreturn]] void tooLong() {
    fail(QStringLiteral("Text exceeds memo capacity"));
}

// Whether a file can be made in the folder, found by making one there and removing it again: on Windows the folder's
// attributes tell nothing of the user's right to write into it.
bool canCreateFilesIn(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("segmentor-XXXXXX.tmp")));
    return probe.open();
}

// Hides the dialog's name-completion lists that are on screen; true when one was.
bool hideCompletionLists(const QFileDialog* dialog) {
    bool hidden = false;
    for (const QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (completer->popup() && completer->popup()->isVisible()) {
            completer->popup()->hide();
            hidden = true;
        }
    return hidden;
}

// Whether a block ends at text[i] where QTextCursor::insertText puts the text in: at an LF, a CR (but for one before
// an LF, whose break it is part of), a paragraph separator and the marks of a frame's beginning and end.
bool breaksAt(const QString& text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c == u'\r')
        return i + 1 == text.size() || text[i + 1] != QLatin1Char('\n');
    return c == u'\n' || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1;
}

qsizetype lineCount(const QString& text) {
    qsizetype lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i)
        lines += breaksAt(text, i);
    return lines;
}

// The text with every line break but each `perBlock`th one made a line separator.
QString joinedLines(const QString& text, qsizetype perBlock) {
    QString joined;
    joined.reserve(text.size());
    qsizetype lines = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (breaksAt(text, i))
            joined += ++lines % perBlock ? QChar(QChar::LineSeparator) : QChar(QLatin1Char('\n'));
        else if (!(text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n')))
            joined += text[i];
    return joined;
}

// A block's layout drops its shaped glyphs once it is laid out, unless told before to keep them: then every paint of
// the block and every look-up of a cursor's place in it shapes the whole block anew (a line of 4 MiB takes most of a
// second). The box may lay a changed block out right after the document tells of the change, so the long blocks that
// the change made are told here, as the document tells.
void keepShapesOfLongBlocks(const QTextDocument* document, int from, int added) {
    const QTextBlock last = document->findBlock(from + added);
    for (QTextBlock block = document->findBlock(from); block.isValid(); block = block.next()) {
        if (block.length() > kLongReportBlock)
            block.layout()->setCacheEnabled(true);
        if (block == last)
            break;
    }
}

// Makes a triple click select one line of a block that holds several, as it selects a block that is one line: the
// line and the break after it. Qt's own triple click selects the block; this corrects the selection right after.
class LineTripleClick : public QObject {
public:
    explicit LineTripleClick(QPlainTextEdit* box) : QObject(box), box_(box) {
        setObjectName(QStringLiteral("LineTripleClick"));
        box->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (forwarding_)
            return false;
        if (event->type() == QEvent::MouseButtonDblClick) {
            doubleClick_.start();
            doubleClickAt_ = static_cast<QMouseEvent*>(event)->position();
        } else if (event->type() == QEvent::MouseButtonPress && isTripleClick(static_cast<QMouseEvent*>(event))) {
            doubleClick_.invalidate();
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QScopedValueRollback forwarding(forwarding_, true);
            QCoreApplication::sendEvent(watched, event);
            selectLineAt(at);
            return true;
        }
        return false;
    }

private:
    bool isTripleClick(const QMouseEvent* press) const {
        return press->button() == Qt::LeftButton && doubleClick_.isValid() &&
               doubleClick_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
               (press->position() - doubleClickAt_).manhattanLength() <
                   QGuiApplication::styleHints()->startDragDistance();
    }

    void selectLineAt(QPoint at) {
        const QTextCursor clicked = box_->cursorForPosition(at);
        const QTextBlock block = clicked.block();
        const QString text = block.text();
        if (!text.contains(QChar::LineSeparator))
            return; // Qt's selection of the block is the line's
        const int column = clicked.positionInBlock();
        const qsizetype start = column == 0 ? 0 : text.lastIndexOf(QChar::LineSeparator, column - 1) + 1;
        qsizetype end = text.indexOf(QChar::LineSeparator, column);
        if (end < 0)
            end = text.size();
        QTextCursor line(box_->document());
        line.setPosition(block.position() + int(start));
        // With the break after it, as Qt selects a block; the document's last line has none.
        line.setPosition(std::min(block.position() + int(end) + 1, box_->document()->characterCount() - 1),
                         QTextCursor::KeepAnchor);
        box_->setTextCursor(line);
    }

    QPlainTextEdit* box_;
    QElapsedTimer doubleClick_;
    QPointF doubleClickAt_;
    bool forwarding_ = false; // the press goes to the box itself
};

} // namespace

void showReportText(QPlainTextEdit* box, const QString& text) {
    const qsizetype perBlock = (lineCount(text) + kMostReportBlocks - 1) / kMostReportBlocks;
    QTextDocument* document = box->document();
    document->setUndoRedoEnabled(false);
    // The box lays a changed block out at once, and twice over, when a change keeps the number of blocks. A one-line
    // text replacing a one-line text would keep it: an added block makes its coming a change of the number, and the
    // text is laid out once, as it goes in.
    QTextCursor(document).insertBlock();
    // Before that layout, so that it keeps the glyphs it shapes.
    const QMetaObject::Connection longBlocks =
        QObject::connect(document, &QTextDocument::contentsChange, document,
                         [document](int from, int, int added) { keepShapesOfLongBlocks(document, from, added); });
    document->setPlainText(perBlock == 1 ? text : joinedLines(text, perBlock));
    QObject::disconnect(longBlocks);
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    box->setTextCursor(QTextCursor(document)); // at the start, as setPlainText leaves it: the text went in ahead
    if (perBlock > 1 && !box->findChild<QObject*>(QStringLiteral("LineTripleClick"), Qt::FindDirectChildrenOnly))
        new LineTripleClick(box);
}

QString reportText(const QPlainTextEdit* box) {
    QString text = box->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}

QString readReportFile(const QString& path) {
    std::optional<std::string> bytes;
    try {
        bytes = readFileWithin(systemPath(path), kReportCapacity);
    } catch (const FileError& error) {
        cannotOpen(path, QString::fromStdString(error.what()));
    }
    if (!bytes)
        tooLong();
    return QString::fromStdString(decodeReportFile(*bytes));
}

void writeReportFile(const QString& path, const QString& text) {
    writeNamedFile(
        path, [&] { writeFileAtomically(systemPath(path), encodeReportText(text.toStdString())); });
}

void writeNamedFile(const QString& path, const std::function<void()>& write) {
    try {
        write();
    } catch (const FileError& error) {
        cannotCreate(path, QString::fromStdString(error.what()));
    }
}

bool nameExists(const QString& path) {
    const QFileInfo name(path);
    return name.exists() || name.isSymbolicLink();
}

QString portableFolder(const QString& programFolder, bool portableInstall) {
    return portableInstall && canCreateFilesIn(programFolder) ? programFolder : QString();
}

QString portableFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return portableFolder(programFolder, !installedCopy(programFolder));
}

QString initialSaveFolder(const QString& programFolder, bool portableInstall) {
    const QString own = portableFolder(programFolder, portableInstall);
    return own.isEmpty() ? documentsOrHome() : own;
}

QString initialSaveFolder() {
    const QString own = portableFolder();
    return own.isEmpty() ? documentsOrHome() : own;
}

QString proposedFileName(const QString& mainWindowText) {
#ifdef Q_OS_WIN
    const QString forbidden = QStringLiteral("/\\:<>\"|?*");
    const auto isForbidden = [&forbidden](QChar c) { return c.unicode() < 0x20 || forbidden.contains(c); };
#else
    const QString forbidden = QStringLiteral("/\\:");
    const auto isForbidden = [&forbidden](QChar c) { return c.isNull() || forbidden.contains(c); };
#endif
    QString name = mainWindowText;
    for (QChar& c : name)
        if (isForbidden(c))
            c = QLatin1Char('_');
    return name;
}

QString proposedExportName(const QString& sectionCaption, const QString& extension) {
    const QString name =
        QDir::isAbsolutePath(sectionCaption) ? QFileInfo(sectionCaption).completeBaseName() : sectionCaption;
    return proposedFileName(name) + QLatin1Char('.') + extension;
}

bool runFileDialog(QFileDialog* dialog) {
    // A folder's path typed and confirmed opens the folder in the dialog, which stays open: the list that completed
    // the path has nothing more to offer there. The dialog tells of it only through its model's new root.
    QList<QMetaObject::Connection> opened;
    for (const QFileSystemModel* model : dialog->findChildren<QFileSystemModel*>())
        opened << QObject::connect(model, &QFileSystemModel::rootPathChanged, dialog,
                                   [dialog] { hideCompletionLists(dialog); });
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const bool confirmed = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    for (const QMetaObject::Connection& connection : opened)
        QObject::disconnect(connection);
    hideCompletionLists(dialog);
    if (QWidget* owner = dialog->parentWidget()) {
        owner->window()->activateWindow();
        if (focus && focus->window() == owner->window())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return confirmed;
}

void setDefaultCaption(QFileDialog* dialog) {
    const bool saving = dialog->acceptMode() == QFileDialog::AcceptSave;
    dialog->setWindowTitle(QCoreApplication::translate("QFileDialog", saving ? "Save As" : "Open"));
}

SaveChoice savedFile(QFileDialog* dialog) {
    const QString file = dialog->selectedFiles().constFirst();
    // Qt's own dialog is made of widgets; the system's leaves none.
    if (dialog->findChild<QWidget*>(QStringLiteral("fileNameEdit")))
        return {file, true};
    const QString suffix = dialog->defaultSuffix();
    dialog->setDefaultSuffix(QString());
    const QString given = dialog->selectedFiles().constFirst();
    dialog->setDefaultSuffix(suffix);
    return {file, given == file};
}

bool askToReplace(QFileDialog* dialog, const QString& file) {
    const QString text = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                             .arg(QDir::toNativeSeparators(file));
    // Owned by the window that asked, which gets the keyboard back after it: the dialog is closed by then.
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : dialog;
    return QMessageBox::warning(owner, dialog->windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

QString chooseFileToSave(QFileDialog* dialog) {
    for (;;) {
        if (!runFileDialog(dialog))
            return {};
        const SaveChoice choice = savedFile(dialog);
        if (choice.askedByDialog || !nameExists(choice.file) || askToReplace(dialog, choice.file))
            return choice.file;
        dialog->selectFile(choice.file);
    }
}

} // namespace segmentor::ui
