// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one text of polylines sent to the CAD host's active drawing (as a SendCommand call hands it on), in the
// host's window, with no polylines and with 3000 polylines in the drawing already. The text holds 100 polylines of
// four vertices (about 2.5 KB); the window adds them to its list of polylines once for the whole text, so both take
// about the same time. Painting, which the event loop does afterwards once for the text, is not part of it.
//   BM_AddPolylines/0      into an empty drawing;
//   BM_AddPolylines/3000   into a drawing of 3000 polylines;
//   BM_LongestText         the longest text the command line takes, all blanks (each an empty input);
//   BM_Repaint/W/H         one repaint of the shown view of an outline, whole in view, in a window of W x H pixels;
//                          its counter "threads" is how many threads the program has after the repaints.
#include "cadhost/drawing.h"
#include "cadhost/drawingview.h"
#include "cadhost/hostwindow.h"

#include "timing_reporter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using namespace segmentor::cadhost;

constexpr int kAddedPerText = 100;

std::string polylinesText(int count, const char* points) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string("_pline ") + points + "  ";
    return text;
}

const std::string kText = polylinesText(kAddedPerText, "0,0 314.5,0 314.5,394.25 0,435.75");

HostWindow* window = nullptr;
Drawings* drawings = nullptr;

// A new active drawing of `present` polylines in place of the last one, listed and painted.
void startDrawing(int present) {
    if (Drawing* last = drawings->active())
        drawings->close(*last);
    drawings->create().sendCommand(polylinesText(present, "0,0 10,10"));
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
}

void BM_AddPolylines(benchmark::State& state) {
    const int present = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        startDrawing(present);
        state.ResumeTiming();
        drawings->active()->sendCommand(kText);
    }
    if (window->polylineChooser()->count() != present + kAddedPerText)
        state.SkipWithError("the list does not hold every polyline");
    state.SetItemsProcessed(state.iterations() * kAddedPerText);
}
// A fixed number of texts: making each drawing afresh takes far longer than the text itself.
BENCHMARK(BM_AddPolylines)->Arg(0)->Arg(3000)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_LongestText(benchmark::State& state) {
    const std::string blanks(CommandLine::kMaxTextLength, ' ');
    for (auto _ : state)
        drawings->active()->sendCommand(blanks);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(blanks.size()));
}
BENCHMARK(BM_LongestText)->Unit(benchmark::kMillisecond);

// The threads of this process, the paint engine's helpers among them.
int threadCount() {
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

void BM_Repaint(benchmark::State& state) {
    window->resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    startDrawing(0);
    drawings->active()->sendCommand(polylinesText(1, "0,0 314.5,0 314.5,394.25 0,435.75 0,0") + "_.zoom _e ");
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    DrawingView* view = window->viewOf(drawings->active());
    for (auto _ : state)
        view->repaint();
    state.counters["threads"] = threadCount();
}
BENCHMARK(BM_Repaint)->Args({1200, 760})->Args({2560, 1400})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Drawings all;
    HostWindow shown(all);
    shown.show();
    drawings = &all;
    window = &shown;
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto empty = reporter.nanoseconds.find("BM_AddPolylines/0/iterations:400");
    const auto full = reporter.nanoseconds.find("BM_AddPolylines/3000/iterations:400");
    if (empty != reporter.nanoseconds.end() && full != reporter.nanoseconds.end())
        std::printf("\nBM_AddPolylines/3000 / BM_AddPolylines/0 = %.2f (goal: at most 1.5)\n",
                    full->second / empty->second);
    return 0;
}
