// The parts of the batch that the command line's own test cannot reach from outside: the progress decision, which
// depends on a terminal, and the reader's records at the edges of its chunks and its bound.
#include "cli/batch.h"

#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {

// An input that gives at most `chunk` bytes a read, as a pipe may.
class TextInput final : public segmentor::cli::Input {
public:
    TextInput(std::string text, std::size_t chunk) : text_(std::move(text)), chunk_(chunk) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min({size, chunk_, text_.size() - at_});
        std::memcpy(buffer, text_.data() + at_, count);
        at_ += count;
        return count;
    }
    std::optional<std::uint64_t> size() const override { return std::nullopt; }

private:
    std::string text_;
    std::size_t chunk_;
    std::size_t at_ = 0;
};

} // namespace

class TestBatch : public QObject {
    Q_OBJECT

private slots:
    void progressWanted_data();
    void progressWanted();
    void progressText_data();
    void progressText();
    void records_data();
    void records();
};

void TestBatch::progressWanted_data() {
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<quint64>("rows");
    QTest::addColumn<bool>("wanted");

    QTest::newRow("short batch on a terminal") << true << quint64(1000) << false;
    QTest::newRow("long batch on a terminal") << true << quint64(1001) << true;
    QTest::newRow("long batch into a file") << false << quint64(100000) << false;
}

void TestBatch::progressWanted() {
    QFETCH(bool, terminal);
    QFETCH(quint64, rows);
    QFETCH(bool, wanted);
    QCOMPARE(segmentor::cli::progressWanted(terminal, rows), wanted);
}

void TestBatch::progressText_data() {
    QTest::addColumn<quint64>("rows");
    QTest::addColumn<quint64>("bytesRead");
    QTest::addColumn<qint64>("inputSize"); // -1: not known
    QTest::addColumn<QString>("text");

    QTest::newRow("a third of a file") << quint64(5000) << quint64(100) << qint64(300)
                                       << "[##########....................] 33% 5000 rows";
    QTest::newRow("all of a file") << quint64(9) << quint64(300) << qint64(300)
                                   << "[##############################] 100% 9 rows";
    QTest::newRow("a pipe") << quint64(1234) << quint64(100) << qint64(-1) << "1234 rows";
}

void TestBatch::progressText() {
    QFETCH(quint64, rows);
    QFETCH(quint64, bytesRead);
    QFETCH(qint64, inputSize);
    QFETCH(QString, text);
    const auto size = inputSize < 0 ? std::nullopt : std::optional<std::uint64_t>(inputSize);
    QCOMPARE(QString::fromStdString(segmentor::cli::progressText(rows, bytesRead, size)), text);
}

void TestBatch::records_data() {
    QTest::addColumn<QByteArray>("body");     // after a header line with ";"
    QTest::addColumn<QStringList>("records"); // each as its fields joined by "|", with a flag after "#"

    QTest::newRow("quoted separator and line break") << QByteArray("\"a;b\";\"c\nd\"\n") << QStringList{"a;b|c\nd"};
    QTest::newRow("doubled quote") << QByteArray("\"a\"\"b\";\"\"\"\"\n") << QStringList{"a\"b|\""};
    QTest::newRow("CR LF and a lone CR") << QByteArray("a;b\r\nc\rd\r\n") << QStringList{"a|b", "c\rd"};
    QTest::newRow("empty fields and lines") << QByteArray(";\n\n;;\n") << QStringList{"|", "#blank", "||"};
    QTest::newRow("text after a closing quote") << QByteArray("\"a\"b;c\n") << QStringList{"ab|c"};
    QTest::newRow("end inside quotes") << QByteArray("a;\"b\n") << QStringList{"a|b\n#unterminated"};
    QTest::newRow("a record beyond the bound")
        << QByteArray(int(segmentor::cli::kMaxCsvRecordBytes) + 1, 'x') + "\nnext\n"
        << QStringList{QString(int(segmentor::cli::kMaxCsvRecordBytes), 'x') + "#too long", "next"};
}

// The same records whatever the size of the chunks that the input comes in.
void TestBatch::records() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, records);
    for (const std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(1) << 20}) {
        TextInput input("diameter_mm;wall_mm;radius_mm;angle_deg;segments;allowance_mm\n" + body.toStdString(), chunk);
        segmentor::cli::CsvReader reader(input);
        QCOMPARE(reader.readHeader(), ';');
        QStringList read;
        segmentor::cli::CsvRecord record;
        while (reader.next(record)) {
            QStringList fields;
            for (const std::string& field : record.fields) {
                fields << QString::fromStdString(field);
            }
            QString text = record.blank ? QString() : fields.join('|');
            text += record.blank ? "#blank" : record.unterminated ? "#unterminated" : record.tooLong ? "#too long" : "";
            read << text;
        }
        QCOMPARE(read, records);
    }
}

QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
