// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the shop-floor drawings of the default elbow: building each layout from the result, its DXF text in
// memory, and the whole file through the atomic writer.
#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/parse.h"
#include "output/dxf.h"
#include "output/layouts.h"
#include "segmentor/version.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace segmentor;
using namespace segmentor::output;

struct Calculation {
    ElbowInput input;
    ElbowResult result;
    DrawingInfo info;
};

Calculation defaultCalculation() {
    Calculation c{{}, {}, {kDefaultElbowTexts, "2026-12-31", kProgramTitle, ',', {}}};
    ParseElbowInput(kDefaultElbowTexts, ',', c.input);
    ComputeHalfSegmentGeometry(c.input, c.result);
    ComputeSheetMaterial(c.input, c.result);
    return c;
}

void BM_TemplateFigure(benchmark::State& state) {
    const Calculation c = defaultCalculation();
    for (auto _ : state)
        benchmark::DoNotOptimize(halfSegmentTemplate(c.result, c.info));
}
BENCHMARK(BM_TemplateFigure);

void BM_SheetFigure(benchmark::State& state) {
    const Calculation c = defaultCalculation();
    for (auto _ : state)
        benchmark::DoNotOptimize(sheetLayout(c.result, c.input, c.info));
}
BENCHMARK(BM_SheetFigure);

void BM_TemplateDxfText(benchmark::State& state) {
    const Calculation c = defaultCalculation();
    const Figure figure = halfSegmentTemplate(c.result, c.info);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = dxfText(figure);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_TemplateDxfText);

void BM_TemplateDxfFile(benchmark::State& state) {
    const Calculation c = defaultCalculation();
    const Figure figure = halfSegmentTemplate(c.result, c.info);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "segmentor-bench-template.dxf";
    for (auto _ : state)
        writeDxf(path, figure);
    std::filesystem::remove(path);
}
BENCHMARK(BM_TemplateDxfFile);

} // namespace

BENCHMARK_MAIN();
