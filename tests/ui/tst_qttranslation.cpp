// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include "qtbridge/translation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

using namespace segmentor::ui;
using namespace segmentor::ui::test;
using segmentor::qtbridge::installQtTranslation;

namespace {

// Qt's texts as a user of each language reads them.
struct QtTexts {
    QString cancel;
    QString lookIn;
    QString saveAs;
};

const QtTexts kEnglish{QStringLiteral("Cancel"), QStringLiteral("Look in:"), QStringLiteral("Save As")};
const QtTexts kRussian{QStringLiteral("Отмена"), QStringLiteral("Перейти к:"), QStringLiteral("Сохранить как")};

// A save dialog drawn by Qt itself, as it is on Linux.
std::unique_ptr<QFileDialog> qtSaveDialog() {
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    return dialog;
}

} // namespace

class TstQtTranslation : public QObject {
    Q_OBJECT
    QTranslator* translator = nullptr;

private slots:
    void cleanup() {
        if (translator)
            QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }

    void qtDialogsFollowTheLanguage_data() {
        QTest::addColumn<bool>("usersLocale"); // the function's default: the system's locale
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("russian");
        QTest::newRow("Russian") << false << QLocale(QLocale::Russian, QLocale::Russia) << true;
        QTest::newRow("English") << false << QLocale(QLocale::English, QLocale::UnitedStates) << false;
        QTest::newRow("the user's") << true << QLocale() << (QLocale::system().language() == QLocale::Russian);
    }

    void qtDialogsFollowTheLanguage() {
        QFETCH(bool, usersLocale);
        QFETCH(QLocale, locale);
        QFETCH(bool, russian);
        translator = usersLocale ? installQtTranslation(*qApp) : installQtTranslation(*qApp, locale);
        if (russian)
            QVERIFY2(translator, "Qt's Russian translation was not found");
        const QtTexts& expected = russian ? kRussian : kEnglish;

        const auto dialog = qtSaveDialog();
        QCOMPARE(dialog->windowTitle(), expected.saveAs);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), expected.cancel);
        auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QCOMPARE(lookIn->text(), expected.lookIn);

        // The launch question's buttons.
        QMessageBox box(QMessageBox::Warning, kAppTitle, QStringLiteral("?"), QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), expected.cancel);
    }

    void theFramesOwnTextsStayEnglish() {
        translator = installQtTranslation(*qApp, QLocale(QLocale::Russian, QLocale::Russia));
        QVERIFY(translator);
        ProgramWindows program;
        QStringList menus;
        for (const QAction* menu : program.main()->menuBar()->actions())
            menus << menu->text();
        QCOMPARE(menus.first(), QStringLiteral("&File"));
        QCOMPARE(program.main()->FileNew1->text(), QStringLiteral("&New"));
        QCOMPARE(program.main()->FileNew1->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+N"));
    }
};

SEGMENTOR_UI_TEST_MAIN(TstQtTranslation)
#include "tst_qttranslation.moc"
