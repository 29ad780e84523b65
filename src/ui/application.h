#pragma once

#include <QApplication>
#include <QString>

#include <functional>

namespace segmentor::ui {

inline const QString kAppTitle = QStringLiteral("Сегментор");

// Shows a modal message: the application's error box or an information text.
using MessagePresenter = std::function<void(const QString& text)>;

// The application: its event dispatch catches every error raised while an event is handled and shows it in the
// error box; the program then goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The error box: title "Сегментор", the message with the full stop rule, an error icon, one OK button.
    static void showError(const QString& message);
    // Replaces the error box (tests read the text that would be shown); an empty presenter restores the box.
    static void setErrorPresenter(MessagePresenter presenter);
};

// The user's decimal separator: the locale's when it is "." or ",", otherwise ".".
char decimalSeparator();

} // namespace segmentor::ui
