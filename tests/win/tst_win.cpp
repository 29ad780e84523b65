// SPDX-License-Identifier: GPL-3.0-or-later
#include "win/system_message.h"
#include "win/utf16.h"

#include <QRegularExpression>
#include <QTest>

#include <string>

#include <windows.h>

using namespace segmentor::win;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::wstring)

class TstWin : public QObject {
    Q_OBJECT

private slots:
    // UTF-8 and UTF-16 of the same texts, each way; what is not valid becomes U+FFFD and the rest stays.
    void toUtf16_data() {
        QTest::addColumn<std::string>("utf8");
        QTest::addColumn<std::wstring>("utf16");
        QTest::newRow("empty") << std::string() << std::wstring();
        QTest::newRow("ASCII") << std::string("D 530 mm") << std::wstring(L"D 530 mm");
        QTest::newRow("Cyrillic") << std::string("\xD0\x9E\xD1\x82\xD0\xB2\xD0\xBE\xD0\xB4 \xD1\x91")
                                  << std::wstring(L"\u041E\u0442\u0432\u043E\u0434 \u0451");
        QTest::newRow("astral") << std::string("a\xF0\x9F\x98\x80z") << std::wstring(L"a\xD83D\xDE00z");
        QTest::newRow("bad byte") << std::string("a\xFFz") << std::wstring(L"a\xFFFDz");
        QTest::newRow("cut sequence") << std::string("a\xD0") << std::wstring(L"a\xFFFD");
        QTest::newRow("lone continuation") << std::string("\x80z") << std::wstring(L"\xFFFDz");
        QTest::newRow("zero byte") << std::string("a\0z", 3) << std::wstring(L"a\0z", 3);
    }
    void toUtf16() {
        QFETCH(std::string, utf8);
        QFETCH(std::wstring, utf16);
        QCOMPARE(segmentor::win::toUtf16(utf8), utf16);
    }

    void toUtf16InCodePage_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<unsigned>("codePage");
        QTest::addColumn<std::wstring>("utf16");
        QTest::newRow("1251") << std::string("\xCF\xF0\xE8\xE2\xE5\xF2 \xB8") << 1251u
                              << std::wstring(L"\u041F\u0440\u0438\u0432\u0435\u0442 \u0451");
        QTest::newRow("1251 ASCII") << std::string("mm") << 1251u << std::wstring(L"mm");
        QTest::newRow("UTF-8 by name") << std::string("\xD0\x96") << kUtf8CodePage << std::wstring(L"\u0416");
    }
    void toUtf16InCodePage() {
        QFETCH(std::string, bytes);
        QFETCH(unsigned, codePage);
        QFETCH(std::wstring, utf16);
        QCOMPARE(segmentor::win::toUtf16(bytes, codePage), utf16);
    }

    void toUtf8_data() {
        QTest::addColumn<std::wstring>("utf16");
        QTest::addColumn<std::string>("utf8");
        QTest::newRow("empty") << std::wstring() << std::string();
        QTest::newRow("ASCII") << std::wstring(L"D 530 mm") << std::string("D 530 mm");
        QTest::newRow("Cyrillic") << std::wstring(L"\u041E\u0442\u0432\u043E\u0434 \u0451")
                                  << std::string("\xD0\x9E\xD1\x82\xD0\xB2\xD0\xBE\xD0\xB4 \xD1\x91");
        QTest::newRow("astral") << std::wstring(L"a\xD83D\xDE00z") << std::string("a\xF0\x9F\x98\x80z");
        QTest::newRow("lone high surrogate") << std::wstring(L"a\xD83Dz") << std::string("a\xEF\xBF\xBDz");
        QTest::newRow("lone low surrogate") << std::wstring(L"a\xDE00z") << std::string("a\xEF\xBF\xBDz");
        QTest::newRow("high surrogate at the end") << std::wstring(L"a\xD83D") << std::string("a\xEF\xBF\xBD");
        QTest::newRow("surrogates swapped") << std::wstring(L"\xDE00\xD83D") << std::string("\xEF\xBF\xBD\xEF\xBF\xBD");
        QTest::newRow("zero unit") << std::wstring(L"a\0z", 3) << std::string("a\0z", 3);
    }
    void toUtf8() {
        QFETCH(std::wstring, utf16);
        QFETCH(std::string, utf8);
        QCOMPARE(segmentor::win::toUtf8(utf16), utf8);
    }

    // The system's own text, as FormatMessageW gives it in the system's choice of language, without the line break
    // that ends it.
    void systemMessageIsTheSystems_data() {
        QTest::addColumn<unsigned long>("code");
        QTest::newRow("file not found") << (unsigned long)ERROR_FILE_NOT_FOUND;
        QTest::newRow("access denied") << (unsigned long)ERROR_ACCESS_DENIED;
        QTest::newRow("HRESULT") << (unsigned long)E_OUTOFMEMORY;
    }
    void systemMessageIsTheSystems() {
        QFETCH(unsigned long, code);
        wchar_t buffer[1024];
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                            DWORD(code), 0, buffer, DWORD(std::size(buffer)), nullptr);
        const QString own = QString::fromWCharArray(buffer, int(length));
        QVERIFY(own.endsWith(QLatin1String("\r\n")));
        const std::string message = systemMessage(code);
        QVERIFY(!message.empty());
        QCOMPARE(QString::fromStdString(message), QString(own).remove(QRegularExpression(QStringLiteral("[\r\n ]+$"))));
        QVERIFY(message.back() != '\n' && message.back() != '\r' && message.back() != ' ');
    }

    // A code that the system has no text for gives an empty text, for the caller's own words.
    void unknownCodeHasNoMessage_data() {
        QTest::addColumn<unsigned long>("code");
        QTest::newRow("unused Win32 code") << 0x0000FFFFul;
        QTest::newRow("moniker not running") << (unsigned long)MK_E_UNAVAILABLE;
    }
    void unknownCodeHasNoMessage() {
        QFETCH(unsigned long, code);
        QCOMPARE(systemMessage(code), std::string());
    }
};

QTEST_GUILESS_MAIN(TstWin)
#include "tst_win.moc"
