// SPDX-License-Identifier: GPL-3.0-or-later
// The sketch over the session bus with the real CAD host: the drawing step from the timer's firing until the host
// holds the outline, and the host's launch through bus activation until its application object answers, against
// the start of a bare Qt Widgets program in the same run. bench/sketch.sh runs it on a bus of its own.
#include "cad/cadbus.h"
#include "cad/cadbus_qt.h"
#include "cad/dbus_automation.h"
#include "cad/sketch.h"
#include "calc/command.h"
#include "calc/parse.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>
#include <stdexcept>

namespace {

using namespace segmentor;

using cad::bus::toQString;

const QString kService = toQString(cad::bus::kServiceName);

ElbowResult defaultResult() {
    ElbowInput input;
    ElbowResult result;
    NoDisplay display;
    runCalculation(kDefaultElbowTexts, ',', "", input, result, display);
    return result;
}

QDBusConnectionInterface& bus() {
    return *QDBusConnection::sessionBus().interface();
}

// Ends the running host and waits until its name is free again.
void stopHost() {
    const QDBusReply<uint> pid = bus().servicePid(kService);
    if (!pid.isValid())
        return;
    ::kill(pid_t(pid.value()), SIGTERM);
    while (bus().isServiceRegistered(kService).value())
        QThread::msleep(1);
}

// The number of vertices of the last polyline of the active drawing, read back from the host.
int lastPolylineVertices() {
    auto app = QDBusMessage::createMethodCall(kService, toQString(cad::bus::kApplicationPath),
                                              QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    app << toQString(cad::bus::kApplicationInterface) << toQString(cad::member::kActiveDocument);
    const QDBusMessage document = QDBusConnection::sessionBus().call(app);
    const QString path =
        qvariant_cast<QDBusVariant>(document.arguments().value(0)).variant().value<QDBusObjectPath>().path();
    auto call = QDBusMessage::createMethodCall(kService, path, toQString(cad::bus::kDocumentInterface),
                                               toQString(cad::bus::kPolylines));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    const auto lines = qdbus_cast<QList<QList<double>>>(reply.arguments().value(0));
    return lines.isEmpty() ? 0 : int(lines.constLast().size() / 2);
}

void BM_DrawingStep(benchmark::State& state) {
    cad::DBusAutomation automation;
    cad::launchCad(automation);
    const ElbowResult result = defaultResult();
    for (auto _ : state) {
        state.PauseTiming();
        cad::openNewDrawing(automation);
        state.ResumeTiming();
        cad::drawOutline(automation, result);
        state.PauseTiming();
        if (lastPolylineVertices() != 28)
            state.SkipWithError("the host does not hold the 28 vertices");
        state.ResumeTiming();
    }
    stopHost();
}
BENCHMARK(BM_DrawingStep)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_LaunchHost(benchmark::State& state) {
    cad::DBusAutomation automation;
    stopHost();
    for (auto _ : state) {
        cad::launchCad(automation);
        state.PauseTiming();
        stopHost();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchHost)->Unit(benchmark::kMillisecond)->Iterations(20);

// A bare Qt Widgets program from its start until it has shown one empty window and ended.
void BM_BareQtProgram(benchmark::State& state) {
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(SEGMENTOR_MINIMAL_STARTUP), {});
        if (!process.waitForFinished(10000) || process.exitCode() != 0)
            state.SkipWithError("the bare Qt program did not run");
    }
}
BENCHMARK(BM_BareQtProgram)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
