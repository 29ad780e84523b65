#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace segmentor::ui {

class PictureBox;

// Opens an address with the desktop's handler (the web browser, the mail program); false when it could not.
using UrlOpener = std::function<bool(const QUrl& address)>;

// The About box "О программе", shown modally: the program's title, version and date as the main window had them when
// the box was created at start-up, the makers' contacts and a thank-you line that blinks for the whole run.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // Needs the main window (MainForm) made already: the box copies its texts.
    explicit TAboutBox(QWidget* parent = nullptr);

    static constexpr QPoint kDesignedPlace{227, 90};
    static constexpr QSize kOuterSize{602, 280};
    static constexpr int kBlinkIntervalMs = 1000;

    // The two addresses that the contact boxes open: always these, whatever the boxes happen to show.
    static QUrl webSite();
    static QUrl mailAddress();

    // Replaces the opener of the contact addresses (tests record the addresses); an empty one restores the desktop's.
    void setUrlOpener(UrlOpener opener);

    QFrame* Panel1;
    PictureBox* ProgramIcon;
    QLabel* Label1; // the name of the makers' software suite
    QLabel* Comments;
    QLabel* Label5; // the author
    QLabel* Label18;
    QLabel* Label19;
    QLineEdit* Edit2; // e-mail address
    QLabel* Label12;
    QLineEdit* Edit1; // web site
    QLabel* Label6;
    QLabel* Label34; // the program's title
    QLabel* Version;
    QLabel* Label2; // the version
    QLabel* Label16;
    QLabel* Label8; // the release date
    QLabel* Label4;
    QLabel* Label13; // the blinking thank-you line
    QPushButton* OKButton;
    QTimer* Timer1;
    QTimer* Timer2;

public slots:
    void FormCreate();
    void Timer1Timer();
    void Timer2Timer();
    void Edit1Click();
    void Edit2Click();
    void OKButtonClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createPanel();
    void createContacts();
    void createProgramLines();
    void createButtonAndTimers();
    void fitToOuterSize();

    UrlOpener opener_;
    bool framed_ = false; // the client area has been fitted to the designed outer size
};

extern TAboutBox* AboutBox;

} // namespace segmentor::ui
