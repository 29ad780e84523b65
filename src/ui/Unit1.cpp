// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "CHILDWIN.h"
#include "application.h"
#include "layout.h"
#include "platformfiles.h"
#include "services.h"
#include "templatesettings.h"
#include "widgets.h"

#include "calc/error.h"
#include "calc/format.h"
#include "calc/parse.h"
#include "output/read_file.h"
#include "qtbridge/convert.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

#include <array>

namespace segmentor::ui {

using qtbridge::toQString;

TForm1* Form1 = nullptr;
const QString TForm1::kUsersFileName = QStringLiteral("pipes.csv");

namespace {

consteval const layout::Place& at(std::string_view name) {
    return layout::placeOf(layout::kStandardPipesWindow, name);
}

// The choices of the standard box: every pipe, those of a standard, the user's own.
const QString kAllStandards = QStringLiteral("все");
const std::array kStandards{QStringLiteral("ГОСТ 8732-78"), QStringLiteral("ГОСТ 10704-91")};
const QString kUsersList = QStringLiteral("мой список");

// A user's table larger than this is not read: a table of sizes is a few kilobytes.
constexpr std::uint64_t kUsersFileLimit = 1024 * 1024;

constexpr int kRowHeight = 20;

const QByteArray& programTableBytes() {
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(":/standard_pipes.csv"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

const std::vector<StandardPipe>& programPipes() {
    static const std::vector<StandardPipe> pipes =
        parsePipeTable({programTableBytes().constData(), std::size_t(programTableBytes().size())}, false).pipes;
    return pipes;
}

// The sites that the program's table names on its source lines.
QString sourcesOfProgramTable() {
    const QByteArray kSourceLine = "# source: ";
    QStringList sites;
    for (const QByteArray& line : programTableBytes().split('\n'))
        if (line.startsWith(kSourceLine))
            sites << QUrl(QString::fromUtf8(line.mid(kSourceLine.size()).split(' ').constFirst())).host();
    return sites.join(QStringLiteral(", "));
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString skippedRowsText(const QString& path, const std::vector<SkippedPipeRow>& skipped) {
    QStringList lines{QStringLiteral("В моем списке труб «%1» пропущены строки:").arg(shownPath(path))};
    for (const SkippedPipeRow& row : skipped)
        lines << toQString(row.message());
    return lines.join(QLatin1Char('\n'));
}

QString unreadText(const QString& path, const QString& why) {
    return QStringLiteral("Мой список труб «%1» не прочитан: %2").arg(shownPath(path), why);
}

// The user's own table: none when there is no file; what cannot be read goes to the error box, and the rows that
// can be read are shown.
std::vector<StandardPipe> usersPipes() {
    const QString path = TForm1::usersFilePath();
    if (!QFileInfo::exists(path))
        return {};
    try {
        const std::optional<std::string> bytes = readFileWithin(systemPath(path), kUsersFileLimit);
        if (!bytes) {
            services().showError(unreadText(path, QStringLiteral("файл больше 1 МБ")));
            return {};
        }
        PipeTable table = parsePipeTable(*bytes, true);
        if (!table.skipped.empty())
            services().showError(skippedRowsText(path, table.skipped));
        return std::move(table.pipes);
    } catch (const std::exception& error) {
        services().showError(unreadText(path, toQString(error.what())));
        return {};
    }
}

// A number as the user types it into a box.
QString wallText(double wallMm) {
    return QString::number(wallMm, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(decimalSeparator()));
}

QString standardText(const StandardPipe& pipe) {
    const QString standard = toQString(pipe.standard);
    if (!pipe.users)
        return standard;
    return standard.isEmpty() ? kUsersList : standard + QStringLiteral(" (") + kUsersList + QLatin1Char(')');
}

bool ofStandard(const StandardPipe& pipe, int choice) {
    if (choice == 0)
        return true;
    if (choice == int(kStandards.size()) + 1)
        return pipe.users;
    return toQString(pipe.standard) == kStandards[std::size_t(choice - 1)];
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

QPushButton* makeButton(QWidget* parent, const layout::Place& place, const QString& text) {
    auto* button = new QPushButton(text, parent);
    putAt(button, place);
    button->setAutoDefault(false);
    return button;
}

// The index of the row whose member holds the value, or 0.
template <typename Row, std::size_t N>
int indexOf(const std::array<Row, N>& rows, long double Row::*member, long double value) {
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].*member == value)
            return int(i);
    return 0;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Стандартные трубы"));
    setFixedSize(696, 480);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(uiFont(11));
    fillWith(this);
    createFilters();
    createTable();
    createChoices();
}

QString TForm1::usersFilePath() {
    return QFileInfo(services().settingsFile()).dir().filePath(kUsersFileName);
}

void TForm1::createFilters() {
    Label1 = makeUnmeasuredLabel(this, at("Label1"), QStringLiteral("Диаметр, мм:"), uiFont(11, true), kBlack);
    Edit1 = new QLineEdit(this);
    putAt(Edit1, at("Edit1"));
    Label2 = makeUnmeasuredLabel(this, at("Label2"), QStringLiteral("Стандарт:"), uiFont(11, true), kBlack);
    ComboBox1 = new QComboBox(this);
    putAt(ComboBox1, at("ComboBox1"));
    ComboBox1->addItem(kAllStandards);
    for (const QString& standard : kStandards)
        ComboBox1->addItem(standard);
    ComboBox1->addItem(kUsersList);
    Button3 = makeButton(this, at("Button3"), QStringLiteral("Открыть мой список…"));
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::applyFilter);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm1::applyFilter);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm1::openUsersFolder);
}

void TForm1::createTable() {
    StringGrid1 = new QTableWidget(0, 5, this);
    putAt(StringGrid1, at("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Диаметр, мм"), QStringLiteral("Стенка, мм"),
                                            QStringLiteral("Стандарт"), QStringLiteral("Вид"),
                                            QStringLiteral("Масса 1 м, кг")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setTabKeyNavigation(false);
    constexpr std::array kColumnWidths{90, 80, 200, 140};
    for (std::size_t column = 0; column < kColumnWidths.size(); ++column)
        StringGrid1->setColumnWidth(int(column), kColumnWidths[column]);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    connectHandler(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TForm1::choose);
    connect(StringGrid1, &QTableWidget::itemSelectionChanged, this,
            [this] { Button1->setEnabled(!StringGrid1->selectedItems().isEmpty()); });
}

void TForm1::createChoices() {
    Label3 = makeUnmeasuredLabel(this, at("Label3"), QStringLiteral("Радиус поворота:"), uiFont(11, true), kBlack);
    ComboBox2 = new QComboBox(this);
    putAt(ComboBox2, at("ComboBox2"));
    for (const RadiusRule& rule : kRadiusRules)
        ComboBox2->addItem(QString::fromUtf8(rule.caption));
    connectHandler(ComboBox2, &QComboBox::activated, this, &TForm1::keepRadiusRule);
    Label4 = makeUnmeasuredLabel(this, at("Label4"), QStringLiteral("Авто:"), uiFont(11, true), kBlack);
    ComboBox3 = new QComboBox(this);
    putAt(ComboBox3, at("ComboBox3"));
    for (const AutoSegmentLimit& limit : kAutoSegmentLimits)
        ComboBox3->addItem(autoLimitCaption(limit));
    connectHandler(ComboBox3, &QComboBox::activated, this, &TForm1::keepAutoLimitChosen);
    Label5 = makeUnmeasuredLabel(
        this, at("Label5"),
        QStringLiteral("Показаны только трубы с наружным диаметром в целых миллиметрах: дробные стандартные размеры "
                       "не включены, так как поле диаметра принимает целые миллиметры. Источники: %1.")
            .arg(sourcesOfProgramTable()),
        uiFont(11), kNavy);
    Button1 = makeButton(this, at("Button1"), QStringLiteral("Выбрать"));
    Button1->setDefault(true);
    Button2 = makeButton(this, at("Button2"), QStringLiteral("Отмена"));
    connectHandler(Button1, &QPushButton::clicked, this, &TForm1::choose);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm1::openFor(TMDIChild* section) {
    section_ = section;
    if (parentWidget() != section->window())
        setParent(section->window(), windowFlags());
    // Measured at the first showing: a hidden window's labels leave their fonts unloaded at start-up.
    fitToText(Label1, at("Label1"));
    fitToText(Label2, at("Label2"));
    fitToText(Label3, at("Label3"));
    fitToText(Label4, at("Label4"));
    fitToText(Label5, at("Label5"));
    pipes_ = programPipes();
    std::vector<StandardPipe> users = usersPipes();
    pipes_.insert(pipes_.end(), std::make_move_iterator(users.begin()), std::make_move_iterator(users.end()));
    showPipes();
    const PipeChoices choices = readPipeChoices(services().settingsFile());
    ComboBox2->setCurrentIndex(indexOf(kRadiusRules, &RadiusRule::diameters, choices.radiusDiameters));
    ComboBox3->setCurrentIndex(indexOf(kAutoSegmentLimits, &AutoSegmentLimit::degrees, choices.autoLimitDeg));
    Edit1->clear();
    ComboBox1->setCurrentIndex(0);
    applyFilter();
    selectPipeOf(section);
    StringGrid1->setFocus();
    open();
}

void TForm1::showPipes() {
    StringGrid1->clearContents();
    StringGrid1->setRowCount(int(pipes_.size()));
    const char separator = decimalSeparator();
    for (std::size_t i = 0; i < pipes_.size(); ++i) {
        const StandardPipe& pipe = pipes_[i];
        const int row = int(i);
        StringGrid1->setItem(row, 0, cell(QString::number(pipe.diameterMm)));
        StringGrid1->setItem(row, 1, cell(wallText(pipe.wallMm)));
        StringGrid1->setItem(row, 2, cell(standardText(pipe), Qt::AlignLeft | Qt::AlignVCenter));
        StringGrid1->setItem(row, 3, cell(toQString(pipe.kind), Qt::AlignLeft | Qt::AlignVCenter));
        StringGrid1->setItem(row, 4,
                             cell(toQString(FormatFixed(metreMassKg(pipe.diameterMm, pipe.wallMm), 2, separator))));
    }
}

// Shows the rows whose diameter starts with the typed digits and that are of the standard chosen; a selected row that
// is hidden is no longer selected.
void TForm1::applyFilter() {
    const QString diameter = Edit1->text().trimmed();
    for (std::size_t i = 0; i < pipes_.size(); ++i) {
        const StandardPipe& pipe = pipes_[i];
        const bool shown =
            QString::number(pipe.diameterMm).startsWith(diameter) && ofStandard(pipe, ComboBox1->currentIndex());
        StringGrid1->setRowHidden(int(i), !shown);
    }
    if (const int row = StringGrid1->currentRow(); row >= 0 && StringGrid1->isRowHidden(row)) {
        StringGrid1->clearSelection();
        StringGrid1->setCurrentItem(nullptr);
    }
    Button1->setEnabled(!StringGrid1->selectedItems().isEmpty());
}

// Selects the first row of the diameter and wall that the section's boxes hold, when they hold numbers.
void TForm1::selectPipeOf(const TMDIChild* section) {
    StringGrid1->clearSelection();
    StringGrid1->setCurrentItem(nullptr);
    try {
        const std::int32_t diameter = parseInteger(section->ComboBox1->currentText().toStdString());
        const double wall = double(parseReal(section->ComboBox2->currentText().toStdString(), decimalSeparator()));
        for (std::size_t i = 0; i < pipes_.size(); ++i)
            if (pipes_[i].diameterMm == diameter && pipes_[i].wallMm == wall) {
                StringGrid1->selectRow(int(i));
                StringGrid1->scrollToItem(StringGrid1->item(int(i), 0));
                break;
            }
    } catch (const CalcError&) {
        // No numbers in the boxes: no row is theirs.
    }
    Button1->setEnabled(!StringGrid1->selectedItems().isEmpty());
}

void TForm1::choose() {
    const QList<QTableWidgetItem*> selected = StringGrid1->selectedItems();
    if (selected.isEmpty() || !section_)
        return;
    const StandardPipe& pipe = pipes_[std::size_t(selected.constFirst()->row())];
    section_->ComboBox1->setEditText(QString::number(pipe.diameterMm));
    section_->ComboBox2->setEditText(wallText(pipe.wallMm));
    if (const long double rule = kRadiusRules[std::size_t(ComboBox2->currentIndex())].diameters; rule != 0)
        section_->ComboBox3->setEditText(QString::number(bendRadiusMm(pipe.diameterMm, rule)));
    accept();
}

void TForm1::keepRadiusRule() {
    PipeChoices choices = readPipeChoices(services().settingsFile());
    choices.radiusDiameters = kRadiusRules[std::size_t(ComboBox2->currentIndex())].diameters;
    writePipeChoices(services().settingsFile(), choices);
}

void TForm1::keepAutoLimitChosen() {
    keepAutoLimit(kAutoSegmentLimits[std::size_t(ComboBox3->currentIndex())].degrees);
}

// Opens the folder of the user's own table, made if there is none yet, so that the user can put a table there.
void TForm1::openUsersFolder() {
    const QString folder = QFileInfo(usersFilePath()).absolutePath();
    QDir().mkpath(folder);
    if (!services().openUrl(this, QUrl::fromLocalFile(folder)))
        services().showError(QStringLiteral("Не удалось открыть папку «%1».").arg(shownPath(folder)));
}

} // namespace segmentor::ui
