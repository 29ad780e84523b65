// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include "segmentor/version.h"
#include "ui/layout.h"
#include "ui/pictures.h"
#include "ui/services.h"
#include "ui/widgets.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFrame>
#include <QImageReader>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <span>

using namespace Qt::StringLiterals;

using namespace segmentor::ui;
using namespace segmentor::ui::test;

namespace {

// The blinking line of the About box, Label13, is teal until a first tick and after a tick of
// Timer1, and maroon after a tick of Timer2. Cream is the background of the box's panel and of the
// labels on it.
const QColor kTeal{0, 128, 128};
const QColor kMaroon{128, 0, 0};
const QColor kCream{255, 251, 240};

// Reads the palette and not drawn pixels, so it also works on a hidden window, where the blinking
// has to be checked too.
QColor textColour(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

// Labels and buttons have no common base that offers text(), so each kind is tried in turn.
// Another kind of widget gives a placeholder, which makes the comparison fail with a readable
// value.
QString textOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return QStringLiteral("<no text>");
}

// The global pointers are read at each call because every test gets new windows. A name other than
// "Form2" gives the About box, so a misspelt name is not reported. The casts give both branches
// one type.
QWidget* auxWindow(const QString& which) {
    return which == QLatin1String("Form2") ? static_cast<QWidget*>(Form2) : static_cast<QWidget*>(AboutBox);
}

// Pairs with auxWindow(): the same name must select the window and its table. It reads static
// tables and no window, so the data functions can call it before any window exists.
std::span<const layout::Place> layoutOf(const QString& which) {
    if (which == QLatin1String("Form2"))
        return layout::kCuttingLayoutWindow;
    return layout::kAboutBox;
}

// Shows the About box modally through the About command and runs `check` while it is up; the box is closed after it.
void whileAboutBoxShown(TMainForm* main, const std::function<void()>& check) {
    // The timer is set before the command because trigger() blocks while the modal box is up; the
    // zero timeout then fires inside the box's own event loop. A failing QVERIFY returns from
    // `check` alone, so the box is still closed and the test cannot hang. When `check` has closed
    // the box itself, reject() is skipped and the dialog's result stays as it was.
    QTimer::singleShot(0, AboutBox, [check] {
        check();
        if (AboutBox->isVisible())
            AboutBox->reject();
    });
    // Returns only when the box has closed, so a `check` may capture the caller's local variables
    // by reference.
    main->HelpAbout1->trigger();
}

// A window manager on the display the test runs on, for as long as the object lives.
class WindowManager {
public:
    // Waits for the process to start, not for it to take charge of the windows; the caller has to
    // poll for the frames. The option keeps the manager from connecting to a session manager.
    explicit WindowManager(const QString& program) {
        process_.start(program, {QStringLiteral("--sm-disable")});
        process_.waitForStarted();
    }
    // Asks the process to end and gives it five seconds before killing it. The last wait collects
    // a killed process, so that no QProcess is destroyed with its child still running; after a
    // normal end it returns at once.
    ~WindowManager() {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished();
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    QProcess process_;
};

} // namespace

// Tests the cutting-layout window (Form2) and the About box as the running program makes them. Qt
// Test calls init() and cleanup() around every data row, so each row starts with new windows, and
// nothing a test changes in them reaches the next. init() also makes the widgets that normally
// wait for a first showing; tests of that waiting call restartProgram() to get the untouched state
// back. Modal checks go through whileAboutBoxShown(), and addresses to be opened end up in
// `opened` and `openedFor`.
class TstAuxWin : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramWindows> program;
    std::unique_ptr<ServicesOverride> desktop; // records the addresses opened instead of opening them
    QList<QUrl> opened;
    // The owner passed with each address, at the same index as in `opened`.
    QList<const QWidget*> openedFor;

    TMainForm* main() const { return program->main(); }

    // The program's windows as at start-up, with the About box's widgets not made yet.
    void startProgram() {
        // ProgramWindows installs its own override of the services first, and the one for the
        // desktop is laid over it. They have to be taken down in the reverse order, as
        // stopProgram() does.
        program = std::make_unique<ProgramWindows>();
        desktop = std::make_unique<ServicesOverride>();
        opened.clear();
        openedFor.clear();
        (*desktop)->openUrl = [this](const QWidget* owner, const QUrl& url) {
            // Returning true reports the address as opened, so the program takes its path for
            // success; failedOpenIsSilent() replaces this handler to get the other path.
            opened << url;
            openedFor << owner;
            return true;
        };
        // Several tests send keys to the focus widget, which exists only in an active window, so
        // activation is requested here and not left to the display. A failure of the next check
        // ends this helper only, not the test that called it.
        QApplication::setActiveWindow(main());
        QVERIFY(QTest::qWaitForWindowExposed(main()));
    }

    // A start-up anew, for the tests of what waits for the About box's first showing.
    void restartProgram() {
        // init() has already made the About box's widgets and measured the heading, and neither
        // can be undone in place. The old windows go first, so that two sets never exist side by
        // side.
        stopProgram();
        startProgram();
    }

    void stopProgram() {
        desktop.reset(); // before the program's own override, which it nests in
        program.reset();
    }

private slots:
    void init() {
        startProgram();
        // Made and measured as the first showings make and measure them, so that the tests reach them while the windows
        // are hidden.
        AboutBox->createWidgets();
        Form2->fitHeading();
    }
    void cleanup() {
        stopProgram();
        // Polls, because a window may need some turns of the event loop to go away. The main
        // window's program is gone by now, so whatever is still visible was left by the test, and
        // the message names it.
        QTRY_VERIFY2(strayTopLevels().isEmpty(), qPrintable(strayTopLevels().join(u", "_s)));
    }

    // ---- both windows

    void controlsStandAtTheirPlaces_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("row");
        for (const char* window : {"Form2", "AboutBox"}) {
            // Qt Test calls a data function before init(), when there are no windows, so the rows
            // are built from the static tables alone. One row for each control lets a failure name
            // the control and the others still run.
            const std::span<const layout::Place> table = layoutOf(QLatin1String(window));
            for (std::size_t i = 0; i < table.size(); ++i)
                QTest::addRow("%s %s", window, qPrintable(layoutName(table[i].name)))
                    << QString::fromLatin1(window) << int(i);
        }
    }

    void controlsStandAtTheirPlaces() {
        QFETCH(QString, window);
        QFETCH(int, row);
        verifyPlace(auxWindow(window), layoutOf(window)[row]);
    }

    void textsAndFonts_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("colour"); // of the text; invalid for a button, which draws its own
        const QColor black(0, 0, 0);
        const QColor navy(0, 0, 128);
        // The texts are Cyrillic and the source is UTF-8, hence fromUtf8 for them; window and
        // control names are plain ASCII. The order of the streamed values must match the order of
        // the columns above.
        auto row = [](const char* window, const char* control, const char* text, int pixelSize, bool bold,
                      const QColor& colour) {
            QTest::addRow("%s %s", window, control) << QString::fromLatin1(window) << QString::fromLatin1(control)
                                                    << QString::fromUtf8(text) << pixelSize << bold << colour;
        };
        row("Form2", "Label1", "Раскрой двух полусегментов выполняется одновременно", 16, true, navy);
        row("Form2", "Button1", "Закрыть", 11, false, QColor());
        row("AboutBox", "Label1", "Программы для трубопроводчиков", 11, false, black);
        row("AboutBox", "Comments", "Автор:", 11, false, black);
        row("AboutBox", "Label5", "Разработчики", 11, false, black);
        row("AboutBox", "Label18", "«Сегментора»", 11, false, black);
        row("AboutBox", "Label19", "Эл.адрес:", 11, false, black);
        row("AboutBox", "Label12", "Сайт", 11, false, black);
        row("AboutBox", "Label6", "Модуль:  ", 11, false, black);
        row("AboutBox", "Label34", "Сегментор", 11, true, black);
        row("AboutBox", "Version", "Версия:", 11, false, black);
        // The version here and the date below are written out, while
        // aboutBoxCopiesTheMainWindowsTextsOnceAtStartUp() compares the same labels with kVersion
        // and kReleaseDate. A new version therefore has to be entered in these rows and in that
        // test as well.
        row("AboutBox", "Label2", " V_1.1", 11, true, black);
        row("AboutBox", "Label16", "Дата:", 11, false, black);
        row("AboutBox", "Label8", "09.2012", 11, true, black);
        row("AboutBox", "Label4", "   Заказ приложений по Вашим индивидуальным заданиям - на эл.почту или на сайте.",
            11, true, navy);
        row("AboutBox", "Label13", "С п а с и б о    з а    В а ш е    в р е м я", 16, true, kTeal);
        row("AboutBox", "OKButton", "Закрыть", 11, false, QColor());
    }

    void textsAndFonts() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QColor, colour);
        auto* widget = auxWindow(window)->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(textOf(widget), text);
        QCOMPARE(widget->font().families(), uiFontFamilies());
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        QCOMPARE(widget->font().bold(), bold);
        if (colour.isValid())
            QCOMPARE(textColour(widget), colour);
        const auto* label = qobject_cast<QLabel*>(widget);
        // A wrapped label is left out, since the width of its whole text set on one line says
        // nothing about whether it fits.
        if (label && !label->wordWrap()) // the whole line shows
            QVERIFY(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width());
    }

    // ---- the cutting-layout window

    void cuttingLayoutWindowIsAFixedDialogInTheScreenCentre() {
        QVERIFY(!Form2->isVisible());
        QCOMPARE(Form2->windowTitle(), QStringLiteral("Раскрой"));
        QCOMPARE(Form2->size(), QSize(858, 529));
        // Equal minimum, maximum and actual sizes are what keep the window from being resized; the
        // flag checked below only asks for a matching frame.
        QCOMPARE(Form2->minimumSize(), Form2->size());
        QCOMPARE(Form2->maximumSize(), Form2->size());
        QCOMPARE(Form2->windowType(), Qt::Dialog);
        QVERIFY(Form2->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(Form2->autoFillBackground());
        QCOMPARE(Form2->palette().color(QPalette::Window), QColor(239, 239, 239));
        QCOMPARE(Form2->font().families(), uiFontFamilies());
        QCOMPARE(Form2->font().pixelSize(), 11);
        Form2->show();
        QCOMPARE(Form2->frameGeometry().center(), Form2->screen()->availableGeometry().center());
        Form2->hide();
    }

    void cuttingLayoutPictureIsDecodedOnFirstShow() {
        PictureBox* image = Form2->Image1;
        QVERIFY2(image->pixmap().isNull(), "decoded before the window was shown");
        // The reader takes the size from the image file itself, so a replaced picture fails here,
        // before the numbers that depend on it.
        QCOMPARE(QImageReader(QStringLiteral(":/cuttinglayout.jpg")).size(), QSize(1671, 857));
        // The width is the tighter limit: 817/1671 is about 0.489 and 425/857 about 0.496. The
        // smaller factor gives a height of 857 * 817/1671 = 419.01, so 419, and leaves 6 of the
        // 425 rows empty.
        QCOMPARE(fitSize({1671, 857}, {817, 425}), QSize(817, 419));

        Form2->show();
        const QPixmap shown = image->pixmap();
        QCOMPARE(shown.size(), QSize(817, 419));
        // The expected picture is scaled here from the resource. The aspect ratio can be ignored
        // because the target size already keeps it, and the smooth mode must match the program's
        // for the pixels to be equal.
        const QImage expected = QPixmap(QStringLiteral(":/cuttinglayout.jpg"))
                                    .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .toImage();
        QCOMPARE(shown.toImage(), expected);
        // Drawn from the box's top-left corner; the strip below the picture shows the window.
        const QImage drawn = Form2->grab(image->geometry()).toImage();
        for (const QPoint at : {QPoint(0, 0), QPoint(816, 0), QPoint(408, 210), QPoint(0, 418), QPoint(816, 418)})
            QCOMPARE(drawn.pixelColor(at), expected.pixelColor(at));
        // Rows 0 to 418 hold the picture, so 419 to 424 are the strip left in a box 425 high.
        for (int y = 419; y < 425; ++y)
            QCOMPARE(drawn.pixelColor(408, y), QColor(239, 239, 239));

        Form2->hide();
        Form2->show();
        QCOMPARE(image->pixmap().cacheKey(), shown.cacheKey()); // not decoded again
        Form2->hide();
    }

    // The heading is sized to its text at the first showing, as it would have been at start-up.
    void cuttingLayoutHeadingIsMeasuredAtTheFirstShowing() {
        restartProgram();
        QLabel* heading = Form2->Label1;
        // Qt sets this attribute when a widget is given a size explicitly, so its absence shows
        // that the heading has not been measured yet.
        QVERIFY2(!heading->testAttribute(Qt::WA_Resized), "sized before the window was shown");
        QCOMPARE(heading->pos(), QPoint(168, 16));
        // A second window, measured without being shown, supplies the expected geometry and
        // pixels, so the test needs no numbers that depend on the installed fonts.
        TForm2 measuredAtOnce;
        measuredAtOnce.fitHeading();

        // The second round checks that showing the window again neither measures the heading
        // differently nor moves a control.
        for (int round = 0; round < 2; ++round) {
            main()->N3->trigger();
            QVERIFY(Form2->isVisible());
            for (const layout::Place& place : layout::kCuttingLayoutWindow)
                verifyPlace(Form2, place);
            QCOMPARE(heading->geometry(), measuredAtOnce.Label1->geometry());
            QCOMPARE(Form2->grab(heading->geometry()).toImage(), measuredAtOnce.Label1->grab().toImage());
            Form2->hide();
        }
    }

    void cuttingLayoutWindowHidesAndShowsAgain_data() {
        QTest::addColumn<QString>("by");
        QTest::newRow("Закрыть") << "button";
        QTest::newRow("the window's close button") << "close";
        QTest::newRow("Escape") << "escape";
    }

    void cuttingLayoutWindowHidesAndShowsAgain() {
        QFETCH(QString, by);
        // A QPointer turns null when its object is destroyed, which a plain pointer could not
        // tell.
        const QPointer<TForm2> window = Form2;
        QRect place;
        // The place is noted in the first round only, so the later rounds check that the window
        // comes back where it stood. A third round shows that hiding works again after a window
        // has been reopened.
        for (int round = 0; round < 3; ++round) {
            main()->N3->trigger();
            QVERIFY(Form2->isVisible());
            if (round == 0)
                place = Form2->frameGeometry();
            QCOMPARE(Form2->frameGeometry(), place);
            if (by == u"button"_s) {
                QTest::mouseClick(Form2->Button1, Qt::LeftButton);
            } else if (by == u"close"_s) {
                QVERIFY(Form2->close());
            } else {
                QApplication::setActiveWindow(Form2);
                // The focus may arrive later than the activation, and a key sent before that would
                // have no widget to go to.
                QTRY_COMPARE(QApplication::focusWidget(), Form2->Button1);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
            QVERIFY(!Form2->isVisible());
        }
        // A window deleted through deleteLater() would live on until the event loop handles the
        // deletion. Handling it now makes the next check meaningful.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(window, "the window was destroyed");
    }

    void windowsAsScreenReadersSeeThem_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("the cutting layout") << "Form2" << int(QAccessible::Window) << QStringLiteral("Раскрой");
        QTest::newRow("a section window") << "section" << int(QAccessible::Window) << QStringLiteral("Участок 1");
        QTest::newRow("the About box") << "AboutBox" << int(QAccessible::Dialog) << QStringLiteral("О программе");
    }

    void windowsAsScreenReadersSeeThem() {
        QFETCH(QString, window);
        QFETCH(int, role);
        QFETCH(QString, name);
        // The section window is made here because the data function runs before there is a
        // program. newSection() returns the inner widget, while the name and role are asked of its
        // parent. "section" must be sorted out before auxWindow(), which would answer it with the
        // About box.
        QWidget* widget =
            window == QLatin1String("section") ? program->newSection()->parentWidget() : auxWindow(window);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QCOMPARE(int(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    void enterOnTheCloseButtonHidesTheCuttingLayout_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    }

    void enterOnTheCloseButtonHidesTheCuttingLayout() {
        QFETCH(int, key);
        QPushButton* button = Form2->Button1;
        // Checked before the window is shown, so the default state comes from the window's set-up
        // and not from the button having received the focus.
        QVERIFY(button->isDefault());
        QVERIFY(button->autoDefault());
        main()->N3->trigger();
        QApplication::setActiveWindow(Form2);
        QTRY_COMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key(key));
        QVERIFY(!Form2->isVisible());
    }

    void closeButtonShowsTheFocus() {
        QPushButton* button = Form2->Button1;
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
        main()->N3->trigger();
        QApplication::setActiveWindow(Form2);
        QTRY_COMPARE(QApplication::focusWidget(), button);
        // initFrom() gathers the state that a style is given for drawing. Some styles leave out
        // the focus frame until the keyboard has been used, so having the focus is not enough: the
        // flag for a keyboard focus change must be set too.
        QStyleOptionButton option;
        option.initFrom(button);
        QVERIFY(option.state.testFlag(QStyle::State_HasFocus));
        QVERIFY2(option.state.testFlag(QStyle::State_KeyboardFocusChange), "the style would hide the focus");
        const QImage focused = button->grab().toImage();
        // The picture must not take the focus. The image taken before the click is used again
        // below: once the focus is cleared the button has to look different, which proves that the
        // first comparison was of a drawn focus.
        QTest::mouseClick(Form2->Image1, Qt::LeftButton); // a click on the picture leaves the focus shown
        QCOMPARE(button->grab().toImage(), focused);
        button->clearFocus();
        QVERIFY(!button->hasFocus());
        QVERIFY2(button->grab().toImage() != focused, "the focus is not drawn");
        Form2->hide();
    }

    void mainWindowStaysUsableWhileTheCuttingLayoutIsOpen() {
        main()->N3->trigger();
        QVERIFY(!Form2->isModal());
        // isModal() tells the window's own setting; this one asks the application whether any
        // window blocks the others.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        TMDIChild* child = program->newSection();
        QVERIFY(child);
        Form2->hide();
    }

    // ---- the About box

    void aboutBoxFrame() {
        QVERIFY(!AboutBox->isVisible());
        QCOMPARE(AboutBox->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(AboutBox->parentWidget(), main());
        QVERIFY(AboutBox->autoFillBackground());
        QCOMPARE(AboutBox->palette().color(QPalette::Window), QColor(221, 255, 255));
        // Limits on both sides of the designed width of 602 mean that the user can make the box
        // both wider and narrower.
        QVERIFY2(AboutBox->maximumSize().width() > 602 && AboutBox->minimumSize().width() < 602, "not sizeable");
        whileAboutBoxShown(main(), [] {
            QVERIFY(AboutBox->isModal());
            QCOMPARE(AboutBox->frameGeometry(), QRect(227, 90, 602, 280));
        });
    }

    // A window manager frames a window only once it is shown; its own test run has an X display (tests/ui).
    void aboutBoxOuterSizeUnderAWindowManager() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display, on which it starts a window manager");
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty())
            QSKIP("needs the window manager openbox");
        // Must live to the end of the test: its destructor stops the manager, and the frames
        // checked below depend on it.
        const WindowManager manager(openbox);
        // It frames the windows shown already, the main window among them.
        QTRY_VERIFY_WITH_TIMEOUT(!main()->windowHandle()->frameMargins().isNull(), 10000);
        // Both the first showing and a repeated one have to give the same outer size.
        for (int round = 0; round < 2; ++round) {
            whileAboutBoxShown(
                main(),
                [] {
                    // The margins come from the manager through events, so they are polled for
                    // inside the modal loop. The geometry is compared only after that, as it may
                    // still be settling.
                    QTRY_VERIFY(!AboutBox->windowHandle()->frameMargins().isNull());
                    QTRY_COMPARE(AboutBox->frameGeometry(), QRect(227, 90, 602, 280));
                    // The designed 602 x 280 is the outer size, and the frame is taken from the
                    // client area. With margins of 1 at each side, 20 above and 5 below, for
                    // example, the client area would be 600 x 255.
                    QCOMPARE(AboutBox->size(), QSize(602, 280).shrunkBy(AboutBox->windowHandle()->frameMargins()));
                });
        }
    }

    void aboutBoxPanel() {
        QFrame* panel = AboutBox->Panel1;
        QCOMPARE(panel->frameShape(), QFrame::Panel);
        QCOMPARE(panel->frameShadow(), QFrame::Sunken);
        QCOMPARE(panel->lineWidth(), 1);
        QCOMPARE(panel->cursor().shape(), Qt::WhatsThisCursor);
        QCOMPARE(AboutBox->Label1->cursor().shape(), Qt::WhatsThisCursor);
        QCOMPARE(AboutBox->OKButton->parentWidget(), AboutBox);
        const QPixmap icon = AboutBox->ProgramIcon->pixmap();
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.toImage(), QPixmap(QStringLiteral(":/segmentor.png")).toImage());

        // The panel and the labels on it are cream: a blank spot and the trailing blanks of "Модуль:  ".
        const QImage drawn = panel->grab().toImage();
        QCOMPARE(drawn.pixelColor(300, 110), kCream);
        const QRect label = AboutBox->Label6->geometry();
        // QRect::right() is the last column inside the rectangle, so this point lies one pixel
        // further in, under the blanks that end the text, at half the label's height.
        QCOMPARE(drawn.pixelColor(label.right() - 1, label.center().y()), kCream);
        // The button stands on the window over the panel's corner, not under the panel.
        const QImage box = AboutBox->grab().toImage();
        // Both sides must name the same pixel: the button's centre in the box's coordinates and
        // (40, 12) in its own. That holds for a button 81 or 82 wide and 25 or 26 high, so a
        // change of its designed size moves the second point.
        QCOMPARE(box.pixelColor(AboutBox->OKButton->geometry().center()),
                 AboutBox->OKButton->grab().toImage().pixelColor(40, 12));
    }

    void aboutBoxCopiesTheMainWindowsTextsOnceAtStartUp() {
        QCOMPARE(AboutBox->Label34->text(), QStringLiteral("Сегментор"));
        QCOMPARE(AboutBox->Label2->text(), main()->Label1->text());
        QCOMPARE(AboutBox->Label2->text(), QStringLiteral(" V_") + QLatin1String(segmentor::version::kVersion));
        QCOMPARE(AboutBox->Label8->text(), main()->Label2->text());
        QCOMPARE(AboutBox->Label8->text(), QLatin1String(segmentor::version::kReleaseDate));

        // A maximized section window puts its caption in the main window's title; the box keeps the plain title.
        program->newSection();
        QCOMPARE(main()->windowTitle(), QStringLiteral("Сегментор - [Участок 1]"));
        // The main window's labels are changed after start-up. A box that read them at each
        // showing would show these texts instead of the old ones.
        main()->Label1->setText(QStringLiteral(" V_9.9"));
        main()->Label2->setText(QStringLiteral("01.2099"));
        whileAboutBoxShown(main(), [] {
            QCOMPARE(AboutBox->Label34->text(), QStringLiteral("Сегментор"));
            QCOMPARE(AboutBox->Label2->text(), QStringLiteral(" V_1.1"));
            QCOMPARE(AboutBox->Label8->text(), QStringLiteral("09.2012"));
        });
    }

    void aboutBoxWidgetsWaitForItsFirstShowing() {
        restartProgram();
        // The timers run although there is no label yet for them to colour, so their handlers have
        // to cope with the widgets being absent.
        QVERIFY(AboutBox->Timer1->isActive());
        QVERIFY(AboutBox->Timer2->isActive());
        QVERIFY(!AboutBox->Panel1);
        QVERIFY(!AboutBox->Label13);
        QVERIFY(AboutBox->findChildren<QWidget*>().isEmpty());

        // Filled in the first round and compared as pointers in the second, so widgets made anew
        // would fail even if they looked the same.
        QList<QWidget*> made;
        for (int round = 0; round < 2; ++round) {
            whileAboutBoxShown(
                main(),
                [&made] {
                    QList<QWidget*> widgets;
                    for (const layout::Place& place : layout::kAboutBox) {
                        auto* widget = AboutBox->findChild<QWidget*>(layoutName(place.name));
                        QVERIFY2(widget && widget->isVisible(), qPrintable(layoutName(place.name)));
                        widgets << widget;
                    }
                    if (made.isEmpty())
                        made = widgets;
                    QCOMPARE(widgets, made); // made once
                });
        }
    }

    // The thank-you line blinks from start-up on, shown or not: at the first showing it has the colour that it
    // would have had in a box whose widgets were made at start-up.
    void blinkPhaseAtTheFirstShowing_data() {
        // The last tick decides the colour. For "121" the line goes teal, maroon, teal; with no
        // tick it keeps the teal it starts with.
        QTest::addColumn<QString>("ticks"); // of the handlers, in order: "1" for Timer1, "2" for Timer2
        QTest::addColumn<QColor>("colour");
        QTest::newRow("no tick yet") << "" << kTeal;
        QTest::newRow("Timer1") << "1" << kTeal;
        QTest::newRow("Timer1, Timer2") << "12" << kMaroon;
        QTest::newRow("Timer1, Timer2, Timer1") << "121" << kTeal;
        QTest::newRow("Timer1, Timer2, Timer1, Timer2") << "1212" << kMaroon;
    }

    void blinkPhaseAtTheFirstShowing() {
        QFETCH(QString, ticks);
        QFETCH(QColor, colour);
        restartProgram();
        // A reference box whose widgets exist from the start gets the same calls of the handlers.
        // It shows which colour and timer states the box with late widgets must have caught up
        // with. Calling the handlers directly saves waiting a second for each tick.
        TAboutBox madeAtOnce(main());
        madeAtOnce.createWidgets();
        for (TAboutBox* box : {AboutBox, &madeAtOnce})
            for (const QChar tick : ticks)
                tick == QLatin1Char('1') ? box->Timer1Timer() : box->Timer2Timer();
        QVERIFY(!AboutBox->Label13);
        whileAboutBoxShown(main(), [&madeAtOnce, colour] {
            QCOMPARE(textColour(AboutBox->Label13), textColour(madeAtOnce.Label13));
            QCOMPARE(textColour(AboutBox->Label13), colour);
            QCOMPARE(AboutBox->Timer1->isActive(), madeAtOnce.Timer1->isActive());
            QCOMPARE(AboutBox->Timer2->isActive(), madeAtOnce.Timer2->isActive());
        });
        // The earlier ticks came before the label existed; this one must reach the label that the
        // showing has made.
        AboutBox->Timer2Timer(); // and the line goes on blinking
        QCOMPARE(textColour(AboutBox->Label13), kMaroon);
    }

    void firstShowingShowsTheTextsCopiedAtStartUp() {
        restartProgram();
        // The section window changes the main window's title before the About box has any labels.
        // The plain title must therefore have been kept since start-up, as must the version and
        // date changed below.
        program->newSection();
        QCOMPARE(main()->windowTitle(), QStringLiteral("Сегментор - [Участок 1]"));
        const QString version = QStringLiteral(" V_") + QLatin1String(segmentor::version::kVersion);
        const QString date = QLatin1String(segmentor::version::kReleaseDate);
        QCOMPARE(main()->Label1->text(), version);
        QCOMPARE(main()->Label2->text(), date);
        main()->Label1->setText(QStringLiteral(" V_9.9"));
        main()->Label2->setText(QStringLiteral("01.2099"));
        QVERIFY(!AboutBox->Label34);
        whileAboutBoxShown(main(), [&version, &date] {
            QCOMPARE(AboutBox->Label34->text(), QStringLiteral("Сегментор"));
            QCOMPARE(AboutBox->Label2->text(), version);
            QCOMPARE(AboutBox->Label8->text(), date);
        });
    }

    void aboutBoxIsTheSameInstanceEachTime() {
        const QPointer<TAboutBox> box = AboutBox;
        for (int round = 0; round < 2; ++round) {
            whileAboutBoxShown(main(), [box] { QCOMPARE(QApplication::activeModalWidget(), box.data()); });
            QVERIFY(!box->isVisible());
            // Carries out a deletion that is only pending; without it a box deleted on closing
            // would still look alive to the next check.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(box, "the box was destroyed");
            QCOMPARE(AboutBox, box.data());
        }
    }

    void closeButton() {
        QPushButton* ok = AboutBox->OKButton;
        QVERIFY(ok->isDefault());
        QCOMPARE(ok->cursor().shape(), Qt::ForbiddenCursor);
        QCOMPARE(ok->toolTip(), QStringLiteral("Закрыть окно"));
    }

    void closeButtonHasTheFocusWhenShown() {
        // The first round leaves the focus in a contact box, so the second fails if showing the
        // box merely restores the last focus.
        for (int round = 0; round < 2; ++round)
            whileAboutBoxShown(
                main(),
                [] {
                    QTRY_COMPARE(QApplication::focusWidget(), AboutBox->OKButton);
                    AboutBox->Edit1->setFocus(); // the next show gives the focus to the button again
                });
    }

    void aboutBoxCloses_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("click on Закрыть") << "click" << int(QDialog::Accepted);
        QTest::newRow("Enter on Закрыть") << "enter" << int(QDialog::Accepted);
        QTest::newRow("Enter in a contact box") << "enter in box" << int(QDialog::Accepted);
        QTest::newRow("the window's close button") << "close" << int(QDialog::Rejected);
    }

    void aboutBoxCloses() {
        QFETCH(QString, how);
        QFETCH(int, result);
        // QDialog uses 1 for Accepted and 0 for Rejected, and a new dialog already holds 0. With
        // -1 set first, a result that was never written cannot pass for Rejected.
        AboutBox->setResult(-1);
        whileAboutBoxShown(main(), [how] {
            QTRY_COMPARE(QApplication::focusWidget(), AboutBox->OKButton);
            if (how == u"click"_s) {
                QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
            } else if (how == u"enter"_s) {
                QTest::keyClick(AboutBox->OKButton, Qt::Key_Return);
            } else if (how == u"enter in box"_s) {
                // A line edit leaves Return to its dialog, which then presses its default button,
                // so the result is the same as for a click on that button.
                AboutBox->Edit2->setFocus();
                QTest::keyClick(AboutBox->Edit2, Qt::Key_Return);
            } else {
                QVERIFY(AboutBox->close());
            }
            QVERIFY(!AboutBox->isVisible());
        });
        QCOMPARE(AboutBox->result(), result);
        QVERIFY(!AboutBox->isVisible());
    }

    // Each handler stops its own timer, makes the other one run and sets its colour. Both timers
    // run at first, so the first tick merely stops one; from then on a single timer is active and
    // the two take turns.
    void blinkHandlersSwapTheTimersAndTheColour() {
        QTimer* timer1 = AboutBox->Timer1;
        QTimer* timer2 = AboutBox->Timer2;
        QLabel* label = AboutBox->Label13;
        // Both run from the box's creation, one second each; the line is teal until the first tick.
        QVERIFY(timer1->isActive());
        QVERIFY(timer2->isActive());
        QCOMPARE(timer1->interval(), 1000);
        QCOMPARE(timer2->interval(), 1000);
        QCOMPARE(textColour(label), kTeal);

        AboutBox->Timer2Timer();
        QVERIFY(!timer2->isActive());
        QVERIFY(timer1->isActive());
        QCOMPARE(textColour(label), kMaroon);
        AboutBox->Timer1Timer();
        QVERIFY(!timer1->isActive());
        QVERIFY(timer2->isActive());
        QCOMPARE(textColour(label), kTeal);
        AboutBox->Timer2Timer();
        QVERIFY(!timer2->isActive());
        QVERIFY(timer1->isActive());
        QCOMPARE(textColour(label), kMaroon);
    }

    void startingARunningTimerKeepsItsSchedule_data() {
        QTest::addColumn<bool>("first");
        QTest::newRow("Timer1 starts Timer2") << true;
        QTest::newRow("Timer2 starts Timer1") << false;
    }

    // After 500 ms the other timer has about 59500 of its 60000 ms left. A tick must leave that
    // running down, whereas a plain restart would put it back to about 60000. The margin of 400
    // instead of 500 allows for a wait or a timer that is slightly off.
    void startingARunningTimerKeepsItsSchedule() {
        QFETCH(bool, first);
        QTimer* other = first ? AboutBox->Timer2 : AboutBox->Timer1;
        auto tick = [first] { first ? AboutBox->Timer1Timer() : AboutBox->Timer2Timer(); };
        other->setTimerType(Qt::PreciseTimer); // its remaining time then tells the schedule to the millisecond
        // Also sets the interval, so the later start by the handler runs for 60 seconds too and
        // cannot fire during the test.
        other->start(60000);
        QTest::qWait(500);
        const int remaining = other->remainingTime();
        QVERIFY(remaining < 60000 - 400);
        tick();
        QVERIFY(other->isActive());
        QVERIFY2(other->remainingTime() <= remaining, "the running timer began its interval anew");
        // A stopped one begins a full interval.
        other->stop();
        tick();
        QVERIFY(other->isActive());
        QVERIFY(other->remainingTime() > 60000 - 400);
    }

    void lineBlinksWhileTheBoxIsHidden() {
        QVERIFY(!AboutBox->isVisible());
        // Shorter ticks, still long beside the polling of QTRY (every 50 ms), so that each colour is seen.
        for (QTimer* timer : {AboutBox->Timer1, AboutBox->Timer2})
            timer->setInterval(250);
        // Maroon is awaited first because the line starts teal: waiting for teal would succeed
        // without a tick. The second pass shows that the timers keep handing over to each other.
        for (int change = 0; change < 2; ++change) {
            QTRY_COMPARE(textColour(AboutBox->Label13), kMaroon);
            QTRY_COMPARE(textColour(AboutBox->Label13), kTeal);
        }
    }

    void contactBoxesShowTheAddresses() {
        QCOMPARE(AboutBox->Edit1->text(), QString::fromUtf8(segmentor::version::kWebSite));
        QCOMPARE(AboutBox->Edit2->text(), QString::fromUtf8(segmentor::version::kEmail));
        QCOMPARE(AboutBox->Edit1->toolTip(), QStringLiteral("Открыть ссылку"));
        QCOMPARE(AboutBox->Edit2->toolTip(), QStringLiteral("Отослать письмо"));
        for (QLineEdit* box : {AboutBox->Edit1, AboutBox->Edit2}) {
            QVERIFY(box->isReadOnly());
            QCOMPARE(box->cursor().shape(), Qt::PointingHandCursor);
            // With the cursor at the start, an address too long for its box shows its beginning
            // and not its end.
            QCOMPARE(box->cursorPosition(), 0);
        }
    }

    void contactBoxesCannotBeChanged() {
        whileAboutBoxShown(
            main(),
            [] {
                for (QLineEdit* box : {AboutBox->Edit1, AboutBox->Edit2}) {
                    const QString before = box->text();
                    box->setFocus();
                    QTest::keyClicks(box, QStringLiteral("abc"));
                    QTest::keyClick(box, Qt::Key_Backspace);
                    QTest::keyClick(box, Qt::Key_Delete);
                    QCOMPARE(box->text(), before);
                }
            });
    }

    void eachClickOpensTheAddressAgain() {
        const QUrl site(QString::fromUtf8(segmentor::version::kWebSite));
        const QUrl mail(QStringLiteral("mailto:") + QString::fromUtf8(segmentor::version::kEmail));
        QVERIFY(site.isValid());
        QVERIFY(mail.isValid());
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        whileAboutBoxShown(main(), [] {
            QTest::mouseClick(AboutBox->Edit1, Qt::LeftButton);
            QTest::mouseClick(AboutBox->Edit2, Qt::LeftButton);
            QTest::mouseClick(AboutBox->Edit1, Qt::LeftButton);
            QTest::mouseClick(AboutBox->Edit2, Qt::LeftButton);
            // The right button must open nothing; a fifth entry in `opened` would fail the
            // comparison below.
            QTest::mouseClick(AboutBox->Edit1, Qt::RightButton);
            QVERIFY(AboutBox->isVisible());
        });
        // The extra brackets keep the preprocessor from splitting the list at its commas into more
        // macro arguments.
        QCOMPARE(opened, (QList<QUrl>{site, mail, site, mail}));
        QCOMPARE(openedFor, QList<const QWidget*>(4, AboutBox)); // the box owns what the desktop shows
        // Compares the text form as well, since an address could be altered on its way through
        // QUrl and still equal one made the same way.
        QCOMPARE(opened[0].toString(), QString::fromUtf8(segmentor::version::kWebSite));
        QCOMPARE(opened[1].toString(), QStringLiteral("mailto:") + QString::fromUtf8(segmentor::version::kEmail));
    }

    void onlyTheFixedAddressesAreOpened() {
        // The boxes' texts are replaced before the handlers are called directly. What is opened
        // must still be webSite() and mailAddress(), which do not depend on those texts.
        AboutBox->Edit1->setText(QStringLiteral("file:///etc/passwd"));
        AboutBox->Edit2->setText(QStringLiteral("someone@elsewhere.example"));
        AboutBox->Edit1Click();
        AboutBox->Edit2Click();
        QCOMPARE(opened, (QList<QUrl>{AboutBox->webSite(), AboutBox->mailAddress()}));
        QCOMPARE(AboutBox->webSite().toString(), QString::fromUtf8(segmentor::version::kWebSite));
    }

    void failedOpenIsSilent() {
        // Counts the calls, because a click that never reached the service would be silent too and
        // the test would pass for the wrong reason.
        int attempts = 0;
        (*desktop)->openUrl = [&attempts](const QWidget*, const QUrl&) {
            ++attempts;
            return false;
        };
        whileAboutBoxShown(main(), [this] {
            const QString site = AboutBox->Edit1->text();
            const QString mail = AboutBox->Edit2->text();
            QTest::mouseClick(AboutBox->Edit1, Qt::LeftButton);
            QTest::mouseClick(AboutBox->Edit2, Qt::LeftButton);
            // Gives a message that is shown with a delay the time to appear before its absence is
            // checked.
            QTest::qWait(20);
            QVERIFY(AboutBox->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), AboutBox);
            QCOMPARE(AboutBox->Edit1->text(), site);
            QCOMPARE(AboutBox->Edit2->text(), mail);
            // The box itself is visible and not the main window, so it is the one expected name; a
            // message box opened directly, past the overridden services, would add another.
            QCOMPARE(strayTopLevels(), QStringList{QStringLiteral("AboutBox")});
            QVERIFY(program->errors.isEmpty());
        });
        QCOMPARE(attempts, 2);
        QVERIFY(program->errors.isEmpty());
        QVERIFY(program->hints.isEmpty());
    }
};

// The application object is made before the test object, and the windows only in init(), since Qt
// allows no widget without an application. The class with Q_OBJECT is declared in a source file,
// which is why the generated code is included after it.
SEGMENTOR_UI_TEST_MAIN(TstAuxWin)
#include "tst_auxwin.moc"
