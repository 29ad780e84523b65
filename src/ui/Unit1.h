// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/pipes.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace segmentor::ui {

class TMDIChild;

// The standard-pipes window: the program's table of standard pipes and the user's own, filtered by diameter and
// standard. Choosing a pipe puts its diameter and wall, and the bend radius by the chosen rule, into the boxes of the
// section window that opened it; nothing is recalculated.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Shows the window modal to the section window's main window, with the tables read anew and the row of the
    // section's diameter and wall selected. A user's table that has malformed rows goes to the error box first.
    void openFor(TMDIChild* section);

    // The name of the user's own table, in the settings file's folder.
    static const QString kUsersFileName;
    // The path of the user's own table.
    static QString usersFilePath();

    QLabel* Label1;            // caption of the diameter filter
    QLineEdit* Edit1;          // the diameter filter
    QLabel* Label2;            // caption of the standard
    QComboBox* ComboBox1;      // the standard shown
    QPushButton* Button3;      // open the folder of the user's table
    QTableWidget* StringGrid1; // the pipes
    QLabel* Label3;            // caption of the radius rule
    QComboBox* ComboBox2;      // the radius rule
    QLabel* Label4;            // caption of the limit of "Авто"
    QComboBox* ComboBox3;      // the limit of "Авто"
    QLabel* Label5;            // the note on the sizes listed and their sources
    QPushButton* Button1;      // choose
    QPushButton* Button2;      // cancel

private:
    void createFilters();
    void createTable();
    void createChoices();
    void showPipes();
    void applyFilter();
    void selectPipeOf(const TMDIChild* section);
    void choose();
    void keepRadiusRule();
    void keepAutoLimitChosen();
    void openUsersFolder();

    std::vector<StandardPipe> pipes_; // the rows of the table, in order
    QPointer<TMDIChild> section_;
};

extern TForm1* Form1;

} // namespace segmentor::ui
