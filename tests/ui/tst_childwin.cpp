// SPDX-License-Identifier: GPL-3.0-or-later
#include "expected_report.h"
#include "fixture.h"

#include "ui/layout.h"
#include "ui/pictures.h"
#include "ui/records.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace Qt::StringLiterals;

using namespace segmentor::ui;
using namespace segmentor::ui::test;
using segmentor::test::defaultReportLines;

namespace {

void setText(QComboBox* box, const QString& text) {
    box->setEditText(text);
}

} // namespace

class TstChildWin : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramWindows> program;

private slots:
    void init() { program = std::make_unique<ProgramWindows>(); }
    void cleanup() {
        program.reset();
        QTRY_VERIFY2(strayTopLevels().isEmpty(), qPrintable(strayTopLevels().join(u", "_s)));
    }

    void designedTextsBeforeCalculation() {
        TMDIChild* child = program->newSection();
        for (int n = 12; n <= 36; ++n)
            QCOMPARE(labelText(child, QStringLiteral("Label%1").arg(n)), QStringLiteral("000"));
        for (const char* name : {"Label40", "Label41", "Label42", "Label44"})
            QCOMPARE(labelText(child, QLatin1String(name)), QStringLiteral("000"));
        for (const char* name : {"Label37", "Label38", "Label39"})
            QCOMPARE(labelText(child, QLatin1String(name)), QStringLiteral("00000"));
        QCOMPARE(child->Label50->text(), QStringLiteral("Лист -----------------------------------------"));
        QCOMPARE(child->Label51->text(), QStringLiteral("---"));
        QCOMPARE(child->Memo1->toPlainText(), QStringLiteral("Текст расчета"));
        QCOMPARE(child->inputTexts(), segmentor::kDefaultElbowTexts);
    }

    void defaultCalculation_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        const char* rows[][2] = {
            {"Label24", "434,9"},
            {"Label40", "434,9"},
            {"Label23", "434,2"},
            {"Label25", "434,2"},
            {"Label18", "414,2"},
            {"Label30", "414,2"},
            {"Label44", "414,2"},
            {"Label12", "393,5"},
            {"Label36", "393,5"},
            {"Label42", "393,5"},
            {"Label13", "394,2"},
            {"Label35", "394,2"},
            {"Label37", "314,2"},
            {"Label38", "157,08"},
            {"Label39", "13,090"},
            {"Label41", "100,00"},
            {"Label50", "Лист 1,0 x 314,2 x 831 мм"},
            {"Label51", "( 2,050 кг )"},
        };
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << localised(QString::fromUtf8(row[1]));
    }

    void defaultCalculation() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        TMDIChild* child = program->newSection();
        QTest::mouseClick(child->Button1, Qt::LeftButton);
        QCOMPARE(labelText(child, label), text);
        QVERIFY(program->errors.isEmpty());
    }

    void defaultReport() {
        TMDIChild* child = program->newSection();
        child->Button1->click();
        QCOMPARE(reportLines(child), defaultReportLines(u"Сегментор - [Участок 1]"_s, decimalSeparator()));
        QVERIFY(child->Memo1->toPlainText().endsWith(QLatin1Char('\n')));
        const auto& r = records();
        QCOMPARE(r.input.DiameterMm, 100);
        QCOMPARE(r.result.DevelopmentLengthMm, double(100 * 3.14159265L));
    }

    void calculationReplacesWhateverTheReportBoxHeld_data() {
        QTest::addColumn<QString>("edit");
        QTest::newRow("one line of the report changed") << "line";
        QTest::newRow("a line added") << "added";
        QTest::newRow("final line break removed") << "unended";
        QTest::newRow("everything deleted") << "empty";
    }

    void calculationReplacesWhateverTheReportBoxHeld() {
        QFETCH(QString, edit);
        TMDIChild* child = program->newSection();
        child->Button1->click();
        const QString fresh = child->Memo1->toPlainText();
        QString edited = fresh;
        if (edit == u"line"_s)
            edited.replace(QStringLiteral("Координаты разметки:"), QStringLiteral("Мои заметки"));
        else if (edit == u"added"_s)
            edited += QStringLiteral("заметка\n");
        else if (edit == u"unended"_s)
            edited.chop(1);
        else
            edited.clear();
        child->Memo1->setPlainText(edited);
        child->Button1->click();
        QCOMPARE(child->Memo1->toPlainText(), fresh);
        QVERIFY(!child->Memo1->document()->isUndoAvailable());
    }

    void labelsKeepTheirCornerAndFitTheirText() {
        TMDIChild* child = program->newSection();
        child->Button1->click();
        QCOMPARE(child->Label50->pos(), QPoint(616, 456));
        QCOMPARE(child->Label50->width(), child->Label50->sizeHint().width());
        QCOMPARE(child->Label38->pos(), QPoint(232, 432));
    }

    void errorKeepsWhatWasShown_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters in the diameter") << "ComboBox1"
                                                 << "abc"
                                                 << "'abc' is not a valid integer value.";
        QTest::newRow("empty thickness") << "ComboBox2"
                                         << ""
                                         << "'' is not a valid floating point value.";
        QTest::newRow("separator in an integer")
            << u"ComboBox3"_s << localised(u"2,5"_s)
            << QStringLiteral("'%1' is not a valid integer value.").arg(localised(u"2,5"_s));
        QTest::newRow("trailing space in an integer") << "ComboBox7"
                                                      << "1 "
                                                      << "'1 ' is not a valid integer value.";
        QTest::newRow("no segments at all") << "ComboBox7"
                                            << "-1"
                                            << "Floating point division by zero.";
        QTest::newRow("zero diameter") << "ComboBox1"
                                       << "0"
                                       << "Invalid floating point operation.";
        QTest::newRow("angle beyond 8 bytes") << "ComboBox4"
                                              << "1e309"
                                              << "Floating point overflow.";
    }

    void errorKeepsWhatWasShown() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TMDIChild* child = program->newSection();
        child->Button1->click();
        const QString report = child->Memo1->toPlainText();
        const QString long_ = child->Label24->text();
        setText(child->findChild<QComboBox*>(box), text);
        QTest::mouseClick(child->Button1, Qt::LeftButton); // through the event dispatch, as the user clicks
        QCOMPARE(program->errors, QStringList{message});
        QCOMPARE(child->Memo1->toPlainText(), report);
        QCOMPARE(child->Label24->text(), long_);
        QVERIFY(child->isVisible());
    }

    void massOverflowShowsTheNewSchemeButTheOldReport() {
        TMDIChild* child = program->newSection();
        child->Button1->click();
        const QString report = child->Memo1->toPlainText();
        setText(child->ComboBox2, localised(u"1,7e308"_s));
        QTest::mouseClick(child->Button1, Qt::LeftButton);
        QCOMPARE(program->errors, QStringList{u"Floating point overflow."_s});
        QVERIFY(child->Label50->text().startsWith(localised(u"Лист 1,7E308 x"_s)));
        QCOMPARE(child->Label51->text(), localised(u"( 2,050 кг )"_s));
        QCOMPARE(child->Memo1->toPlainText(), report);
    }

    void cutAllowanceRecalculatesOnEveryChange() {
        TMDIChild* child = program->newSection();
        child->ComboBox9->setFocus();
        child->ComboBox9->lineEdit()->selectAll();
        QTest::keyClick(child->ComboBox9, Qt::Key_Backspace);
        QCOMPARE(program->errors, QStringList{u"'' is not a valid floating point value."_s});
        QCOMPARE(child->Memo1->toPlainText(), QStringLiteral("Текст расчета"));
        QTest::keyClicks(child->ComboBox9, QStringLiteral("10"));
        QCOMPARE(program->errors.size(), 1);
        QCOMPARE(reportLines(child).value(8), QStringLiteral("Припуск на толщину реза, мм = 10"));
        QCOMPARE(child->Label50->text(), localised(u"Лист 1,0 x 314,2 x 838 мм"_s));
        child->ComboBox9->setCurrentIndex(child->ComboBox9->findText(QStringLiteral("5")));
        QCOMPARE(reportLines(child).value(8), QStringLiteral("Припуск на толщину реза, мм = 5"));
    }

    void typedSeparatorBecomesTheUsersOne_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full stop") << u"2.5"_s << localised(u"2,5"_s);
        QTest::newRow("comma") << u"2,5"_s << localised(u"2,5"_s);
        QTest::newRow("other keys pass") << "1e3"
                                         << "1e3";
    }

    void typedSeparatorBecomesTheUsersOne() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TMDIChild* child = program->newSection();
        for (QComboBox* box : {child->ComboBox2, child->ComboBox1}) {
            box->setFocus();
            box->clearEditText();
            QTest::keyClicks(box, typed);
            QCOMPARE(box->currentText(), shown);
        }
    }

    void pastedTextKeepsItsCharacters() {
        TMDIChild* child = program->newSection();
        const QString other = separator() == QLatin1String(",") ? QStringLiteral("2.5") : QStringLiteral("2,5");
        QGuiApplication::clipboard()->setText(other);
        child->ComboBox2->setFocus();
        child->ComboBox2->lineEdit()->selectAll();
        child->ComboBox2->lineEdit()->paste();
        QCOMPARE(child->ComboBox2->currentText(), other);
        QTest::mouseClick(child->Button1, Qt::LeftButton);
        QCOMPARE(program->errors, QStringList{QStringLiteral("'%1' is not a valid floating point value.").arg(other)});
    }

    void controlsStandAtTheirPlaces_data() {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < std::size(layout::kSectionWindow); ++i)
            QTest::newRow(layout::kSectionWindow[i].name.data()) << int(i);
    }

    void controlsStandAtTheirPlaces() {
        QFETCH(int, row);
        verifyPlace(program->newSection()->widget(), layout::kSectionWindow[row]);
    }

    // The frame of a group box runs through the middle of its caption, above every control inside it, and the box
    // fills with the window grey like the window around it.
    void groupBoxesFrameAboveTheirControls_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QPoint>("inside"); // a point inside the frame where no control stands
        QTest::newRow("GroupBox1") << "GroupBox1" << QPoint(8, 100);
        QTest::newRow("RadioGroup1") << "RadioGroup1" << QPoint(4, 54);
    }

    void groupBoxesFrameAboveTheirControls() {
        QFETCH(QString, box);
        QFETCH(QPoint, inside);
        TMDIChild* child = program->newSection();
        auto* group = child->findChild<QGroupBox*>(box);
        QVERIFY(group);
        const QImage image = group->grab().toImage();
        QCOMPARE(image.pixelColor(inside), kFormGrey);
        const int x = group->width() - 3; // right of the caption
        int frameTop = 0;
        while (frameTop < image.height() && image.pixelColor(x, frameTop) == kFormGrey)
            ++frameTop;
        QCOMPARE(frameTop, group->fontMetrics().height() / 2);
        for (const QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(control->y() > frameTop + 1,
                     qPrintable(control->objectName() + QString::fromUtf8(control->metaObject()->className())));
    }

    void labelsShowTheirDesignedTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        using segmentor::kInputCaptions;
        const std::pair<const char*, std::string_view> rows[] = {
            {"Label1", kInputCaptions[0]},
            {"Label2", kInputCaptions[1]},
            {"Label3", kInputCaptions[2]},
            {"Label4", kInputCaptions[3]},
            {"Label8", kInputCaptions[4]},
            {"Label47", "(+2_полусегмента)"},
            {"Label9", "С Х Е М А    П О Л У С Е Г М Е Н Т А"},
            {"Label45", "С Х Е М А    Р А З В Е Р Т К И    П О Л У С Е Г М Е Н Т А"},
            {"Label12", "000"},
            {"Label13", "000"},
            {"Label23", "000"},
            {"Label24", "000"},
            {"Label36", "000"},
            {"Label37", "00000"},
            {"Label39", "00000"},
            {"Label40", "000"},
            {"Label41", "000"},
            {"Label48", kInputCaptions[5]},
            {"Label49", segmentor::kMaterialHeading},
            {"Label51", "---"},
        };
        for (const auto& [name, text] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    void labelsShowTheirDesignedTexts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TMDIChild* child = program->newSection();
        auto* label = child->GroupBox1->findChild<QLabel*>(name);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->text(), text);
        QVERIFY(label->autoFillBackground());
    }

    void controlsLieAboveLabelsAndLabelsAbovePictures() {
        TMDIChild* child = program->newSection();
        const QObjectList order = child->GroupBox1->children();
        const auto at = [&](QObject* o) { return order.indexOf(o); };
        QVERIFY(at(child->Image2) < at(child->Label24));
        QVERIFY(at(child->Image3) < at(child->Label40));
        QVERIFY(at(child->Label48) < at(child->ComboBox9));
        QVERIFY(at(child->Label51) < at(child->Button9));
    }

    // The kind of section cannot be changed; "Авто" starts unchecked, and it and the standard pipe button take input.
    void controlsStartInTheirStates() {
        TMDIChild* child = program->newSection();
        QVERIFY(!child->RadioGroup1->isEnabled());
        QVERIFY(child->CheckBox3->isEnabled());
        QVERIFY(!child->CheckBox3->isChecked());
        QVERIFY(child->Button7->isEnabled());
        QVERIFY(!child->Label46->isVisible());
        QVERIFY(!child->Timer1->isActive());
        QCOMPARE(child->Timer1->interval(), kSketchDelayMs);
    }

    // A section window takes the sketch delay of the services in use as it is made; an override holds while it is
    // the latest one alive.
    void sketchDelayIsTheServicesInUse() {
        ServicesOverride outer;
        outer->sketchDelayMs = 100;
        auto inner = std::make_unique<ServicesOverride>();
        (*inner)->sketchDelayMs = 200;
        QCOMPARE(program->newSection()->Timer1->interval(), 200);
        inner.reset();
        QCOMPARE(program->newSection()->Timer1->interval(), 100);
    }

    void picturesAreScaledOnceAndShared() {
        TMDIChild* first = program->newSection();
        TMDIChild* second = program->newSection();
        QCOMPARE(first->Image2->pixmap().size(), QSize(965, 264));
        QCOMPARE(first->Image3->pixmap().size(), QSize(282, 233));
        QCOMPARE(first->Image1->pixmap().size(), QSize(80, 32));
        QCOMPARE(first->Image2->pixmap().cacheKey(), second->Image2->pixmap().cacheKey());
        QCOMPARE(first->Image3->pixmap().cacheKey(), second->Image3->pixmap().cacheKey());
        QCOMPARE(fitSize({844, 231}, {965, 274}), QSize(965, 264));
        QCOMPARE(fitSize({282, 233}, {329, 233}), QSize(282, 233));
    }

    void focusStartsOnCalculateAndTabRunsThroughTheOrder() {
        TMDIChild* child = program->newSection();
        QApplication::setActiveWindow(program->main());
        QTRY_COMPARE(QApplication::focusWidget(), child->Button1);
        const QList<QWidget*> order = {child->ComboBox1, child->ComboBox2, child->ComboBox3, child->ComboBox4,
                                       child->Button2,   child->Button3,   child->ComboBox7, child->CheckBox3,
                                       child->Button7,   child->Memo1,     child->ComboBox9, child->Button9,
                                       child->Button1};
        for (QWidget* expected : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        QVERIFY(!child->Memo1->toPlainText().contains(QLatin1Char('\t')));
    }

    void enterAndSpacePressTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void enterAndSpacePressTheFocusedButton() {
        QFETCH(int, key);
        TMDIChild* child = program->newSection();
        QApplication::setActiveWindow(program->main());
        QTRY_COMPARE(QApplication::focusWidget(), child->Button1);
        QTest::keyClick(child->Button1, Qt::Key(key));
        QCOMPARE(reportLines(child).size(), 32);
    }

    void cuttingLayoutButtonShowsAndFocusesItsWindow() {
        TMDIChild* child = program->newSection();
        QVERIFY(!Form2->isVisible());
        QTest::mouseClick(child->Button9, Qt::LeftButton);
        QVERIFY(Form2->isVisible());
        QCOMPARE(Form2->windowTitle(), QStringLiteral("Раскрой"));
        QTRY_COMPARE(QApplication::activeWindow(), Form2);
        // Already visible, behind the main window: the button gives it the focus again.
        program->main()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), program->main());
        QTest::mouseClick(child->Button9, Qt::LeftButton);
        QTRY_COMPARE(QApplication::activeWindow(), Form2);
        QVERIFY(Form2->isVisible());
        Form2->hide();
    }

    void onlyTheCalculatingWindowChanges() {
        TMDIChild* first = program->newSection();
        TMDIChild* second = program->newSection();
        second->Button1->click();
        QCOMPARE(first->Memo1->toPlainText(), QStringLiteral("Текст расчета"));
        QCOMPARE(reportLines(second).value(1), QStringLiteral("Сегментор - [Участок 2]"));
    }

    void windowScrollsWhenSmallerThanItsContent() {
        TMDIChild* child = program->newSection();
        QMdiSubWindow* window = program->main()->mdiArea()->currentSubWindow();
        window->showNormal();
        window->resize(400, 300);
        QTRY_VERIFY(child->horizontalScrollBar()->isVisible());
        QVERIFY(child->verticalScrollBar()->isVisible());
        QCOMPARE(child->widget()->size(), TMDIChild::kContentSize);
    }
};

SEGMENTOR_UI_TEST_MAIN(TstChildWin)
#include "tst_childwin.moc"
