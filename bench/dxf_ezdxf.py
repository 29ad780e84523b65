#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The entities of segmentor-calc --dxf --layout=both, written with python3-ezdxf: the comparison of bench/dxf.sh.

Usage: dxf_ezdxf.py D t R A n k FILE. The half-segment template (the strip with its cut line through 8 points per
marking step, 25 marking lines and their ordinates, the length, the step and a title block) and, 50 mm to its right
(where the calculator puts it under the template), the sheet with the two cut lines one allowance apart and its
label: the same entities on the same layers.
"""
import datetime
import math
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment

PER_STEP = 8


def fixed(value, decimals):
    return f"{value:.{decimals}f}"


def main(argv):
    d, t, r, a, n, k = (float(v) for v in argv[1:7])
    path = argv[7]
    beta = math.radians(a / (2 * n + 2))
    long_side = math.tan(beta) * (r + d / 2)
    short_side = math.tan(beta) * (r - d / 2)
    length = d * 3.14159265
    width = long_side + k + short_side

    def height(position):  # marking position 0 to 24 along the strip, the long side at 12
        return (long_side + short_side) / 2 + (long_side - short_side) / 2 * math.cos(math.radians(abs(position - 12) * 15))

    positions = [24 - i / PER_STEP for i in range(24 * PER_STEP + 1)]
    line = [(length * p / 24, height(p)) for p in positions]

    doc = ezdxf.new("R2000", setup=False)
    doc.header["$INSUNITS"] = 4
    doc.header["$MEASUREMENT"] = 1
    for name, colour in (("CUT", 1), ("MARK", 5), ("TEXT", 7)):
        doc.layers.add(name, color=colour)
    msp = doc.modelspace()

    def text(content, at, align=TextEntityAlignment.LEFT, size=3.5, rotation=0):
        msp.add_text(content, height=size, rotation=rotation, dxfattribs={"layer": "TEXT"}).set_placement(at, align=align)

    msp.add_lwpolyline([(0, 0), (length, 0)] + line + [(0, 0)], dxfattribs={"layer": "CUT"})
    for i in range(25):
        x, y = line[i * PER_STEP]
        msp.add_lwpolyline([(x, 0), (x, y)], dxfattribs={"layer": "MARK"})
        text(fixed(y, 1), (x - 1, 7), rotation=90)
    text(f"Длина развертки полусегмента = {fixed(length, 2)} мм", (length / 2, -9.5), TextEntityAlignment.CENTER)
    text(f"Шаг разметки = {fixed(length / 24, 3)} мм", (length / 2, -15.5), TextEntityAlignment.CENTER)
    captions = ("Диаметр трубы, мм", "Толщина стенки, мм", "Радиус поворота, мм", "Угол поворота, градусы",
                "Количество полных сегментов", "Припуск на толщину реза, мм")
    lines = ["Сегментор", datetime.date.today().isoformat()] + [f"{c} = {v}" for c, v in zip(captions, argv[1:7])]
    y = -21.5 - 3 - 5
    text(lines[0], (3, y), size=5)
    for content in lines[1:]:
        y -= 6
        text(content, (3, y))
    msp.add_lwpolyline([(0, y - 3), (110, y - 3), (110, -21.5), (0, -21.5), (0, y - 3)], dxfattribs={"layer": "TEXT"})

    shift = length + 50
    msp.add_lwpolyline([(shift, 0), (shift + length, 0), (shift + length, width), (shift, width), (shift, 0)],
                       dxfattribs={"layer": "MARK"})
    msp.add_lwpolyline([(shift + x, width - y) for x, y in line], dxfattribs={"layer": "CUT"})
    msp.add_lwpolyline([(shift + x, height(p - 12 if p >= 12 else p + 12)) for (x, _), p in zip(line, positions)],
                       dxfattribs={"layer": "CUT"})
    text(f"Лист {fixed(t, 1)} x {fixed(length, 1)} x {fixed(width, 0)} мм", (shift + length / 2, -9.5),
         TextEntityAlignment.CENTER)
    doc.saveas(path)


if __name__ == "__main__":
    main(sys.argv)
