#include "pdf_reader.h"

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

// Runs the operators of a content stream that build, transform and paint paths.
class ContentReader {
public:
    QList<PaintedPath> read(const QByteArray& content) {
        m_text = content;
        m_at = 0;
        while (auto token = next()) {
            bool number = false;
            const double value = token->toDouble(&number);
            if (number)
                m_operands << value;
            else
                run(*token);
        }
        return m_painted;
    }

private:
    // The next word, skipping strings, names, arrays, dictionaries and comments, whose contents play no part here.
    std::optional<QByteArray> next() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (QChar::isSpace(uchar(c))) {
                ++m_at;
            } else if (c == '%') {
                m_at = m_text.indexOf('\n', m_at);
                if (m_at < 0)
                    m_at = m_text.size();
            } else if (c == '(') {
                skipString();
            } else if (c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}') {
                const qsizetype close = c == '<' && m_text.mid(m_at, 2) != "<<" ? m_text.indexOf('>', m_at) : m_at;
                m_at = close + 1;
                m_operands.clear();
            } else {
                const qsizetype start = m_at++;
                while (m_at < m_text.size() && !isDelimiter(m_text[m_at]))
                    ++m_at;
                if (c == '/') {
                    m_operands.clear();
                    continue;
                }
                return m_text.mid(start, m_at - start);
            }
        }
        return std::nullopt;
    }

    void skipString() {
        int depth = 0;
        do {
            const char c = m_text[m_at++];
            if (c == '\\')
                ++m_at;
            else if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
        } while (depth > 0 && m_at < m_text.size());
    }

    QPointF mapped(double x, double y) const { return m_ctm.map(QPointF(x, y)); }

    void run(const QByteArray& op) {
        const QList<double> a = m_operands;
        m_operands.clear();
        if (op == "q") {
            m_saved << m_ctm;
        } else if (op == "Q" && !m_saved.isEmpty()) {
            m_ctm = m_saved.takeLast();
        } else if (op == "cm" && a.size() == 6) {
            m_ctm = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]) * m_ctm;
        } else if (op == "m" && a.size() == 2) {
            m_path.subpaths << QPolygonF{mapped(a[0], a[1])};
        } else if ((op == "l" && a.size() == 2) || (op == "c" && a.size() == 6) ||
                   ((op == "v" || op == "y") && a.size() == 4)) {
            if (!m_path.subpaths.isEmpty())
                m_path.subpaths.last() << mapped(a[a.size() - 2], a[a.size() - 1]);
        } else if (op == "h") {
            if (!m_path.subpaths.isEmpty() && !m_path.subpaths.last().isEmpty())
                m_path.subpaths.last() << m_path.subpaths.last().first();
        } else if (op == "re" && a.size() == 4) {
            m_path.subpaths << QPolygonF{mapped(a[0], a[1]), mapped(a[0] + a[2], a[1]),
                                         mapped(a[0] + a[2], a[1] + a[3]), mapped(a[0], a[1] + a[3]),
                                         mapped(a[0], a[1])};
        } else if (QByteArrayList{"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "n"}.contains(op)) {
            m_path.stroked = op.startsWith('S') || op.startsWith('s') || op.startsWith('B') || op.startsWith('b');
            m_path.filled = op != "n" && !op.startsWith('S') && !op.startsWith('s');
            if (op != "n")
                m_painted << m_path;
            m_path = {};
        }
    }

    QByteArray m_text;
    qsizetype m_at = 0;
    QList<double> m_operands;
    QTransform m_ctm;
    QList<QTransform> m_saved;
    PaintedPath m_path;
    QList<PaintedPath> m_painted;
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

} // namespace

QList<PdfPage> readPdf(const QByteArray& pdf) {
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression contents(QStringLiteral("/Contents\\s+(\\d+)\\s+0\\s+R"));
    QList<PdfPage> pages;
    for (const int number : pageObjects(pdf)) {
        const QString object = QString::fromLatin1(objectText(pdf, number));
        PdfPage page;
        const QList<double> corners = numbersIn(box.match(object).captured(1).toLatin1());
        if (corners.size() == 4)
            page.mediaBox = QRectF(QPointF(corners[0], corners[1]), QPointF(corners[2], corners[3]));
        const auto stream = contents.match(object);
        if (stream.hasMatch())
            page.paths = ContentReader().read(streamData(objectText(pdf, stream.captured(1).toInt())));
        pages << page;
    }
    return pages;
}

} // namespace segmentor::print::test
