// SPDX-License-Identifier: GPL-3.0-or-later
#include "busserver.h"

#include "drawing.h"
#include "hostwindow.h"

#include "cad/cadbus.h"
#include "cad/cadbus_qt.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

#include <dbus/dbus.h>

#include <exception>
#include <limits>

namespace segmentor::cadhost {

namespace bus = cad::bus;
namespace member = cad::member;
using bus::toQString;

namespace {

// Calls on this interface are answered by propertiesCall(), which serves them from each object's
// own property table. showRunningHost() uses the same name from the calling side.
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The short name is appended to the standard prefix: "InvalidArgs" becomes
// "org.freedesktop.DBus.Error.InvalidArgs", a name that generic D-Bus clients know. Errors
// particular to this host come from hostError() instead.
BusError standardError(const char* name, const QString& message) {
    return {QStringLiteral("org.freedesktop.DBus.Error.") + QLatin1String(name), message};
}

BusError hostError(const char* name, const QString& message) {
    return {toQString(bus::kErrorPrefix) + QLatin1String(name), message};
}

// The match is exact, so a call with an extra, missing or differently typed argument is refused.
// Handlers call this before they index the argument list, which they do without checking its
// length.
void requireSignature(const QDBusMessage& message, const char* signature) {
    if (message.signature() != QLatin1String(signature))
        throw standardError("InvalidArgs", QStringLiteral("Метод %1 принимает аргументы с сигнатурой «%2», а не «%3»")
                                               .arg(message.member(), QLatin1String(signature), message.signature()));
}

// It always throws, and [[noreturn]] lets functions that return a message end with this call
// instead of a return statement.
[[noreturn]] void unknownMethod(const QDBusMessage& message) {
    throw standardError("UnknownMethod", QStringLiteral("Нет метода «%1» с сигнатурой «%2» в интерфейсе «%3»")
                                             .arg(message.member(), message.signature(), message.interface()));
}

// HostObject keeps only a span over such a table, so the tables need static storage. The signature
// is used for introspection alone: readProperty() has to return a value that marshals to the same
// type, an object path for "o" and a bool for "b".
constexpr HostObject::PropertySpec kApplicationProperties[] = {{member::kActiveDocument, "o", false},
                                                               {member::kVisible, "b", true}};
constexpr HostObject::PropertySpec kDocumentProperties[] = {{member::kName, "s", false}};

// This text is complete once built, and introspect() inserts it as it is. Any method that
// DocumentObject::call() gains or loses has to be changed here too, or introspection will no
// longer match what is answered.
const QString kDocumentMethodsXml = QStringLiteral("    <method name=\"%1\">\n"
                                                   "      <arg name=\"text\" type=\"s\" direction=\"in\"/>\n"
                                                   "    </method>\n"
                                                   "    <method name=\"%2\">\n"
                                                   "      <arg name=\"polylines\" type=\"aad\" direction=\"out\"/>\n"
                                                   "    </method>\n")
                                        .arg(toQString(member::kSendCommand), toQString(bus::kPolylines));

using Coordinates = QList<double>;
using CoordinateLists = QList<Coordinates>;

// The largest Polylines reply a drawing can give: a length and its padding for each polyline, 16 bytes a vertex.
constexpr std::size_t kLargestPolylinesReply = Drawing::kMaxPolylines * 8 + Drawing::kMaxVertices * 16;
// Each vertex is two doubles, and each polyline adds a 4-byte length and up to 4 bytes that align
// its doubles to 8. A polyline of three vertices thus counts 8 + 48 = 56 bytes. Raising either
// limit of Drawing beyond the bound stops the build here.
static_assert(kLargestPolylinesReply <= 16 * 1024 * 1024, "a drawing's Polylines reply must stay well under 32 MiB");

// libdbus stops reading a connection while the messages it has read and not yet freed hold 63 MiB (or 4096 file
// descriptors), and reads on when the message that brings them back under is freed, from the thread that frees it.
// Qt DBus reads on a thread of its own but frees a call on the host's main thread, where the connection's socket
// notifier cannot be enabled ("Socket notifiers cannot be enabled or disabled from another thread"): one call of
// 64 MiB would leave the host deaf to the bus for good, its name still taken. So its connection never stops reading;
// one message is bounded by the bus (at most 128 MiB by the protocol), and a text longer than the command line takes
// is refused before it is converted.
void neverPauseReading(const QDBusConnection& connection) {
    // Qt hands out its libdbus connection as an untyped pointer, which is null when the
    // QDBusConnection has no connection behind it; there is then nothing to set.
    auto* raw = static_cast<DBusConnection*>(connection.internalPointer());
    if (!raw)
        return;
    dbus_connection_set_max_received_size(raw, std::numeric_limits<long>::max());
    dbus_connection_set_max_received_unix_fds(raw, std::numeric_limits<long>::max());
}

} // namespace

// The property table is not copied: the span must refer to an array that outlives the object.
HostObject::HostObject(QString interface, std::span<const PropertySpec> properties, QString methodsXml)
    : interface_(std::move(interface)), properties_(properties), methodsXml_(std::move(methodsXml)) {}

// Returns just this interface's element, since Qt supplies the document around it. The path is
// ignored because an object describes itself the same way wherever it is registered.
QString HostObject::introspect(const QString&) const {
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(interface_) + methodsXml_;
    for (const PropertySpec& property : properties_)
        xml += QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"%3\"/>\n")
                   .arg(toQString(property.name), QLatin1String(property.signature),
                        property.writable ? QStringLiteral("readwrite") : QStringLiteral("read"));
    return xml + QStringLiteral("  </interface>\n");
}

// Returning false tells Qt that the message was not handled here; true promises that a reply has
// been sent, so each accepted call has to go through reply(), which turns failures into error
// replies.
bool HostObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString interface = message.interface();
    // D-Bus lets a caller leave out the interface. Such a call is accepted and reply() passes it
    // to call(), so a "Get" without an interface is looked up among the object's own methods, not
    // among the property calls.
    if (interface != kPropertiesInterface && interface != interface_ && !interface.isEmpty())
        return false; // introspection and the other standard interfaces
    connection.send(reply(message));
    return true;
}

// This is where exceptions stop and become error replies. BusError is a plain struct and needs its
// own handler; CommandRejected derives from std::exception, so it must be caught before it, or
// refused commands would go back under the general "Failed" name.
QDBusMessage HostObject::reply(const QDBusMessage& message) {
    try {
        return message.interface() == kPropertiesInterface ? propertiesCall(message) : call(message);
    } catch (const BusError& error) {
        return message.createErrorReply(error.name, error.message);
    } catch (const CommandRejected& rejected) {
        return message.createErrorReply(toQString(bus::kErrorPrefix) + QStringLiteral("CommandRejected"),
                                        QString::fromUtf8(rejected.what()));
    } catch (const std::exception& error) {
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                        QString::fromUtf8(error.what()));
    }
}

// Serves Get, Set and GetAll for all host objects. The property table decides what exists and what
// may be written; the virtual readProperty() and writeProperty() are reached only for a property
// found in it.
QDBusMessage HostObject::propertiesCall(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (message.member() == QLatin1String("Get")) {
        requireSignature(message, "ss");
        const PropertySpec& property = findProperty(arguments[0].toString(), arguments[1].toString());
        // Get must answer with a variant, signature "v". Without the QDBusVariant wrapper the
        // reply would carry the bare type, such as "b".
        return message.createReply(QVariant::fromValue(QDBusVariant(readProperty(toQString(property.name)))));
    }
    if (message.member() == QLatin1String("Set")) {
        requireSignature(message, "ssv");
        const PropertySpec& property = findProperty(arguments[0].toString(), arguments[1].toString());
        if (!property.writable)
            throw standardError(
                "PropertyReadOnly",
                QStringLiteral("Свойство «%1» доступно только для чтения").arg(toQString(property.name)));
        // The value is taken out of its D-Bus variant first, so that writeProperty() can check the
        // type of the value itself.
        writeProperty(toQString(property.name), arguments[2].value<QDBusVariant>().variant());
        return message.createReply();
    }
    if (message.member() == QLatin1String("GetAll")) {
        requireSignature(message, "s");
        QVariantMap values;
        // For any other interface name, an empty one included, the reply is an empty map and not
        // an error.
        if (arguments[0].toString() == interface_) {
            for (const PropertySpec& property : properties_) {
                try {
                    values.insert(toQString(property.name), readProperty(toQString(property.name)));
                } catch (const BusError&) {
                    // A property without a value now (no active drawing) is left out.
                }
            }
        }
        return message.createReply(QVariant::fromValue(values));
    }
    unknownMethod(message);
}

// Names are compared exactly, case included. The result refers to an entry of the table, so it
// stays valid as long as the table does; a failed search throws, and callers need no check for a
// missing property.
const HostObject::PropertySpec& HostObject::findProperty(const QString& interface, const QString& name) const {
    if (interface == interface_ || interface.isEmpty()) {
        for (const PropertySpec& property : properties_)
            if (name == toQString(property.name))
                return property;
    }
    throw standardError("UnknownProperty", QStringLiteral("Нет свойства «%1» в интерфейсе «%2»").arg(name, interface));
}

// Reached only when a table marks a property as writable and the class does not override this
// method; propertiesCall() has already refused the read-only ones.
void HostObject::writeProperty(const QString& name, const QVariant&) {
    throw standardError("PropertyReadOnly", QStringLiteral("Свойство «%1» доступно только для чтения").arg(name));
}

// The method text is empty because call() refuses every method. The window is held in a QPointer,
// which turns null when the widget is destroyed, so the object may outlive it.
ApplicationObject::ApplicationObject(Drawings& drawings, QWidget* window)
    : HostObject(toQString(bus::kApplicationInterface), kApplicationProperties, QString()), drawings_(drawings),
      window_(window) {}

// The name has already been found in kApplicationProperties, so whatever is not Visible is
// ActiveDocument. A third property would need a branch of its own here. Without a window, Visible
// reads as false.
QVariant ApplicationObject::readProperty(const QString& name) const {
    if (name == toQString(member::kVisible))
        return window_ && window_->isVisible();
    const Drawing* active = drawings_.active();
    // A Get passes this error to the caller, whereas GetAll catches it and still returns Visible.
    if (!active)
        throw hostError("NoDocument", QStringLiteral("Нет открытого чертежа"));
    // The path is wrapped so that it travels as type "o", as the table declares; a plain QString
    // would go out as "s".
    return QVariant::fromValue(QDBusObjectPath(documentPath(*active)));
}

void ApplicationObject::writeProperty(const QString&, const QVariant& value) {
    // No conversion is tried: an integer 1 or the text "true" is refused. The name needs no check
    // because Visible is the only writable entry in the table.
    if (value.typeId() != QMetaType::Bool)
        throw standardError("InvalidArgs",
                            QStringLiteral("Свойству %1 нужно логическое значение").arg(toQString(member::kVisible)));
    if (!window_)
        return;
    if (!value.toBool()) {
        window_->hide();
        return;
    }
    showWithoutTakingFocus(*window_);
}

QDBusMessage ApplicationObject::call(const QDBusMessage& message) {
    unknownMethod(message);
}

DocumentObject::DocumentObject(Drawing& drawing)
    : HostObject(toQString(bus::kDocumentInterface), kDocumentProperties, kDocumentMethodsXml), drawing_(drawing) {}

// Name is the only entry in kDocumentProperties, so the requested name is not looked at. A second
// property would need a check here.
QVariant DocumentObject::readProperty(const QString&) const {
    return drawing_.name();
}

QDBusMessage DocumentObject::call(const QDBusMessage& message) {
    if (message.member() == toQString(member::kSendCommand)) {
        requireSignature(message, "s");
        // An input that the command line refuses leaves here as CommandRejected, and reply() sends
        // it back; the empty reply below therefore means that nothing was refused.
        drawing_.sendCommand(message.arguments().constFirst().toString());
        return message.createReply();
    }
    if (message.member() == toQString(bus::kPolylines)) {
        requireSignature(message, "");
        // Each polyline is flattened to x, y, x, y: the points (0, 0) and (10, 5) become the list
        // 0, 0, 10, 5. A drawing without polylines gives an empty outer list.
        CoordinateLists lists;
        for (const Polyline& polyline : drawing_.polylines()) {
            Coordinates& coordinates = lists.emplace_back();
            for (const Point& p : polyline)
                coordinates << p.x << p.y;
        }
        return message.createReply(QVariant::fromValue(lists));
    }
    unknownMethod(message);
}

// The path is computed anew for registering and for unregistering, so a drawing's number must be
// unique among open drawings and must not change while its document is on the bus.
QString documentPath(const Drawing& drawing) {
    return toQString(bus::kDocumentPathPrefix) + QString::number(drawing.number());
}

BusServer::BusServer(const QDBusConnection& connection, Drawings& drawings, QWidget* window)
    : connection_(connection), drawings_(drawings), application_(drawings, window) {
    neverPauseReading(connection_);
    // QtDBus can marshal this nested list only once its type is registered, so this has to come
    // before the first Polylines reply.
    qDBusRegisterMetaType<CoordinateLists>();
    // From here on, drawings that open register themselves; those already open wait for
    // registerObjects(). The closing signal must arrive while the drawing still exists, since
    // unregisterDocument() reads its number.
    connect(&drawings, &Drawings::added, this, &BusServer::registerDocument);
    connect(&drawings, &Drawings::closing, this, &BusServer::unregisterDocument);
    // The library tells of the lost connection by this local signal; QtDBus connects bus signals by name only.
    connection_.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                        QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                        SLOT(connectionLost()));
}

// The connection made by name in the constructor needs a slot to call; this one passes the loss on
// as an ordinary signal of the class.
void BusServer::connectionLost() {
    emit disconnected();
}

// Objects leave the bus here, before the members that own them are destroyed. The paths are
// computed from the drawings, so each drawing still in the map must be alive at this point.
BusServer::~BusServer() {
    connection_.unregisterObject(toQString(bus::kApplicationPath));
    for (const auto& [drawing, document] : documents_)
        connection_.unregisterObject(documentPath(*drawing));
}

// Call it before claimName(), so that whoever finds the name also finds the objects. It stops at
// the first refused path and leaves the earlier registrations in place until the destructor. Qt
// refuses a path that already has an object.
bool BusServer::registerObjects() {
    if (!connection_.registerVirtualObject(toQString(bus::kApplicationPath), &application_))
        return false;
    for (int i = 0; i < drawings_.count(); ++i)
        if (!registerDocument(&drawings_.at(i)))
            return false;
    return true;
}

// The request does not queue, so the answer is known at once, and a name once owned cannot be
// taken over by another process. `error` is written only for Failed. The connection must be open,
// as interface() is null otherwise.
BusServer::NameClaim BusServer::claimName(QString* error) {
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = connection_.interface()->registerService(
        toQString(bus::kServiceName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        *error = reply.error().message();
        return NameClaim::Failed;
    }
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? NameClaim::Owned : NameClaim::Taken;
}

// The document enters the map only after its registration has succeeded; on a refusal the
// unique_ptr frees it, and nothing is left to unregister.
bool BusServer::registerDocument(Drawing* drawing) {
    auto document = std::make_unique<DocumentObject>(*drawing);
    if (!connection_.registerVirtualObject(documentPath(*drawing), document.get()))
        return false;
    documents_[drawing] = std::move(document);
    return true;
}

// The path is unregistered before the document is freed, so the connection never keeps a pointer
// to a deleted object.
void BusServer::unregisterDocument(Drawing* drawing) {
    connection_.unregisterObject(documentPath(*drawing));
    documents_.erase(drawing);
}

// The call reaches ApplicationObject::writeProperty() in the process that owns the name. It blocks
// for at most kCallTimeoutMs; a missing owner, a timeout and a refusal all come back as an error
// message, whose text goes to `error`.
bool showRunningHost(const QDBusConnection& connection, QString* error) {
    QDBusMessage call = QDBusMessage::createMethodCall(toQString(bus::kServiceName), toQString(bus::kApplicationPath),
                                                       kPropertiesInterface, QStringLiteral("Set"));
    // The QDBusVariant wrapper gives the call the signature "ssv", which propertiesCall() requires
    // for Set.
    call << toQString(bus::kApplicationInterface) << toQString(member::kVisible)
         << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = connection.call(call, QDBus::Block, bus::kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        *error = reply.errorMessage();
        return false;
    }
    return true;
}

} // namespace segmentor::cadhost
