// The CAD host: keeps the drawings that the calculator sends over the session bus and shows them in its window.

#include "busserver.h"
#include "drawing.h"
#include "hostwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusError>
#include <QStatusBar>

#include <cstdio>

namespace {

using namespace segmentor::cadhost;

void say(const QString& message) {
    std::fputs(qPrintable(QStringLiteral("segmentor-cad: %1\n").arg(message)), stderr);
}

// Serves the drawings on the bus; the exit code when the program should end at once, or -1 to run.
int serve(BusServer& server, const QDBusConnection& bus, bool automation) {
    if (!server.registerObjects()) {
        say(QStringLiteral("the session bus refused the host's objects: %1").arg(bus.lastError().message()));
        return 1;
    }
    QString error;
    switch (server.claimName(&error)) {
    case BusServer::NameClaim::Owned:
        return -1;
    case BusServer::NameClaim::Failed:
        say(QStringLiteral("cannot take the host's name on the session bus: %1").arg(error));
        return 1;
    case BusServer::NameClaim::Taken:
        break;
    }
    // Another host serves the calculator already. Started by the bus, this one is not needed; started by the user,
    // what the user wants to see is that host's window, which holds the calculator's drawings.
    if (automation) {
        say(QStringLiteral("another instance already serves the session bus"));
        return 1;
    }
    if (!showRunningHost(bus, &error)) {
        say(QStringLiteral("another instance serves the session bus but did not show its window: %1").arg(error));
        return 1;
    }
    say(QStringLiteral("another instance serves the session bus; its window is shown"));
    return 0;
}

// When the bus is gone, a host whose window is hidden can never be shown again and ends; a shown one stays for the
// user, who is told that the calculator cannot reach it any more.
void busLost(HostWindow& window) {
    if (!window.isVisible()) {
        say(QStringLiteral("the session bus is gone"));
        QApplication::quit();
        return;
    }
    window.statusBar()->showMessage(QStringLiteral("Связь с сеансовой шиной D-Bus потеряна: калькулятор больше не "
                                                   "сможет передавать сюда эскизы."));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("segmentor-cad"));
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Shows the full-scale sketches that Segmentor draws."));
    options.addHelpOption();
    const QCommandLineOption automation(QStringLiteral("automation"),
                                        QStringLiteral("Started by the session bus for a client: the window stays "
                                                       "hidden until the client shows it."));
    options.addOption(automation);
    options.process(app);
    const bool automated = options.isSet(automation);

    Drawings drawings;
    drawings.create();
    HostWindow window(drawings);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        say(QStringLiteral("no session bus: %1").arg(bus.lastError().message()));
        if (automated)
            return 1;
        window.statusBar()->showMessage(QStringLiteral("Нет сеансовой шины D-Bus: калькулятор не сможет передать "
                                                       "сюда эскиз."));
        window.show();
        return app.exec();
    }
    BusServer server(bus, drawings, &window);
    QObject::connect(&server, &BusServer::disconnected, &window, [&window] { busLost(window); });
    if (const int exitCode = serve(server, bus, automated); exitCode >= 0)
        return exitCode;
    if (!automated)
        window.show();
    return app.exec();
}
