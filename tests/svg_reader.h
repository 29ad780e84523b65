// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an SVG file back with an independent reader, python3's xml.etree, for the tests of the files we write.
#pragma once

#include "python_reader.h"

// Parses the file named by its first argument as XML (a file that is not well-formed fails) and prints what it found
// as one JSON object: the root's name, width, height and view box, and each group of the root with its id, Inkscape's
// label and group mode, its stroke colour, its polylines' points and its texts with their decoded content, place,
// font size, anchor, fill and transform.
inline constexpr char kSvgReader[] = R"(
import json, sys
import xml.etree.ElementTree as ET
SVG = "{http://www.w3.org/2000/svg}"
INKSCAPE = "{http://www.inkscape.org/namespaces/inkscape}"
root = ET.parse(sys.argv[1]).getroot()
def points(text):
    return [[float(v) for v in pair.split(",")] for pair in text.split()]
groups = []
for g in root.findall(SVG + "g"):
    groups.append({
        "id": g.get("id"), "label": g.get(INKSCAPE + "label"), "mode": g.get(INKSCAPE + "groupmode"),
        "stroke": g.get("stroke"),
        "polylines": [points(p.get("points")) for p in g.findall(SVG + "polyline")],
        "texts": [{"text": t.text or "", "x": float(t.get("x")), "y": float(t.get("y")),
                   "size": float(t.get("font-size")), "anchor": t.get("text-anchor"), "fill": t.get("fill"),
                   "transform": t.get("transform") or ""} for t in g.findall(SVG + "text")],
    })
print(json.dumps({"root": root.tag, "width": root.get("width"), "height": root.get("height"),
                  "viewBox": [float(v) for v in root.get("viewBox").split()], "groups": groups}))
)";

// What kSvgReader printed for the file at `path`; empty, with a warning, when it could not read it.
inline QJsonObject readWithXmlEtree(const char* python, const QString& path) {
    return readWithPython(python, kSvgReader, path);
}
