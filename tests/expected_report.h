// SPDX-License-Identifier: GPL-3.0-or-later
// The report of the default inputs "100", "1", "1000", "90", "1", "3", the same from the calculation, the command
// line and the section windows.

#pragma once

#include <QString>
#include <QStringList>

namespace segmentor::test {

// The 32 report lines of the default inputs, with `title` as line 2 and the numbers written with `separator`. The
// input lines (4 to 9) quote the boxes and keep their commas; every other comma is a decimal separator.
inline QStringList defaultReportLines(const QString& title, char separator = ',') {
    QStringList lines{
        " - Расчет участка трубопровода -",
        "",
        "--- Исходные данные ---",
        "Диаметр трубы, мм = 100",
        "Толщина стенки, мм = 1",
        "Радиус поворота, мм = 1000",
        "Угол поворота, градусы = 90",
        "Количество полных сегментов = 1",
        "Припуск на толщину реза, мм = 3",
        "--- Расчет ---",
        "Длина развертки полусегмента = 314,16 мм",
        "Шаг разметки = 13,090 мм",
        "Координаты разметки:",
        "393,5",
        "394,2",
        "396,3",
        "399,6",
        "403,9",
        "408,9",
        "414,2",
        "419,6",
        "424,6",
        "428,9",
        "432,1",
        "434,2",
        "434,9",
        "--- Расход мматериалов ---",
        "Расход материала на 2 полусегмента:",
        "Лист 1,0 x 314,2 x 831 мм",
        "( 2,050 кг )",
        "Количество листов на участок: 2 шт.",
        "( 4,101 кг )",
    };
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (i < 3 || i > 8)
            lines[i].replace(u',', QChar::fromLatin1(separator));
    lines[1] = title;
    return lines;
}

} // namespace segmentor::test
