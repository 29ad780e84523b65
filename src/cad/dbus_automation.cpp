#include "dbus_automation.h"

#include "failure_text.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace segmentor::cad {

namespace {

using namespace Qt::StringLiterals;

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

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A failure's text as the error box shows it; `fallback` stands in for a text that has nothing else.
std::string cleaned(const QString& text, const std::string& fallback) {
    const std::u16string_view kept =
        withoutTrailingPunctuation(std::u16string_view(QStringView(text).utf16(), std::size_t(text.size())));
    return kept.empty() ? fallback : QString::fromUtf16(kept.data(), qsizetype(kept.size())).toStdString();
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

QDBusMessage callBus(const QDBusConnection& connection, const QString& method, const QVariantList& arguments,
                     int timeoutMs) {
    QDBusMessage message = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, method);
    message.setArguments(arguments);
    return connection.call(message, QDBus::Block, timeoutMs);
}

QDBusMessage ownerOf(const QDBusConnection& connection, const QString& name, int timeoutMs) {
    return callBus(connection, QStringLiteral("GetNameOwner"), {name}, timeoutMs);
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

// An object at a path of the server with the given unique bus name.
class DBusObject final : public AutomationObject {
public:
    DBusObject(QDBusConnection connection, QString service, QString path, int timeoutMs)
        : connection_(std::move(connection)), service_(std::move(service)), path_(std::move(path)),
          timeoutMs_(timeoutMs) {}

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
        QDBusMessage reply = connection_.call(message, QDBus::Block, timeoutMs_);
        if (isError(reply))
            throw failure(reply, member);
        return reply;
    }

    AutomationError failure(const QDBusMessage& reply, std::string_view member) const {
        if (isGone(reply) || (isNoReply(reply) && !running()))
            return AutomationError(std::string(kNoLongerRunning));
        if (isNoReply(reply))
            return AutomationError(timeoutText(timeoutMs_));
        return AutomationError(
            cleaned(reply.errorMessage(), "The CAD program could not carry out '" + std::string(member) + "'"));
    }

    bool running() const {
        const QDBusMessage reply = callBus(connection_, QStringLiteral("NameHasOwner"), {service_}, timeoutMs_);
        return !isError(reply) && reply.arguments().value(0).toBool();
    }

    // The object whose path the reply carries, plain or as a property's variant value.
    std::unique_ptr<AutomationObject> objectIn(const QDBusMessage& reply) const {
        QVariant value = reply.arguments().value(0);
        if (value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        if (value.metaType() != QMetaType::fromType<QDBusObjectPath>())
            throw AutomationError(kTypeMismatch);
        return std::make_unique<DBusObject>(connection_, service_, value.value<QDBusObjectPath>().path(), timeoutMs_);
    }

    QDBusConnection connection_;
    QString service_;
    QString path_;
    int timeoutMs_;
};

// The application object of the server whose unique name `owner`, an answer of ownerOf, carries.
std::unique_ptr<DBusObject> applicationOf(const QDBusConnection& connection, const QDBusMessage& owner, int timeoutMs) {
    return std::make_unique<DBusObject>(connection, owner.arguments().value(0).toString(),
                                        toQString(bus::kApplicationPath), timeoutMs);
}

int remainingMs(const QDeadlineTimer& deadline) {
    return int(std::max<qint64>(1, deadline.remainingTime()));
}

} // namespace

DBusAutomation::DBusAutomation(int callTimeoutMs, int launchTimeoutMs, std::span<const bus::Server> servers)
    : callTimeoutMs_(callTimeoutMs), launchTimeoutMs_(launchTimeoutMs), servers_(servers) {
    if (QCoreApplication::instance() == nullptr)
        throw std::logic_error("DBusAutomation needs a QCoreApplication");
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
    const QDBusConnection connection = QDBusConnection::sessionBus();
    const QDBusMessage owner = ownerOf(connection, name, callTimeoutMs_);
    if (isError(owner))
        throw AutomationError(isGone(owner) ? kUnavailable : busFailure(owner));
    return applicationOf(connection, owner, callTimeoutMs_);
}

std::unique_ptr<AutomationObject> DBusAutomation::launch(std::string_view progId) {
    const QString name = toQString(busName(progId));
    const QDBusConnection connection = QDBusConnection::sessionBus();
    const QDeadlineTimer deadline(launchTimeoutMs_);
    // The bus answers once the started program owns the name, or with its own message when it cannot start it.
    const QDBusMessage started =
        callBus(connection, QStringLiteral("StartServiceByName"), {name, 0u}, remainingMs(deadline));
    if (isNoReply(started))
        throw AutomationError(timeoutText(launchTimeoutMs_));
    if (isError(started))
        throw AutomationError(busFailure(started));
    const QDBusMessage owner = ownerOf(connection, name, remainingMs(deadline));
    if (isError(owner))
        throw AutomationError(isGone(owner) ? std::string(kNoLongerRunning) : busFailure(owner));
    auto application = applicationOf(connection, owner, callTimeoutMs_);
    while (!application->exists(remainingMs(deadline))) {
        if (deadline.hasExpired())
            throw AutomationError(timeoutText(launchTimeoutMs_));
        QThread::msleep(kPollIntervalMs);
    }
    return application;
}

std::unique_ptr<Automation> makeSystemAutomation() {
    return std::make_unique<DBusAutomation>();
}

} // namespace segmentor::cad
