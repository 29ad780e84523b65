// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one keystroke in the cut allowance box of a section window, up to the moment its 34 labels and its report
// show the new calculation, in the windows of a running program with one section window open. The keystrokes append
// a digit to "3" and take it away again, so that every one changes the text and every one is a valid number.
//   BM_Keystroke          the key press and release as the box handles them: calculation, labels and report set;
//   BM_KeystrokePainted   the same and then the event loop's turn, in which the window repaints what changed.
#include "program_windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "timing_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace segmentor::ui;

TMDIChild* section = nullptr;
long keystrokes = 0;
long reports = 0; // how often the report box was filled: once for every keystroke

void typeOneKey() {
    QComboBox* box = section->ComboBox9;
    QTest::keyClick(box, box->currentText().size() == 1 ? Qt::Key_1 : Qt::Key_Backspace);
    ++keystrokes;
}

void BM_Keystroke(benchmark::State& state) {
    for (auto _ : state)
        typeOneKey();
    bench::settle();
}
BENCHMARK(BM_Keystroke);

void BM_KeystrokePainted(benchmark::State& state) {
    for (auto _ : state) {
        typeOneKey();
        bench::settle();
    }
}
BENCHMARK(BM_KeystrokePainted);

} // namespace

int main(int argc, char** argv) {
    // The benchmark flags first: the application sets the user's locale, under which "0.5" may not read as a number.
    benchmark::Initialize(&argc, argv);
    bench::useOffscreenPlatform();
    TApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    bench::ProgramWindows program;
    section = program.main()->OpenSectionWindow(QStringLiteral("Участок 1"));
    section->ComboBox9->setFocus();
    section->ComboBox9->lineEdit()->end(false);
    QObject::connect(section->Memo1, &QPlainTextEdit::textChanged, [] { ++reports; });
    bench::settle();

    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    program.exitOnErrors();
    if (keystrokes == 0)
        return 0;

    const QString allowance = section->ComboBox9->currentText();
    const qsizetype lines = section->Memo1->toPlainText().count(QLatin1Char('\n'));
    std::printf("\n%ld keystrokes, %ld reports; cut allowance \"%s\"; report of %lld lines\n", keystrokes, reports,
                qPrintable(allowance), static_cast<long long>(lines));
    for (const auto& [name, ns] : reporter.nanoseconds)
        std::printf("%-20s %8.0f ns per keystroke (goal: under 1000000)\n", name.c_str(), ns);
    if (reports != keystrokes || lines != 32 || (allowance != QLatin1String("3") && allowance != QLatin1String("31"))) {
        std::fprintf(stderr, "the keystrokes did not all reach the report (expected one report each, 32 lines)\n");
        return 1;
    }
    return 0;
}
