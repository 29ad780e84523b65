// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory of the program with 0, 1 and 101 section windows open, each opened as the New command opens it
// (maximized, so only the active one is visible), first as opened and then after one calculation in each.
// Prints the resident size of every state and what each extra window costs. Freed heap is given back to the system
// before every reading, so that the figures show what is held rather than what the allocator keeps in reserve.
#include "program_windows.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include <cstdio>
#include <malloc.h>

namespace {

using namespace segmentor::ui;

constexpr int kExtraWindows = 100;

// A field of /proc/self/status in kB, e.g. "VmRSS" or "RssAnon"; -1 where the system has none.
long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct Reading {
    long rss;
    long anon;
};

Reading measure(const char* state) {
    bench::settle();
    malloc_trim(0);
    const Reading reading{statusKb("VmRSS"), statusKb("RssAnon")};
    std::printf("%-44s VmRSS %7ld kB   RssAnon %7ld kB\n", state, reading.rss, reading.anon);
    return reading;
}

void perWindow(const char* what, Reading one, Reading many) {
    std::printf("%-44s VmRSS %7.0f kB   RssAnon %7.0f kB   (goal: at most 1024 kB)\n", what,
                double(many.rss - one.rss) / kExtraWindows, double(many.anon - one.anon) / kExtraWindows);
}

} // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    TApplication app(argc, argv);
    bench::ProgramWindows program;
    TMainForm* main = program.main();

    measure("no section window");
    main->OpenSectionWindow(QStringLiteral("Участок 1"));
    measure("1 section window");
    main->sectionWindows().constFirst()->Button1->click();
    const Reading oneCalculated = measure("1 section window, calculated");

    QElapsedTimer clock;
    clock.start();
    for (int n = 2; n <= kExtraWindows + 1; ++n)
        main->OpenSectionWindow(QStringLiteral("Участок %1").arg(n));
    bench::settle();
    const double openMs = double(clock.nsecsElapsed()) / 1e6;
    const Reading many = measure("101 section windows, 1 calculated");
    for (TMDIChild* child : main->sectionWindows())
        child->Button1->click();
    const Reading manyCalculated = measure("101 section windows, all calculated");
    program.exitOnErrors();

    std::printf("\n");
    perWindow("per extra window, as opened", oneCalculated, many);
    perWindow("per extra window, calculated once", oneCalculated, manyCalculated);
    std::printf("opening the 100 extra windows took %.0f ms, %.2f ms each\n", openMs, openMs / kExtraWindows);
    return main->sectionWindows().size() == kExtraWindows + 1 ? 0 : 1;
}
