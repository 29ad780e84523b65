// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of both automations (D-Bus on Linux, COM on Windows) do alike with the automation interface.
#pragma once

#include "cad/automation.h"
#include "cad/sketch.h"

#include <QElapsedTimer>
#include <QString>
#include <QTest>

#include <functional>
#include <string>

namespace segmentor::cad::test {

// The text of the automation error that `action` throws, or an empty text when it throws none.
inline QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AutomationError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// One of the three member operations, named by the table rows: "get", "set" or "call".
inline void useMember(AutomationObject& object, const QString& operation, const std::string& member) {
    if (operation == u"get")
        object.getObject(member);
    else if (operation == u"set")
        object.setBool(member, true);
    else
        object.callWithString(member, "text");
}

// The rows of the sketch steps against a server that answers every call late: the request and the drawing step each
// end by a short budget with the timeout's message naming it; the drawing step given its whole budget is done.
inline void addSlowServerRows() {
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<int>("budgetMs");
    QTest::addColumn<QString>("error");
    QTest::newRow("request") << false << 300 << "Автокад не ответил за 0,3 с";
    QTest::newRow("drawing step") << true << 1000 << "Автокад не ответил за 1 с";
    QTest::newRow("drawing step with time enough") << true << kDrawingBudgetMs << "";
}

// Runs the drawing step (or the sketch request) with the budget given, and checks that it ended with `error` within
// the budget and a second more.
inline void checkStepEndsInTime(Automation& automation, bool drawing, int budgetMs, const QString& error) {
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(errorOf([&] {
                 if (drawing)
                     drawOutline(automation, ElbowResult{}, budgetMs);
                 else
                     openNewDrawing(automation, budgetMs);
             }),
             error);
    const qint64 tookMs = clock.elapsed();
    qInfo("the step took %lld ms", tookMs);
    QVERIFY2(tookMs < budgetMs + 1000, qPrintable(QString::number(tookMs)));
}

} // namespace segmentor::cad::test
