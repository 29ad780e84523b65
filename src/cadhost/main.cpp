// SPDX-License-Identifier: GPL-3.0-or-later
// The CAD host: keeps the drawings that the calculator sends over the session bus and shows them in its window.

#include "busserver.h"
#include "drawing.h"
#include "hostwindow.h"

#include "qtbridge/translation.h"
#include "segmentor/version.h"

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

// The host's options. The version option is the program's own, so that the version is told in the one form
// (segmentor/version.h) whichever way the command line is read; its description is Qt's, in Qt's translation.
class Options {
public:
    Options()
        : help_(parser_.addHelpOption()),
          version_(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                   QCoreApplication::translate("QCommandLineParser", "Displays version information.")),
          automation_(QStringLiteral("automation"), QStringLiteral("Запущена сеансовой шиной для клиента: окно скрыто, "
                                                                   "пока клиент его не покажет.")) {
        parser_.setApplicationDescription(QStringLiteral("Показывает эскизы в натуральную величину, которые чертит %1.")
                                              .arg(QString::fromUtf8(segmentor::kProgramTitle)));
        parser_.addOption(version_);
        parser_.addOption(automation_);
    }

    QCommandLineParser& parser() { return parser_; }
    bool help() const { return parser_.isSet(help_); }
    bool version() const { return parser_.isSet(version_); }
    bool automation() const { return parser_.isSet(automation_); }

private:
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
    QCommandLineOption automation_;
};

// Writes the help or the version on stdout; the exit status.
int answer(const QByteArray& text) {
    if (segmentor::version::writeAnswer(std::string_view(text.constData(), std::size_t(text.size()))))
        return 0;
    say(QStringLiteral("не удалось вывести текст"));
    return 1;
}

QByteArray versionText() {
    return QByteArray::fromStdString(segmentor::version::versionText("segmentor-cad"));
}

// Answers "--help" and "--version" before the window system is reached, so that they need no display: the arguments
// are read under a core application of their own (given copies, since an application takes away arguments that it
// reads itself). The exit status, or none when neither is asked for or the command line holds what only the full
// application reads (Qt's window options, such as -platform) or refuses: the program then goes on as without this.
std::optional<int> answerWithoutDisplay(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    int count = argc;
    QCoreApplication core(count, arguments.data());
    segmentor::qtbridge::installQtTranslation(core);
    QCoreApplication::setApplicationName(QStringLiteral("segmentor-cad"));
    Options options;
    if (!options.parser().parse(QCoreApplication::arguments()) || !(options.help() || options.version()))
        return std::nullopt;
    return answer(options.help() ? options.parser().helpText().toUtf8() : versionText());
}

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
    if (const std::optional<int> exitCode = answerWithoutDisplay(argc, argv))
        return *exitCode;
    std::optional<DisplayGuard> guard(std::in_place);
    QApplication app(argc, argv);
    guard.reset();
    segmentor::qtbridge::installQtTranslation(app);
    QApplication::setApplicationName(QStringLiteral("segmentor-cad"));
    Options options;
    options.parser().process(app);
    if (options.version())
        return answer(versionText());
    const bool automated = options.automation();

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
