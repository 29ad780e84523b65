// SPDX-License-Identifier: GPL-3.0-or-later
// The text utilities: the one UTF-8 decoder, the validity check built on it and the escaper that every message
// shows a given text with.
#include "calc/utf8.h"

#include <QtTest>

#include <string>

using segmentor::DecodedCharacter;
using segmentor::decodeUtf8;
using segmentor::escapedText;
using segmentor::hasControlCharacter;
using segmentor::isValidUtf8;

namespace {

constexpr uint kFffd = 0xFFFD;

std::string bytesOf(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

} // namespace

class TestUtf8 : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void escaped_data();
    void escaped();
    void controlCharacters_data();
    void controlCharacters();
};

void TestUtf8::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<uint>>("codes");  // the code point of each character read
    QTest::addColumn<QList<int>>("lengths"); // and its bytes
    QTest::addColumn<bool>("valid");

    QTest::newRow("ASCII") << QByteArray("A") << QList<uint>{'A'} << QList<int>{1} << true;
    QTest::newRow("zero") << QByteArray("\0", 1) << QList<uint>{0} << QList<int>{1} << true;
    QTest::newRow("two bytes") << QByteArray("Ш") << QList<uint>{0x0428} << QList<int>{2} << true;
    QTest::newRow("three bytes") << QByteArray("\xe2\x80\xae") << QList<uint>{0x202E} << QList<int>{3} << true;
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << QList<uint>{0x1F600} << QList<int>{4} << true;
    QTest::newRow("lowest of two bytes") << QByteArray("\xc2\x80") << QList<uint>{0x80} << QList<int>{2} << true;
    QTest::newRow("lowest of three bytes") << QByteArray("\xe0\xa0\x80") << QList<uint>{0x800} << QList<int>{3} << true;
    QTest::newRow("lowest of four bytes")
        << QByteArray("\xf0\x90\x80\x80") << QList<uint>{0x10000} << QList<int>{4} << true;
    QTest::newRow("U+10FFFF") << QByteArray("\xf4\x8f\xbf\xbf") << QList<uint>{0x10FFFF} << QList<int>{4} << true;
    QTest::newRow("below the surrogates") << QByteArray("\xed\x9f\xbf") << QList<uint>{0xD7FF} << QList<int>{3} << true;
    QTest::newRow("above the surrogates") << QByteArray("\xee\x80\x80") << QList<uint>{0xE000} << QList<int>{3} << true;
    QTest::newRow("U+FFFD itself") << QByteArray("\xef\xbf\xbd") << QList<uint>{kFffd} << QList<int>{3} << true;
    QTest::newRow("stray continuation byte") << QByteArray("\x80") << QList<uint>{kFffd} << QList<int>{1} << false;
    QTest::newRow("overlong, 2 bytes") << QByteArray("\xc0\xaf") << QList<uint>{kFffd, kFffd} << QList<int>{1, 1}
                                       << false;
    QTest::newRow("overlong, 3 bytes") << QByteArray("\xe0\x80\xaf") << QList<uint>{kFffd, kFffd, kFffd}
                                       << QList<int>{1, 1, 1} << false;
    QTest::newRow("overlong, 4 bytes") << QByteArray("\xf0\x80\x80\xaf") << QList<uint>{kFffd, kFffd, kFffd, kFffd}
                                       << QList<int>{1, 1, 1, 1} << false;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QList<uint>{kFffd, kFffd, kFffd} << QList<int>{1, 1, 1}
                               << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QList<uint>{kFffd, kFffd, kFffd, kFffd}
                                     << QList<int>{1, 1, 1, 1} << false;
    QTest::newRow("lead byte beyond Unicode")
        << QByteArray("\xf5\x80") << QList<uint>{kFffd, kFffd} << QList<int>{1, 1} << false;
    QTest::newRow("0xFF") << QByteArray("\xff") << QList<uint>{kFffd} << QList<int>{1} << false;
    QTest::newRow("cut at the end") << QByteArray("\xf0\x9f\x98") << QList<uint>{kFffd} << QList<int>{3} << false;
    QTest::newRow("cut before a letter") << QByteArray("\xe2\x82"
                                                       "A")
                                         << QList<uint>{kFffd, 'A'} << QList<int>{2, 1} << false;
    QTest::newRow("lead byte alone") << QByteArray("\xd0") << QList<uint>{kFffd} << QList<int>{1} << false;
    // Unicode's own example of replacing maximal subparts: a, three cut sequences, b, a stray byte, c, two, d.
    QTest::newRow("maximal subparts") << QByteArray("\x61\xf1\x80\x80\xe1\x80\xc2\x62\x80\x63\x80\xbf\x64")
                                      << QList<uint>{'a', kFffd, kFffd, kFffd, 'b', kFffd, 'c', kFffd, kFffd, 'd'}
                                      << QList<int>{1, 3, 2, 1, 1, 1, 1, 1, 1, 1} << false;
}

// Each valid sequence reads as its code point; each malformed one as U+FFFD over its longest valid beginning.
void TestUtf8::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<uint>, codes);
    QFETCH(QList<int>, lengths);
    QFETCH(bool, valid);
    const std::string text = bytesOf(bytes);
    QList<uint> readCodes;
    QList<int> readLengths;
    bool allValid = true;
    for (std::size_t at = 0; at < text.size();) {
        const DecodedCharacter c = decodeUtf8(text, at);
        readCodes << uint(c.code);
        readLengths << int(c.length);
        allValid = allValid && c.valid;
        at += c.length;
    }
    QCOMPARE(readCodes, codes);
    QCOMPARE(readLengths, lengths);
    QCOMPARE(allValid, valid);
    QCOMPARE(isValidUtf8(text), valid);
}

void TestUtf8::escaped_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qlonglong>("limit"); // -1: none
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("plain") << QByteArray("Unknown command") << -1LL << QByteArray("Unknown command");
    QTest::newRow("Cyrillic and beyond 16 bits")
        << QByteArray("Ошибка \xf0\x9f\x98\x80") << -1LL << QByteArray("Ошибка \xf0\x9f\x98\x80");
    QTest::newRow("zero") << QByteArray("a\0b", 3) << -1LL << QByteArray("a\\x00b");
    QTest::newRow("escape sequence") << QByteArray("a\x1b[2Jb") << -1LL << QByteArray("a\\x1B[2Jb");
    QTest::newRow("tab, CR, LF") << QByteArray("a\tb\r\n") << -1LL << QByteArray("a\\x09b\\x0D\\x0A");
    QTest::newRow("unit separator") << QByteArray("\x1f") << -1LL << QByteArray("\\x1F");
    QTest::newRow("delete") << QByteArray("a\x7f") << -1LL << QByteArray("a\\x7F");
    QTest::newRow("C1 controls") << QByteArray("\xc2\x80\xc2\x9b\xc2\x9f") << -1LL << QByteArray("\\x80\\x9B\\x9F");
    QTest::newRow("no-break space stays") << QByteArray("\xc2\xa0") << -1LL << QByteArray("\xc2\xa0");
    QTest::newRow("right-to-left override")
        << QByteArray("file \xe2\x80\xaetxt.exe") << -1LL << QByteArray("file \\u202Etxt.exe");
    QTest::newRow("every direction control")
        << QByteArray("\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069x") << -1LL
        << QByteArray("\\u061C\\u200E\\u200F\\u202A\\u202B\\u202C\\u202D\\u202E\\u2066\\u2067\\u2068\\u2069x");
    QTest::newRow("their neighbours stay") << QByteArray("\u061B\u200D\u2029\u202F\u2065\u206A") << -1LL
                                           << QByteArray("\u061B\u200D\u2029\u202F\u2065\u206A");
    QTest::newRow("stray byte") << QByteArray("1\xff") << -1LL << QByteArray("1\\xFF");
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << -1LL << QByteArray("\\xC0\\xAF");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << -1LL << QByteArray("\\xED\\xA0\\x80");
    QTest::newRow("cut sequence before a letter") << QByteArray("\xe2\x82"
                                                                "A")
                                                  << -1LL << QByteArray("\\xE2\\x82A");
    QTest::newRow("an escaped text stays") << QByteArray("\\x1B\\u202E") << -1LL << QByteArray("\\x1B\\u202E");
    QTest::newRow("within the limit") << QByteArray("abcde") << 5LL << QByteArray("abcde");
    QTest::newRow("beyond the limit") << QByteArray("abcdef") << 5LL << QByteArray("abcde\xe2\x80\xa6");
    QTest::newRow("an escape counts its characters")
        << QByteArray("abc\td") << 7LL << QByteArray("abc\\x09\xe2\x80\xa6");
    QTest::newRow("no escape is cut in two") << QByteArray("abc\td") << 6LL << QByteArray("abc\xe2\x80\xa6");
    QTest::newRow("a direction control's escape counts six")
        << QByteArray("a\u202E") << 6LL << QByteArray("a\xe2\x80\xa6");
    QTest::newRow("a malformed byte's escape counts four") << QByteArray("a\xff") << 5LL << QByteArray("a\\xFF");
    QTest::newRow("a character beyond 16 bits counts one") << QByteArray("aaaa\xf0\x9f\x98\x80"
                                                                         "b")
                                                           << 5LL << QByteArray("aaaa\xf0\x9f\x98\x80\xe2\x80\xa6");
    QTest::newRow("nothing shown") << QByteArray("a") << 0LL << QByteArray("\xe2\x80\xa6");
    QTest::newRow("empty") << QByteArray() << 0LL << QByteArray();
}

void TestUtf8::escaped() {
    QFETCH(QByteArray, text);
    QFETCH(qlonglong, limit);
    QFETCH(QByteArray, shown);
    const std::string bytes = bytesOf(text);
    const std::string result = limit < 0 ? escapedText(bytes) : escapedText(bytes, std::size_t(limit));
    QCOMPARE(QByteArray::fromStdString(result), shown);
}

void TestUtf8::controlCharacters_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("control");

    QTest::newRow("plain") << QByteArray("Сегмент 1") << false;
    QTest::newRow("tab") << QByteArray("a\tb") << true;
    QTest::newRow("delete") << QByteArray("\x7f") << true;
    QTest::newRow("C1 control") << QByteArray("\xc2\x9b") << true;
    QTest::newRow("a malformed byte is none") << QByteArray("\x9b") << false;
    QTest::newRow("a direction control is none") << QByteArray("\u202E") << false;
}

// The check that refuses a title or a batch field with a control character.
void TestUtf8::controlCharacters() {
    QFETCH(QByteArray, text);
    QFETCH(bool, control);
    QCOMPARE(hasControlCharacter(bytesOf(text)), control);
}

QTEST_GUILESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
