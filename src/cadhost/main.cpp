// The CAD host: keeps the drawings that the calculator sends over the session bus and shows them in its window.

#include "busserver.h"
#include "drawing.h"
#include "hostwindow.h"

#include "output/title.h"
#include "ui/qttranslation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusError>
#include <QStatusBar>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using namespace segmentor::cadhost;

void say(const QString& message) {
    std::fputs(qPrintable(QStringLiteral("segmentor-cad: %1\n").arg(message)), stderr);
}

QString displayVariable(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QStringLiteral("%1 не задан").arg(QLatin1String(name))
                           : QStringLiteral("%1=%2").arg(QLatin1String(name), value);
}

// Qt ends a program that cannot reach any window system with abort(), after warnings of its own. While the
// application is made, the messages are held back: on that fatal one the host says in one line why it cannot run and
// ends with status 1; otherwise they are passed on afterwards.
class DisplayGuard {
public:
    DisplayGuard() { previous_ = qInstallMessageHandler(&DisplayGuard::handle); }
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
    ~DisplayGuard() {
        qInstallMessageHandler(previous_);
        for (const Held& held : held_) {
            const QMessageLogContext context(nullptr, 0, nullptr, held.category);
            previous_(held.type, context, held.message);
        }
        held_.clear();
    }

private:
    struct Held {
        QtMsgType type;
        const char* category; // Qt's categories are static
        QString message;
    };

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtFatalMsg) {
            say(QStringLiteral("не удалось подключиться к дисплею (%1, %2): окно программы показать негде")
                    .arg(displayVariable("DISPLAY"), displayVariable("WAYLAND_DISPLAY")));
            // Ending here is the one way past Qt's abort(); nothing has been made that needs ending.
            std::_Exit(1);
        }
        held_.push_back({type, context.category, message});
    }

    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<Held> held_;
};

// Serves the drawings on the bus; the exit code when the program should end at once, or -1 to run.
int serve(BusServer& server, const QDBusConnection& bus, bool automation) {
    if (!server.registerObjects()) {
        say(QStringLiteral("сеансовая шина не приняла объекты программы: %1").arg(bus.lastError().message()));
        return 1;
    }
    QString error;
    switch (server.claimName(&error)) {
    case BusServer::NameClaim::Owned:
        return -1;
    case BusServer::NameClaim::Failed:
        say(QStringLiteral("не удалось занять имя программы на сеансовой шине: %1").arg(error));
        return 1;
    case BusServer::NameClaim::Taken:
        break;
    }
    // Another host serves the calculator already. Started by the bus, this one is not needed; started by the user,
    // what the user wants to see is that host's window, which holds the calculator's drawings.
    if (automation) {
        say(QStringLiteral("сеансовую шину уже обслуживает другой экземпляр программы"));
        return 1;
    }
    if (!showRunningHost(bus, &error)) {
        say(QStringLiteral("сеансовую шину обслуживает другой экземпляр программы, но он не показал своё окно: %1")
                .arg(error));
        return 1;
    }
    say(QStringLiteral("сеансовую шину обслуживает другой экземпляр программы; показано его окно"));
    return 0;
}

// When the bus is gone, a host whose window is hidden can never be shown again and ends; a shown one stays for the
// user, who is told that the calculator cannot reach it any more.
void busLost(HostWindow& window) {
    if (!window.isVisible()) {
        say(QStringLiteral("сеансовая шина закрылась"));
        QApplication::quit();
        return;
    }
    window.statusBar()->showMessage(QStringLiteral("Связь с сеансовой шиной D-Bus потеряна: калькулятор больше не "
                                                   "сможет передавать сюда эскизы."));
}

} // namespace

int main(int argc, char** argv) {
    std::optional<DisplayGuard> guard(std::in_place);
    QApplication app(argc, argv);
    guard.reset();
    segmentor::ui::installQtTranslation(app);
    QApplication::setApplicationName(QStringLiteral("segmentor-cad"));
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Показывает эскизы в натуральную величину, которые чертит %1.")
                                          .arg(QString::fromUtf8(segmentor::kProgramTitle)));
    options.addHelpOption();
    const QCommandLineOption automation(QStringLiteral("automation"),
                                        QStringLiteral("Запущена сеансовой шиной для клиента: окно скрыто, пока "
                                                       "клиент его не покажет."));
    options.addOption(automation);
    options.process(app);
    const bool automated = options.isSet(automation);

    Drawings drawings;
    drawings.create();
    HostWindow window(drawings);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        say(QStringLiteral("нет сеансовой шины: %1").arg(bus.lastError().message()));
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
