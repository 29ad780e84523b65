// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QVariant>

#include <map>
#include <memory>
#include <span>
#include <string_view>

class QWidget;

namespace segmentor::cadhost {

class Drawing;
class Drawings;

// An object of the host on the bus with one interface of its own: its methods and properties, and the
// org.freedesktop.DBus.Properties calls on them. Failures go back as error replies; the host's own carry a name
// under the host's error prefix.
class HostObject : public QDBusVirtualObject {
public:
    struct PropertySpec {
        std::string_view name;
        const char* signature;
        bool writable;
    };

    HostObject(QString interface, std::span<const PropertySpec> properties, QString methodsXml);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

protected:
    // Each may throw BusError, or CommandRejected for an input the command line refuses.
    virtual QVariant readProperty(const QString& name) const = 0;
    virtual void writeProperty(const QString& name, const QVariant& value);
    // The reply to a call of one of the interface's own methods; an unknown method throws.
    virtual QDBusMessage call(const QDBusMessage& message) = 0;

private:
    QDBusMessage reply(const QDBusMessage& message);
    QDBusMessage propertiesCall(const QDBusMessage& message);
    const PropertySpec& findProperty(const QString& interface, const QString& name) const;

    QString interface_;
    std::span<const PropertySpec> properties_;
    QString methodsXml_;
};

// A D-Bus error to send back: its name and a message.
struct BusError {
    QString name;
    QString message;
};

// The application object: its active document and whether the window is shown.
class ApplicationObject : public HostObject {
public:
    ApplicationObject(Drawings& drawings, QWidget* window);

protected:
    QVariant readProperty(const QString& name) const override;
    void writeProperty(const QString& name, const QVariant& value) override;
    QDBusMessage call(const QDBusMessage& message) override;

private:
    Drawings& drawings_;
    QPointer<QWidget> window_;
};

// The document object of one drawing: the command input, the polylines and the name.
class DocumentObject : public HostObject {
public:
    explicit DocumentObject(Drawing& drawing);

protected:
    QVariant readProperty(const QString& name) const override;
    QDBusMessage call(const QDBusMessage& message) override;

private:
    Drawing& drawing_;
};

// The object path of a drawing's document.
QString documentPath(const Drawing& drawing);

// The host on the session bus: the application object and a document object for each open drawing, registered
// as drawings open and close.
class BusServer : public QObject {
    Q_OBJECT
public:
    enum class NameClaim { Owned, Taken, Failed };

    BusServer(const QDBusConnection& connection, Drawings& drawings, QWidget* window);
    ~BusServer() override;

    // Registers the objects: false when the bus refuses a path.
    bool registerObjects();
    // Asks for the host's well-known name, which the objects must already answer for.
    NameClaim claimName(QString* error);

signals:
    // The connection to the bus is gone (the bus ended, as at the end of a session or of a test's private bus).
    void disconnected();

private slots:
    void connectionLost();

private:
    bool registerDocument(Drawing* drawing);
    void unregisterDocument(Drawing* drawing);

    QDBusConnection connection_;
    Drawings& drawings_;
    ApplicationObject application_;
    std::map<const Drawing*, std::unique_ptr<DocumentObject>> documents_;
};

// Asks the host that owns the well-known name to show its window; false with the reason when it does not answer.
bool showRunningHost(const QDBusConnection& connection, QString* error);

} // namespace segmentor::cadhost
