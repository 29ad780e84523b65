// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/report_file.h"
#include "expected_report.h"

#include <QtTest>

#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

using namespace std::string_view_literals;
using segmentor::decodeReportFile;
using segmentor::encodeReportLines;
using segmentor::encodeReportText;

namespace {

// The characters of the bytes 0x80 to 0xFF, sixteen to a row, as the code page's chart shows them; the unassigned
// 0x98 stands for U+0098. 0xA0 is the no-break space and 0xAD the soft hyphen.
constexpr std::u16string_view kUpperHalf = u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"
                                           u"ђ‘’“”•–—\u0098™љ›њќћџ"
                                           u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"
                                           u"°±Ііґµ¶·ё№є»јЅѕї"
                                           u"АБВГДЕЖЗИЙКЛМНОП"
                                           u"РСТУФХЦЧШЩЪЫЬЭЮЯ"
                                           u"абвгдежзийклмноп"
                                           u"рстуфхцчшщъыьэюя";
// The lookups below need exactly eight rows of sixteen UTF-16 units: a character's index plus 0x80
// is its byte, so one dropped or doubled character would shift every byte after it.
static_assert(kUpperHalf.size() == 128);

// Below 0x80 the code page, Latin-1 and ASCII agree, so only the upper half needs the chart. Byte
// 0xC0 gives index 64, the first character of the fifth row, the Cyrillic А.
QChar characterOf(unsigned char byte) {
    return byte < 0x80 ? QChar::fromLatin1(char(byte)) : QChar(kUpperHalf[byte - 0x80]);
}

// `text` in code page 1251 by the chart above; the test stops at a character the chart does not hold.
QByteArray chartBytes(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            continue;
        }
        // The reverse of characterOf: the euro sign is found at index 8 and becomes 0x88. U+0098
        // is found too, so the unassigned byte also survives the way back.
        const auto at = kUpperHalf.find(c.unicode());
        if (at == std::u16string_view::npos)
            qFatal("U+%04X is not in the chart of the test", unsigned(c.unicode()));
        out += char(0x80 + at);
    }
    return out;
}

// Bytes read by the chart above, as UTF-8.
QByteArray chartText(const QByteArray& bytes) {
    QString text;
    for (const char byte : bytes)
        text += characterOf(static_cast<unsigned char>(byte));
    return text.toUtf8();
}

// The length comes from the view and not from a terminator, so zero bytes stay in. The bytes are
// copied, which lets callers pass a temporary string returned by the functions under test.
QByteArray bytesOf(std::string_view s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

// toStdString gives UTF-8, the encoding in which the tests hand text to the encoder.
std::vector<std::string> stdLines(const QStringList& lines) {
    std::vector<std::string> out;
    for (const QString& line : lines)
        out.push_back(line.toStdString());
    return out;
}

// Every byte but zero, CR and LF, in lines of 32 ended by CR LF.
QByteArray everyByte() {
    QByteArray out;
    for (int byte = 1; byte < 256; ++byte) {
        // CR and LF are left out because a lone one would come back as CR LF and the file would no
        // longer match byte for byte; zero is left out because reading ends there.
        if (byte != '\r' && byte != '\n')
            out += char(byte);
        // True after 31, 63 and so on up to 255, so the last line is closed as well. The result is
        // 253 single bytes and eight breaks, 269 bytes in all.
        if (byte % 32 == 31)
            out += "\r\n";
    }
    return out;
}

} // namespace

// QtTest runs each slot ending in _data first and then calls the slot of the same name once for
// every row it added, so the two names must stay paired. Expected values come from the chart or
// from literals, never from the functions under test, so a wrong table there cannot confirm
// itself.
class TestReportFile : public QObject {
    Q_OBJECT

private slots:
    void upperBytes_data();
    void upperBytes();
    void roundTrip_data();
    void roundTrip();
    void lineBreaks_data();
    void lineBreaks();
    void zeroByte_data();
    void zeroByte();
    void unmappable_data();
    void unmappable();
    void reportLines_data();
    void reportLines();
};

void TestReportFile::upperBytes_data() {
    // The column name and type here must match the QFETCH in the test slot, which looks the value
    // up by name at run time.
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<QByteArray>("character"); // UTF-8

    // The counter is an int because an unsigned char would wrap to zero before reaching 0x100 and
    // the loop would not end.
    for (int byte = 0x80; byte < 0x100; ++byte)
        QTest::addRow("0x%02X", byte) << QByteArray(1, char(byte))
                                      << QString(characterOf(static_cast<unsigned char>(byte))).toUtf8();
}

void TestReportFile::upperBytes() {
    QFETCH(QByteArray, byte);
    QFETCH(QByteArray, character);

    // Each byte is checked alone and in both directions, so a failure names the exact byte through
    // its row, such as 0xA8.
    QCOMPARE(bytesOf(decodeReportFile(byte.toStdString())), character);
    QCOMPARE(bytesOf(encodeReportText(character.toStdString())), byte);
}

void TestReportFile::roundTrip_data() {
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("every byte but zero") << everyByte();
    QTest::newRow("default report") << chartBytes(
        segmentor::test::defaultReportLines(u"Сегментор - [Участок 1]"_s).join(u"\r\n"_s) + u"\r\n"_s);
    QTest::newRow("no break at the end") << chartBytes(u"Текст расчета"_s);
    QTest::newRow("breaks only") << QByteArray("\r\n\r\n");
    QTest::newRow("empty") << QByteArray();
}

// A file without zero bytes whose breaks are CR LF reads as the chart says and is written back byte for byte.
void TestReportFile::roundTrip() {
    QFETCH(QByteArray, file);

    const std::string text = decodeReportFile(file.toStdString());
    // The text in between is checked too: two errors that cancel out, such as the same pair of
    // characters swapped in both directions, would pass the comparison of the files alone.
    QCOMPARE(bytesOf(text), chartText(file));
    QCOMPARE(bytesOf(encodeReportText(text)), file);
}

void TestReportFile::lineBreaks_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected"); // the same with CR LF as every break

    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
    QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("a\r\nb");
    QTest::newRow("lone LF") << QByteArray("a\nb") << QByteArray("a\r\nb");
    // One of each kind of break: the CR LF after c must stay one break, while the others each gain
    // the byte they lack.
    QTest::newRow("mixed") << QByteArray("a\rb\nc\r\nd\n") << QByteArray("a\r\nb\r\nc\r\nd\r\n");
    QTest::newRow("CR first") << QByteArray("\rab") << QByteArray("\r\nab");
    QTest::newRow("LF first") << QByteArray("\nab") << QByteArray("\r\nab");
    QTest::newRow("CR last") << QByteArray("ab\r") << QByteArray("ab\r\n");
    QTest::newRow("LF last") << QByteArray("ab\n") << QByteArray("ab\r\n");
    // The first CR is not followed by LF and counts as a break of its own; the second joins the
    // LF. That makes two breaks, not one or three.
    QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << QByteArray("a\r\n\r\nb");
    // Only the order CR, LF forms a pair, so LF followed by CR is two breaks.
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb");
    QTest::newRow("two LF") << QByteArray("a\n\nb") << QByteArray("a\r\n\r\nb");
    // Read from the left this is LF, CR LF, CR, CR: four breaks out of five bytes.
    QTest::newRow("breaks only") << QByteArray("\n\r\n\r\r") << QByteArray("\r\n\r\n\r\n\r\n");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Each lone break grows by a byte, beyond the few bytes of slack that the writing may use: a size bound that
    // forgets one kind of break writes past the end of the string, and even without a sanitizer its tail is then
    // wrong, so the whole result is compared.
    QTest::newRow("four LF") << QByteArray("\n\n\n\n") << QByteArray("\r\n\r\n\r\n\r\n");
    QTest::newRow("LF at both ends") << QByteArray("\nab\ncd\nef\n") << QByteArray("\r\nab\r\ncd\r\nef\r\n");
    QTest::newRow("LF after every letter") << QByteArray("a\n").repeated(40) << QByteArray("a\r\n").repeated(40);
    // The worst case for size: every byte doubles, from 100000 to 200000.
    QTest::newRow("LF only, long") << QByteArray(100000, '\n') << QByteArray("\r\n").repeated(100000);
    QTest::newRow("CR only, long") << QByteArray(100000, '\r') << QByteArray("\r\n").repeated(100000);
    QTest::newRow("long lines with LF") << QByteArray("434,9\n").repeated(20000)
                                        << QByteArray("434,9\r\n").repeated(20000);
}

// Reading and writing treat the breaks alike; ASCII is the same bytes in both encodings.
void TestReportFile::lineBreaks() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);

    QCOMPARE(bytesOf(decodeReportFile(text.toStdString())), expected);
    QCOMPARE(bytesOf(encodeReportText(text.toStdString())), expected);
}

void TestReportFile::zeroByte_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("text"); // UTF-8

    // The sv suffix keeps the length of the literal; built from a plain C string, the array would
    // end at the first zero and the case would test nothing.
    QTest::newRow("inside") << bytesOf("ab\0cd"sv) << QByteArray("ab");
    QTest::newRow("first") << bytesOf("\0abc"sv) << QByteArray();
    QTest::newRow("alone") << bytesOf("\0"sv) << QByteArray();
    QTest::newRow("last") << bytesOf("ab\0"sv) << QByteArray("ab");
    QTest::newRow("two") << bytesOf("a\0b\0c"sv) << QByteArray("a");
    QTest::newRow("after a letter") << bytesOf("\xC0\0\xC1"sv) << QByteArray("А");
    // The CR is the last character before the zero, so it is a lone break and gets its LF. The LF
    // behind the zero is not read and must not be paired with it.
    QTest::newRow("between CR and LF") << bytesOf("a\r\0\n"sv) << QByteArray("a\r\n");
}

void TestReportFile::zeroByte() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, text);

    // Only reading is checked, since what follows the zero is dropped and the file cannot be
    // rebuilt from the text.
    QCOMPARE(bytesOf(decodeReportFile(file.toStdString())), text);
}

void TestReportFile::unmappable_data() {
    QTest::addColumn<QByteArray>("text"); // UTF-8, or not
    QTest::addColumn<QByteArray>("file");

    // Not ASCII, but the code page has it, so it must become 0x88 and not a question mark.
    QTest::newRow("euro sign") << QByteArray("5 €") << QByteArray("5 \x88");
    QTest::newRow("CJK") << QByteArray("Лист 中 x") << QByteArray("\xCB\xE8\xF1\xF2 ? x");
    // Four bytes in UTF-8 and two units in UTF-16, yet one character, so one question mark.
    QTest::newRow("emoji") << QByteArray("a😀b") << QByteArray("a?b");
    QTest::newRow("Latin letter") << QByteArray("é") << QByteArray("?");
    // The code point U+0081 is not the byte 0x81, which stands for Ѓ; passing the number through
    // would change the character.
    QTest::newRow("C1 control") << QByteArray("\u0081") << QByteArray("?");
    QTest::newRow("replacement character") << QByteArray("\uFFFD") << QByteArray("?");
    QTest::newRow("continuation byte alone") << QByteArray("a\x80") << QByteArray("a?");
    QTest::newRow("cut at the end") << QByteArray("a\xD0") << QByteArray("a?");
    // The literal is split because a is a hex digit and would otherwise be taken into the \xD0
    // escape. The letter must survive: a cut sequence may not swallow the byte that ends it.
    QTest::newRow("cut before ASCII") << QByteArray("\xD0"
                                                    "a")
                                      << QByteArray("?a");
    QTest::newRow("cut before a line break") << QByteArray("\xD0\n") << QByteArray("?\r\n");
    // E2 82 is a valid beginning of a sequence and gives one question mark as a whole; D0 90 then
    // starts afresh as А, byte 0xC0.
    QTest::newRow("three bytes cut after two") << QByteArray("\xE2\x82\xD0\x90") << QByteArray("?\xC0");
    QTest::newRow("four bytes cut after three") << QByteArray("\xF0\x9F\x98") << QByteArray("?");
    // C0 can never start a valid sequence, so it is replaced alone, and the 80 left over is a
    // stray continuation byte: two question marks. The longer overlong forms likewise give one per
    // byte, because their second byte is already outside the range allowed after the lead.
    QTest::newRow("overlong two bytes") << QByteArray("\xC0\x80") << QByteArray("??");
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\x80") << QByteArray("???");
    QTest::newRow("overlong four bytes") << QByteArray("\xF0\x80\x80\x80") << QByteArray("????");
    QTest::newRow("overlong two bytes, largest") << QByteArray("\xC1\xBF") << QByteArray("??");
    QTest::newRow("overlong three bytes, largest") << QByteArray("\xE0\x9F\xBF") << QByteArray("???");
    QTest::newRow("overlong four bytes, largest") << QByteArray("\xF0\x8F\xBF\xBF") << QByteArray("????");
    // The overlong form of zero must neither end the text nor write a zero byte, and the letters
    // on both sides must come through.
    QTest::newRow("overlong zero between letters")
        << QByteArray("\xD0\x90\xF0\x80\x80\x80\xD0\x91") << QByteArray("\xC0????\xC1");
    // After ED the second byte may go up to 9F only, so A0 does not continue it and each byte is
    // replaced separately.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("???");
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray("????");
    QTest::newRow("no lead byte") << QByteArray("\xF5\xFF") << QByteArray("??");
}

void TestReportFile::unmappable() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, file);

    QCOMPARE(bytesOf(encodeReportText(text.toStdString())), file);
}

void TestReportFile::reportLines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("file");

    const QStringList report = segmentor::test::defaultReportLines(u"Сегментор - [Участок 1]"_s);
    QTest::newRow("default report") << report << chartBytes(report.join(u"\r\n"_s) + u"\r\n"_s);
    // Breaks follow lines instead of standing between them, so without lines there is not even one
    // break.
    QTest::newRow("no lines") << QStringList() << QByteArray();
    QTest::newRow("one empty line") << QStringList{u""_s} << QByteArray("\r\n");
    QTest::newRow("unmappable") << QStringList{u"中 €"_s, u"é"_s} << QByteArray("? \x88\r\n?\r\n");
    // Breaks inside a line are completed as well, and the line's own break is added after them:
    // five plus one for the first line, four plus one for the second, eleven in all.
    QTest::newRow("lone breaks inside") << QStringList{u"\na\nb\nc\nd\n"_s, u"\r\r\r\r"_s}
                                        << QByteArray("\r\na\r\nb\r\nc\r\nd\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    // 100000 breaks inside the line and one that ends it.
    QTest::newRow("long line of LF") << QStringList{QString(100000, u'\n')} << QByteArray("\r\n").repeated(100001);
}

// What the command line and a calculated report box write: every line followed by CR LF.
void TestReportFile::reportLines() {
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, file);

    QCOMPARE(bytesOf(encodeReportLines(stdLines(lines))), file);
}

// Runs the tests without creating an application object, as none of them needs an event loop. The
// moc include has to stay after the class, whose Q_OBJECT code it supplies.
QTEST_APPLESS_MAIN(TestReportFile)
#include "tst_report_file.moc"
