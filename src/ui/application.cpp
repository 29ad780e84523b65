#include "application.h"

#include "widgets.h"

#include "calc/error.h"
#include "calc/parse.h"

#include <QLocale>
#include <QMessageBox>

#include <exception>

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

bool showQuestionBox(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                    QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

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

char decimalSeparator() {
    return NormalizeSeparator(QLocale().decimalPoint().toStdString());
}

} // namespace segmentor::ui
