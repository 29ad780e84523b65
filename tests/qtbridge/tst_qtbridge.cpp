// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's paths as the system's file calls take them: the Russian names that users give their files, and the folders
// between them.

#include "qtbridge/convert.h"

#include <QTest>

#include <string>

using segmentor::qtbridge::toPath;

Q_DECLARE_METATYPE(std::filesystem::path::string_type)

class TstQtBridge : public QObject {
    Q_OBJECT

private slots:
    void toPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::filesystem::path::string_type>("expected");
#ifdef Q_OS_WIN
        // The UTF-16 of the name, with the system's separators.
        QTest::newRow("name") << QStringLiteral("отвод.pdf") << std::wstring(L"отвод.pdf");
        QTest::newRow("folders") << QStringLiteral("Отводы/Ду 500/отвод.dxf")
                                 << std::wstring(L"Отводы\\Ду 500\\отвод.dxf");
        QTest::newRow("drive") << QStringLiteral("C:/Отводы/отвод.txt") << std::wstring(L"C:\\Отводы\\отвод.txt");
#else
        // The UTF-8 bytes of the name, the encoding of file names that Qt uses here.
        QTest::newRow("name") << QStringLiteral("отвод.pdf") << std::string("отвод.pdf");
        QTest::newRow("folders") << QStringLiteral("/tmp/Ду 500/отвод.dxf") << std::string("/tmp/Ду 500/отвод.dxf");
#endif
    }

    void toPath() {
        QFETCH(QString, path);
        QFETCH(std::filesystem::path::string_type, expected);
        QCOMPARE(::toPath(path).native(), expected);
    }
};

QTEST_GUILESS_MAIN(TstQtBridge)
#include "tst_qtbridge.moc"
