// SPDX-License-Identifier: GPL-3.0-or-later
// Opening report files into new section windows of a running program, against reading the same bytes and decoding
// them from code page 1251, in the same run. The files are made in a temporary folder:
//   report_1MB         the default report repeated to 1 MiB;
//   report_capacity    the same to the report box's capacity;
//   short_capacity     lines of two letters to the capacity: many more lines for the same bytes;
//   one_line_capacity  one line without a break to the capacity;
//   breaks_capacity    empty lines to the capacity, the most lines that a file within it can have.
//   BM_Open/...             Open as the user does it: a new maximized section window with the text, laid out and
//                           painted;
//   BM_ReadAndDecode/...    only reading the file and decoding its text.
#include "program_windows.h"

#include "calc/report_file.h"
#include "ui/reportfiles.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "timing_reporter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace segmentor::ui;

bench::ProgramWindows* program = nullptr;

struct Sample {
    const char* name;
    QString path = {};
    qint64 bytes = 0;
};
std::array<Sample, 5> samples{
    {{"report_1MB"}, {"report_capacity"}, {"short_capacity"}, {"one_line_capacity"}, {"breaks_capacity"}}};

// `unit` repeated up to `size` bytes, cut there.
QByteArray repeated(const QByteArray& unit, qint64 size) {
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size)
        bytes += unit;
    bytes.truncate(size);
    return bytes;
}

QByteArray defaultReport() {
    TMDIChild* child = program->main()->OpenSectionWindow(QStringLiteral("Участок 1"));
    child->Button1->click();
    const QByteArray bytes =
        QByteArray::fromStdString(segmentor::encodeReportText(reportText(child->Memo1).toStdString()));
    program->main()->mdiArea()->closeAllSubWindows();
    bench::settle();
    return bytes;
}

bool makeSamples(const QTemporaryDir& folder) {
    const QByteArray report = defaultReport();
    const QByteArray contents[] = {repeated(report, 1 << 20), repeated(report, kReportCapacity),
                                   repeated("ab\r\n", kReportCapacity), repeated("x", kReportCapacity),
                                   repeated("\r\n", kReportCapacity)};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i].path = folder.filePath(QLatin1String(samples[i].name));
        samples[i].bytes = contents[i].size();
        QFile file(samples[i].path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents[i]) != contents[i].size())
            return false;
    }
    return true;
}

void BM_Open(benchmark::State& state) {
    const Sample& sample = samples[std::size_t(state.range(0))];
    state.SetLabel(sample.name);
    for (auto _ : state) {
        TMDIChild* child = program->main()->OpenSectionWindow(sample.path);
        bench::settle();
        benchmark::DoNotOptimize(child->Memo1->document()->blockCount());
        state.PauseTiming();
        program->main()->mdiArea()->closeAllSubWindows();
        bench::settle();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * sample.bytes);
}
BENCHMARK(BM_Open)->DenseRange(0, int(samples.size()) - 1)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ReadAndDecode(benchmark::State& state) {
    const Sample& sample = samples[std::size_t(state.range(0))];
    state.SetLabel(sample.name);
    for (auto _ : state)
        benchmark::DoNotOptimize(readReportFile(sample.path));
    state.SetBytesProcessed(state.iterations() * sample.bytes);
}
BENCHMARK(BM_ReadAndDecode)->DenseRange(0, int(samples.size()) - 1)->Unit(benchmark::kMillisecond);

// The open times of the files at the capacity against the goal of a second.
void printSummary(const TimingReporter& reporter) {
    std::printf("\nopening a file at the capacity, to the shown window (goal: at most 1000 ms)\n");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto found = reporter.nanoseconds.find("BM_Open/" + std::to_string(i) + "/min_time:2.000");
        if (found != reporter.nanoseconds.end() && std::string_view(samples[i].name).ends_with("capacity"))
            std::printf("  %-20s %8.0f ms\n", samples[i].name, found->second); // BM_Open's unit
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::useOffscreenPlatform();
    TApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    bench::ProgramWindows windows;
    program = &windows;
    const QTemporaryDir folder;
    if (!folder.isValid() || !makeSamples(folder)) {
        std::fprintf(stderr, "cannot write the sample files\n");
        return 1;
    }
    std::printf("capacity of the report box: %lld bytes\n", static_cast<long long>(kReportCapacity));

    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter);
    benchmark::Shutdown();
    windows.exitOnErrors();
    return 0;
}
