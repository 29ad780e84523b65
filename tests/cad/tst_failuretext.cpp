// SPDX-License-Identifier: GPL-3.0-or-later
// How an error shows a text from the other side of a call: shownText of the shared failure texts, which both
// automations use.
#include "cad/automation.h"
#include "cad/failure_text.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace segmentor::cad;

namespace {

// Turns a QString into the UTF-16 view that shownText reads and its UTF-8 result back into a
// QString, so that the table of texts can be written and compared in Qt's own type. The table
// pairs a raw text with the form expected on screen, and its test slot runs each row through this
// helper. The other slots need no such conversion of their input: they compare the message that a
// thrown timeout carries, and the text for a launch that failed, with the Russian wording.
QString shown(const QString& text) {
    return QString::fromStdString(shownText(std::u16string_view(QStringView(text).utf16(), std::size_t(text.size()))));
}

const QString kEllipsis = QStringLiteral("\u2026");

} // namespace

class TestFailureText : public QObject {
    Q_OBJECT

private slots:
    void shownText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString a500(500, u'a');
        QTest::newRow("plain") << "Unknown command"
                               << "Unknown command";
        QTest::newRow("trailing blanks, controls and full stops go") << "Disk full. \r\n."
                                                                     << "Disk full";
        QTest::newRow("nothing but those") << " .\t\r\n"
                                           << "";
        QTest::newRow("escape") << "a\x1b[2Jb"
                                << "a\\x1B[2Jb";
        QTest::newRow("tab") << "a\tb"
                             << "a\\x09b";
        QTest::newRow("line feed and carriage return") << "one\r\ntwo"
                                                       << "one\\x0D\\x0Atwo";
        QTest::newRow("delete and a C1 control") << QString::fromUtf16(u"a\u007fb\u009bc") << "a\\x7Fb\\x9Bc";
        QTest::newRow("right-to-left override") << QString::fromUtf16(u"file \u202Etxt.exe") << "file \\u202Etxt.exe";
        QTest::newRow("every direction control")
            << QString::fromUtf16(u"\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069x")
            << "\\u061C\\u200E\\u200F\\u202A\\u202B\\u202C\\u202D\\u202E\\u2066\\u2067\\u2068\\u2069x";
        QTest::newRow("Cyrillic and a character beyond 16 bits")
            << QString::fromUtf16(u"Ошибка \U0001F600") << QString::fromUtf16(u"Ошибка \U0001F600");
        QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + u'x' << QString::fromUtf16(u"\uFFFDx");
        QTest::newRow("500 characters stay whole") << a500 << a500;
        QTest::newRow("501 are cut") << a500 + u'b' << a500 + kEllipsis;
        // The tab would become the four characters \x09, and 498 + 4 = 502 passes the bound of
        // 500, so the whole escape goes and the cut falls at 498.
        QTest::newRow("no escape is cut in two") << QString(498, u'a') + u"\tb"_s << QString(498, u'a') + kEllipsis;
        // 499 letters and the pair make 501 UTF-16 units but 500 characters, so the pair stays
        // whole and only the b is cut.
        QTest::newRow("no pair is cut in two") << QString(499, u'a') + QString::fromUtf16(u"\U0001F600b")
                                               << QString(499, u'a') + QString::fromUtf16(u"\U0001F600") + kEllipsis;
        QTest::newRow("5 MB") << QString(5'000'000, u'x') + u"\x1b"_s << QString(500, u'x') + kEllipsis;
    }
    void shownText() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // The fetched variable hides the helper of the same name, hence the leading colons.
        QCOMPARE(::shown(text), shown);
    }

    // The timeout names its time in seconds, a part of a second after a decimal comma, and is an error of its own.
    void timeout_data() {
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole seconds") << 10000 << "Автокад не ответил за 10 с";
        QTest::newRow("one second") << 1000 << "Автокад не ответил за 1 с";
        QTest::newRow("two minutes") << 120000 << "Автокад не ответил за 120 с";
        QTest::newRow("tenths") << 300 << "Автокад не ответил за 0,3 с";
        QTest::newRow("a second and a half") << 1500 << "Автокад не ответил за 1,5 с";
        // Zeros inside the fraction stay and those at its end go: 2050 ms is 2,050 s and is shown
        // as 2,05.
        QTest::newRow("hundredths") << 2050 << "Автокад не ответил за 2,05 с";
        QTest::newRow("one millisecond") << 1 << "Автокад не ответил за 0,001 с";
    }
    void timeout() {
        QFETCH(int, timeoutMs);
        QFETCH(QString, text);
        try {
            // Thrown here and caught by its base class, as a caller that handles AutomationError
            // in general would meet it.
            throw AutomationTimeout(timeoutMs);
        } catch (const AutomationError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), text);
        }
    }

    void launchFailure() {
        QCOMPARE(QString::fromStdString(launchFailureText("No such file or directory")),
                 QStringLiteral("Не удалось запустить Автокад: No such file or directory"));
    }
};

QTEST_GUILESS_MAIN(TestFailureText)
#include "tst_failuretext.moc"
