// SPDX-License-Identifier: GPL-3.0-or-later
#include "dbus_automation.h"

#include "cadbus_qt.h"
#include "failure_text.h"
#include "system_automation.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace segmentor::cad {

namespace {

using namespace Qt::StringLiterals;
using bus::toQString;

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// Interfaces under this prefix are the bus's own (introspection, properties, ping) that every object has.
const QString kStandardPrefix = QStringLiteral("org.freedesktop.DBus.");

const char* const kUnavailable = "Operation unavailable";
const char* const kInvalidClassString = "Invalid class string";
const char* const kTypeMismatch = "Type mismatch";
const char* const kBadParameterCount = "Invalid number of parameters";
const char* const kMemberNotFound = "Member not found";

// How often a launch asks whether the application object has come into being.
constexpr unsigned long kPollIntervalMs = 20;

// A failure's text as the error box shows it; `fallback` stands in for a text that has nothing else.
std::string cleaned(const QString& text, const std::string& fallback) {
    const std::string shown = shownText(std::u16string_view(QStringView(text).utf16(), std::size_t(text.size())));
    return shown.empty() ? fallback : shown;
}

bool isError(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage;
}

// No answer came in time, or the peer left the bus before it answered.
bool isNoReply(const QDBusMessage& reply) {
    return isError(reply) && reply.errorName() == u"org.freedesktop.DBus.Error.NoReply";
}

// The bus name that the call went to has no owner (any more).
bool isGone(const QDBusMessage& reply) {
    static const QStringList names = {QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
                                      QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner")};
    return isError(reply) && names.contains(reply.errorName());
}

// The bus daemon's own message for a failure of one of its calls.
std::string busFailure(const QDBusMessage& reply) {
    return cleaned(reply.errorMessage(), reply.errorName().toStdString());
}

QDBusMessage busMethodCall(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, method);
    message.setArguments(arguments);
    return message;
}

// The number at the end of a message of the bus such as "Process org.segmentor.CadHost received signal 6".
QString lastWord(const QString& text) {
    return text.section(u' ', -1);
}

// What the bus said when it could not start the server, in words: the ways a started program can fail are the bus's
// error names; their messages name the bus name rather than the program.
std::string launchFailure(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    const QString message = reply.errorMessage();
    if (name == u"org.freedesktop.DBus.Error.Spawn.ChildSignaled")
        return "Автокад завершён сигналом " + lastWord(message).toStdString() + " при запуске";
    if (name == u"org.freedesktop.DBus.Error.Spawn.ChildExited")
        return "Автокад завершился при запуске с кодом " + lastWord(message).toStdString();
    if (name == u"org.freedesktop.DBus.Error.Spawn.ExecFailed") {
        // "Failed to execute program <path>: <the system's reason>"
        return launchFailureText(cleaned(message.section(QStringLiteral(": "), -1), busFailure(reply)));
    }
    return launchFailureText(busFailure(reply));
}

// A property or a method of one of an object's own interfaces, as its introspection describes it.
struct Member {
    QString interface;
    QString name;
    bool property = false;
    QString type;          // a property's type signature
    bool writable = false; // whether a property may be written
    QStringList in;        // a method's argument types
    QStringList out;       // a method's result types
};

Member readMember(const QString& interface, QStringView element, const QXmlStreamAttributes& attributes) {
    Member member;
    member.interface = interface;
    member.name = attributes.value("name"_L1).toString();
    member.property = element == u"property";
    member.type = attributes.value("type"_L1).toString();
    member.writable = attributes.value("access"_L1).contains(u"write");
    return member;
}

// The members of an object's own interfaces in its introspection document, whose root node is the object itself.
std::vector<Member> ownMembers(const QString& introspection) {
    std::vector<Member> members;
    QXmlStreamReader reader(introspection);
    QString interface; // the own interface being read, or empty
    bool inMethod = false;
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == 3)
                inMethod = false;
            if (depth == 2)
                interface.clear();
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const auto element = reader.name();
            const auto attributes = reader.attributes();
            if (depth == 2 && element == u"interface") {
                interface = attributes.value("name"_L1).toString();
                interface = interface.startsWith(kStandardPrefix) ? QString() : interface;
            } else if (depth == 3 && !interface.isEmpty() && (element == u"method" || element == u"property")) {
                members.push_back(readMember(interface, element, attributes));
                inMethod = !members.back().property;
            } else if (depth == 4 && inMethod && element == u"arg") {
                auto& types = attributes.value("direction"_L1) == u"out" ? members.back().out : members.back().in;
                types.append(attributes.value("type"_L1).toString());
            }
        }
    }
    return members;
}

using Deadline = std::shared_ptr<const CallDeadline>;

// An object at a path of the server with the given unique bus name. Each call waits at most `timeoutMs`, cut to what
// the automation's deadline leaves.
class DBusObject final : public AutomationObject {
public:
    DBusObject(QDBusConnection connection, QString service, QString path, int timeoutMs, Deadline deadline)
        : connection_(std::move(connection)), service_(std::move(service)), path_(std::move(path)),
          timeoutMs_(timeoutMs), deadline_(std::move(deadline)) {}

    std::unique_ptr<AutomationObject> getObject(std::string_view member) override {
        const Member found = resolve(member);
        if (found.property) {
            if (found.type != u"o")
                throw AutomationError(kTypeMismatch);
            return objectIn(call(propertiesCall(u"Get", {found.interface, found.name}), member));
        }
        if (!found.in.isEmpty())
            throw AutomationError(kBadParameterCount);
        if (found.out != QStringList{QStringLiteral("o")})
            throw AutomationError(kTypeMismatch);
        return objectIn(call(methodCall(found), member));
    }

    void setBool(std::string_view member, bool value) override {
        const Member found = resolve(member);
        if (!found.property || !found.writable)
            throw AutomationError(kMemberNotFound);
        if (found.type != u"b")
            throw AutomationError(kTypeMismatch);
        call(propertiesCall(u"Set", {found.interface, found.name, QVariant::fromValue(QDBusVariant(value))}), member);
    }

    void callWithString(std::string_view member, std::string_view argument) override {
        const Member found = resolve(member);
        if (found.property)
            throw AutomationError(kMemberNotFound);
        if (found.in.size() != 1)
            throw AutomationError(kBadParameterCount);
        if (found.in.front() != u"s")
            throw AutomationError(kTypeMismatch);
        QDBusMessage message = methodCall(found);
        message << toQString(argument);
        call(message, member);
    }

    // Whether the object has come into being, that is, has members of its own; throws when the server has gone.
    bool exists(int timeoutMs) const {
        const QDBusMessage reply = connection_.call(introspectCall(), QDBus::Block, timeoutMs);
        if (isGone(reply))
            throw AutomationError(std::string(kNoLongerRunning));
        return !isError(reply) && !ownMembers(reply.arguments().value(0).toString()).empty();
    }

private:
    QDBusMessage introspectCall() const {
        return QDBusMessage::createMethodCall(service_, path_, kIntrospectable, QStringLiteral("Introspect"));
    }

    QDBusMessage propertiesCall(QStringView method, const QVariantList& arguments) const {
        QDBusMessage message = QDBusMessage::createMethodCall(service_, path_, kProperties, method.toString());
        message.setArguments(arguments);
        return message;
    }

    QDBusMessage methodCall(const Member& method) const {
        return QDBusMessage::createMethodCall(service_, path_, method.interface, method.name);
    }

    // The member of that name, in whatever case, as the object describes itself now.
    Member resolve(std::string_view member) const {
        const std::vector<Member> members = ownMembers(call(introspectCall(), member).arguments().value(0).toString());
        const QString name = toQString(member);
        const auto found = std::ranges::find_if(members, [&name](const Member& candidate) {
            return candidate.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == members.end())
            throw AutomationError(memberNotSupported(member));
        return *found;
    }

    QDBusMessage call(const QDBusMessage& message, std::string_view member) const {
        const CallDeadline::Wait wait = deadline_->wait(timeoutMs_);
        QDBusMessage reply = connection_.call(message, QDBus::Block, wait.ms);
        if (isError(reply))
            fail(reply, member, wait.boundMs);
        return reply;
    }

    // Throws the error for a failed call; when the call got no answer, whether the server is still there is asked
    // within what time is left (none left: the timeout).
    [[noreturn]] void fail(const QDBusMessage& reply, std::string_view member, int boundMs) const {
        if (isGone(reply) || (isNoReply(reply) && gone()))
            throw AutomationError(std::string(kNoLongerRunning));
        if (isNoReply(reply))
            throw AutomationTimeout(boundMs);
        throw AutomationError(cleaned(reply.errorMessage(), "Автокад не смог выполнить '" + std::string(member) + "'"));
    }

    // Whether the bus says that the server's name has no owner any more; a bus that does not say is no proof.
    bool gone() const {
        const QDBusMessage reply = connection_.call(busMethodCall(QStringLiteral("NameHasOwner"), {service_}),
                                                    QDBus::Block, deadline_->wait(timeoutMs_).ms);
        return !isError(reply) && !reply.arguments().value(0).toBool();
    }

    // The object whose path the reply carries, plain or as a property's variant value.
    std::unique_ptr<AutomationObject> objectIn(const QDBusMessage& reply) const {
        QVariant value = reply.arguments().value(0);
        if (value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        if (value.metaType() != QMetaType::fromType<QDBusObjectPath>())
            throw AutomationError(kTypeMismatch);
        return std::make_unique<DBusObject>(connection_, service_, value.value<QDBusObjectPath>().path(), timeoutMs_,
                                            deadline_);
    }

    QDBusConnection connection_;
    QString service_;
    QString path_;
    int timeoutMs_;
    Deadline deadline_;
};

// The application object of the server whose unique name `owner`, an answer of GetNameOwner, carries.
std::unique_ptr<DBusObject> applicationOf(const QDBusConnection& connection, const QDBusMessage& owner, int timeoutMs,
                                          const Deadline& deadline) {
    return std::make_unique<DBusObject>(connection, owner.arguments().value(0).toString(),
                                        toQString(bus::kApplicationPath), timeoutMs, deadline);
}

bool isDisconnected(const QDBusMessage& reply) {
    return isError(reply) && reply.errorName() == u"org.freedesktop.DBus.Error.Disconnected";
}

// Each automation's connection has a name of its own, so that none shares another's.
QString newConnectionName() {
    static std::atomic<int> count = 0;
    return QStringLiteral("segmentor-automation-%1").arg(++count);
}

int remainingMs(const QDeadlineTimer& deadline) {
    return int(std::max<qint64>(1, deadline.remainingTime()));
}

} // namespace

const QStringList DBusAutomation::kDisplayVariables = {
    QStringLiteral("DISPLAY"),          QStringLiteral("WAYLAND_DISPLAY"),     QStringLiteral("XAUTHORITY"),
    QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("QT_QPA_PLATFORM")};

DBusAutomation::DBusAutomation(int callTimeoutMs, int launchTimeoutMs, std::span<const bus::Server> servers)
    : connectionName_(newConnectionName()), callTimeoutMs_(callTimeoutMs), launchTimeoutMs_(launchTimeoutMs),
      servers_(servers) {
    if (QCoreApplication::instance() == nullptr)
        throw std::logic_error("DBusAutomation needs a QCoreApplication");
}

DBusAutomation::~DBusAutomation() {
    // Objects still held keep the connection until they go.
    QDBusConnection::disconnectFromBus(connectionName_);
}

QDBusConnection DBusAutomation::connection() {
    QDBusConnection current(connectionName_);
    if (current.isConnected())
        return current;
    QDBusConnection::disconnectFromBus(connectionName_);
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
}

QDBusMessage DBusAutomation::callBus(const QString& method, const QVariantList& arguments, int timeoutMs) {
    const QDBusMessage message = busMethodCall(method, arguments);
    QDBusMessage reply = connection().call(message, QDBus::Block, timeoutMs);
    if (!isDisconnected(reply))
        return reply;
    QDBusConnection::disconnectFromBus(connectionName_);
    return connection().call(message, QDBus::Block, timeoutMs);
}

// The bus keeps what it is given for every program it starts later; a bus that refuses leaves the launch to go on
// with the environment it has.
void DBusAutomation::giveDisplayToBus(int timeoutMs) {
    static const QMetaType registered = qDBusRegisterMetaType<QMap<QString, QString>>();
    Q_UNUSED(registered);
    QMap<QString, QString> environment;
    for (const QString& name : kDisplayVariables)
        if (const QString value = qEnvironmentVariable(qPrintable(name)); !value.isEmpty())
            environment.insert(name, value);
    if (!environment.isEmpty())
        callBus(QStringLiteral("UpdateActivationEnvironment"), {QVariant::fromValue(environment)}, timeoutMs);
}

std::string_view DBusAutomation::busName(std::string_view progId) const {
    // Program identifiers, like the registry keys that hold them elsewhere, do not depend on case.
    const auto sameText = [progId](const bus::Server& server) {
        return std::ranges::equal(server.progId, progId,
                                  [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    const auto found = std::ranges::find_if(servers_, sameText);
    if (found == servers_.end())
        throw AutomationError(kInvalidClassString);
    return found->busName;
}

std::unique_ptr<AutomationObject> DBusAutomation::attach(std::string_view progId) {
    const QString name = toQString(busName(progId));
    const CallDeadline::Wait wait = deadline()->wait(callTimeoutMs_);
    const QDBusMessage owner = callBus(QStringLiteral("GetNameOwner"), {name}, wait.ms);
    if (isNoReply(owner))
        throw AutomationTimeout(wait.boundMs);
    if (isError(owner))
        throw AutomationError(isGone(owner) ? kUnavailable : busFailure(owner));
    return applicationOf(connection(), owner, callTimeoutMs_, deadline());
}

std::unique_ptr<AutomationObject> DBusAutomation::launch(std::string_view progId) {
    const QString name = toQString(busName(progId));
    const QDeadlineTimer deadline(launchTimeoutMs_);
    giveDisplayToBus(remainingMs(deadline));
    // The bus answers once the started program owns the name, or with its own message when it cannot start it.
    const QDBusMessage started = callBus(QStringLiteral("StartServiceByName"), {name, 0u}, remainingMs(deadline));
    if (isNoReply(started))
        throw AutomationTimeout(launchTimeoutMs_);
    if (isError(started))
        throw AutomationError(launchFailure(started));
    const QDBusMessage owner = callBus(QStringLiteral("GetNameOwner"), {name}, remainingMs(deadline));
    if (isNoReply(owner))
        throw AutomationTimeout(launchTimeoutMs_);
    if (isError(owner))
        throw AutomationError(isGone(owner) ? std::string(kNoLongerRunning) : busFailure(owner));
    auto application = applicationOf(connection(), owner, callTimeoutMs_, this->deadline());
    while (!application->exists(remainingMs(deadline))) {
        if (deadline.hasExpired())
            throw AutomationTimeout(launchTimeoutMs_);
        QThread::msleep(kPollIntervalMs);
    }
    return application;
}

std::unique_ptr<Automation> makeSystemAutomation() {
    return std::make_unique<DBusAutomation>();
}

} // namespace segmentor::cad
