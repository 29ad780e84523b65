// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the batch that the command line's own test cannot reach from outside: the progress decision, which
// depends on a terminal, the reader's records at the edges of its chunks and its bound, the memory a batch takes and
// what it does when memory runs out.
#include "cli/batch.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

using namespace Qt::StringLiterals;

namespace {

// The program's allocations, counted by the replaced global operator new and delete below: the bytes held now and
// the most held since the last reset, and an allocation that is made to fail.
struct AllocationCount {
    std::atomic<std::ptrdiff_t> live{0};
    std::atomic<std::ptrdiff_t> peak{0};
    std::atomic<long> failIn{-1}; // allocations until the one that throws std::bad_alloc; -1: none
};
AllocationCount allocations;

// The block's size as the C library keeps it, so that a block freed here that another module's operator new gave (a
// DLL's on Windows) is freed as it should be.
std::size_t blockSize(void* block) {
#ifdef _WIN32
    return _msize(block);
#else
    return malloc_usable_size(block);
#endif
}

void* allocate(std::size_t size) {
    if (allocations.failIn.load() >= 0 && allocations.failIn.fetch_sub(1) == 0)
        throw std::bad_alloc();
    void* const block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    const std::ptrdiff_t live = allocations.live += std::ptrdiff_t(blockSize(block));
    std::ptrdiff_t peak = allocations.peak.load();
    while (live > peak && !allocations.peak.compare_exchange_weak(peak, live)) {
    }
    return block;
}

void release(void* block) noexcept {
    if (block != nullptr) {
        allocations.live -= std::ptrdiff_t(blockSize(block));
        std::free(block);
    }
}

// The most bytes that `work` holds at once beyond what was held before it.
template <class Work> std::ptrdiff_t peakBytesOf(Work work) {
    const std::ptrdiff_t before = allocations.live;
    allocations.peak = before;
    work();
    return allocations.peak - before;
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}

namespace {

const std::string kHeader = "diameter_mm;wall_mm;radius_mm;angle_deg;segments;allowance_mm\n";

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
    void headerDecidesTheFields_data();
    void headerDecidesTheFields();
    void lineOfSeparatorsInBoundedMemory();
    void allocationFailureKeepsTheRowsBefore();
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
    QTest::addColumn<QStringList>("records"); // each as its kept fields joined by "|", then its flags after "#"

    constexpr int kBound = int(segmentor::cli::kMaxCsvRecordBytes);
    QTest::newRow("quoted separator") << QByteArray("\"a;b\";\"c\"\n") << QStringList{u"a;b|c"_s};
    QTest::newRow("a line break ends a quoted field")
        << QByteArray("\"a;b\";\"c\r\nd\"\n") << QStringList{u"a;b|c#open quote 1"_s, u"d\""_s};
    QTest::newRow("doubled quote") << QByteArray("\"a\"\"b\";\"\"\"\"\n") << QStringList{u"a\"b|\""_s};
    QTest::newRow("CR LF and a lone CR") << QByteArray("a;b\r\nc\rd\r\n") << QStringList{u"a|b"_s, u"c\rd"_s};
    QTest::newRow("empty fields and lines")
        << QByteArray(";\n\n;;\n\r\n") << QStringList{u"|"_s, u"#blank"_s, u"||"_s, u"#blank"_s};
    QTest::newRow("the last line break adds no record") << QByteArray("a\n") << QStringList{u"a"_s};
    QTest::newRow("no last line break") << QByteArray("a") << QStringList{u"a"_s};
    QTest::newRow("text after a closing quote")
        << QByteArray("a;\"b\"c;d\n") << QStringList{u"a|b\"c|d#after quote 1"_s};
    QTest::newRow("end inside quotes") << QByteArray("a;\"b") << QStringList{u"a|b#open quote 1"_s};
    QTest::newRow("more fields than a row has, kept up to six")
        << QByteArray("1;2;3;4;5;6;7;\"8\n") << QStringList{u"1|2|3|4|5|6#8 fields"_s};
    QTest::newRow("a record beyond the bound") << QByteArray(kBound + 1, 'x') + "\nnext\n"
                                               << QStringList{QString(kBound, u'x') + u"#too long"_s, u"next"_s};
    QTest::newRow("separators and quotes count towards the bound")
        << QByteArray(kBound - 4, ';') + "\"\"\"\"x\nnext\n"
        << QStringList{u"|||||#too long#"_s + QString::number(kBound - 3) + u" fields"_s, u"next"_s};
    QTest::newRow("a record of the bound's length") << "a;" + QByteArray(kBound - 5, 'x') + ";\"\"\n"
                                                    << QStringList{u"a|"_s + QString(kBound - 5, u'x') + u"|"_s};
}

// The same records whatever the size of the chunks that the input comes in.
void TestBatch::records() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, records);
    for (const std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(1) << 20}) {
        TextInput input(kHeader + body.toStdString(), chunk);
        segmentor::cli::CsvReader reader(input);
        QCOMPARE(reader.readHeader(), ';');
        QStringList read;
        segmentor::cli::CsvRecord record;
        while (reader.next(record)) {
            QStringList fields;
            for (const std::string& field : record.fields)
                fields << QString::fromStdString(field);
            QString text = record.blank ? QString() : fields.join(u'|');
            text += record.blank ? u"#blank"_s : record.tooLong ? u"#too long"_s : u""_s;
            if (record.fieldCount != record.fields.size())
                text += u"#%1 fields"_s.arg(record.fieldCount);
            if (record.quoteFault != segmentor::cli::QuoteFault::None) {
                text += QString(record.quoteFault == segmentor::cli::QuoteFault::NotClosed ? u"#open quote %1"_s
                                                                                           : u"#after quote %1"_s)
                            .arg(record.quoteFaultField);
            }
            read << text;
        }
        QCOMPARE(read, records);
    }
}

void TestBatch::headerDecidesTheFields_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("columns");  // 0: no header
    QTest::addColumn<QString>("kept"); // the fields kept of a line of nine, joined by "|"
    const QByteArray six = "diameter_mm;wall_mm;radius_mm;angle_deg;segments;allowance_mm";
    QTest::newRow("six columns") << six << 6 << "1|2|3|4|5|6";
    QTest::newRow("the surface column") << six + ";surface" << 7 << "1|2|3|4|5|6|7";
    QTest::newRow("the surface column, commas")
        << QByteArray(six + ";surface").replace(';', ',') << 7 << "1|2|3|4|5|6|7";
    QTest::newRow("another column") << six + ";surfaces" << 0 << "";
    QTest::newRow("the surface column twice") << six + ";surface;surface" << 0 << "";
    QTest::newRow("the surface column first") << "surface;" + six << 0 << "";
}

// The header has the six columns, or the six and the surface; a row keeps as many fields as it has, so that a long
// row costs no more with the surface column than without.
void TestBatch::headerDecidesTheFields() {
    QFETCH(QByteArray, header);
    QFETCH(int, columns);
    QFETCH(QString, kept);
    const char separator = header.contains(';') ? ';' : ',';
    TextInput input((header + '\n' + QByteArray("1;2;3;4;5;6;7;8;9\n").replace(';', separator)).toStdString(), 5);
    segmentor::cli::CsvReader reader(input);
    if (columns == 0) {
        QVERIFY_THROWS_EXCEPTION(segmentor::cli::BatchInputError, reader.readHeader());
        return;
    }
    QCOMPARE(reader.readHeader(), separator);
    QCOMPARE(reader.columnCount(), std::size_t(columns));
    segmentor::cli::CsvRecord record;
    QVERIFY(reader.next(record));
    QStringList fields;
    for (const std::string& field : record.fields)
        fields << QString::fromStdString(field);
    QCOMPARE(fields.join(u'|'), kept);
    QCOMPARE(record.fieldCount, std::size_t(9));
}

// A line of 40 MB of separators costs what any line within the bound costs, and is that row's error.
void TestBatch::lineOfSeparatorsInBoundedMemory() {
    TextInput input(kHeader + std::string(40'000'000, ';') + "\n100;1;1000;90;1;3\n", std::size_t(1) << 20);
    std::string written;
    const segmentor::cli::BatchOutput output{[&written](std::string_view bytes) { written += bytes; }, {}};
    segmentor::cli::BatchCount count;
    const std::ptrdiff_t peak = peakBytesOf([&] {
        count = segmentor::cli::runBatch(input, {',', "", false, {}}, output);
    });
    QVERIFY2(peak < 1024 * 1024, qPrintable(u"%1 bytes"_s.arg(peak)));
    QCOMPARE(count.rows, 2u);
    QCOMPARE(count.failed, 1u);
    const QList<QByteArray> lines = QByteArray::fromStdString(written).split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], ";;;;;;;;;;;;;;;;;;;;;;;;;;the row is longer than 65536 bytes");
    QVERIFY(lines[2].startsWith("100;1;1000;90;1;3;1;314,159265;"));
}

// Whichever allocation of a row fails, the batch ends with the rows before it written and says so.
void TestBatch::allocationFailureKeepsTheRowsBefore() {
    // The third row's texts are too long to stand inside their strings, so that they take allocations of their own.
    const std::string rows = kHeader + "100;1;1000;90;1;3\n219;2;300;45;3;5\n" + std::string(20, ' ') +
                             "2000;20;3000;165;100;10.000000000000000\n";
    std::string whole;
    {
        TextInput input(rows, 5);
        segmentor::cli::runBatch(input, {'.', "", false, {}},
                                 {[&whole](std::string_view bytes) { whole += bytes; }, {}});
    }
    const QList<QByteArray> lines = QByteArray::fromStdString(whole).split('\n');
    QCOMPARE(lines.size(), 5);
    const std::string firstTwo = (lines[0] + '\n' + lines[1] + '\n' + lines[2] + '\n').toStdString();

    int failures = 0;
    for (long failing = 0;; ++failing) {
        QVERIFY2(failing < 100000, "the third row never ended");
        TextInput input(rows, 5);
        std::string written;
        written.reserve(2 * whole.size()); // so that taking the output allocates nothing
        // The failure is set up once the first two rows are done: the failing-th allocation after it fails.
        const segmentor::cli::BatchOutput output{[&written](std::string_view bytes) { written += bytes; },
                                                 [failing](std::uint64_t done, std::uint64_t) {
                                                     if (done == 2)
                                                         allocations.failIn = failing;
                                                 }};
        try {
            segmentor::cli::runBatch(input, {'.', "", false, {}}, output);
        } catch (const segmentor::cli::BatchMemoryError& error) {
            allocations.failIn = -1;
            ++failures;
            QCOMPARE(QString::fromUtf8(error.what()),
                     u"not enough memory for line 4; the 2 rows before it are written"_s);
            QCOMPARE(QByteArray::fromStdString(written), QByteArray::fromStdString(firstTwo));
            continue;
        }
        const bool failed = allocations.failIn < 0;
        allocations.failIn = -1;
        QVERIFY2(!failed, qPrintable(u"allocation %1 after the second row failed unseen"_s.arg(failing)));
        QCOMPARE(QByteArray::fromStdString(written), QByteArray::fromStdString(whole));
        break;
    }
    QVERIFY(failures > 0);
}

QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
