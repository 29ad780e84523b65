#include "application.h"

#include "widgets.h"

#include "calc/error.h"
#include "calc/parse.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLocale>
#include <QMessageBox>
#include <QSpacerItem>

#include <exception>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace segmentor::ui {

namespace {

void showErrorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, kAppTitle, text, QMessageBox::Ok);
    box.exec();
}

MessagePresenter& errorPresenter() {
    static MessagePresenter presenter = showErrorBox;
    return presenter;
}

#ifdef Q_OS_WIN
// The system's message box, as Windows programs ask: it takes the "\r\n" line breaks as they are. The owner is the
// top-level window when that is a window of the system (under the offscreen platform it is not, and the box would
// refuse a handle that names no window).
bool showQuestionBox(QWidget* owner, const QString& caption, const QString& text) {
    const auto wide = [](const QString& s) { return reinterpret_cast<const wchar_t*>(s.utf16()); };
    HWND window = HWND(nativeTopLevel(owner));
    if (!IsWindow(window))
        window = nullptr;
    return MessageBoxW(window, wide(text), wide(caption), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}
#else
// The room a caption needs in a title bar: its text in a bold face and the window manager's buttons beside it.
int captionWidth(const QString& caption) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    constexpr int kTitleButtons = 120;
    return QFontMetrics(bold).horizontalAdvance(caption) + kTitleButtons;
}

bool showQuestionBox(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                    QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Ok);
    // A box narrower than its caption would have the caption cut short by the window manager. The box sizes itself
    // to its layout, so the room goes in there.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(captionWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box.exec() == QMessageBox::Ok;
}
#endif

QuestionPresenter& questionPresenter() {
    static QuestionPresenter presenter = showQuestionBox;
    return presenter;
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(kAppTitle);
    // Menus, the status bar and the dialogs take the windows' sans family too: a minimal system may have no default
    // sans font, and fontconfig's fallback for "sans-serif" is then a monospaced one.
    QFont font = QApplication::font();
    font.setFamilies(uiFontFamilies());
    setFont(font);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
    return true;
}

void TApplication::runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
}

void TApplication::showError(const QString& message) {
    errorPresenter()(QString::fromStdString(ErrorBoxText(message.toStdString())));
}

void TApplication::setErrorPresenter(MessagePresenter presenter) {
    errorPresenter() = presenter ? std::move(presenter) : MessagePresenter(showErrorBox);
}

bool TApplication::askOkCancel(QWidget* owner, const QString& caption, const QString& text) {
    return questionPresenter()(owner, caption, text);
}

void TApplication::setQuestionPresenter(QuestionPresenter presenter) {
    questionPresenter() = presenter ? std::move(presenter) : QuestionPresenter(showQuestionBox);
}

WId nativeTopLevel(const QWidget* widget) {
    return widget ? widget->window()->internalWinId() : 0;
}

char decimalSeparator() {
    return NormalizeSeparator(QLocale().decimalPoint().toStdString());
}

} // namespace segmentor::ui
