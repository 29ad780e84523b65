// SPDX-License-Identifier: GPL-3.0-or-later
// The report of the default inputs "100", "1", "1000", "90", "1", "3", the same from the calculation, the command
// line and the section windows.

#pragma once

#include <QString>
#include <QStringList>

namespace segmentor::test {

using namespace Qt::StringLiterals;

// The 32 report lines of the default inputs, with `title` as line 2 and the numbers written with `separator`. The
// input lines (4 to 9) quote the boxes and keep their commas; every other comma is a decimal separator.
inline QStringList defaultReportLines(const QString& title, char separator = ',') {
    QStringList lines{
        u" - Расчет участка трубопровода -"_s,
        u""_s,
        u"--- Исходные данные ---"_s,
        u"Диаметр трубы, мм = 100"_s,
        u"Толщина стенки, мм = 1"_s,
        u"Радиус поворота, мм = 1000"_s,
        u"Угол поворота, градусы = 90"_s,
        u"Количество полных сегментов = 1"_s,
        u"Припуск на толщину реза, мм = 3"_s,
        u"--- Расчет ---"_s,
        u"Длина развертки полусегмента = 314,16 мм"_s,
        u"Шаг разметки = 13,090 мм"_s,
        u"Координаты разметки:"_s,
        u"393,5"_s,
        u"394,2"_s,
        u"396,3"_s,
        u"399,6"_s,
        u"403,9"_s,
        u"408,9"_s,
        u"414,2"_s,
        u"419,6"_s,
        u"424,6"_s,
        u"428,9"_s,
        u"432,1"_s,
        u"434,2"_s,
        u"434,9"_s,
        u"--- Расход мматериалов ---"_s,
        u"Расход материала на 2 полусегмента:"_s,
        u"Лист 1,0 x 314,2 x 831 мм"_s,
        u"( 2,050 кг )"_s,
        u"Количество листов на участок: 2 шт."_s,
        u"( 4,101 кг )"_s,
    };
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (i < 3 || i > 8)
            lines[i].replace(u',', QChar::fromLatin1(separator));
    lines[1] = title;
    return lines;
}

} // namespace segmentor::test
