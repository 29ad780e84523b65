// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDialog>
#include <QUrl>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace segmentor::ui {

class PictureBox;

// The About box "О программе", shown modally: the program's title, version and date as the main window had them when
// the box was created at start-up, the makers' contacts and a thank-you line that blinks for the whole run.
// The box, its copies of those texts and its blink timers are made at start-up; its widgets, whose labels load and
// measure fonts that nothing else at start-up needs, only when it is first shown (or by createWidgets). Until then
// the widget members are null.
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

    // Makes the widgets now, as the first showing would: with the texts copied at start-up and the thank-you line in
    // the colour that the blinking has reached. Once; later calls do nothing.
    void createWidgets();

    void setVisible(bool visible) override;

    QFrame* Panel1 = nullptr;
    PictureBox* ProgramIcon = nullptr;
    QLabel* Label1 = nullptr; // the name of the makers' software suite
    QLabel* Comments = nullptr;
    QLabel* Label5 = nullptr; // the author
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* Edit2 = nullptr; // e-mail address
    QLabel* Label12 = nullptr;
    QLineEdit* Edit1 = nullptr; // web site
    QLabel* Label6 = nullptr;
    QLabel* Label34 = nullptr; // the program's title
    QLabel* Version = nullptr;
    QLabel* Label2 = nullptr; // the version
    QLabel* Label16 = nullptr;
    QLabel* Label8 = nullptr; // the release date
    QLabel* Label4 = nullptr;
    QLabel* Label13 = nullptr; // the blinking thank-you line
    QPushButton* OKButton = nullptr;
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
    void createTimers();
    void createPanel();
    void createContacts();
    void createProgramLines();
    void createButton();
    void showBlinkColour(const QColor& colour);
    void fitToOuterSize();

    // The main window's title, version and date as FormCreate copied them.
    QString title_;
    QString version_;
    QString date_;
    QColor blinkColour_;  // of the thank-you line, whether it is made yet or not
    bool framed_ = false; // the client area has been fitted to the designed outer size
};

extern TAboutBox* AboutBox;

} // namespace segmentor::ui
