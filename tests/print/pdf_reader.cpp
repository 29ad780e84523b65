// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_reader.h"

#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

#include <optional>

namespace segmentor::print::test {

namespace {

// The text of object `number`, from its "obj" to its "endobj".
QByteArray objectText(const QByteArray& pdf, int number) {
    const QByteArray head = "\n" + QByteArray::number(number) + " 0 obj";
    const qsizetype start = pdf.indexOf(head);
    if (start < 0)
        return {};
    const qsizetype end = pdf.indexOf("endobj", start);
    return pdf.mid(start + head.size(), end < 0 ? -1 : end - start - head.size());
}

// The decoded data of a stream object (FlateDecode or none).
QByteArray streamData(const QByteArray& object) {
    const qsizetype start = object.indexOf("stream");
    const qsizetype end = object.lastIndexOf("endstream");
    if (start < 0 || end < 0)
        return {};
    qsizetype data = start + 6;
    if (object.mid(data, 2) == "\r\n")
        data += 2;
    else if (object[data] == '\n')
        data += 1;
    QByteArray bytes = object.mid(data, end - data);
    if (!object.left(start).contains("/FlateDecode"))
        return bytes;
    // qUncompress takes a zlib stream behind its expected size (big-endian); it grows its buffer as needed.
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(quint32(bytes.size() * 8), sized.data());
    return qUncompress(sized + bytes);
}

QList<double> numbersIn(const QByteArray& text) {
    QList<double> numbers;
    for (const QByteArray& word : text.simplified().split(' ')) {
        bool ok = false;
        const double value = word.toDouble(&ok);
        if (ok)
            numbers << value;
    }
    return numbers;
}

bool isDelimiter(char c) {
    return QByteArrayView("()<>[]{}/%").contains(c) || QChar::isSpace(uchar(c));
}

// What a font's glyph codes stand for.
using CharacterMap = QHash<quint16, QString>;

// The characters of a ToUnicode map's ranges and single codes ("<0001> <0003> [<041B> <0438> <0441>]",
// "<0004> <0006> <0030>", "<0007> <0041>"); the tab that Qt maps a space's glyph to is read as the space.
CharacterMap characterMapOf(const QByteArray& cmap) {
    static const QRegularExpression entry(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*(?:<([0-9A-Fa-f]+)>\\s*)?(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    const auto character = [](const QString& digits) {
        const char32_t code = char32_t(digits.toUInt(nullptr, 16));
        return code == U'\t' ? QStringLiteral(" ") : QString::fromUcs4(&code, 1);
    };
    CharacterMap map;
    const QString text = QString::fromLatin1(cmap);
    for (const auto& block : {QStringLiteral("bfrange"), QStringLiteral("bfchar")}) {
        for (qsizetype at = text.indexOf(QStringLiteral("begin") + block); at >= 0;
             at = text.indexOf(QStringLiteral("begin") + block, at + 1)) {
            const QString entries = text.mid(at, text.indexOf(QStringLiteral("end") + block, at) - at);
            for (auto match = entry.globalMatch(entries); match.hasNext();) {
                const auto found = match.next();
                const uint first = found.captured(1).toUInt(nullptr, 16);
                const uint last = found.captured(2).isEmpty() ? first : found.captured(2).toUInt(nullptr, 16);
                const QString target = found.captured(3);
                if (target.startsWith(u'[')) {
                    uint code = first;
                    for (auto each = hex.globalMatch(target); each.hasNext() && code <= last; ++code)
                        map.insert(quint16(code), character(each.next().captured(1)));
                } else {
                    const uint start = target.mid(1, target.size() - 2).toUInt(nullptr, 16);
                    for (uint code = first; code <= last; ++code)
                        map.insert(quint16(code), character(QString::number(start + code - first, 16)));
                }
            }
        }
    }
    return map;
}

// Runs the operators of a content stream that build, transform and paint paths, and gathers its text.
class ContentReader {
public:
    explicit ContentReader(const QHash<QByteArray, CharacterMap>& fonts) : fonts_(fonts) {}

    QString text() const { return shown_; }

    QList<PaintedPath> read(const QByteArray& content) {
        text_ = content;
        at_ = 0;
        while (auto token = next()) {
            bool number = false;
            const double value = token->toDouble(&number);
            if (number)
                operands_ << value;
            else
                run(*token);
        }
        return painted_;
    }

private:
    // The next word, skipping strings, names, arrays, dictionaries and comments, whose contents play no part here.
    std::optional<QByteArray> next() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (QChar::isSpace(uchar(c))) {
                ++at_;
            } else if (c == '%') {
                at_ = text_.indexOf('\n', at_);
                if (at_ < 0)
                    at_ = text_.size();
            } else if (c == '(') {
                skipString();
            } else if (c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}') {
                const qsizetype close = c == '<' && text_.mid(at_, 2) != "<<" ? text_.indexOf('>', at_) : at_;
                if (close > at_)
                    hex_ = text_.mid(at_ + 1, close - at_ - 1);
                at_ = close + 1;
                operands_.clear();
            } else {
                const qsizetype start = at_++;
                while (at_ < text_.size() && !isDelimiter(text_[at_]))
                    ++at_;
                if (c == '/') {
                    name_ = text_.mid(start + 1, at_ - start - 1);
                    operands_.clear();
                    continue;
                }
                return text_.mid(start, at_ - start);
            }
        }
        return std::nullopt;
    }

    void skipString() {
        int depth = 0;
        do {
            const char c = text_[at_++];
            if (c == '\\')
                ++at_;
            else if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
        } while (depth > 0 && at_ < text_.size());
    }

    QPointF mapped(double x, double y) const { return ctm_.map(QPointF(x, y)); }

    void run(const QByteArray& op) {
        const QList<double> a = operands_;
        operands_.clear();
        if (op == "Tf") {
            font_ = fonts_.value(name_);
        } else if (op == "Tj") {
            for (qsizetype i = 0; i + 4 <= hex_.size(); i += 4)
                shown_ += font_.value(quint16(hex_.mid(i, 4).toUInt(nullptr, 16)), QStringLiteral("\uFFFD"));
        } else if (op == "q") {
            saved_ << ctm_;
        } else if (op == "Q" && !saved_.isEmpty()) {
            ctm_ = saved_.takeLast();
        } else if (op == "cm" && a.size() == 6) {
            ctm_ = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]) * ctm_;
        } else if (op == "m" && a.size() == 2) {
            path_.subpaths << QPolygonF{mapped(a[0], a[1])};
        } else if ((op == "l" && a.size() == 2) || (op == "c" && a.size() == 6) ||
                   ((op == "v" || op == "y") && a.size() == 4)) {
            if (!path_.subpaths.isEmpty())
                path_.subpaths.last() << mapped(a[a.size() - 2], a[a.size() - 1]);
        } else if (op == "h") {
            if (!path_.subpaths.isEmpty() && !path_.subpaths.last().isEmpty())
                path_.subpaths.last() << path_.subpaths.last().first();
        } else if (op == "re" && a.size() == 4) {
            path_.subpaths << QPolygonF{mapped(a[0], a[1]), mapped(a[0] + a[2], a[1]), mapped(a[0] + a[2], a[1] + a[3]),
                                        mapped(a[0], a[1] + a[3]), mapped(a[0], a[1])};
        } else if (QByteArrayList{"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "n"}.contains(op)) {
            path_.stroked = op.startsWith('S') || op.startsWith('s') || op.startsWith('B') || op.startsWith('b');
            path_.filled = op != "n" && !op.startsWith('S') && !op.startsWith('s');
            if (op != "n")
                painted_ << path_;
            path_ = {};
        }
    }

    const QHash<QByteArray, CharacterMap>& fonts_;
    CharacterMap font_;
    QByteArray name_;
    QByteArray hex_;
    QString shown_;
    QByteArray text_;
    qsizetype at_ = 0;
    QList<double> operands_;
    QTransform ctm_;
    QList<QTransform> saved_;
    PaintedPath path_;
    QList<PaintedPath> painted_;
};

// The object numbers in the page tree's /Kids, in order.
QList<int> pageObjects(const QByteArray& pdf) {
    static const QRegularExpression kids(QStringLiteral("/Kids\\s*\\[([0-9 R\\s]*)\\]"));
    const auto match = kids.match(QString::fromLatin1(pdf));
    QList<int> pages;
    if (!match.hasMatch())
        return pages;
    const QList<double> numbers = numbersIn(match.captured(1).replace(u'R', u' ').toLatin1());
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
        pages << int(numbers[i]);
    return pages;
}

// The fonts by their resource names ("/F7 7 0 R"), each with the map of its ToUnicode stream.
QHash<QByteArray, CharacterMap> fontsOf(const QByteArray& pdf) {
    static const QRegularExpression resource(QStringLiteral("/(F\\d+)\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    QHash<QByteArray, CharacterMap> fonts;
    for (auto match = resource.globalMatch(QString::fromLatin1(pdf)); match.hasNext();) {
        const auto found = match.next();
        const auto map = toUnicode.match(QString::fromLatin1(objectText(pdf, found.captured(2).toInt())));
        if (map.hasMatch())
            fonts.insert(found.captured(1).toLatin1(),
                         characterMapOf(streamData(objectText(pdf, map.captured(1).toInt()))));
    }
    return fonts;
}

} // namespace

QList<PdfPage> readPdf(const QByteArray& pdf) {
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression contents(QStringLiteral("/Contents\\s+(\\d+)\\s+0\\s+R"));
    const QHash<QByteArray, CharacterMap> fonts = fontsOf(pdf);
    QList<PdfPage> pages;
    for (const int number : pageObjects(pdf)) {
        const QString object = QString::fromLatin1(objectText(pdf, number));
        PdfPage page;
        const QList<double> corners = numbersIn(box.match(object).captured(1).toLatin1());
        if (corners.size() == 4)
            page.mediaBox = QRectF(QPointF(corners[0], corners[1]), QPointF(corners[2], corners[3]));
        const auto stream = contents.match(object);
        if (stream.hasMatch()) {
            ContentReader reader(fonts);
            page.paths = reader.read(streamData(objectText(pdf, stream.captured(1).toInt())));
            page.text = reader.text();
        }
        pages << page;
    }
    return pages;
}

} // namespace segmentor::print::test
