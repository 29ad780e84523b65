// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/autosegments.h"
#include "calc/command.h"
#include "calc/elbow.h"
#include "calc/parse.h"
#include "ui/elbowview.h"

#include <QPointer>
#include <QScrollArea>

#include <array>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace segmentor::ui {

class PictureBox;

// A limit of the turn per weld as the user reads it: "22,5°" in the user's separator.
QString autoLimitText(long double degrees);

// A limit as the menus offer it: "Не больше 22,5° на стык", the default one marked.
QString autoLimitCaption(const AutoSegmentLimit& limit);

// Keeps the limit of "Авто" in the settings file and shows the counts of every section window by it.
void keepAutoLimit(long double degrees);

// A section window: one calculation sheet for one pipe elbow, with the six inputs, the two schemes with their value
// labels, the report box and the command buttons. It scrolls when it is smaller than its content.
class TMDIChild : public QScrollArea, private CalculationDisplay {
    Q_OBJECT
public:
    explicit TMDIChild(QWidget* parent = nullptr);
    ~TMDIChild() override;

    // The six input texts as the boxes hold them, in the order of the calculation.
    ElbowTexts inputTexts() const;

    // With "Авто" checked, puts the count that the angle box's angle needs by the kept limit into the count box; an
    // angle that is no number leaves it as it is. Throws CalcError when no count keeps within the limit.
    void placeAutoCount();
    // The same where nothing can be said: such a count leaves the box as it is.
    void showAutoCount();
    // Shows the kept limit in the check box's tooltip and menu.
    void showAutoLimit();

    // Shows this window's elbow view, made at the first showing with the elbow of the boxes' texts; it follows every
    // calculation of the window from then on, and is closed with it.
    void showElbowView();
    ElbowView* elbowView() const { return elbowView_; }

    // Designed size of the content, and of the window when it is not maximized.
    static constexpr QSize kContentSize{1009, 625};
    static constexpr QSize kDesignedSize{1024, 664};

    QGroupBox* RadioGroup1; // kind of section: always "Колено", disabled
    QGroupBox* GroupBox1;   // " К о л е н о ": everything of the elbow
    QLabel* Label1;         // input captions
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QComboBox* ComboBox1;  // diameter
    QComboBox* ComboBox2;  // wall thickness
    QComboBox* ComboBox3;  // bend radius
    QComboBox* ComboBox4;  // bend angle
    QPushButton* Button1;  // calculate
    QPushButton* Button2;  // sketch in the CAD program
    QPushButton* Button3;  // save the report
    PictureBox* Image1;    // logo
    QLabel* Label7;        // window heading
    QLabel* Label8;        // caption of the segment count
    QComboBox* ComboBox7;  // number of full segments
    QCheckBox* CheckBox3;  // automatic segment count
    QPushButton* Button7;  // pick a standard pipe
    QMenu* AutoLimitMenu;  // the limit of the automatic count: the check box's context menu
    QTimer* Timer1;        // delay before the outline is drawn
    PictureBox* Image2;    // development scheme
    QPlainTextEdit* Memo1; // the report box
    QLabel *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20, *Label21, *Label22,
        *Label23, *Label24, *Label25, *Label26, *Label27, *Label28, *Label29, *Label30, *Label31, *Label32, *Label33,
        *Label34, *Label35, *Label36;  // the 25 ordinates, left to right
    QLabel* Label37;                   // development length
    QLabel* Label38;                   // half the development length
    QLabel* Label39;                   // marking step
    PictureBox* Image3;                // half-segment scheme
    QLabel* Label40;                   // long side
    QLabel* Label41;                   // diameter (width of the half-segment)
    QLabel* Label42;                   // short side
    QLabel* Label44;                   // ordinate on the axis
    QLabel* Label45;                   // title of the development scheme
    QLabel* Label46;                   // status line of the sketch request
    QLabel* Label9;                    // title of the half-segment scheme
    QLabel* Label47;                   // "(+2_полусегмента)"
    QLabel* Label48;                   // caption of the cut allowance
    QComboBox* ComboBox9;              // cut allowance
    QLabel* Label49;                   // caption of the material
    QLabel* Label50;                   // sheet size
    QPushButton* Button9;              // show the cutting layout
    QLabel* Label51;                   // sheet mass
    QPointer<QFileDialog> SaveDialog1; // the save dialog, made at the first save

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button7Click();
    void Button9Click();
    void ComboBox9Change();
    void Timer1Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QFileDialog* saveDialog();
    bool ComboBox2KeyPress(QObject* box, QKeyEvent* event);
    bool refusedByAutoCount(QObject* watched, QEvent* event) const;
    void CheckBox3Click();
    void createAutoLimitMenu();
    void askToLaunchCad();

    void showSchemeLabels(std::span<const LabelText> labels) override;
    void showMassAndReport(const LabelText& massLabel, const ReportLines& lines) override;

    void createHeading(QWidget* content);
    void createInputs();
    void createButtonsAndReport();
    void createHalfSegmentScheme();
    void createDevelopmentScheme();
    void createMaterial();
    void setTabOrder();
    void collectValueLabels();

    std::array<QLabel*, kSchemeLabelCount> valueLabels_{}; // in the order the calculation sets them
    // The result that the pending drawing step draws: the one of this window's latest sketch request, so that a
    // calculation in another window meanwhile does not change what this window asked for.
    ElbowResult pendingSketch_{};
    QPointer<ElbowView> elbowView_;
};

} // namespace segmentor::ui
