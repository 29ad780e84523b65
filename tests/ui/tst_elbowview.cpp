// SPDX-License-Identifier: GPL-3.0-or-later
// The elbow view: one tool window per section window, following its calculations, with the core's numbers drawn, and
// the reason shown where there is no elbow to draw.

#include "fixture.h"

#include "calc/error.h"
#include "calc/format.h"
#include "calc/geometry.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

using namespace segmentor;
using namespace segmentor::ui;
using namespace segmentor::ui::test;

namespace {

QString oneDecimal(long double value) {
    return QString::fromStdString(FormatFixed(value, 1, decimalSeparator()));
}

// The texts the view is to show of the elbow of the six texts, from the core's own functions.
QStringList coreTexts(const ElbowTexts& texts) {
    ElbowInput input;
    ElbowResult result;
    ParseElbowInput(texts, decimalSeparator(), input);
    ComputeHalfSegmentGeometry(input, result);
    const PieceLengths full = fullSegmentLengths(input, result);
    const PieceLengths end = endPieceLengths(input, result);
    QStringList expected{u"R = "_s + oneDecimal(input.BendRadiusMm), oneDecimal(input.BendAngleDeg) + u"°"_s,
                         u"L = "_s + oneDecimal(centreToEndMm(input))};
    if (input.FullSegmentCount > 0)
        expected << u"Сегмент: длинная сторона "_s + oneDecimal(full.outsideMm)
                 << u"Сегмент: короткая сторона "_s + oneDecimal(full.insideMm);
    expected << u"Полусегмент: длинная сторона "_s + oneDecimal(end.outsideMm)
             << u"Полусегмент: короткая сторона "_s + oneDecimal(end.insideMm);
    return expected;
}

QString refusalOf(const ElbowTexts& texts) {
    ElbowInput input;
    ElbowResult result;
    ParseElbowInput(texts, decimalSeparator(), input);
    ComputeHalfSegmentGeometry(input, result);
    try {
        sideView(input, result);
    } catch (const CalcError& error) {
        return QString::fromStdString(errorBoxText(error.what()));
    }
    return u"<no refusal>"_s;
}

ElbowTexts textsOf(const TMDIChild* child) {
    return child->inputTexts();
}

int pixelsOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

} // namespace

class TstElbowView : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramWindows> program;

    TMainForm* main() const { return program->main(); }

    // Opens the active section's view through the main window's action, once its enabled state is brought up to date
    // as the program's idle loop does.
    ElbowView* openView() {
        main()->updateActions();
        main()->WindowElbowView1->trigger();
        ElbowView* view = main()->activeSectionWindow()->elbowView();
        if (!view)
            qFatal("no elbow view opened");
        return view;
    }

private slots:
    void init() { program = std::make_unique<ProgramWindows>(); }
    void cleanup() {
        program.reset();
        QTRY_VERIFY2(strayTopLevels().isEmpty(), qPrintable(strayTopLevels().join(u", "_s)));
    }

    void theActionIsInTheWindowMenuWhileASectionIsActive() {
        QAction* action = main()->WindowElbowView1;
        QCOMPARE(action->text(), u"Вид колена…"_s);
        QCOMPARE(action->shortcut(), QKeySequence(u"Ctrl+B"_s));
        main()->updateActions();
        QVERIFY(!action->isEnabled());
        program->newSection();
        main()->updateActions();
        QVERIFY(action->isEnabled());
        QMenu* windows = main()->findChild<QMenu*>(u"Window1"_s);
        emit windows->aboutToShow();
        QStringList items;
        for (QAction* a : windows->actions())
            if (!a->isSeparator())
                items << a->text();
        QCOMPARE(items.indexOf(u"Вид колена…"_s), items.indexOf(u"&Arrange All"_s) + 1);
    }

    // One view per section window, a tool window of the main window beside the section area: the area's windows, their
    // list and New's numbering stay as they are. A section's view goes with it.
    void oneViewPerSectionClosedWithIt() {
        TMDIChild* first = program->newSection();
        const QPointer<ElbowView> firstView = openView();
        QVERIFY(firstView);
        QVERIFY(firstView->isVisible());
        QVERIFY(firstView->isWindow());
        QCOMPARE(firstView->windowTitle(), u"Вид колена"_s);
        QCOMPARE(firstView->parentWidget(), main());
        QCOMPARE(main()->mdiArea()->subWindowList().size(), 1);
        QCOMPARE(openView(), firstView.data());
        QCOMPARE(first->elbowView(), firstView.data());

        TMDIChild* second = program->newSection();
        QCOMPARE(second->windowTitle(), u"Участок 2"_s);
        const QPointer<ElbowView> secondView = openView();
        QVERIFY(secondView && secondView != firstView);
        QCOMPARE(main()->mdiArea()->subWindowList().size(), 2);

        main()->mdiArea()->subWindowList().constFirst()->close();
        QTRY_VERIFY(!firstView);
        QVERIFY(secondView && secondView->isVisible());
        // Closed by itself, it is made anew the next time.
        secondView->close();
        QTRY_VERIFY(!secondView);
        QVERIFY(openView()->isVisible());
        QVERIFY(second->elbowView());
    }

    void showsTheCoresNumbersOfTheElbow_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QString>("distance");
        QTest::newRow("the default elbow") << QStringList{} << u"R = 1000,0"_s << u"L = 1000,0"_s;
        QTest::newRow("159 x 4,5, R 239, 60°, 2 segments")
            << QStringList{u"159"_s, u"4,5"_s, u"239"_s, u"60"_s, u"2"_s, u"3"_s} << u"R = 239,0"_s << u"L = 138,0"_s;
        QTest::newRow("no full segment") << QStringList{u"100"_s, u"1"_s, u"200"_s, u"30"_s, u"0"_s, u"3"_s}
                                         << u"R = 200,0"_s << u"L = 53,6"_s;
        QTest::newRow("bent the other way")
            << QStringList{u"100"_s, u"1"_s, u"300"_s, u"-45"_s, u"1"_s, u"3"_s} << u"R = 300,0"_s << u"L = -124,3"_s;
    }
    void showsTheCoresNumbersOfTheElbow() {
        QFETCH(QStringList, texts);
        QFETCH(QString, radius);
        QFETCH(QString, distance);
        TMDIChild* child = program->newSection();
        const QList<QComboBox*> boxes{child->ComboBox1, child->ComboBox2, child->ComboBox3,
                                      child->ComboBox4, child->ComboBox7, child->ComboBox9};
        for (qsizetype i = 0; i < texts.size(); ++i)
            boxes[i]->setEditText(localised(texts[i]));
        const ElbowView* view = openView();
        QCOMPARE(view->failureText(), QString());
        QCOMPARE(view->dimensionTexts(), coreTexts(textsOf(child)));
        QCOMPARE(view->dimensionTexts().value(0), localised(radius));
        QCOMPARE(view->dimensionTexts().value(2), localised(distance));
        // Opening the view calculates nothing in the window.
        QCOMPARE(child->Memo1->toPlainText(), u"Текст расчета"_s);
    }

    // Each calculation of its window is drawn anew; one of another window is not.
    void followsItsWindowsCalculations() {
        TMDIChild* child = program->newSection();
        ElbowView* view = openView();
        const QImage before = view->grab().toImage();
        QVERIFY(pixelsOf(before, qRgb(0xC0, 0x00, 0x00)) > 0); // the welds
        child->ComboBox4->setEditText(u"60"_s);
        QCOMPARE(view->dimensionTexts().value(1), localised(u"90,0°"_s)); // typing alone does not calculate
        child->Button1->click();
        QCOMPARE(view->dimensionTexts(), coreTexts(textsOf(child)));
        QCOMPARE(view->dimensionTexts().value(1), localised(u"60,0°"_s));
        QCOMPARE(view->dimensionTexts().value(2), localised(u"L = 577,4"_s));
        QVERIFY(view->grab().toImage() != before);

        TMDIChild* other = program->newSection();
        other->ComboBox4->setEditText(u"120"_s);
        other->Button1->click();
        QCOMPARE(view->dimensionTexts().value(1), localised(u"60,0°"_s));
    }

    // An elbow that the core refuses to assemble, or a calculation that fails, shows why instead of a drawing; the next
    // calculation that succeeds draws again.
    void showsWhyThereIsNoDrawing_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("calculationFails");
        QTest::newRow("radius below half the diameter") << 2 << u"40"_s << false;
        QTest::newRow("more segments than are drawn") << 4 << u"20000"_s << false;
        QTest::newRow("an angle that is no number") << 3 << u"abc"_s << true;
    }
    void showsWhyThereIsNoDrawing() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(bool, calculationFails);
        TMDIChild* child = program->newSection();
        ElbowView* view = openView();
        const QList<QComboBox*> boxes{child->ComboBox1, child->ComboBox2, child->ComboBox3, child->ComboBox4,
                                      child->ComboBox7};
        boxes[box]->setEditText(text);
        child->Button1->click();
        if (calculationFails) {
            QCOMPARE(program->errors.size(), 1);
            QCOMPARE(view->failureText(), u"Расчет не выполнен: "_s + program->errors.constFirst());
        } else {
            QCOMPARE(program->errors, QStringList());
            QCOMPARE(view->failureText(), u"Колено не нарисовать: "_s + refusalOf(textsOf(child)));
        }
        QCOMPARE(view->dimensionTexts(), QStringList());
        QCOMPARE(pixelsOf(view->grab().toImage(), qRgb(0xC0, 0x00, 0x00)), 0);

        boxes[box]->setEditText(QString::fromStdString(kDefaultElbowTexts[std::size_t(box)]));
        child->Button1->click();
        QCOMPARE(view->failureText(), QString());
        QCOMPARE(view->dimensionTexts(), coreTexts(kDefaultElbowTexts));
    }

    // A view opened on texts that do not calculate says so at once.
    void opensOnAFailureWithItsReason() {
        TMDIChild* child = program->newSection();
        child->ComboBox1->setEditText(u"x"_s);
        QCOMPARE(openView()->failureText(), u"Расчет не выполнен: 'x' is not a valid integer value."_s);
        QCOMPARE(program->errors, QStringList());
    }
};

SEGMENTOR_UI_TEST_MAIN(TstElbowView)
#include "tst_elbowview.moc"
