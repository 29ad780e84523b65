#include "ui/MAIN.h"
#include "ui/About.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/application.h"

#include <memory>

using namespace segmentor::ui;

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    auto mainForm = std::make_unique<TMainForm>();
    MainForm = mainForm.get();
    auto form1 = std::make_unique<TForm1>();
    Form1 = form1.get();
    auto form2 = std::make_unique<TForm2>();
    Form2 = form2.get();
    AboutBox = new TAboutBox(MainForm);
    MainForm->showMaximized();
    return app.exec();
}
