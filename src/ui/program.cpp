// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include "About.h"
#include "MAIN.h"
#include "Unit1.h"
#include "Unit2.h"

namespace segmentor::ui {

Program::Program() {
    main_ = std::make_unique<TMainForm>();
    MainForm = main_.get();
    form1_ = std::make_unique<TForm1>();
    Form1 = form1_.get();
    form2_ = std::make_unique<TForm2>();
    Form2 = form2_.get();
    AboutBox = new TAboutBox(MainForm); // owned by the main window
}

Program::~Program() {
    AboutBox = nullptr;
    Form2 = nullptr;
    Form1 = nullptr;
    MainForm = nullptr;
}

void Program::show() {
    main_->showMaximized();
}

} // namespace segmentor::ui
