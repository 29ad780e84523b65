// SPDX-License-Identifier: GPL-3.0-or-later
#include "About.h"

#include "MAIN.h"
#include "application.h"
#include "layout.h"
#include "pictures.h"
#include "segmentor/version.h"
#include "services.h"
#include "widgets.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace segmentor::ui {

TAboutBox* AboutBox = nullptr;

namespace {

const QColor kBoxColour{221, 255, 255};
const QColor kCream{255, 251, 240};
const QColor kTeal{0, 128, 128};
const QColor kMaroon{128, 0, 0};

consteval const layout::Place& at(std::string_view name) {
    return layout::placeOf(layout::kAboutBox, name);
}

// A read-only box that shows one of the makers' addresses; a click on it opens that address.
QLineEdit* makeContactBox(QWidget* parent, const layout::Place& place, const QString& address, const QString& hint) {
    auto* box = new QLineEdit(address, parent);
    box->setReadOnly(true); // sets the text cursor shape, so it comes before the hand
    box->setCursor(Qt::PointingHandCursor);
    box->setCursorPosition(0); // the address shows from its beginning
    box->setToolTip(hint);
    putAt(box, place);
    return box;
}

// Starts a timer that is stopped; one that runs already keeps its schedule (QTimer::start would begin it anew).
void startIfStopped(QTimer* timer) {
    if (!timer->isActive())
        timer->start();
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), blinkColour_(kTeal) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setFont(uiFont(11));
    fillWith(this, kBoxColour);
    move(kDesignedPlace);
    resize(kOuterSize);
    createTimers();
    FormCreate();
}

QUrl TAboutBox::webSite() {
    return QUrl(QString::fromUtf8(version::kWebSite));
}

QUrl TAboutBox::mailAddress() {
    return QUrl(QStringLiteral("mailto:") + QString::fromUtf8(version::kEmail));
}

void TAboutBox::createWidgets() {
    if (Panel1)
        return;
    createPanel();
    createContacts();
    createProgramLines();
    createButton();
}

void TAboutBox::setVisible(bool visible) {
    if (visible)
        createWidgets(); // before the box is shown, so that its widgets show with it
    QDialog::setVisible(visible);
}

void TAboutBox::createPanel() {
    Panel1 = new QFrame(this);
    putAt(Panel1, at("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setCursor(Qt::WhatsThisCursor);
    fillWith(Panel1, kCream);

    ProgramIcon = new PictureBox(programIcon().pixmap(QSize(32, 32)), Panel1);
    putAt(ProgramIcon, at("ProgramIcon"));
    const QFont plain = uiFont(11);
    Label1 = makeLabel(Panel1, at("Label1"), QStringLiteral("Программы для трубопроводчиков"), plain, kBlack, kCream);
    Label4 =
        makeLabel(Panel1, at("Label4"),
                  QStringLiteral("   Заказ приложений по Вашим индивидуальным заданиям - на эл.почту или на сайте."),
                  uiFont(11, true), kNavy, kCream);
    Label13 = makeLabel(Panel1, at("Label13"), QStringLiteral("С п а с и б о    з а    В а ш е    в р е м я"),
                        uiFont(16, true), blinkColour_, kCream);
}

void TAboutBox::createContacts() {
    const QFont plain = uiFont(11);
    Comments = makeLabel(Panel1, at("Comments"), QStringLiteral("Автор:"), plain, kBlack, kCream);
    Label5 = makeLabel(Panel1, at("Label5"), QStringLiteral("Разработчики"), plain, kBlack, kCream);
    Label18 = makeLabel(Panel1, at("Label18"), QStringLiteral("«Сегментора»"), plain, kBlack, kCream);
    Label19 = makeLabel(Panel1, at("Label19"), QStringLiteral("Эл.адрес:"), plain, kBlack, kCream);
    Edit2 = makeContactBox(Panel1, at("Edit2"), QString::fromUtf8(version::kEmail), QStringLiteral("Отослать письмо"));
    Label12 = makeLabel(Panel1, at("Label12"), QStringLiteral("Сайт"), plain, kBlack, kCream);
    Edit1 = makeContactBox(Panel1, at("Edit1"), QString::fromUtf8(version::kWebSite), QStringLiteral("Открыть ссылку"));
    for (QLineEdit* box : {Edit1, Edit2})
        box->installEventFilter(this);
}

// The title, version and date lines, with the values that FormCreate copied.
void TAboutBox::createProgramLines() {
    const QFont plain = uiFont(11);
    const QFont bold = uiFont(11, true);
    Label6 = makeLabel(Panel1, at("Label6"), QStringLiteral("Модуль:  "), plain, kBlack, kCream);
    Label34 = makeLabel(Panel1, at("Label34"), title_, bold, kBlack, kCream);
    Version = makeLabel(Panel1, at("Version"), QStringLiteral("Версия:"), plain, kBlack, kCream);
    Label2 = makeLabel(Panel1, at("Label2"), version_, bold, kBlack, kCream);
    Label16 = makeLabel(Panel1, at("Label16"), QStringLiteral("Дата:"), plain, kBlack, kCream);
    Label8 = makeLabel(Panel1, at("Label8"), date_, bold, kBlack, kCream);
}

void TAboutBox::createButton() {
    // On the window, over the panel's lower right corner.
    OKButton = new QPushButton(QStringLiteral("Закрыть"), this);
    putAt(OKButton, at("OKButton"));
    OKButton->setDefault(true);
    OKButton->setCursor(Qt::ForbiddenCursor);
    OKButton->setToolTip(QStringLiteral("Закрыть окно"));
    connectHandler(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

// Both blink timers run from the box's creation at start-up, whether the box is ever shown or not.
void TAboutBox::createTimers() {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    for (QTimer* timer : {Timer1, Timer2}) {
        timer->setInterval(kBlinkIntervalMs);
        timer->start();
    }
    connectHandler(Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
    connectHandler(Timer2, &QTimer::timeout, this, &TAboutBox::Timer2Timer);
}

void TAboutBox::FormCreate() {
    // Copied once: later changes of the main window's title or labels do not reach the box.
    title_ = MainForm->windowTitle();
    version_ = MainForm->Label1->text();
    date_ = MainForm->Label2->text();
}

void TAboutBox::Timer1Timer() {
    Timer1->stop();
    startIfStopped(Timer2);
    showBlinkColour(kTeal);
}

void TAboutBox::Timer2Timer() {
    Timer2->stop();
    startIfStopped(Timer1);
    showBlinkColour(kMaroon);
}

void TAboutBox::showBlinkColour(const QColor& colour) {
    blinkColour_ = colour;
    if (Label13)
        setTextColour(Label13, colour);
}

// A failed open is silent: the box stays as it was.
void TAboutBox::Edit1Click() {
    services().openUrl(this, webSite());
}

void TAboutBox::Edit2Click() {
    services().openUrl(this, mailAddress());
}

void TAboutBox::OKButtonClick() {
    accept();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* box = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton && box->rect().contains(mouse->position().toPoint()))
            TApplication::runHandler([this, box] { box == Edit1 ? Edit1Click() : Edit2Click(); });
    }
    return QDialog::eventFilter(watched, event);
}

bool TAboutBox::event(QEvent* event) {
    // A window manager on X11 frames the window only after it is shown, and then moves it into its frame.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::WindowActivate)
        fitToOuterSize();
    return QDialog::event(event);
}

void TAboutBox::showEvent(QShowEvent* event) {
    fitToOuterSize(); // Windows tells the frame before the window is shown
    QDialog::showEvent(event);
    OKButton->setFocus();
}

// The designed size is the outer one: once the platform tells the frame's size, the client area is what is left.
// Done once: a size the user then gives the box is kept.
void TAboutBox::fitToOuterSize() {
    if (framed_ || !isVisible() || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    framed_ = true;
    resize(kOuterSize.shrunkBy(frame));
}

} // namespace segmentor::ui
