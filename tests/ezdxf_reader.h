// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a DXF file back with an independent reader, python3-ezdxf, for the tests of the files we write.
#pragma once

#include "python_reader.h"

// The audit's repair code for a missing owner handle: libdxflib writes the standard objects (dictionaries, the
// layouts) without the owner group, which readers fill in from where the object sits.
inline constexpr int kOwnerHandleRepair = 202;

// Reads the file named by its first argument with ezdxf, audits it and prints what it found as one JSON object: the
// version, units, layers and their colours, the audit's errors and fixes, and each entity of the model space with
// its type and layer, a polyline's points and whether it is closed, a text's decoded string, height, style, font,
// rotation, alignment, place (the alignment point, or the insertion point of a left-aligned text) and insertion
// point. ezdxf keeps the \U+XXXX escapes of a text as they are in the file, which CAD programs decode when they show
// it; the reader decodes them with ezdxf's own rule.
inline constexpr char kEzdxfReader[] = R"(
import json, sys
import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
entities = []
for e in doc.modelspace():
    entry = {"type": e.dxftype(), "layer": e.dxf.layer}
    if e.dxftype() == "LWPOLYLINE":
        entry["closed"] = e.closed
        entry["points"] = [[x, y] for x, y in e.get_points("xy")]
    if e.dxftype() == "TEXT":
        entry["text"] = decode_dxf_unicode(e.dxf.text)
        entry["height"] = e.dxf.height
        entry["style"] = e.dxf.style
        entry["font"] = doc.styles.get(e.dxf.style).dxf.font
        entry["rotation"] = e.dxf.rotation
        entry["halign"] = e.dxf.halign
        point = e.dxf.insert if e.dxf.halign == 0 else e.dxf.align_point
        entry["at"] = [point.x, point.y]
        entry["insert"] = [e.dxf.insert.x, e.dxf.insert.y]
    entities.append(entry)
print(json.dumps({
    "version": doc.dxfversion,
    "units": doc.header.get("$INSUNITS"),
    "measurement": doc.header.get("$MEASUREMENT"),
    "layers": [layer.dxf.name for layer in doc.layers],
    "colours": {layer.dxf.name: layer.dxf.color for layer in doc.layers},
    "errors": [str(error.message) for error in auditor.errors],
    "fixes": [fix.code for fix in auditor.fixes],
    "entities": entities,
}))
)";

// What kEzdxfReader printed for the file at `path`; empty, with a warning, when it could not read it. `python` is
// the interpreter that has ezdxf.
inline QJsonObject readWithEzdxf(const char* python, const QString& path) {
    return readWithPython(python, kEzdxfReader, path);
}
