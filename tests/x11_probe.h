// SPDX-License-Identifier: GPL-3.0-or-later
// The X display as the probe x11_probe.py reads it and types on it: the cursor that it shows, pictures of the screen,
// and keys pressed as the keyboard presses them. The probe is a native program of the build machine, run with its
// python3 (SEGMENTOR_PYTHON3, SEGMENTOR_X11_PROBE), also for a Windows test under Wine, which can read neither the X
// cursor nor the screen. Any thread may ask, also while the user-interface thread waits.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace segmentor::test {

class X11Probe {
public:
    // Wine cannot wait for a native program, which tells its end by a file.
    X11Probe() : started_(QProcess::startDetached(program(), {QStringLiteral(SEGMENTOR_X11_PROBE), nativePath()})) {}
    ~X11Probe() {
        QFile stop(folder_.filePath(QStringLiteral("stop")));
        stop.open(QIODevice::WriteOnly);
        if (!QTest::qWaitFor([this] { return QFile::exists(folder_.filePath(QStringLiteral("stopped"))); }, 5000))
            qWarning("the X probe did not stop");
    }
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    // Whether the probe runs and has read the cursor.
    bool started() const {
        return started_ && QTest::qWaitFor([this] { return !cursor().isEmpty(); });
    }

    // The cursor as XFixes gives it, "<serial> <width>x<height> hot <x>,<y> name <name> pixels <checksum>".
    QString cursor() const {
        QFile file(folder_.filePath(QStringLiteral("cursor.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    // The cursor's shape: its size, hot spot and name. An animated cursor's pictures change; they are left out.
    QString shape() const { return cursor().section(u' ', 1, 5); }

    // The shapes of the arrow and of the wait cursor as the display shows them over the program's windows while the
    // event loop runs; the same when the display would not show the wait cursor.
    struct CursorShapes {
        QString arrow;
        QString wait;
    };
    CursorShapes cursorShapes() const {
        CursorShapes shapes;
        shapes.arrow = settledShape();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        shapes.wait = settledShape();
        QGuiApplication::restoreOverrideCursor();
        if (settledShape() != shapes.arrow)
            shapes.wait = shapes.arrow;
        return shapes;
    }

    // Writes a picture of the whole screen to `path`.
    bool screenshot(const QString& path) const {
        const QString shot = folder_.filePath(QStringLiteral("shot.png"));
        QFile::remove(shot);
        QFile::remove(path);
        return ask(QStringLiteral("shot.request"), {}) && QFile::exists(shot) && QFile::copy(shot, path);
    }

    // Presses and releases the key of an X key symbol ("7", "Escape") on the display's keyboard.
    bool pressKey(const QString& keysym) const { return ask(QStringLiteral("key.request"), keysym.toUtf8()); }

private:
    static QString program() {
        const QString python = QStringLiteral(SEGMENTOR_PYTHON3);
#ifdef Q_OS_WIN
        return QStringLiteral("Z:") + QDir::toNativeSeparators(python); // the Unix root is drive Z:
#else
        return python;
#endif
    }

    QString nativePath() const {
        const QString path = QDir(folder_.path()).absolutePath();
#ifdef Q_OS_WIN
        return path.mid(2); // a folder beside the test, on drive Z:
#else
        return path;
#endif
    }

    // The shape once it has stayed the same for half a second (X and Wine may show a stand-in for a moment before the
    // cursor of the theme), within three seconds.
    QString settledShape() const {
        QString settled = shape();
        for (int same = 0, rounds = 0; same < 5 && rounds < 30; ++rounds) {
            QTest::qWait(100);
            const QString now = shape();
            same = now == settled ? same + 1 : 0;
            settled = now;
        }
        return settled;
    }

    // Puts a request for the probe and waits until it has done it.
    bool ask(const QString& name, const QByteArray& content) const {
        QFile request(folder_.filePath(name));
        if (!request.open(QIODevice::WriteOnly) || request.write(content) != content.size())
            return false;
        request.close();
        for (int i = 0; i < 200 && request.exists(); ++i)
            QThread::msleep(25);
        return !request.exists();
    }

    QTemporaryDir folder_{QCoreApplication::applicationDirPath() + QStringLiteral("/x11probe-XXXXXX")};
    bool started_;
};

} // namespace segmentor::test
