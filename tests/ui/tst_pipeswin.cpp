// SPDX-License-Identifier: GPL-3.0-or-later
// The standard pipes window: its table, filters and radius rule, the user's own table, and what choosing a pipe
// puts into the section window's boxes; the section window's automatic segment count and its limit.

#include "fixture.h"

#include "ui/records.h"
#include "ui/templatesettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

using namespace segmentor::ui;
using namespace segmentor::ui::test;

namespace {

// The lines of the program's data file that a predicate takes.
int dataLinesWhere(const std::function<bool(const QByteArray&)>& takes) {
    QFile file(QStringLiteral(SEGMENTOR_PIPE_TABLE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", SEGMENTOR_PIPE_TABLE);
    int count = 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.startsWith('#') && !line.startsWith("diameter_mm") && !line.trimmed().isEmpty() && takes(line))
            ++count;
    return count;
}

QStringList visibleRows(const QTableWidget* table) {
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->isRowHidden(row))
            continue;
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->item(row, column)->text();
        rows << cells.join(u" | "_s);
    }
    return rows;
}

// The first visible row that starts with the diameter and wall, or -1.
int rowOf(const QTableWidget* table, const QString& diameter, const QString& wall) {
    for (int row = 0; row < table->rowCount(); ++row)
        if (!table->isRowHidden(row) && table->item(row, 0)->text() == diameter && table->item(row, 1)->text() == wall)
            return row;
    return -1;
}

// Chooses the limit of "Авто" in a section window's check box menu, as the user does.
void chooseLimitInMenu(TMDIChild* child, int index) {
    QAction* action = child->AutoLimitMenu->actions().value(index);
    QVERIFY(action);
    action->trigger();
}

QString selectedRow(const QTableWidget* table) {
    const QList<QTableWidgetItem*> selected = table->selectedItems();
    if (selected.isEmpty())
        return u"<none>"_s;
    const int row = selected.constFirst()->row();
    return table->item(row, 0)->text() + u" x "_s + table->item(row, 1)->text();
}

} // namespace

class TstPipesWin : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramWindows> program;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ServicesOverride> fakes;
    QList<QUrl> opened;

    QString settings() const { return folder->filePath(u"segmentor.ini"_s); }
    QString usersFile() const { return folder->filePath(u"pipes.csv"_s); }

    void writeUsersFile(const QByteArray& bytes) const {
        QFile file(usersFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A new section window with its standard pipes window open.
    TMDIChild* openPipes() {
        TMDIChild* child = program->newSection();
        child->Button7->click();
        return child;
    }

private slots:
    void init() {
        program = std::make_unique<ProgramWindows>();
        folder = std::make_unique<QTemporaryDir>();
        fakes = std::make_unique<ServicesOverride>();
        (*fakes)->settingsFile = [this] { return settings(); };
        opened.clear();
        (*fakes)->openUrl = [this](const QWidget*, const QUrl& url) {
            opened << url;
            return true;
        };
    }
    void cleanup() {
        fakes.reset();
        program.reset();
        folder.reset();
        QTRY_VERIFY2(strayTopLevels().isEmpty(), qPrintable(strayTopLevels().join(u", "_s)));
    }

    void opensModalForTheSectionAtItsDesignedPlaces() {
        TMDIChild* child = openPipes();
        QVERIFY(Form1->isVisible());
        QCOMPARE(Form1->windowTitle(), u"Стандартные трубы"_s);
        QCOMPARE(Form1->size(), QSize(696, 480));
        QVERIFY(Form1->isModal());
        QCOMPARE(Form1->parentWidget(), child->window());
        for (const layout::Place& place : layout::kStandardPipesWindow)
            verifyPlace(Form1, place);
        QVERIFY(Form1->Button1->isDefault());
        QCOMPARE(program->errors, QStringList());
        Form1->reject();
    }

    // Each row shows the size, the standard, the kind and the mass of a metre in the user's separator.
    void listsTheProgramsTable() {
        openPipes();
        QTableWidget* table = Form1->StringGrid1;
        QCOMPARE(table->rowCount(), dataLinesWhere([](const QByteArray&) { return true; }));
        const int row = rowOf(table, u"159"_s, localised(u"4,5"_s));
        QVERIFY(row >= 0);
        QCOMPARE(visibleRows(table).value(row), localised(u"159 | 4,5 | ГОСТ 10704-91 | электросварная | 17,15"_s));
        QVERIFY(!(table->item(row, 4)->flags() & Qt::ItemIsEditable));
        QVERIFY(Form1->Label5->text().contains(u"только трубы с наружным диаметром в целых миллиметрах"_s));
        QVERIFY(Form1->Label5->text().contains(u"tubingchina.com"_s));
        Form1->reject();
    }

    void filtersByDiameterAndStandard_data() {
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("eachStartsWith");
        QTest::addColumn<QString>("eachHas");
        const auto startsWith = [](const char* prefix) {
            return dataLinesWhere([prefix](const QByteArray& line) { return line.startsWith(prefix); });
        };
        QTest::newRow("159") << u"159"_s << u"все"_s << startsWith("159;") << u"159 |"_s << u""_s;
        QTest::newRow("2: 219 only") << u"2"_s << u"все"_s << startsWith("2") << u"219 |"_s << u""_s;
        QTest::newRow("spaces around") << u" 57 "_s << u"все"_s << startsWith("57;") << u"57 |"_s << u""_s;
        QTest::newRow("ГОСТ 10704-91") << u""_s << u"ГОСТ 10704-91"_s << dataLinesWhere([](const QByteArray& line) {
            return line.contains(";ГОСТ 10704-91;");
        }) << u""_s << u"| ГОСТ 10704-91 |"_s;
        QTest::newRow("159, ГОСТ 8732-78")
            << u"159"_s << u"ГОСТ 8732-78"_s
            << dataLinesWhere([](const QByteArray& line) { return line.startsWith("159;") && line.contains("8732"); })
            << u"159 |"_s << u"| ГОСТ 8732-78 |"_s;
        QTest::newRow("no such diameter") << u"1590"_s << u"все"_s << 0 << u""_s << u""_s;
        QTest::newRow("no list of my own") << u""_s << u"мой список"_s << 0 << u""_s << u""_s;
    }
    void filtersByDiameterAndStandard() {
        QFETCH(QString, diameter);
        QFETCH(QString, standard);
        QFETCH(int, rows);
        QFETCH(QString, eachStartsWith);
        QFETCH(QString, eachHas);
        openPipes();
        Form1->ComboBox1->setCurrentText(standard);
        QCOMPARE(Form1->ComboBox1->currentText(), standard);
        QTest::keyClicks(Form1->Edit1, diameter);
        const QStringList shown = visibleRows(Form1->StringGrid1);
        QCOMPARE(shown.size(), rows);
        for (const QString& row : shown) {
            QVERIFY2(row.startsWith(eachStartsWith), qPrintable(row));
            QVERIFY2(row.contains(eachHas), qPrintable(row));
        }
        QCOMPARE(Form1->Button1->isEnabled(), selectedRow(Form1->StringGrid1) != u"<none>"_s);
        Form1->reject();
    }

    // A selected row that the filter hides is no longer chosen.
    void aHiddenRowIsNotChosen() {
        TMDIChild* child = program->newSection();
        child->ComboBox1->setEditText(u"159"_s);
        child->ComboBox2->setEditText(localised(u"4,5"_s));
        child->Button7->click();
        QCOMPARE(selectedRow(Form1->StringGrid1), localised(u"159 x 4,5"_s));
        QTest::keyClicks(Form1->Edit1, u"57"_s);
        QCOMPARE(selectedRow(Form1->StringGrid1), u"<none>"_s);
        QVERIFY(!Form1->Button1->isEnabled());
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QVERIFY(Form1->isVisible());
        QCOMPARE(child->ComboBox2->currentText(), localised(u"4,5"_s));
        Form1->reject();
    }

    void choosingFillsTheBoxes_data() {
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("wall");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("radius");
        QTest::newRow("159 x 4,5, 1,5 D, Выбрать") << u"159"_s << u"4,5"_s << u"1,5 D"_s << u"button"_s << u"239"_s;
        QTest::newRow("159 x 4,5, 1,5 D, Enter") << u"159"_s << u"4,5"_s << u"1,5 D"_s << u"enter"_s << u"239"_s;
        QTest::newRow("57 x 3,5, 2,5 D, double click")
            << u"57"_s << u"3,5"_s << u"2,5 D"_s << u"double click"_s << u"143"_s;
        QTest::newRow("219 x 8, 3 D") << u"219"_s << u"8"_s << u"3 D"_s << u"button"_s << u"657"_s;
        QTest::newRow("108 x 4, 1 D") << u"108"_s << u"4"_s << u"1 D"_s << u"button"_s << u"108"_s;
        QTest::newRow("89 x 3,5, 2 D") << u"89"_s << u"3,5"_s << u"2 D"_s << u"button"_s << u"178"_s;
        QTest::newRow("76 x 4, не менять") << u"76"_s << u"4"_s << u"не менять"_s << u"button"_s << u"1000"_s;
    }
    void choosingFillsTheBoxes() {
        QFETCH(QString, diameter);
        QFETCH(QString, wall);
        QFETCH(QString, rule);
        QFETCH(QString, by);
        QFETCH(QString, radius);
        TMDIChild* child = openPipes();
        QTableWidget* table = Form1->StringGrid1;
        Form1->ComboBox2->setCurrentText(rule);
        QCOMPARE(Form1->ComboBox2->currentText(), rule);
        const int row = rowOf(table, diameter, localised(wall));
        QVERIFY(row >= 0);
        table->selectRow(row);
        if (by == u"button")
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        else if (by == u"enter")
            QTest::keyClick(table, Qt::Key_Return);
        else {
            const QPoint centre = table->visualItemRect(table->item(row, 2)).center();
            // The first click of the two, then the second, which Qt's test sends as a press and a double click.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        }
        QVERIFY(!Form1->isVisible());
        QCOMPARE(child->ComboBox1->currentText(), diameter);
        QCOMPARE(child->ComboBox2->currentText(), localised(wall));
        QCOMPARE(child->ComboBox3->currentText(), radius);
        QCOMPARE(child->ComboBox4->currentText(), u"90"_s);
        // Nothing is recalculated.
        QCOMPARE(child->Memo1->toPlainText(), u"Текст расчета"_s);
        // The boxes' texts calculate as typed ones do.
        child->Button1->click();
        QCOMPARE(program->errors, QStringList());
        QCOMPARE(reportLines(child).size(), 32);
    }

    void cancelAndEscapeChangeNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Отмена") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelAndEscapeChangeNothing() {
        QFETCH(bool, escape);
        TMDIChild* child = openPipes();
        Form1->ComboBox2->setCurrentText(u"3 D"_s);
        Form1->StringGrid1->selectRow(0);
        if (escape)
            QTest::keyClick(Form1->StringGrid1, Qt::Key_Escape);
        else
            QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QVERIFY(!Form1->isVisible());
        QCOMPARE(child->inputTexts(), segmentor::kDefaultElbowTexts);
    }

    // The radius rule is kept in the settings file from one opening to the next; a rule that is not offered reads as
    // "не менять".
    void theRadiusRuleIsKept_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("stored");
        QTest::newRow("1,5 D") << 2 << u"1.5"_s;
        QTest::newRow("3 D") << 5 << u"3"_s;
        QTest::newRow("не менять") << 0 << u"0"_s;
    }
    void theRadiusRuleIsKept() {
        QFETCH(int, index);
        QFETCH(QString, stored);
        openPipes();
        QCOMPARE(Form1->ComboBox2->currentText(), u"не менять"_s);
        Form1->ComboBox2->setCurrentIndex(index);
        emit Form1->ComboBox2->activated(index);
        Form1->reject();
        QCOMPARE(QSettings(settings(), QSettings::IniFormat).value(u"pipes/radius"_s).toString(), stored);
        QCOMPARE(double(readPipeChoices(settings()).radiusDiameters),
                 double(kRadiusRules[std::size_t(index)].diameters));
        program->main()->activeSectionWindow()->Button7->click();
        QCOMPARE(Form1->ComboBox2->currentIndex(), index);
        Form1->reject();
    }
    // A radius rule or a limit that is not offered reads as its default: "не менять" and 22,5°.
    void aValueNotOfferedReadsAsItsDefault_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("radius 1,25 D") << u"pipes/radius"_s << u"1.25"_s;
        QTest::newRow("radius a word") << u"pipes/radius"_s << u"abc"_s;
        QTest::newRow("radius negative") << u"pipes/radius"_s << u"-1.5"_s;
        QTest::newRow("limit 20°") << u"pipes/autolimit"_s << u"20"_s;
        QTest::newRow("limit a word") << u"pipes/autolimit"_s << u"auto"_s;
        QTest::newRow("limit empty") << u"pipes/autolimit"_s << u""_s;
    }
    void aValueNotOfferedReadsAsItsDefault() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QSettings(settings(), QSettings::IniFormat).setValue(key, stored);
        const PipeChoices choices = readPipeChoices(settings());
        QCOMPARE(double(choices.radiusDiameters), 0.0);
        QCOMPARE(double(choices.autoLimitDeg), 22.5);
    }

    // The row of the boxes' diameter and wall is selected as the window opens; boxes that hold no such size or no
    // numbers select none.
    void selectsTheRowOfTheBoxes_data() {
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("wall");
        QTest::addColumn<QString>("selected");
        QTest::newRow("159 x 4,5") << u"159"_s << u"4,5"_s << u"159 x 4,5"_s;
        QTest::newRow("219 x 8") << u"219"_s << u"8"_s << u"219 x 8"_s;
        QTest::newRow("108 x 4,0") << u"108"_s << u"4,0"_s << u"108 x 4"_s;
        QTest::newRow("the default 100 x 1") << u"100"_s << u"1"_s << u"<none>"_s;
        QTest::newRow("no number") << u"abc"_s << u"4,5"_s << u"<none>"_s;
    }
    void selectsTheRowOfTheBoxes() {
        QFETCH(QString, diameter);
        QFETCH(QString, wall);
        QFETCH(QString, selected);
        TMDIChild* child = program->newSection();
        child->ComboBox1->setEditText(diameter);
        child->ComboBox2->setEditText(localised(wall));
        child->Button7->click();
        QCOMPARE(selectedRow(Form1->StringGrid1), localised(selected));
        QCOMPARE(Form1->Button1->isEnabled(), selected != u"<none>"_s);
        Form1->reject();
    }

    // The user's own table in the settings folder, as a spreadsheet saves it, is listed after the program's, its rows
    // marked as the user's.
    void readsTheUsersTable_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray semicolons = "diameter_mm;wall_mm;standard;kind\r\n"
                                      "325;8;ГОСТ 8732-78;бесшовная\r\n"
                                      "42;3,5;;\r\n";
        QTest::newRow("UTF-8 with byte-order mark, ';'") << "\xEF\xBB\xBF" + semicolons;
        // "ГОСТ 8732-78" and "бесшовная" in code page 1251.
        QTest::newRow("code page 1251, ';'") << QByteArray("diameter_mm;wall_mm;standard;kind\r\n"
                                                           "325;8;\xC3\xCE\xD1\xD2 8732-78;\xE1\xE5\xF1\xF8\xEE\xE2"
                                                           "\xED\xE0\xFF\r\n42;3,5;;\r\n");
        QTest::newRow("','") << QByteArray("diameter_mm,wall_mm,standard,kind\n"
                                           "325,8,ГОСТ 8732-78,бесшовная\n"
                                           "42,\"3,5\",,\n");
    }
    void readsTheUsersTable() {
        QFETCH(QByteArray, bytes);
        writeUsersFile(bytes);
        openPipes();
        QCOMPARE(program->errors, QStringList());
        Form1->ComboBox1->setCurrentText(u"мой список"_s);
        QCOMPARE(visibleRows(Form1->StringGrid1),
                 QStringList({localised(u"325 | 8 | ГОСТ 8732-78 (мой список) | бесшовная | 62,54"_s),
                              localised(u"42 | 3,5 | мой список |  | 3,32"_s)}));
        // The user's row of a standard is shown with that standard's rows too.
        Form1->ComboBox1->setCurrentText(u"ГОСТ 8732-78"_s);
        QTest::keyClicks(Form1->Edit1, u"325"_s);
        QCOMPARE(visibleRows(Form1->StringGrid1).size(), 1);
        Form1->reject();
    }

    // Rows that are no pipes are left out and named in one message; the rest of the table is read, and the program
    // goes on.
    void namesTheUsersMalformedRows_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("usersRows");
        QTest::newRow("two bad rows")
            << QByteArray("# mine\ndiameter_mm;wall_mm;standard;kind\n325;8;;\n42,5;3;;\n57;30;;\n60;3\n")
            << u"В моем списке труб «%1» пропущены строки:\n"
               "строка 4: диаметр должен быть целым положительным числом\n"
               "строка 5: толщина стенки должна быть меньше половины диаметра\n"
               "строка 6: в строке должно быть четыре поля, а не 2"_s
            << 1;
        QTest::newRow("no header") << QByteArray("325;8;;\n")
                                   << u"Мой список труб «%1» не прочитан: строка 1: первой после комментариев должна "
                                      "быть строка заголовка «diameter_mm;wall_mm;standard;kind»"_s
                                   << 0;
    }
    void namesTheUsersMalformedRows() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, usersRows);
        writeUsersFile(bytes);
        openPipes();
        QCOMPARE(program->errors, QStringList{message.arg(QDir::toNativeSeparators(usersFile()))});
        QVERIFY(Form1->isVisible());
        QCOMPARE(Form1->StringGrid1->rowCount(), dataLinesWhere([](const QByteArray&) { return true; }) + usersRows);
        Form1->reject();
    }

    // "Открыть мой список…" opens the folder where the user's table is read from.
    void opensTheFolderOfTheUsersTable() {
        openPipes();
        QTest::mouseClick(Form1->Button3, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(folder->path())});
        QCOMPARE(TForm1::usersFilePath(), usersFile());
        Form1->reject();
    }

    // ---- the automatic segment count

    void theAutoCountFollowsTheAngle_data() {
        QTest::addColumn<QString>("angle");
        QTest::addColumn<int>("limit"); // index in kAutoSegmentLimits
        QTest::addColumn<QString>("count");
        QTest::newRow("90, 22,5°") << u"90"_s << 2 << u"3"_s;
        QTest::newRow("90, 11,25°") << u"90"_s << 0 << u"7"_s;
        QTest::newRow("90, 15°") << u"90"_s << 1 << u"5"_s;
        QTest::newRow("90, 30°") << u"90"_s << 3 << u"2"_s;
        QTest::newRow("90, 45°") << u"90"_s << 4 << u"1"_s;
        QTest::newRow("100, 22,5°") << u"100"_s << 2 << u"4"_s;
        QTest::newRow("67,5, 22,5°") << u"67,5"_s << 2 << u"2"_s;
        QTest::newRow("22,5, 22,5°: none") << u"22,5"_s << 2 << u"0"_s;
        QTest::newRow("0") << u"0"_s << 2 << u"0"_s;
        QTest::newRow("-90 bends the other way") << u"-90"_s << 2 << u"3"_s;
        QTest::newRow("179,9, 11,25°") << u"179,9"_s << 0 << u"15"_s;
        // 60° by the limit first, then a text that is no angle: the count stays.
        QTest::newRow("no number") << u"abc"_s << 2 << u"2"_s;
        QTest::newRow("empty") << u""_s << 4 << u"1"_s;
        QTest::newRow("too many") << u"1e30"_s << 0 << u"5"_s;
        // The angle as the calculation stores it: 90 and a little, which no 8-byte real holds, is 90.
        QTest::newRow("90 and a little") << u"90,0000000000000001"_s << 2 << u"3"_s;
    }
    void theAutoCountFollowsTheAngle() {
        QFETCH(QString, angle);
        QFETCH(int, limit);
        QFETCH(QString, count);
        TMDIChild* child = program->newSection();
        QVERIFY(!child->CheckBox3->isChecked());
        QCOMPARE(child->ComboBox7->currentText(), u"1"_s);
        chooseLimitInMenu(child, limit);
        const QString limitText = autoLimitText(segmentor::kAutoSegmentLimits[std::size_t(limit)].degrees);
        QVERIFY2(child->CheckBox3->toolTip().contains(limitText), qPrintable(child->CheckBox3->toolTip()));
        QVERIFY(child->AutoLimitMenu->actions().value(limit)->isChecked());
        QTest::mouseClick(child->CheckBox3, Qt::LeftButton);
        QVERIFY(child->CheckBox3->isChecked());
        child->ComboBox4->setEditText(u"60"_s);
        child->ComboBox4->setEditText(localised(angle));
        QCOMPARE(child->ComboBox7->currentText(), count);
        QCOMPARE(program->errors, QStringList());
    }

    // While "Авто" is checked nothing can be typed or picked in the count box, which stays in the tab order; unchecked,
    // it keeps the last count and takes typing again.
    void theCountBoxRefusesInputWhileAuto() {
        TMDIChild* child = program->newSection();
        QComboBox* box = child->ComboBox7;
        child->CheckBox3->setChecked(true);
        QCOMPARE(box->currentText(), u"3"_s);
        QVERIFY(box->isEnabled());
        QVERIFY(box->focusPolicy() & Qt::TabFocus);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, u"7"_s);
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Backspace, Qt::Key_Delete})
            QTest::keyClick(box, key);
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
        QVERIFY(!box->view()->isVisible());
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        QCOMPARE(box->currentText(), u"3"_s);

        child->CheckBox3->setChecked(false);
        QCOMPARE(box->currentText(), u"3"_s);
        child->ComboBox4->setEditText(u"180"_s);
        QCOMPARE(box->currentText(), u"3"_s);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, u"5"_s);
        QCOMPARE(box->currentText(), u"5"_s);
    }

    // A count that no limit keeps within ends the calculation with the core's message, before anything is calculated,
    // as on the command line.
    void noCountEndsTheCalculation() {
        TMDIChild* child = program->newSection();
        child->Button1->click();
        const std::int32_t calculated = records().input.FullSegmentCount;
        child->CheckBox3->setChecked(true);
        child->ComboBox4->setEditText(u"1e30"_s);
        child->Button1->click();
        QCOMPARE(program->errors,
                 QStringList{u"Автоматическое число сегментов: нужно больше 1073741822 полных сегментов."_s});
        QCOMPARE(child->ComboBox7->currentText(), u"3"_s);
        QCOMPARE(records().input.FullSegmentCount, calculated);
    }

    // The count is the limit's before each calculation, also when the limit was kept while no window showed it.
    void theCalculationTakesTheAutoCount() {
        TMDIChild* child = program->newSection();
        child->CheckBox3->setChecked(true);
        QCOMPARE(child->ComboBox7->currentText(), u"3"_s);
        PipeChoices choices;
        choices.autoLimitDeg = 45;
        writePipeChoices(settings(), choices);
        child->Button1->click();
        QCOMPARE(child->ComboBox7->currentText(), u"1"_s);
        QCOMPARE(records().input.FullSegmentCount, 1);
        QCOMPARE(program->errors, QStringList());
    }

    // The limit chosen in one window's menu or in the standard pipes window is kept, and every section window with
    // "Авто" counts by it.
    void theLimitIsKeptAndSharedByTheWindows() {
        TMDIChild* first = program->newSection();
        first->CheckBox3->setChecked(true);
        TMDIChild* second = program->newSection();
        chooseLimitInMenu(second, 3);
        QCOMPARE(QSettings(settings(), QSettings::IniFormat).value(u"pipes/autolimit"_s).toString(), u"30"_s);
        QCOMPARE(first->ComboBox7->currentText(), u"2"_s);
        QVERIFY(first->CheckBox3->toolTip().contains(autoLimitText(30)));
        QCOMPARE(second->ComboBox7->currentText(), u"1"_s); // "Авто" off there

        second->Button7->click();
        QCOMPARE(Form1->ComboBox3->currentIndex(), 3);
        Form1->ComboBox3->setCurrentIndex(0);
        emit Form1->ComboBox3->activated(0);
        QCOMPARE(first->ComboBox7->currentText(), u"7"_s);
        Form1->reject();
        QCOMPARE(double(readPipeChoices(settings()).autoLimitDeg), 11.25);
        QVERIFY(second->AutoLimitMenu->actions().value(0)->isChecked());
    }
};

SEGMENTOR_UI_TEST_MAIN(TstPipesWin)
#include "tst_pipeswin.moc"
