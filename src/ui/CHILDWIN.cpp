// SPDX-License-Identifier: GPL-3.0-or-later
#include "CHILDWIN.h"

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "cadwait.h"
#include "elbowview.h"
#include "pictures.h"
#include "records.h"
#include "reportfiles.h"
#include "services.h"
#include "templatesettings.h"
#include "widgets.h"

#include "cad/sketch.h"
#include "calc/autosegments.h"
#include "calc/error.h"
#include "calc/report.h"
#include "qtbridge/convert.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace segmentor::ui {

using qtbridge::toQString;

namespace {

constexpr int kListRows = 20;

QStringList numbers(std::initializer_list<int> values) {
    QStringList list;
    for (int v : values)
        list << QString::number(v);
    return list;
}

// The row of a control in the section window's layout table.
consteval const layout::Place& at(std::string_view name) {
    return layout::placeOf(layout::kSectionWindow, name);
}

QComboBox* makeInputBox(QWidget* parent, const layout::Place& place, const QStringList& items, const QString& text) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(kListRows);
    box->setFont(uiFont(11, true));
    box->addItems(items);
    box->setCurrentIndex(int(items.indexOf(text)));
    box->setEditText(text);
    putAt(box, place);
    return box;
}

QPushButton* makeButton(QPushButton* button, const layout::Place& place, const QFont& font, Qt::CursorShape cursor) {
    putAt(button, place);
    button->setFont(font);
    button->setCursor(cursor);
    button->setAutoDefault(true); // Enter presses the focused button, as Space does
    return button;
}

PictureBox* makePicture(QWidget* parent, const layout::Place& place, const QPixmap& pixmap,
                        const QString& description) {
    auto* box = new PictureBox(pixmap, parent);
    putAt(box, place);
    box->setAccessibleName(description);
    return box;
}

// When the report box already holds a report's shape (its lines, each ended by a line break), rewrites only the lines
// that differ: a keystroke in the cut allowance box changes a few lines, and laying out all of them again costs more
// than the calculation. The result is the same text as a full replacement, with no undo history either.
bool replaceChangedLines(QTextDocument* document, const ReportLines& lines) {
    if (document->blockCount() != int(lines.size()) + 1 || !document->lastBlock().text().isEmpty())
        return false;
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QTextBlock block = document->firstBlock();
    for (const std::string& line : lines) {
        const QString text = QString::fromStdString(line);
        if (block.text() != text) {
            cursor.setPosition(block.position());
            cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            cursor.insertText(text);
        }
        block = block.next();
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(true);
    return true;
}

// What the elbow view shows of a calculation that failed.
QString failedCalculationText(const CalcError& error) {
    return QStringLiteral("Расчет не выполнен: %1").arg(toQString(errorBoxText(error.what())));
}

long double keptAutoLimit() {
    return readPipeChoices(services().settingsFile()).autoLimitDeg;
}

} // namespace

QString autoLimitText(long double degrees) {
    return QString::number(double(degrees), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(decimalSeparator())) +
           QStringLiteral("°");
}

QString autoLimitCaption(const AutoSegmentLimit& limit) {
    const QString text = QStringLiteral("Не больше %1 на стык").arg(autoLimitText(limit.degrees));
    return limit.isDefault ? text + QStringLiteral(" (по умолчанию)") : text;
}

void keepAutoLimit(long double degrees) {
    PipeChoices choices = readPipeChoices(services().settingsFile());
    choices.autoLimitDeg = degrees;
    writePipeChoices(services().settingsFile(), choices);
    for (QWidget* window : QApplication::topLevelWidgets())
        for (TMDIChild* section : window->findChildren<TMDIChild*>()) {
            section->showAutoLimit();
            section->showAutoCount();
        }
}

TMDIChild::TMDIChild(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("TMDIChild"));
    setWindowTitle(QStringLiteral("Участок"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    content->setFont(uiFont(11));
    content->resize(kContentSize);
    fillWith(content);
    fillWith(this);

    createHeading(content);
    GroupBox1 = new FrameBox(QStringLiteral(" К о л е н о "), content);
    putAt(GroupBox1, at("GroupBox1"));
    // Pictures first, labels over them, then the boxes and buttons on top.
    createHalfSegmentScheme();
    createDevelopmentScheme();
    createInputs();
    createMaterial();
    createButtonsAndReport();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(services().sketchDelayMs);
    Timer1->setSingleShot(true);
    connectHandler(Timer1, &QTimer::timeout, this, &TMDIChild::Timer1Timer);

    setWidget(content);
    setTabOrder();
    collectValueLabels();
    Button1->setFocus();
}

void TMDIChild::createHeading(QWidget* content) {
    Image1 = makePicture(content, at("Image1"), picture(Picture::Logo), QStringLiteral("Логотип"));
    Label7 = makeLabel(content, at("Label7"), QStringLiteral("Выполнение эскизов трубопроводов и расхода материала"),
                       uiFont(16, true), kNavy);
    RadioGroup1 = new FrameBox(QStringLiteral("  Вид участка   "), content);
    putAt(RadioGroup1, at("RadioGroup1"));
    auto* straight = new QRadioButton(QStringLiteral("Прямой"), RadioGroup1);
    straight->setGeometry(8, 17, 85, 17);
    auto* elbow = new QRadioButton(QStringLiteral("Колено"), RadioGroup1);
    elbow->setGeometry(8, 35, 85, 17);
    elbow->setChecked(true);
    RadioGroup1->setEnabled(false);
}

void TMDIChild::createInputs() {
    const QFont caption = uiFont(11, true);
    Label1 = makeLabel(GroupBox1, at("Label1"), toQString(kInputCaptions[0]), caption, kBlack);
    Label2 = makeLabel(GroupBox1, at("Label2"), toQString(kInputCaptions[1]), caption, kBlack);
    Label3 = makeLabel(GroupBox1, at("Label3"), toQString(kInputCaptions[2]), caption, kBlack);
    Label4 = makeLabel(GroupBox1, at("Label4"), toQString(kInputCaptions[3]), caption, kBlack);
    Label8 = makeLabel(GroupBox1, at("Label8"), toQString(kInputCaptions[4]), caption, kBlack);
    Label47 = makeLabel(GroupBox1, at("Label47"), QStringLiteral("(+2_полусегмента)"), uiFont(11), kNavy);

    Button7 = makeButton(new WrappingButton(QStringLiteral("Подобрать стандартную"), GroupBox1), at("Button7"),
                         uiFont(11), Qt::PointingHandCursor);
    connectHandler(Button7, &QPushButton::clicked, this, &TMDIChild::Button7Click);
    ComboBox1 =
        makeInputBox(GroupBox1, at("ComboBox1"), numbers({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2000}),
                     toQString(kDefaultElbowTexts[0]));
    ComboBox2 = makeInputBox(GroupBox1, at("ComboBox2"), numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 16, 20}),
                             toQString(kDefaultElbowTexts[1]));
    ComboBox3 = makeInputBox(GroupBox1, at("ComboBox3"), numbers({100, 200, 300, 400, 500, 600, 1000, 2000, 3000}),
                             toQString(kDefaultElbowTexts[2]));
    ComboBox4 =
        makeInputBox(GroupBox1, at("ComboBox4"), numbers({5, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180}),
                     toQString(kDefaultElbowTexts[3]));
    CheckBox3 = new QCheckBox(QStringLiteral("Авто"), GroupBox1);
    putAt(CheckBox3, at("CheckBox3"));
    createAutoLimitMenu();
    ComboBox7 = makeInputBox(GroupBox1, at("ComboBox7"),
                             numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 30, 40, 50, 100}),
                             toQString(kDefaultElbowTexts[4]));
}

// The check box's context menu offers the limits; the one kept is checked, and the tooltip names it.
void TMDIChild::createAutoLimitMenu() {
    AutoLimitMenu = new QMenu(CheckBox3);
    AutoLimitMenu->setObjectName(QStringLiteral("AutoLimitMenu"));
    auto* group = new QActionGroup(AutoLimitMenu);
    for (const AutoSegmentLimit& limit : kAutoSegmentLimits) {
        QAction* action = AutoLimitMenu->addAction(autoLimitCaption(limit));
        action->setCheckable(true);
        action->setData(double(limit.degrees));
        group->addAction(action);
        const long double degrees = limit.degrees;
        connect(action, &QAction::triggered, this,
                [degrees] { TApplication::runHandler([degrees] { keepAutoLimit(degrees); }); });
    }
    connect(AutoLimitMenu, &QMenu::aboutToShow, this, &TMDIChild::showAutoLimit);
    CheckBox3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CheckBox3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { AutoLimitMenu->popup(CheckBox3->mapToGlobal(at)); });
    showAutoLimit();
}

void TMDIChild::showAutoLimit() {
    const long double limit = keptAutoLimit();
    for (QAction* action : AutoLimitMenu->actions())
        action->setChecked(action->data().toDouble() == double(limit));
    CheckBox3->setToolTip(
        QStringLiteral("Число полных сегментов по углу поворота: не больше %1 на стык. Предел – в контекстном меню")
            .arg(autoLimitText(limit)));
}

void TMDIChild::createButtonsAndReport() {
    const QFont bold13 = uiFont(13, true);
    Button1 = makeButton(new QPushButton(QStringLiteral("- Р а с ч е т -"), GroupBox1), at("Button1"), bold13,
                         Qt::PointingHandCursor);
    Button3 = makeButton(new QPushButton(QStringLiteral("- Сохранить расчет -"), GroupBox1), at("Button3"), bold13,
                         Qt::PointingHandCursor);
    Memo1 = new QPlainTextEdit(QStringLiteral("Текст расчета"), GroupBox1);
    putAt(Memo1, at("Memo1"));
    Memo1->setFont(uiFont(11, true));
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, kNavy);
    Memo1->setPalette(palette);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    Button2 = makeButton(new QPushButton(QStringLiteral("-  Э с к и з  в  А в т о к а д е  (M1:1) -"), GroupBox1),
                         at("Button2"), bold13, Qt::PointingHandCursor);
    Button9 = makeButton(new QPushButton(QStringLiteral("Как раскроить?.."), GroupBox1), at("Button9"), uiFont(11),
                         Qt::WhatsThisCursor);

    connectHandler(Button1, &QPushButton::clicked, this, &TMDIChild::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TMDIChild::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TMDIChild::Button3Click);
    connectHandler(Button9, &QPushButton::clicked, this, &TMDIChild::Button9Click);
    connectHandler(ComboBox9, &QComboBox::editTextChanged, this, &TMDIChild::ComboBox9Change);
    connectHandler(CheckBox3, &QCheckBox::toggled, this, &TMDIChild::CheckBox3Click);
    connectHandler(ComboBox4, &QComboBox::editTextChanged, this, &TMDIChild::showAutoCount);
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox7, ComboBox9})
        box->installEventFilter(this);
}

void TMDIChild::createHalfSegmentScheme() {
    constexpr const layout::Place& image = at("Image3");
    Image3 = makePicture(GroupBox1, image, scaledPicture(Picture::HalfSegment, {image.width, image.height}),
                         QStringLiteral("Схема полусегмента"));
    const QFont font = uiFont(11);
    Label40 = makeLabel(GroupBox1, at("Label40"), QStringLiteral("000"), font, kNavy);
    Label41 = makeLabel(GroupBox1, at("Label41"), QStringLiteral("000"), font, kNavy);
    Label42 = makeLabel(GroupBox1, at("Label42"), QStringLiteral("000"), font, kNavy);
    Label44 = makeLabel(GroupBox1, at("Label44"), QStringLiteral("000"), font, kNavy);
    Label9 = makeLabel(GroupBox1, at("Label9"), QStringLiteral("С Х Е М А    П О Л У С Е Г М Е Н Т А"), font, kBlack);
}

void TMDIChild::createDevelopmentScheme() {
    const QFont font = uiFont(11);
    Label45 = makeLabel(GroupBox1, at("Label45"),
                        QStringLiteral("С Х Е М А    Р А З В Е Р Т К И    П О Л У С Е Г М Е Н Т А"), font, kBlack);
    Label46 = makeLabel(GroupBox1, at("Label46"), QStringLiteral("---"), uiFont(11, true), kGreen);
    Label46->setVisible(false);
    constexpr const layout::Place& image = at("Image2");
    Image2 = makePicture(GroupBox1, image, scaledPicture(Picture::Development, {image.width, image.height}),
                         QStringLiteral("Схема развертки полусегмента"));

    // Ticks 0 ... 24 from the left end to the right end.
    QLabel** ordinates[] = {&Label12, &Label13, &Label14, &Label15, &Label16, &Label17, &Label18, &Label19, &Label20,
                            &Label21, &Label22, &Label23, &Label24, &Label25, &Label26, &Label27, &Label28, &Label29,
                            &Label30, &Label31, &Label32, &Label33, &Label34, &Label35, &Label36};
    constexpr std::span<const layout::Place> places = layout::placesFrom(layout::kSectionWindow, "Label12", 25);
    for (std::size_t tick = 0; tick < places.size(); ++tick)
        *ordinates[tick] = makeLabel(GroupBox1, places[tick], QStringLiteral("000"), font, kNavy);
    Label37 = makeLabel(GroupBox1, at("Label37"), QStringLiteral("00000"), font, kNavy);
    Label38 = makeLabel(GroupBox1, at("Label38"), QStringLiteral("00000"), font, kNavy);
    Label39 = makeLabel(GroupBox1, at("Label39"), QStringLiteral("00000"), font, kNavy);
}

void TMDIChild::createMaterial() {
    Label48 = makeLabel(GroupBox1, at("Label48"), toQString(kInputCaptions[5]), uiFont(11, true), kBlack);
    ComboBox9 = makeInputBox(GroupBox1, at("ComboBox9"), numbers({1, 3, 5, 10}), toQString(kDefaultElbowTexts[5]));
    Label49 = makeLabel(GroupBox1, at("Label49"), toQString(kMaterialHeading), uiFont(13), kGreen);
    Label50 = makeLabel(GroupBox1, at("Label50"), QStringLiteral("Лист -----------------------------------------"),
                        uiFont(13, true), kGreen);
    Label51 = makeLabel(GroupBox1, at("Label51"), QStringLiteral("---"), uiFont(13, true), kGreen);
}

void TMDIChild::setTabOrder() {
    QWidget* const order[] = {Button1,   ComboBox1, ComboBox2, ComboBox3, ComboBox4, Button2, Button3,
                              ComboBox7, CheckBox3, Button7,   Memo1,     ComboBox9, Button9};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void TMDIChild::collectValueLabels() {
    // The calculation names its labels; find each once so that showing a result touches no lookup.
    for (std::size_t i = 0; i < kSchemeLabelNames.size(); ++i) {
        const std::string_view name = kSchemeLabelNames[i];
        valueLabels_[i] = GroupBox1->findChild<QLabel*>(QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
}

ElbowTexts TMDIChild::inputTexts() const {
    return {ComboBox1->currentText().toStdString(), ComboBox2->currentText().toStdString(),
            ComboBox3->currentText().toStdString(), ComboBox4->currentText().toStdString(),
            ComboBox7->currentText().toStdString(), ComboBox9->currentText().toStdString()};
}

TMDIChild::~TMDIChild() {
    delete elbowView_;
}

void TMDIChild::Button1Click() {
    Records& shared = records();
    try {
        placeAutoCount();
        runCalculation(inputTexts(), decimalSeparator(), window()->windowTitle().toStdString(), shared.input,
                       shared.result, *this);
    } catch (const CalcError& error) {
        if (elbowView_)
            elbowView_->showFailure(failedCalculationText(error));
        throw;
    }
    if (elbowView_)
        elbowView_->showElbow(shared.input, shared.result);
}

void TMDIChild::showElbowView() {
    if (!elbowView_) {
        elbowView_ = new ElbowView(window());
        ElbowInput input;
        ElbowResult result;
        NoDisplay none;
        try {
            placeAutoCount();
            runCalculation(inputTexts(), decimalSeparator(), {}, input, result, none);
            elbowView_->showElbow(input, result);
        } catch (const CalcError& error) {
            elbowView_->showFailure(failedCalculationText(error));
        }
    }
    elbowView_->show();
    elbowView_->raise();
    elbowView_->activateWindow();
}

// The sketch request: recalculate, open a new drawing in the running CAD program or offer to launch it, then arm
// the drawing step. The recalculation's error ends the request before anything is contacted.
void TMDIChild::Button2Click() {
    Button1Click();
    const ElbowResult result = records().result;
    try {
        const CadWait wait(Label46, kWaitingForCad);
        cad::openNewDrawing(services().automation(), services().sketchRequestBudgetMs);
    } catch (const cad::AutomationTimeout&) {
        // The program runs but does not answer: launching another would not help. The error box says so, and nothing
        // is armed.
        throw;
    } catch (const std::exception&) {
        // Any other failure: the CAD program is taken as not running; the question replaces the message.
        askToLaunchCad();
    }
    pendingSketch_ = result;
    if (!Timer1->isActive())
        Timer1->start();
}

void TMDIChild::askToLaunchCad() {
    const QString loading = QStringLiteral("Загрузка Автокад...");
    showCadStatus(Label46, loading);
    // Also when the launch fails: a failure must not stay on screen as work in progress.
    const auto hideStatus = qScopeGuard([this] { showCadStatus(Label46, {}); });
    if (services().askOkCancel(this, QStringLiteral("Загрузка Автокад"),
                               QStringLiteral("Автокад не загружен.\r\nЗапустить Автокад?\r\n"))) {
        const CadWait wait(Label46, loading);
        cad::launchCad(services().automation());
    }
}

// The drawing step, once per arming: the outline of the request's own result goes to the CAD program.
void TMDIChild::Timer1Timer() {
    Timer1->stop();
    const CadWait wait(Label46, kWaitingForCad);
    cad::drawOutline(services().automation(), pendingSketch_, services().sketchDrawingBudgetMs);
}

void TMDIChild::closeEvent(QCloseEvent* event) {
    // A closed window draws nothing, even if its timer comes due before the window is gone.
    Timer1->stop();
    QScrollArea::closeEvent(event);
}

QFileDialog* TMDIChild::saveDialog() {
    if (!SaveDialog1) {
        SaveDialog1 = new QFileDialog(this);
        SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setFileMode(QFileDialog::AnyFile);
        SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
        setDefaultCaption(SaveDialog1);
        // No list of file types: Qt's own dialog would offer its single "All Files (*)".
        for (const char* name : {"fileTypeCombo", "fileTypeLabel"})
            if (auto* types = SaveDialog1->findChild<QWidget*>(QLatin1String(name)))
                types->hide();
    }
    return SaveDialog1;
}

void TMDIChild::Button3Click() {
    QFileDialog* dialog = saveDialog();
    dialog->setDirectory(initialSaveFolder());
    dialog->selectFile(proposedFileName(window()->windowTitle()));
    if (const QString file = chooseFileToSave(dialog); !file.isEmpty())
        writeReportFile(file, reportText(Memo1));
}

void TMDIChild::Button7Click() {
    Form1->openFor(this);
}

void TMDIChild::Button9Click() {
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
}

void TMDIChild::ComboBox9Change() {
    Button1->click();
}

void TMDIChild::showSchemeLabels(std::span<const LabelText> labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        valueLabels_[i]->setText(QString::fromStdString(labels[i].text));
        valueLabels_[i]->adjustSize();
    }
}

void TMDIChild::showMassAndReport(const LabelText& massLabel, const ReportLines& lines) {
    Label51->setText(QString::fromStdString(massLabel.text));
    Label51->adjustSize();
    if (!replaceChangedLines(Memo1->document(), lines)) {
        QString report;
        for (const std::string& line : lines)
            report += QString::fromStdString(line) + QLatin1Char('\n');
        Memo1->setPlainText(report);
    }
}

bool TMDIChild::ComboBox2KeyPress(QObject* box, QKeyEvent* event) {
    if (event->text().size() != 1)
        return false;
    const char32_t typed = event->text().front().unicode();
    const char32_t filtered = filterKey(typed, decimalSeparator());
    if (filtered == typed)
        return false;
    const QChar replacement(static_cast<char16_t>(filtered));
    QKeyEvent replaced(event->type(), replacement == QLatin1Char(',') ? Qt::Key_Comma : Qt::Key_Period,
                       event->modifiers(), QString(replacement), event->isAutoRepeat(), ushort(event->count()));
    QCoreApplication::sendEvent(box, &replaced);
    return true;
}

void TMDIChild::CheckBox3Click() {
    ComboBox7->lineEdit()->setReadOnly(CheckBox3->isChecked());
    showAutoCount();
}

void TMDIChild::placeAutoCount() {
    if (!CheckBox3->isChecked())
        return;
    // An angle that is no number leaves the count as it is, and the calculation refuses the angle.
    if (const std::optional<double> angle = storedAngleOf(ComboBox4->currentText().toStdString(), decimalSeparator()))
        ComboBox7->setEditText(QString::number(autoSegmentCount(*angle, keptAutoLimit())));
}

void TMDIChild::showAutoCount() {
    try {
        placeAutoCount();
    } catch (const CalcError&) {
        // No count keeps within the limit: the count stays as it was, and the calculation says why.
    }
}

// While "Авто" is checked, the count box takes no choice from its list: neither its button, nor the wheel, nor the
// keys that step through the list (its text is read-only).
bool TMDIChild::refusedByAutoCount(QObject* watched, QEvent* event) const {
    if (watched != ComboBox7 || !CheckBox3->isChecked())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_F4:
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
    if (refusedByAutoCount(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress && ComboBox2KeyPress(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QScrollArea::eventFilter(watched, event);
}

} // namespace segmentor::ui
