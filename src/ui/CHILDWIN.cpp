#include "CHILDWIN.h"

#include "Unit2.h"
#include "application.h"
#include "pictures.h"
#include "records.h"
#include "widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace segmentor::ui {

namespace {

constexpr int kSketchDelayMs = 2500;
constexpr int kListRows = 20;

QStringList numbers(std::initializer_list<int> values) {
    QStringList list;
    for (int v : values)
        list << QString::number(v);
    return list;
}

QComboBox* makeInputBox(QWidget* parent, const char* name, const QStringList& items, const QString& text, QRect at) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(kListRows);
    box->setFont(uiFont(11, true));
    box->addItems(items);
    box->setCurrentIndex(int(items.indexOf(text)));
    box->setEditText(text);
    box->setGeometry(at);
    return box;
}

QPushButton* makeButton(QPushButton* button, const char* name, QRect at, const QFont& font, Qt::CursorShape cursor) {
    button->setObjectName(QLatin1String(name));
    button->setGeometry(at);
    button->setFont(font);
    button->setCursor(cursor);
    button->setAutoDefault(true); // Enter presses the focused button, as Space does
    return button;
}

PictureBox* makePicture(QWidget* parent, const char* name, const QPixmap& pixmap, QRect at,
                        const QString& description) {
    auto* box = new PictureBox(pixmap, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(at);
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

} // namespace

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
    fillWithFormGrey(content);
    fillWithFormGrey(this);

    createHeading(content);
    GroupBox1 = new QGroupBox(QStringLiteral(" К о л е н о "), content);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(16, 64, 993, 561);
    // Pictures first, labels over them, then the boxes and buttons on top.
    createHalfSegmentScheme();
    createDevelopmentScheme();
    createInputs();
    createMaterial();
    createButtonsAndReport();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kSketchDelayMs);
    Timer1->setSingleShot(true);

    setWidget(content);
    setTabOrder();
    collectValueLabels();
    Button1->setFocus();
}

void TMDIChild::createHeading(QWidget* content) {
    Image1 = makePicture(content, "Image1", picture(Picture::Logo), {24, 8, 129, 41}, QStringLiteral("Логотип"));
    Label7 = makeLabel(content, "Label7", QStringLiteral("Выполнение эскизов трубопроводов и расхода материала"),
                       {200, 16}, uiFont(16, true), kNavy);
    RadioGroup1 = new QGroupBox(QStringLiteral("  Вид участка   "), content);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(816, 8, 97, 57);
    auto* straight = new QRadioButton(QStringLiteral("Прямой"), RadioGroup1);
    straight->setGeometry(8, 17, 85, 17);
    auto* elbow = new QRadioButton(QStringLiteral("Колено"), RadioGroup1);
    elbow->setGeometry(8, 35, 85, 17);
    elbow->setChecked(true);
    RadioGroup1->setEnabled(false);
}

void TMDIChild::createInputs() {
    const QFont caption = uiFont(11, true);
    Label1 = makeLabel(GroupBox1, "Label1", QStringLiteral("Диаметр трубы, мм"), {16, 24}, caption, kBlack);
    Label2 = makeLabel(GroupBox1, "Label2", QStringLiteral("Толщина стенки, мм"), {16, 48}, caption, kBlack);
    Label3 = makeLabel(GroupBox1, "Label3", QStringLiteral("Радиус поворота, мм"), {16, 88}, caption, kBlack);
    Label4 = makeLabel(GroupBox1, "Label4", QStringLiteral("Угол поворота, градусы"), {16, 112}, caption, kBlack);
    Label8 = makeLabel(GroupBox1, "Label8", QStringLiteral("Количество полных сегментов"), {16, 136}, caption, kBlack);
    Label8->setWordWrap(true);
    Label8->setFixedWidth(121);
    Label8->adjustSize();
    Label47 = makeLabel(GroupBox1, "Label47", QStringLiteral("(+2_полусегмента)"), {200, 160}, uiFont(11), kNavy);

    Button7 = makeButton(new WrappingButton(QStringLiteral("Подобрать стандартную"), GroupBox1), "Button7",
                         {152, 16, 81, 41}, uiFont(11), Qt::PointingHandCursor);
    Button7->setEnabled(false);
    ComboBox1 = makeInputBox(GroupBox1, "ComboBox1", numbers({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2000}),
                             QStringLiteral("100"), {240, 16, 60, 21});
    ComboBox2 = makeInputBox(GroupBox1, "ComboBox2", numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 16, 20}),
                             QStringLiteral("1"), {240, 40, 60, 21});
    ComboBox3 = makeInputBox(GroupBox1, "ComboBox3", numbers({100, 200, 300, 400, 500, 600, 1000, 2000, 3000}),
                             QStringLiteral("1000"), {240, 80, 60, 21});
    ComboBox4 = makeInputBox(GroupBox1, "ComboBox4", numbers({5, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180}),
                             QStringLiteral("90"), {240, 104, 60, 21});
    CheckBox3 = new QCheckBox(QStringLiteral("Авто"), GroupBox1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setGeometry(160, 136, 49, 17);
    CheckBox3->setEnabled(false);
    ComboBox7 = makeInputBox(GroupBox1, "ComboBox7",
                             numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 30, 40, 50, 100}),
                             QStringLiteral("1"), {240, 136, 57, 21});
}

void TMDIChild::createButtonsAndReport() {
    const QFont bold13 = uiFont(13, true);
    Button1 = makeButton(new QPushButton(QStringLiteral("- Р а с ч е т -"), GroupBox1), "Button1", {16, 192, 113, 49},
                         bold13, Qt::PointingHandCursor);
    Button3 = makeButton(new QPushButton(QStringLiteral("- Сохранить расчет -"), GroupBox1), "Button3",
                         {144, 216, 169, 25}, bold13, Qt::PointingHandCursor);
    Memo1 = new QPlainTextEdit(QStringLiteral("Текст расчета"), GroupBox1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(328, 15, 281, 178);
    Memo1->setFont(uiFont(11, true));
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, kNavy);
    Memo1->setPalette(palette);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    Button2 = makeButton(new QPushButton(QStringLiteral("-  Э с к и з  в  А в т о к а д е  (M1:1) -"), GroupBox1),
                         "Button2", {328, 200, 281, 41}, bold13, Qt::PointingHandCursor);
    Button9 = makeButton(new QPushButton(QStringLiteral("Как раскроить?.."), GroupBox1), "Button9", {864, 480, 97, 25},
                         uiFont(11), Qt::WhatsThisCursor);

    connectHandler(Button1, &QPushButton::clicked, this, &TMDIChild::Button1Click);
    connectHandler(Button9, &QPushButton::clicked, this, &TMDIChild::Button9Click);
    connectHandler(ComboBox9, &QComboBox::editTextChanged, this, &TMDIChild::ComboBox9Change);
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox7, ComboBox9})
        box->installEventFilter(this);
}

void TMDIChild::createHalfSegmentScheme() {
    const QRect box{640, 16, 329, 233};
    Image3 = makePicture(GroupBox1, "Image3", scaledPicture(Picture::HalfSegment, box.size()), box,
                         QStringLiteral("Схема полусегмента"));
    const QFont font = uiFont(11);
    Label40 = makeLabel(GroupBox1, "Label40", QStringLiteral("000"), {632, 112}, font, kNavy);
    Label41 = makeLabel(GroupBox1, "Label41", QStringLiteral("000"), {760, 224}, font, kNavy);
    Label42 = makeLabel(GroupBox1, "Label42", QStringLiteral("000"), {896, 152}, font, kNavy);
    Label44 = makeLabel(GroupBox1, "Label44", QStringLiteral("000"), {728, 128}, font, kNavy);
    Label9 = makeLabel(GroupBox1, "Label9", QStringLiteral("С Х Е М А    П О Л У С Е Г М Е Н Т А"), {728, 24},
                       uiFont(11), kBlack);
}

void TMDIChild::createDevelopmentScheme() {
    Label45 =
        makeLabel(GroupBox1, "Label45", QStringLiteral("С Х Е М А    Р А З В Е Р Т К И    П О Л У С Е Г М Е Н Т А"),
                  {24, 256}, uiFont(11), kBlack);
    Label46 = makeLabel(GroupBox1, "Label46", QStringLiteral("---"), {352, 248}, uiFont(11, true), kGreen);
    Label46->setVisible(false);
    const QRect box{18, 271, 965, 274};
    Image2 = makePicture(GroupBox1, "Image2", scaledPicture(Picture::Development, box.size()), box,
                         QStringLiteral("Схема развертки полусегмента"));

    // Ticks 0 ... 24 from the left end to the right end; the two rows alternate so neighbours do not overlap.
    static constexpr int kLeft[25] = {16,  56,  96,  136, 176, 216, 256, 296, 336, 376, 416, 448, 488,
                                      528, 568, 608, 648, 688, 728, 768, 808, 848, 888, 928, 960};
    QLabel** ordinates[25] = {&Label12, &Label13, &Label14, &Label15, &Label16, &Label17, &Label18, &Label19, &Label20,
                              &Label21, &Label22, &Label23, &Label24, &Label25, &Label26, &Label27, &Label28, &Label29,
                              &Label30, &Label31, &Label32, &Label33, &Label34, &Label35, &Label36};
    const QFont font = uiFont(11);
    for (int tick = 0; tick < 25; ++tick) {
        const QByteArray name = "Label" + QByteArray::number(12 + tick);
        *ordinates[tick] = makeLabel(GroupBox1, name.constData(), QStringLiteral("000"),
                                     {kLeft[tick], tick % 2 ? 280 : 288}, font, kNavy);
    }
    Label37 = makeLabel(GroupBox1, "Label37", QStringLiteral("00000"), {488, 496}, font, kNavy);
    Label38 = makeLabel(GroupBox1, "Label38", QStringLiteral("00000"), {232, 432}, font, kNavy);
    Label39 = makeLabel(GroupBox1, "Label39", QStringLiteral("00000"), {88, 384}, font, kNavy);
}

void TMDIChild::createMaterial() {
    Label48 = makeLabel(GroupBox1, "Label48", QStringLiteral("Припуск на толщину реза, мм"), {616, 392},
                        uiFont(11, true), kBlack);
    Label48->setWordWrap(true);
    Label48->setFixedWidth(181);
    Label48->adjustSize();
    ComboBox9 = makeInputBox(GroupBox1, "ComboBox9", numbers({1, 3, 5, 10}), QStringLiteral("3"), {808, 384, 57, 21});
    Label49 = makeLabel(GroupBox1, "Label49", QStringLiteral("Расход материала на 2 полусегмента:"), {616, 432},
                        uiFont(13), kGreen);
    Label50 = makeLabel(GroupBox1, "Label50", QStringLiteral("Лист -----------------------------------------"),
                        {616, 456}, uiFont(13, true), kGreen);
    Label51 = makeLabel(GroupBox1, "Label51", QStringLiteral("---"), {616, 480}, uiFont(13, true), kGreen);
}

void TMDIChild::setTabOrder() {
    QWidget* const order[] = {Button1, ComboBox1, ComboBox2, ComboBox3, ComboBox4, Button2,
                              Button3, ComboBox7, Memo1,     ComboBox9, Button9};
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

void TMDIChild::Button1Click() {
    Records& shared = records();
    RunCalculation(inputTexts(), decimalSeparator(), window()->windowTitle().toStdString(), shared.input, shared.result,
                   *this);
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
    const char32_t filtered = FilterKey(typed, decimalSeparator());
    if (filtered == typed)
        return false;
    const QChar replacement(static_cast<char16_t>(filtered));
    QKeyEvent replaced(event->type(), replacement == QLatin1Char(',') ? Qt::Key_Comma : Qt::Key_Period,
                       event->modifiers(), QString(replacement), event->isAutoRepeat(), ushort(event->count()));
    QCoreApplication::sendEvent(box, &replaced);
    return true;
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && ComboBox2KeyPress(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QScrollArea::eventFilter(watched, event);
}

void TMDIChild::FormClose(QCloseEvent* event) {
    event->accept();
}

void TMDIChild::closeEvent(QCloseEvent* event) {
    FormClose(event);
}

} // namespace segmentor::ui
