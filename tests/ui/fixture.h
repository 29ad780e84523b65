// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/About.h"
#include "ui/CHILDWIN.h"
#include "ui/MAIN.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/layout.h"
#include "ui/program.h"
#include "ui/services.h"
#include "ui/widgets.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace segmentor::ui::test {

// A question that a message box would have asked.
struct Question {
    QWidget* owner = nullptr;
    QString caption;
    QString text;
};

// The windows of a running program, made in the start-up order, and the texts the message boxes would show.
class ProgramWindows {
public:
    ProgramWindows() {
        services_->showError = [this](const QString& text) { errors << text; };
        services_->showHint = [this](const QString& text) { hints << text; };
        services_->askOkCancel = [this](QWidget* owner, const QString& caption, const QString& text) {
            questions << Question{owner, caption, text};
            return answer(questions.constLast());
        };
        program_.show();
    }

    TMainForm* main() const { return program_.mainForm(); }

    // Opens a new section window through the New command, as the user does.
    TMDIChild* newSection() {
        main()->FileNew1->trigger();
        return main()->activeSectionWindow();
    }

    // Lets the event loop fall idle once, as the program's loop does between the user's actions: the actions' enabled
    // states are brought up to date then. The loop runs for 20 ms and on until it is about to wait for more events
    // (on Windows only once every pending event is handled, and painting a new window can take longer than that), for
    // five seconds at most.
    static void fallIdle() {
        QEventLoop idle;
        bool waited = false;
        QTimer::singleShot(
            20, &idle, [&waited] { waited = true; });
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &idle,
                         [&idle, &waited] {
                             if (waited)
                                 idle.quit();
                         });
        QTimer::singleShot(5000, &idle, &QEventLoop::quit);
        idle.exec();
    }

    QStringList errors;
    QStringList hints;
    QList<Question> questions;
    // How the question box is answered (true for OK), called while the question is shown; Cancel unless replaced.
    std::function<bool(const Question&)> answer = [](const Question&) { return false; };

private:
    // Made before the windows, so that it outlives them: the boxes above, the rest as the test has it.
    ServicesOverride services_;
    Program program_;
};

// The decimal separator that the windows use under the current locale.
inline QString separator() {
    return QString(QLatin1Char(decimalSeparator()));
}

// Replaces "," in a number text by the user's separator.
inline QString localised(QString text) {
    return text.replace(QLatin1Char(','), separator());
}

// The report box as lines, without the empty line after the final line break.
inline QStringList reportLines(const TMDIChild* child) {
    QStringList lines = child->Memo1->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

inline QString labelText(const TMDIChild* child, const QString& name) {
    const auto* label = child->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

// A name from a layout table as a QString.
inline QString layoutName(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Checks that the control of a layout row stands at its designed place: `client` is the widget whose client area the
// table's rows without a parent are placed in.
inline void verifyPlace(QWidget* client, const layout::Place& place) {
    QWidget* parent = place.parent.empty() ? client : client->findChild<QWidget*>(layoutName(place.parent));
    QVERIFY(parent);
    auto* widget = parent->findChild<QWidget*>(layoutName(place.name), Qt::FindDirectChildrenOnly);
    QVERIFY2(widget, place.name.data());
    switch (place.fit) {
    case layout::Fit::Fixed:
        QCOMPARE(widget->geometry(), designedRect(place));
        break;
    case layout::Fit::WrappedText:
        QCOMPARE(widget->width(), place.width);
        QVERIFY2(widget->height() <= place.height, "taller than its designed box");
        [[fallthrough]];
    case layout::Fit::Text:
        QCOMPARE(widget->pos(), QPoint(place.left, place.top));
        QCOMPARE(widget->size(), widget->sizeHint());
        break;
    }
    QVERIFY2(parent->rect().contains(widget->geometry()), "clipped by its parent");
}

// Top-level widgets that are still open; a test must leave none but the program's own windows.
inline QStringList strayTopLevels() {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != MainForm)
            names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names;
}

} // namespace segmentor::ui::test

// A test main whose application is the program's own, so that errors reach the error box through its dispatch.
#define SEGMENTOR_UI_TEST_MAIN(TestClass)                                                                              \
    int main(int argc, char** argv) {                                                                                  \
        segmentor::ui::TApplication app(argc, argv);                                                                   \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
