// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace segmentor::qtbridge {

// Qt's own texts (the buttons and labels of its file dialogs and message boxes) in the language of `locale`, as the
// system's own dialogs follow the user's language: Qt's translation is looked for in Qt's translations folder, then in
// a "translations" folder beside the program, where a Windows copy carries it. The program's own texts are not
// translated. Gives the translator installed, owned by the application, or none when no translation was found (the
// texts then stay English).
inline QTranslator* installQtTranslation(QCoreApplication& app, const QLocale& locale = QLocale::system()) {
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + QLatin1String("/translations")};
    auto* translator = new QTranslator(&app);
    for (const QString& folder : folders) {
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            app.installTranslator(translator);
            return translator;
        }
    }
    delete translator;
    return nullptr;
}

} // namespace segmentor::qtbridge
