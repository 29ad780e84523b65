// SPDX-License-Identifier: GPL-3.0-or-later
// The log that the COM test server (com_test_server.cpp) writes into its folder, as the tests read it: one line an
// event, "<process id> <event>", texts escaped as escaped() does.
#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <windows.h>

namespace segmentor::cad::test {

class ComServerLog {
public:
    explicit ComServerLog(const QString& folder) : path_(QDir(folder).filePath(QStringLiteral("log.txt"))) {}

    QStringList lines() const {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The events in order, without the process identifiers; with a kind, only the events of that kind.
    QStringList events(const QString& kind = {}) const {
        QStringList found;
        for (const QString& line : lines()) {
            const QString event = line.section(u' ', 1);
            if (kind.isEmpty() || event.section(u' ', 0, 0) == kind)
                found << event;
        }
        return found;
    }

    // The processes of the servers that have started so far.
    QList<DWORD> servers() const {
        QList<DWORD> found;
        for (const QString& line : lines())
            if (line.section(u' ', 1, 1) == u"start")
                found << DWORD(line.section(u' ', 0, 0).toULong());
        return found;
    }

    // The thread of a server's message loop.
    DWORD threadOf(DWORD server) const {
        for (const QString& line : lines())
            if (line.section(u' ', 0, 0).toULong() == server && line.section(u' ', 1, 1) == u"start")
                return DWORD(line.section(u' ', 2, 2).toULong());
        return 0;
    }

    // A text as the server writes it.
    static QString escaped(const QString& text) {
        QString out;
        for (const QChar c : text)
            if (c == u'\\')
                out += QStringLiteral("\\\\");
            else if (c == u'\r')
                out += QStringLiteral("\\r");
            else if (c == u'\n')
                out += QStringLiteral("\\n");
            else if (c == u'\t')
                out += QStringLiteral("\\t");
            else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        return out;
    }

private:
    QString path_;
};

} // namespace segmentor::cad::test
