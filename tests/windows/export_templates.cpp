// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's template exports, driven as a user drives them: a section window of the program's own
// windows is given the six texts, and its File menu's PDF export and drawing export write the files named. The
// options box is answered with both drawings on A4 with a 20 mm overlap, the developed surface the outside, and the
// save dialogs with the files given; nothing else is replaced. compare_exports.sh compares what this writes under
// Wine with what the native template program and calculator write for the same inputs.
//   export_templates PDF DXF D t R A n k
#include "ui/CHILDWIN.h"
#include "ui/MAIN.h"
#include "ui/application.h"
#include "ui/program.h"
#include "ui/services.h"
#include "ui/templatesettings.h"

#include <QAction>
#include <QComboBox>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

using namespace segmentor;
using namespace segmentor::ui;

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 8) {
        std::fprintf(stderr, "usage: export_templates PDF DXF D t R A n k\n");
        return 2;
    }
    const QTemporaryDir settings;
    QStringList files = arguments.mid(0, 2);
    QStringList errors;
    ServicesOverride fakes;
    fakes->showError = [&errors](const QString& text) { errors << text; };
    fakes->settingsFile = [&settings] { return settings.filePath(QStringLiteral("segmentor.ini")); };
    fakes->askTemplateOptions = [](QWidget*, const ElbowTexts&, TemplateChoices& choices) {
        choices = TemplateChoices{output::Layout::Both, print::Paper::A4, 20, DevelopedSurface::Outside, {}};
        return true;
    };
    fakes->askSaveFile = [&files](QWidget*, const SaveRequest& request) {
        return SavedFile{files.takeFirst(), request.fileTypes.front().caption};
    };

    Program program;
    program.show();
    TMainForm* main = program.mainForm();
    main->FileNew1->trigger();
    TMDIChild* section = main->activeSectionWindow();
    QComboBox* boxes[] = {section->ComboBox1, section->ComboBox2, section->ComboBox3,
                          section->ComboBox4, section->ComboBox7, section->ComboBox9};
    for (int i = 0; i < 6; ++i)
        boxes[i]->setEditText(arguments[2 + i]);
    main->updateActions();
    main->FileExportPdf1->trigger();
    main->FileExportDxf1->trigger();
    for (const QString& text : errors)
        std::fprintf(stderr, "error box: %s\n", text.toUtf8().constData());
    return errors.isEmpty() && files.isEmpty() ? 0 : 1;
}
