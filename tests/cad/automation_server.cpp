// SPDX-License-Identifier: GPL-3.0-or-later
// A small automation server for the tests of the D-Bus automation: the CAD host's application and document objects
// under its bus name, a few members more, and behaviours that a test chooses. The environment variable
// SEGMENTOR_TEST_SERVER_MODE (which a test sets in the environment that the bus gives to the programs it starts)
// chooses how the server starts:
//   (empty)   objects first, then the name, as the CAD host does;
//   exit      ends at once with status 3, before it has the name;
//   late      the name first and the objects 300 ms later;
//   silent    the name and no objects;
//   slowname  the objects, and the name only after 1.5 seconds;
//   deaf      the name, and then never answers;
//   slow      as the CAD host, but answers every call to its objects kLateMs late;
//   abort     aborts at once, as a program that finds no display does;
//   display   as the CAD host when DISPLAY is what SEGMENTOR_TEST_DISPLAY says; otherwise aborts.
#include "cad/cadbus.h"
#include "cad/cadbus_qt.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

namespace bus = segmentor::cad::bus;
using bus::toQString;

QString documentPath(int number) {
    return toQString(bus::kDocumentPathPrefix) + QString::number(number);
}

constexpr auto kExports = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties;

// How late the slow server answers each call.
constexpr unsigned long kLateMs = 150;

// Qt hands every call to an object (introspection and properties too) to the object's thread as a meta-call event:
// the slow server waits before each.
class Program final : public QCoreApplication {
public:
    Program(int& argc, char** argv, bool slow) : QCoreApplication(argc, argv), slow_(slow) {}

    bool notify(QObject* receiver, QEvent* event) override {
        if (slow_ && event->type() == QEvent::MetaCall)
            QThread::msleep(kLateMs);
        return QCoreApplication::notify(receiver, event);
    }

private:
    bool slow_;
};

class Document : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", SEGMENTOR_DOCUMENT_INTERFACE)
    Q_PROPERTY(QString Name READ name)

public:
    explicit Document(QString name) : name_(std::move(name)) {}
    QString name() const { return name_; }

public slots:
    // Keeps the text for Received, but for these texts: "hang" is never answered, "quit" ends the server before it
    // answers, and "fail|<error name>|<message>" is answered with that error.
    void SendCommand(const QString& text) {
        if (text == u"hang")
            setDelayedReply(true);
        else if (text == u"quit")
            std::_Exit(0);
        else if (text.startsWith(u"fail|"))
            sendErrorReply(text.section(u'|', 1, 1), text.section(u'|', 2));
        else
            received_.append(text);
    }

    QStringList Received() const { return received_; }

private:
    QString name_;
    QStringList received_;
};

class Application : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", SEGMENTOR_APPLICATION_INTERFACE)
    Q_PROPERTY(QDBusObjectPath ActiveDocument READ activeDocument)
    Q_PROPERTY(bool Visible READ visible WRITE setVisible)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    explicit Application(QDBusConnection bus) : bus_(std::move(bus)) {}

    void publish() {
        bus_.registerObject(toQString(bus::kApplicationPath), this, kExports);
        NewDocument();
    }

    QDBusObjectPath activeDocument() const { return QDBusObjectPath(documentPath(int(documents_.size()))); }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    QString caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }

public slots:
    // A new drawing, which becomes the active one.
    QDBusObjectPath NewDocument() {
        const int number = int(documents_.size()) + 1;
        documents_.push_back(std::make_unique<Document>(QStringLiteral("Drawing%1").arg(number)));
        bus_.registerObject(documentPath(number), documents_.back().get(), kExports);
        return activeDocument();
    }

    // The drawing of that number.
    QDBusObjectPath Item(int number) const { return QDBusObjectPath(documentPath(number)); }

private:
    QDBusConnection bus_;
    std::vector<std::unique_ptr<Document>> documents_;
    bool visible_ = false;
    QString caption_;
};

} // namespace

int main(int argc, char* argv[]) {
    const QByteArray mode = qgetenv("SEGMENTOR_TEST_SERVER_MODE");
    Program program(argc, argv, mode == "slow");
    if (mode == "exit")
        return 3;
    if (mode == "abort" || (mode == "display" && qgetenv("DISPLAY") != qgetenv("SEGMENTOR_TEST_DISPLAY")))
        std::abort();
    QDBusConnection bus = QDBusConnection::sessionBus();
    Application application(bus);
    const auto publish = [&application] { application.publish(); };
    const auto takeName = [&bus] { bus.registerService(toQString(bus::kServiceName)); };
    if (mode == "late") {
        takeName();
        QTimer::singleShot(300, publish);
    } else if (mode == "slowname") {
        publish();
        QTimer::singleShot(1500, takeName);
    } else if (mode == "deaf") {
        takeName();
        // The bus connection lives on its own thread, so this sees the bus go while the loop never runs.
        while (bus.isConnected())
            QThread::msleep(100);
        return 0;
    } else {
        if (mode != "silent")
            publish();
        takeName();
    }
    // No server outlives the bus of its test.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &program, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::quit();
    });
    watch.start(200);
    return program.exec();
}

#include "automation_server.moc"
