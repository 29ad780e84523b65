// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

namespace segmentor::ui {

class TAboutBox;
class TForm1;
class TForm2;
class TMainForm;

// The program's windows, made in the start-up order: the main window first, then, hidden, the standard-pipes window,
// the cutting-layout window and the About box. They live until the program ends and are reachable through the
// globals MainForm, Form1, Form2 and AboutBox.
class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TMainForm* mainForm() const { return main_.get(); }
    // Shows the main window maximized, with no section window in it.
    void show();

private:
    std::unique_ptr<TMainForm> main_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
};

} // namespace segmentor::ui
