// SPDX-License-Identifier: GPL-3.0-or-later
// The template commands of the main window: printing from a preview, the PDF export and the export of the drawing,
// their options box and the settings file that keeps its choices.
#include "fixture.h"

#include "print/pdf_reader.h"
#include "ui/printercalibration.h"
#include "ui/reportfiles.h"
#include "ui/templatebox.h"
#include "ui/templatesettings.h"

#include "output/layouts.h"
#include "output/writers.h"
#include "print/document.h"
#include "print/elbow.h"
#include "print/writers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::StringLiterals;
using namespace segmentor;
using namespace segmentor::ui;
using namespace segmentor::ui::test;

Q_DECLARE_METATYPE(output::Layout)
Q_DECLARE_METATYPE(print::Paper)
Q_DECLARE_METATYPE(DevelopedSurface)

namespace {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PDF file without what differs from one writing to the next: its date and its identifier.
QByteArray withoutDate(QByteArray pdf) {
    static const QRegularExpression date(QStringLiteral("/(CreationDate|ModDate) \\(D:[^)]*\\)"));
    static const QRegularExpression id(QStringLiteral("/ID \\[<[0-9a-fA-F]*> *<[0-9a-fA-F]*>\\]"));
    QString text = QString::fromLatin1(pdf);
    text.replace(date, QStringLiteral("/\\1 ()")).replace(id, QStringLiteral("/ID []"));
    return text.toLatin1();
}

// The pages of two PDF files are the same: their boxes and the paths painted on them.
void comparePages(const QByteArray& actual, const QByteArray& expected) {
    const auto got = print::test::readPdf(actual);
    const auto want = print::test::readPdf(expected);
    QVERIFY(!want.isEmpty());
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].mediaBox, want[i].mediaBox);
        QCOMPARE(got[i].paths.size(), want[i].paths.size());
        for (qsizetype p = 0; p < got[i].paths.size(); ++p)
            QCOMPARE(got[i].paths[p].subpaths, want[i].paths[p].subpaths);
    }
}

// The drawings that the commands should make of the texts by the choices.
print::ElbowDrawing expectedDrawing(const ElbowTexts& texts, const TemplateChoices& choices) {
    print::ElbowRequest request;
    request.texts = texts;
    request.separator = decimalSeparator();
    request.surface = choices.surface;
    request.layout = choices.layout;
    request.withAssembly = choices.withAssembly;
    request.date = output::todayText();
    return print::elbowDrawing(request);
}

QStringList fileMenuNames(const TMainForm* main) {
    QStringList names;
    for (const QAction* action : main->MainMenu1->findChild<QMenu*>(u"File1"_s)->actions())
        names << action->objectName();
    return names;
}

} // namespace

class TestTemplates : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ProgramWindows> program;
    std::unique_ptr<ServicesOverride> fakes;

    // What the fakes saw and how they answer.
    int optionsAsked = 0;
    ElbowTexts optionsTexts;
    TemplateChoices optionsGiven;
    std::function<void(TemplateChoices&)> choose = [](TemplateChoices&) {};
    bool acceptOptions = true;
    QString previewTitle;
    QString previewFile; // where the fake preview's pages go, a PDF file
    bool printInPreview = true;
    std::optional<SaveRequest> saveAsked;
    SavedFile saveAnswer;

    TMainForm* main() const { return program->main(); }
    QString path(const QString& name) const { return folder->filePath(name); }
    QString settings() const { return path(u"settings/segmentor.ini"_s); }

    // Runs the command of that action as the menu does, once the actions' states are up to date.
    void run(const QString& action) {
        main()->updateActions();
        main()->ActionList1->findChild<QAction*>(action)->trigger();
    }

private slots:
    void init() {
        optionsAsked = 0;
        optionsTexts = {};
        optionsGiven = {};
        choose = [](TemplateChoices&) {};
        acceptOptions = true;
        previewTitle.clear();
        printInPreview = true;
        saveAsked.reset();
        saveAnswer = {};
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        program = std::make_unique<ProgramWindows>();
        fakes = std::make_unique<ServicesOverride>();
        (*fakes)->settingsFile = [this] { return settings(); };
        (*fakes)->askTemplateOptions = [this](QWidget*, const ElbowTexts& texts, TemplateChoices& choices) {
            ++optionsAsked;
            optionsTexts = texts;
            optionsGiven = choices;
            choose(choices);
            return acceptOptions;
        };
        (*fakes)->showPrintPreview = [this](QWidget*, QPrinter& printer, const QString& title,
                                            const std::function<void(QPrinter&)>& paint) {
            previewTitle = title;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(previewFile);
            paint(printer);
            return printInPreview;
        };
        (*fakes)->askSaveFile = [this](QWidget*, const SaveRequest& request) {
            saveAsked = request;
            return saveAnswer;
        };
        previewFile = path(u"preview.pdf"_s);
    }
    void cleanup() {
        fakes.reset();
        program.reset();
        QTRY_VERIFY2(strayTopLevels().isEmpty(), qPrintable(strayTopLevels().join(u", "_s)));
        folder.reset();
    }

    void theActions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("status");
        QTest::newRow("print") << "FilePrintTemplate1"
                               << "Печать шаблона…" << QKeySequence(u"Ctrl+P"_s) << "Печать шаблона"
                               << "Напечатать шаблон в масштабе 1:1 на листах с нахлестом";
        QTest::newRow("PDF") << "FileExportPdf1"
                             << "Экспорт шаблона в PDF…" << QKeySequence() << "Экспорт шаблона в PDF"
                             << "Сохранить шаблон в масштабе 1:1 в файле PDF";
        QTest::newRow("DXF") << "FileExportDxf1"
                             << "Экспорт в DXF…" << QKeySequence() << "Экспорт в DXF"
                             << "Сохранить чертеж шаблона в файле DXF или в другом формате чертежей";
    }

    // Each stands in the File menu between Save As and the separator before Exit, enabled while a section window is
    // active.
    void theActions() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(QString, tooltip);
        QFETCH(QString, status);
        auto* action = main()->ActionList1->findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->property("category").toString(), u"File"_s);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->toolTip(), tooltip);
        QCOMPARE(action->statusTip(), status);
        const QStringList menu = fileMenuNames(main());
        const qsizetype saveAs = menu.indexOf(u"FileSaveAs1"_s);
        QCOMPARE(menu.mid(saveAs + 1, 4),
                 (QStringList{u"FilePrintTemplate1"_s, u"FileExportPdf1"_s, u"FileExportDxf1"_s, u"N1"_s}));
        main()->updateActions();
        QVERIFY(!action->isEnabled());
        program->newSection();
        main()->updateActions();
        QVERIFY(action->isEnabled());
        main()->mdiArea()->closeAllSubWindows();
        main()->updateActions();
        QVERIFY(!action->isEnabled());
    }

    void printsThePagesOfThePreview_data() {
        QTest::addColumn<output::Layout>("layout");
        QTest::addColumn<print::Paper>("paper");
        QTest::addColumn<DevelopedSurface>("surface");
        QTest::addColumn<bool>("corrected");
        QTest::addColumn<bool>("withAssembly");
        QTest::newRow("template, A4") << output::Layout::Template << print::Paper::A4 << DevelopedSurface::Outside
                                      << false << false;
        QTest::newRow("both, Letter, inside")
            << output::Layout::Both << print::Paper::Letter << DevelopedSurface::Inside << false << false;
        QTest::newRow("template, A4, a corrected printer")
            << output::Layout::Template << print::Paper::A4 << DevelopedSurface::Outside << true << false;
        QTest::newRow("template with the assembled elbow first")
            << output::Layout::Template << print::Paper::A4 << DevelopedSurface::Outside << false << true;
        QTest::newRow("the assembled elbow alone")
            << output::Layout::Assembly << print::Paper::A4 << DevelopedSurface::Outside << false << false;
    }

    // The preview is given exactly the pages that paintDocument paints, and the status bar counts them once printed.
    void printsThePagesOfThePreview() {
        QFETCH(output::Layout, layout);
        QFETCH(print::Paper, paper);
        QFETCH(DevelopedSurface, surface);
        QFETCH(bool, corrected);
        QFETCH(bool, withAssembly);
        // The printer of the test is the one that writes PDF files, which has no name.
        const print::PrinterCorrection correction =
            corrected ? print::correctionFromMeasured(151.2, 247.5) : print::PrinterCorrection{};
        if (corrected)
            keepCorrection(settings(), QString(), correction);
        TMDIChild* child = program->newSection();
        child->ComboBox1->setEditText(u"530"_s);
        choose = [=](TemplateChoices& choices) {
            choices.layout = layout;
            choices.paper = paper;
            choices.surface = surface;
            choices.withAssembly = withAssembly;
        };
        run(u"FilePrintTemplate1"_s);
        QCOMPARE(program->errors, QStringList());
        QCOMPARE(optionsTexts, child->inputTexts());

        const TemplateChoices chosen{layout, paper, 20, surface, {}, withAssembly};
        QPrinter expected(QPrinter::HighResolution);
        expected.setOutputFormat(QPrinter::PdfFormat);
        expected.setOutputFileName(path(u"expected.pdf"_s));
        expected.setFullPage(true);
        const print::Tiling tiling = print::paintDocument(
            expected, expectedDrawing(child->inputTexts(), chosen).document, {paper, 20}, correction);
        comparePages(readBytes(previewFile), readBytes(path(u"expected.pdf"_s)));
        const int pages = (withAssembly ? 2 : 1) + tiling.pageCount();
        QCOMPARE(main()->statusBar()->currentMessage(), u"Отправлено на печать: %1 стр."_s.arg(pages));
        QCOMPARE(previewTitle, u"Предварительный просмотр шаблона — "_s +
                                   QString::fromStdString(print::correctionText(correction, decimalSeparator())));
        QCOMPARE(previewTitle.endsWith(u"без поправки"_s), !corrected);
    }

    // A preview closed without printing prints nothing and says nothing.
    void aClosedPreviewSaysNothing() {
        program->newSection();
        printInPreview = false;
        run(u"FilePrintTemplate1"_s);
        QVERIFY(QFile::exists(previewFile));
        QCOMPARE(main()->statusBar()->currentMessage(), QString());
        QCOMPARE(program->errors, QStringList());
    }

    // The system's preview: its Print button asks for the printer once, through the services, and prints there.
    void thePreviewsPrintButton() {
        int asked = 0;
        const QString printed = path(u"printed.pdf"_s);
        (*fakes)->askPrinter = [&](QWidget*, QPrinter& printer) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        };
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (QAction* action : dialog->findChildren<QAction*>())
                if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
                    action->trigger();
            if (dialog->isVisible())
                dialog->reject();
        });
        const print::Document document = expectedDrawing(kDefaultElbowTexts, {}).document;
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        int paints = 0;
        const bool done = systemServices().showPrintPreview(main(), printer, u"Просмотр"_s, [&](QPrinter& target) {
            ++paints;
            print::paintDocument(target, document, {});
        });
        QVERIFY(done);
        QCOMPARE(asked, 1);
        QCOMPARE(paints, 2); // the preview's pages, then the printer's
        QPrinter expected(QPrinter::HighResolution);
        expected.setOutputFormat(QPrinter::PdfFormat);
        expected.setOutputFileName(path(u"expected.pdf"_s));
        expected.setFullPage(true);
        print::paintDocument(expected, document, {});
        comparePages(readBytes(printed), readBytes(path(u"expected.pdf"_s)));
    }

    void exportsThePdf_data() {
        QTest::addColumn<output::Layout>("layout");
        QTest::addColumn<print::Paper>("paper");
        QTest::addColumn<double>("overlap");
        QTest::newRow("template") << output::Layout::Template << print::Paper::A4 << 20.0;
        QTest::newRow("both, Letter, 5 mm") << output::Layout::Both << print::Paper::Letter << 5.0;
    }

    // The PDF is pdfOf's for the same drawings, proposed under the window's caption in the report's folder.
    void exportsThePdf() {
        QFETCH(output::Layout, layout);
        QFETCH(print::Paper, paper);
        QFETCH(double, overlap);
        TMDIChild* child = program->newSection();
        choose = [=](TemplateChoices& choices) {
            choices.layout = layout;
            choices.paper = paper;
            choices.overlapMm = overlap;
        };
        const QString file = path(u"шаблон.pdf"_s);
        saveAnswer = {file, u"PDF (*.pdf)"_s};
        run(u"FileExportPdf1"_s);
        QCOMPARE(program->errors, QStringList());
        QVERIFY(saveAsked);
        QCOMPARE(saveAsked->name, u"Участок 1.pdf"_s);
        QCOMPARE(saveAsked->folder, initialSaveFolder());
        QCOMPARE(saveAsked->fileTypes.size(), std::size_t(1));
        QCOMPARE(saveAsked->fileTypes[0].caption, u"PDF (*.pdf)"_s);
        const print::ElbowDrawing drawing = expectedDrawing(child->inputTexts(), {layout, paper, overlap, {}, {}});
        const QByteArray expected = print::pdfOf(drawing.document, {paper, overlap}, drawing.title);
        const QByteArray written = readBytes(file);
        comparePages(written, expected);
        QCOMPARE(withoutDate(written), withoutDate(expected));
        QCOMPARE(main()->statusBar()->currentMessage(), u"Сохранено: "_s + QDir::toNativeSeparators(file));
    }

    void proposedNames_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a new section") << "Участок 3"
                                       << "Участок 3.pdf";
        QTest::newRow("a caption with a slash and a colon") << "Участок 1/2: верх"
                                                            << "Участок 1_2_ верх.pdf";
        QTest::newRow("opened from a file")
            << QDir::toNativeSeparators(QDir::temp().filePath(u"отвод.v2.txt"_s)) << "отвод.v2.pdf";
    }

    void proposedNames() {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        TMDIChild* child = program->newSection();
        child->setWindowTitle(caption);
        run(u"FileExportPdf1"_s);
        QVERIFY(saveAsked);
        QCOMPARE(saveAsked->name, expected);
    }

    void exportsTheDrawing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("row");
        QTest::newRow("DXF") << "чертеж.dxf"
                             << "DXF (*.dxf)"
                             << "dxf";
        QTest::newRow("SVG by its type") << "чертеж.svg"
                                         << "SVG (*.svg)"
                                         << "svg";
        QTest::newRow("SVG by the extension typed") << "чертеж.SVG"
                                                    << "DXF (*.dxf)"
                                                    << "svg";
        QTest::newRow("no extension: by the type") << "чертеж"
                                                   << "SVG (*.svg)"
                                                   << "svg";
    }

    // The file is, byte for byte, what the output library's row writes of the same drawing; the dialog offers every
    // row of its table.
    void exportsTheDrawing() {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, row);
        TMDIChild* child = program->newSection();
        child->ComboBox4->setEditText(u"60"_s);
        choose = [](TemplateChoices& choices) { choices.layout = output::Layout::Both; };
        saveAnswer = {path(name), type};
        run(u"FileExportDxf1"_s);
        QCOMPARE(program->errors, QStringList());
        QVERIFY(saveAsked);
        QCOMPARE(saveAsked->name, u"Участок 1.dxf"_s);
        QCOMPARE(saveAsked->fileTypes.size(), output::writers().size());
        for (std::size_t i = 0; i < output::writers().size(); ++i) {
            const std::string_view caption = output::writers()[i].caption;
            QCOMPARE(saveAsked->fileTypes[i].caption, QString::fromUtf8(caption.data(), qsizetype(caption.size())));
        }
        const print::ElbowDrawing drawing =
            expectedDrawing(child->inputTexts(), {output::Layout::Both, print::Paper::A4, 20, {}, {}});
        const std::string expected = output::writerNamed(row.toStdString())->bytesOf(drawing.document.figure);
        QCOMPARE(readBytes(path(name)), QByteArray::fromStdString(expected));
    }

    // The system's save dialog: its caption, folder, name and file types as asked, the extension of the type chosen
    // added to a name typed without one.
    void theSaveDialog() {
        const SaveRequest request{u"Экспорт в DXF"_s,
                                  folder->path(),
                                  u"Участок 1.dxf"_s,
                                  {{u"DXF (*.dxf)"_s, u"dxf"_s}, {u"SVG (*.svg)"_s, u"svg"_s}}};
        QStringList seen;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen << dialog->windowTitle() << QDir(dialog->directory()).absolutePath() << dialog->nameFilters()
                 << dialog->findChild<QLineEdit*>(u"fileNameEdit"_s)->text();
            dialog->selectNameFilter(u"SVG (*.svg)"_s);
            emit dialog->filterSelected(u"SVG (*.svg)"_s);
            dialog->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(u"чертеж"_s);
            static_cast<QDialog*>(dialog)->accept();
        });
        const SavedFile saved = systemServices().askSaveFile(main(), request);
        QCOMPARE(seen, (QStringList{u"Экспорт в DXF"_s, QDir(folder->path()).absolutePath(), u"DXF (*.dxf)"_s,
                                    u"SVG (*.svg)"_s, u"Участок 1.dxf"_s}));
        QCOMPARE(saved.path, path(u"чертеж.svg"_s));
        QCOMPARE(saved.fileType, u"SVG (*.svg)"_s);
    }

    void refusesWhatCannotBeWritten_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("PDF") << "FileExportPdf1";
        QTest::newRow("DXF") << "FileExportDxf1";
    }

    // A folder that is not there: the error box in the words of the report save.
    void refusesWhatCannotBeWritten() {
        QFETCH(QString, command);
        program->newSection();
        const QString file = path(u"нет/файл.dxf"_s);
        saveAnswer = {file, {}};
        run(command);
        QCOMPARE(program->errors.size(), 1);
        QVERIFY2(program->errors[0].startsWith(u"Cannot create file \"%1\". "_s.arg(QDir::toNativeSeparators(file))),
                 qPrintable(program->errors[0]));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(main()->statusBar()->currentMessage(), QString());
    }

    void inputErrorsEndTheCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("print") << "FilePrintTemplate1";
        QTest::newRow("PDF") << "FileExportPdf1";
        QTest::newRow("DXF") << "FileExportDxf1";
    }

    // A text that the window refuses: its own message, and nothing is asked, written or printed.
    void inputErrorsEndTheCommand() {
        QFETCH(QString, command);
        TMDIChild* child = program->newSection();
        child->ComboBox2->setEditText(u"x1"_s);
        child->Button1->click();
        const QStringList windowSays = program->errors;
        QCOMPARE(windowSays.size(), 1);
        program->errors.clear();
        saveAnswer = {path(u"t.pdf"_s), {}};
        run(command);
        QCOMPARE(program->errors, windowSays);
        QCOMPARE(optionsAsked, 0);
        QVERIFY(!saveAsked);
        QVERIFY(!QFile::exists(previewFile));
        QVERIFY(QDir(folder->path()).entryList(QDir::Files).isEmpty());
    }

    void printErrors_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<double>("overlap");
        QTest::addColumn<QString>("message");
        const QString tooMany = u"Шаблон слишком велик для печати в масштабе 1:1: ему нужно больше 400 страниц."_s;
        QTest::newRow("print, too many pages") << "FilePrintTemplate1"
                                               << "40000" << 20.0 << tooMany;
        QTest::newRow("PDF, too many pages") << "FileExportPdf1"
                                             << "40000" << 20.0 << tooMany;
        QTest::newRow("PDF, overlap")
            << "FileExportPdf1"
            << "100" << 95.0
            << u"Нахлест страниц 95 мм не подходит для бумаги A4: он должен быть меньше %1 мм."_s.arg(
                   QLocale().toString(print::overlapBoundMm(print::Paper::A4)));
    }

    // A drawing that cannot be tiled: the error box says why, and nothing is written or printed.
    void printErrors() {
        QFETCH(QString, command);
        QFETCH(QString, diameter);
        QFETCH(double, overlap);
        QFETCH(QString, message);
        TMDIChild* child = program->newSection();
        child->ComboBox1->setEditText(diameter);
        choose = [overlap](TemplateChoices& choices) { choices.overlapMm = overlap; };
        saveAnswer = {path(u"t.pdf"_s), {}};
        run(command);
        QCOMPARE(program->errors, QStringList{message});
        QVERIFY(!QFile::exists(previewFile));
        QVERIFY(!QFile::exists(path(u"t.pdf"_s)));
    }

    // The choices made are kept and offered the next time; a cancelled box writes nothing.
    void theChoicesAreKept() {
        program->newSection();
        choose = [](TemplateChoices& choices) {
            choices.layout = output::Layout::Sheet;
            choices.paper = print::Paper::Letter;
            choices.overlapMm = 12.5;
            choices.surface = DevelopedSurface::Mean;
        };
        acceptOptions = false;
        run(u"FileExportPdf1"_s);
        QVERIFY(!QFile::exists(settings()));
        QVERIFY(!saveAsked);
        acceptOptions = true;
        run(u"FileExportPdf1"_s);
        choose = [](TemplateChoices&) {};
        run(u"FileExportDxf1"_s);
        QCOMPARE(optionsAsked, 3);
        QCOMPARE(optionsGiven.layout, output::Layout::Sheet);
        QCOMPARE(optionsGiven.paper, print::Paper::Letter);
        QCOMPARE(optionsGiven.overlapMm, 12.5);
        QCOMPARE(optionsGiven.surface, DevelopedSurface::Mean);
    }

    void theSettingsFileRoundTrip() {
        const TemplateChoices written{output::Layout::Both,     print::Paper::Letter,  33.5,
                                      DevelopedSurface::Inside, u"Принтер / цех №2"_s, true};
        writeTemplateChoices(settings(), written);
        const TemplateChoices read = readTemplateChoices(settings());
        QCOMPARE(read.layout, written.layout);
        QCOMPARE(read.paper, written.paper);
        QCOMPARE(read.overlapMm, written.overlapMm);
        QCOMPARE(read.surface, written.surface);
        QCOMPARE(read.printer, written.printer);
        QCOMPARE(read.withAssembly, written.withAssembly);
    }

    void aBrokenSettingsFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<output::Layout>("layout");
        QTest::addColumn<print::Paper>("paper");
        QTest::addColumn<double>("overlap");
        QTest::addColumn<DevelopedSurface>("surface");
        QTest::addColumn<bool>("withAssembly");
        using enum output::Layout;
        using enum print::Paper;
        using enum DevelopedSurface;
        QTest::newRow("no file") << QByteArray() << Template << A4 << 20.0 << Outside << false;
        QTest::newRow("unknown words") << "[templates]\ndrawing=all\npaper=A3\noverlap=15\nsurface=middle\n"_ba
                                       << Template << A4 << 15.0 << Outside << false;
        QTest::newRow("an overlap that is no number")
            << "[templates]\ndrawing=sheet\noverlap=lots\n"_ba << Sheet << A4 << 20.0 << Outside << false;
        QTest::newRow("a negative overlap")
            << "[templates]\noverlap=-1\nsurface=mean\n"_ba << Template << A4 << 20.0 << Mean << false;
        QTest::newRow("an overlap beyond the paper's bound")
            << "[templates]\npaper=letter\noverlap=95\n"_ba << Template << Letter << 20.0 << Outside << false;
        QTest::newRow("not an INI file") << "\x00\xff\xfe garbage ]]] [[[\n=\n"_ba << Template << A4 << 20.0 << Outside
                                         << false;
        QTest::newRow("the assembled elbow, a first page of it")
            << "[templates]\ndrawing=assembly\nwithAssembly=true\n"_ba << Assembly << A4 << 20.0 << Outside << true;
        QTest::newRow("a first page neither on nor off")
            << "[templates]\nwithAssembly=maybe\n"_ba << Template << A4 << 20.0 << Outside << false;
    }

    // What is broken gives its default, and what is not is read.
    void aBrokenSettingsFile() {
        QFETCH(QByteArray, content);
        QFETCH(output::Layout, layout);
        QFETCH(print::Paper, paper);
        QFETCH(double, overlap);
        QFETCH(DevelopedSurface, surface);
        QFETCH(bool, withAssembly);
        if (!content.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(settings()).path()));
            QFile file(settings());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const TemplateChoices read = readTemplateChoices(settings());
        QCOMPARE(read.layout, layout);
        QCOMPARE(read.paper, paper);
        QCOMPARE(read.overlapMm, overlap);
        QCOMPARE(read.surface, surface);
        QCOMPARE(read.withAssembly, withAssembly);
        // The box shows whatever the file gave, and gives it back.
        const TemplateOptionsBox box(kDefaultElbowTexts, read);
        QCOMPARE(box.choices().layout, layout);
        QCOMPARE(box.choices().withAssembly, withAssembly);
    }

    void theSettingsFilesFolder_data() {
        QTest::addColumn<bool>("portable");
        QTest::addColumn<bool>("beside");
        QTest::newRow("an installed program") << false << false;
        QTest::newRow("a portable copy") << true << true;
    }

    // Beside a portable copy that may write there, otherwise in the user's configuration folder, by the report
    // folder's rule.
    void theSettingsFilesFolder() {
        QFETCH(bool, portable);
        QFETCH(bool, beside);
        const QString programFolder = path(u"program"_s);
        QVERIFY(QDir().mkpath(programFolder));
        const QString expected =
            beside ? programFolder : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QCOMPARE(settingsFilePath(programFolder, portable), QDir(expected).filePath(u"segmentor.ini"_s));
    }

    // The box itself: what it shows, what it gives, and the keyboard.
    void theOptionsBox() {
        const ElbowTexts texts{"530", "8", "750", "45", "2", "3"};
        TemplateChoices given;
        given.printer = u"цех"_s;
        TemplateOptionsBox box(texts, given);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QCOMPARE(box.inputs[i]->text(), QString::fromStdString(texts[i]));
            QVERIFY(box.inputs[i]->isReadOnly());
            QCOMPARE(box.inputs[i]->objectName(), u"Input%1"_s.arg(i + 1));
        }
        QCOMPARE(box.drawing->currentText(), u"шаблон полусегмента"_s);
        QCOMPARE(box.surface->currentText(), u"по наружному диаметру"_s);
        QCOMPARE(box.paper->currentText(), u"A4"_s);
        QCOMPARE(box.overlap->value(), 20.0);
        QVERIFY(box.overlap->maximum() < print::overlapBoundMm(print::Paper::A4));
        QVERIFY(box.overlap->maximum() > print::overlapBoundMm(print::Paper::A4) - 0.2);
        box.paper->setCurrentIndex(1);
        QVERIFY(box.overlap->maximum() < print::overlapBoundMm(print::Paper::Letter));
        QVERIFY(box.overlap->maximum() > print::overlapBoundMm(print::Paper::Letter) - 0.2);
        QVERIFY(!box.withAssembly->isChecked());
        box.drawing->setCurrentIndex(3);
        QCOMPARE(box.drawing->currentText(), u"вид колена"_s);
        QVERIFY(!box.withAssembly->isEnabled());
        box.drawing->setCurrentIndex(2);
        QVERIFY(box.withAssembly->isEnabled());
        box.withAssembly->setChecked(true);
        box.surface->setCurrentIndex(1);
        box.overlap->setValue(7.5);
        const TemplateChoices chosen = box.choices();
        QCOMPARE(chosen.layout, output::Layout::Both);
        QCOMPARE(chosen.paper, print::Paper::Letter);
        QCOMPARE(chosen.overlapMm, 7.5);
        QCOMPARE(chosen.surface, DevelopedSurface::Mean);
        QCOMPARE(chosen.printer, u"цех"_s);
        QVERIFY(chosen.withAssembly);
        for (QWidget* control : box.findChildren<QWidget*>())
            if (control->focusPolicy() != Qt::NoFocus && !control->inherits("QLabel"))
                QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
    }

    void theOptionsBoxKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }

    void theOptionsBoxKeys() {
        QFETCH(int, key);
        QFETCH(bool, accepted);
        TemplateChoices choices;
        QTimer::singleShot(0, this, [key] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            auto* surface = box->findChild<QComboBox*>(u"Surface"_s);
            surface->setCurrentIndex(2);
            QTest::keyClick(box->focusWidget(), Qt::Key(key));
        });
        QCOMPARE(askTemplateOptionsInBox(main(), kDefaultElbowTexts, choices), accepted);
        QCOMPARE(choices.surface, accepted ? DevelopedSurface::Inside : DevelopedSurface::Outside);
    }

    void calibration_data() {
        QTest::addColumn<QString>("across");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QString>("error"); // empty: the correction is kept
        QTest::newRow("a measurement") << "151,2"
                                       << "247,5" << QString();
        QTest::newRow("whole millimetres") << "149"
                                           << "250" << QString();
        QTest::newRow("a length far off") << "170"
                                          << "250" << QString::fromUtf8([] {
                                                 try {
                                                     print::correctionFromMeasured(170, 250);
                                                 } catch (const print::PrintError& error) {
                                                     return std::string(error.what());
                                                 }
                                                 return std::string();
                                             }());
        QTest::newRow("no number") << "15O"
                                   << "250"
                                   << u"Длина поперек «15O» не число: введите измеренную длину в миллиметрах, "
                                      u"например 150<sep>5."_s;
        QTest::newRow("no number down") << "150"
                                        << ""
                                        << u"Длина вдоль «» не число: введите измеренную длину в "
                                           u"миллиметрах, например 150<sep>5."_s;
    }

    // The box's button prints the calibration page on the printer chosen, and keeps the correction that the lengths
    // measured on it give under the printer's name; a refused measurement keeps nothing and says why.
    void calibration() {
        QFETCH(QString, across);
        QFETCH(QString, down);
        QFETCH(QString, error);
        const QString page = path(u"calibration.pdf"_s);
        int printersAsked = 0;
        (*fakes)->askPrinter = [&](QWidget*, QPrinter& printer) {
            ++printersAsked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(page);
            return true;
        };
        (*fakes)->askMeasuredLengths = [&](QWidget*, QString& a, QString& d) {
            a = localised(across);
            d = localised(down);
            return true;
        };
        TemplateOptionsBox box(kDefaultElbowTexts, {});
        QVERIFY(box.correction->text().endsWith(u"без поправки"_s));
        box.calibrate->click();
        QCOMPARE(printersAsked, 1);
        QCOMPARE(print::test::readPdf(readBytes(page)).size(), 1);
        const print::PrinterCorrection kept = correctionOf(settings(), QString());
        if (!error.isEmpty()) {
            QCOMPARE(program->errors, QStringList{error.replace(u"<sep>"_s, separator())});
            QCOMPARE(kept.across, 1.0);
            QCOMPARE(kept.down, 1.0);
            QVERIFY(!QSettings(settings(), QSettings::IniFormat).childGroups().contains(u"corrections"_s));
            return;
        }
        QCOMPARE(program->errors, QStringList());
        const print::PrinterCorrection expected = print::correctionFromMeasured(
            QString(across).replace(u',', u'.').toDouble(), QString(down).replace(u',', u'.').toDouble());
        QVERIFY(qFuzzyCompare(kept.across, expected.across));
        QVERIFY(qFuzzyCompare(kept.down, expected.down));
        QVERIFY2(box.correction->text().endsWith(
                     QString::fromStdString(print::correctionText(expected, decimalSeparator()))),
                 qPrintable(box.correction->text()));
    }

    // Cancelling the printer or the lengths keeps nothing.
    void aCancelledCalibration() {
        int measured = 0;
        (*fakes)->askPrinter = [](QWidget*, QPrinter&) { return false; };
        (*fakes)->askMeasuredLengths = [&](QWidget*, QString&, QString&) { return ++measured, true; };
        TemplateOptionsBox box(kDefaultElbowTexts, {});
        box.calibrate->click();
        QCOMPARE(measured, 0);
        QVERIFY(!QFile::exists(settings()));
    }

    // Each printer keeps its own correction, a newer one replaces the older, and one that no measurement within the
    // bounds gives is none.
    void correctionsPerPrinter() {
        const print::PrinterCorrection first = print::correctionFromMeasured(151, 249);
        const print::PrinterCorrection second = print::correctionFromMeasured(148, 252);
        keepCorrection(settings(), u"цех/1"_s, first);
        keepCorrection(settings(), u"офис"_s, first);
        keepCorrection(settings(), u"офис"_s, second);
        QVERIFY(qFuzzyCompare(correctionOf(settings(), u"цех/1"_s).across, first.across));
        QVERIFY(qFuzzyCompare(correctionOf(settings(), u"офис"_s).down, second.down));
        QCOMPARE(correctionOf(settings(), u"другой"_s).across, 1.0);
        {
            QSettings file(settings(), QSettings::IniFormat);
            file.beginWriteArray(u"corrections"_s);
            file.setArrayIndex(0);
            file.setValue(u"across"_s, u"2"_s);
            file.setArrayIndex(1);
            file.setValue(u"down"_s, u"lots"_s);
            file.endArray();
        }
        QCOMPARE(correctionOf(settings(), u"цех/1"_s).across, 1.0);
        QCOMPARE(correctionOf(settings(), u"офис"_s).down, 1.0);
    }
};

SEGMENTOR_UI_TEST_MAIN(TestTemplates)
#include "tst_templates.moc"
