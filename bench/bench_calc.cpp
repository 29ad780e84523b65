// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the calculation core. After the table it prints how many times the bare geometry the whole
// calculation command costs (parsing, geometry, material, labels and report).
#include "calc/command.h"
#include "calc/detail/format.h"
#include "calc/format.h"
#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/report_file.h"

#include "timing_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace segmentor;

void BM_Geometry(benchmark::State& state) {
    ElbowInput input;
    ParseElbowInput(kDefaultElbowTexts, ',', input);
    ElbowResult result;
    for (auto _ : state) {
        benchmark::DoNotOptimize(input);
        ComputeHalfSegmentGeometry(input, result);
        ComputeSheetMaterial(input, result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_Geometry);

// Values as the labels and the report show them: ordinates, lengths, the marking step, a negative ordinate, the
// mass, one in exponent form and one that rounds to zero.
const long double kFormatValues[] = {434.92424049300287L, 314.159265L,  13.089969375L, -8.2842712474619L,
                                     2.0504241950L,       123456789.0L, 0.0004L};

template <std::string (*Format)(long double, int, char)> void formatBenchmark(benchmark::State& state) {
    const int decimals = static_cast<int>(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = Format(kFormatValues[i], decimals, ',');
        benchmark::DoNotOptimize(text);
        i = i + 1 == std::size(kFormatValues) ? 0 : i + 1;
    }
}

void BM_FormatFixed(benchmark::State& state) {
    formatBenchmark<FormatFixed>(state);
}
void BM_FormatFixedExact(benchmark::State& state) {
    formatBenchmark<detail::formatFixedExact>(state);
}
BENCHMARK(BM_FormatFixed)->DenseRange(1, 3);
BENCHMARK(BM_FormatFixedExact)->DenseRange(1, 3);

class StoringDisplay : public CalculationDisplay {
public:
    void showSchemeLabels(std::span<const LabelText> labels) override { labels_.assign(labels.begin(), labels.end()); }
    void showMassAndReport(const LabelText& massLabel, const ReportLines& lines) override {
        labels_.push_back(massLabel);
        lines_ = lines;
    }
    const ReportLines& lines() const { return lines_; }

private:
    std::vector<LabelText> labels_;
    ReportLines lines_;
};

void BM_CalculationCommand(benchmark::State& state) {
    const std::string title = "Сегментор - [Участок 1]";
    ElbowInput input;
    ElbowResult result;
    StoringDisplay display;
    for (auto _ : state) {
        runCalculation(kDefaultElbowTexts, ',', title, input, result, display);
        benchmark::DoNotOptimize(display);
    }
}
BENCHMARK(BM_CalculationCommand);

// About 1 MB of report text as a report box holds it (UTF-8, LF breaks): the report of the default inputs over and
// over.
std::string typicalReportText() {
    ElbowInput input;
    ElbowResult result;
    StoringDisplay display;
    runCalculation(kDefaultElbowTexts, ',', "Сегментор - [Участок 1]", input, result, display);
    std::string text;
    while (text.size() < (std::size_t{1} << 20))
        for (const auto& line : display.lines())
            text += line + '\n';
    return text;
}

template <std::string (*Convert)(std::string_view)>
void conversionBenchmark(benchmark::State& state, const std::string& input) {
    for (auto _ : state) {
        std::string output = Convert(input);
        benchmark::DoNotOptimize(output);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void BM_DecodeReportFile(benchmark::State& state) {
    conversionBenchmark<decodeReportFile>(state, encodeReportText(typicalReportText()));
}
void BM_EncodeReportText(benchmark::State& state) {
    conversionBenchmark<encodeReportText>(state, typicalReportText());
}
BENCHMARK(BM_DecodeReportFile);
BENCHMARK(BM_EncodeReportText);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto geometry = reporter.nanoseconds.find("BM_Geometry");
    const auto command = reporter.nanoseconds.find("BM_CalculationCommand");
    if (geometry != reporter.nanoseconds.end() && command != reporter.nanoseconds.end())
        std::printf("\nBM_CalculationCommand / BM_Geometry = %.1f (goal: at most 4)\n",
                    command->second / geometry->second);
    return 0;
}
