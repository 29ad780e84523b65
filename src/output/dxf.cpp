// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/dxf.h"

#include "output/atomic_file.h"

#include "calc/utf8.h"

#include <dl_dxf.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

namespace segmentor::output {

namespace {

// libdxflib's ASCII writer with its output kept in memory instead of a named file, so that the whole text can go
// through the atomic writer. The group layout is libdxflib's own: the group code right-aligned in three columns on
// one line, the value on the next. Numbers are written free of the C locale (a decimal comma never appears).
class MemoryWriter : public DL_WriterA {
public:
    // The base class is given an empty name, which opens no file; every write below goes to `text_` instead.
    MemoryWriter() : DL_WriterA("", DL_Codes::AC1015) {}

    std::string take() { return std::move(text_); }

    // "%.16f" in the C locale with the zeros at the end cut away but one after the point, as libdxflib writes reals.
    void dxfReal(int gc, double value) const override {
        // The widest fixed text of a double: 309 integer digits, the sign, the point and 16 decimals.
        char digits[340];
        const std::to_chars_result end =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 16);
        std::string_view text(digits, end.ptr);
        if (const std::size_t point = text.find('.'); point != std::string_view::npos) {
            const std::size_t lastDigit = text.find_last_not_of('0');
            text = text.substr(0, std::max(lastDigit + 1, point + 2));
        }
        group(gc, text);
    }

    void dxfInt(int gc, int value) const override {
        char digits[16];
        group(gc, std::string_view(digits, std::to_chars(digits, digits + sizeof digits, value).ptr));
    }

    // Upper-case hexadecimal digits of the value's 32 bits.
    void dxfHex(int gc, int value) const override {
        char digits[16];
        char* end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(value), 16).ptr;
        for (char* c = digits; c != end; ++c)
            if (*c >= 'a' && *c <= 'f')
                *c = static_cast<char>(*c - 'a' + 'A');
        group(gc, std::string_view(digits, end));
    }

    void dxfString(int gc, const char* value) const override { group(gc, value); }
    void dxfString(int gc, const std::string& value) const override { group(gc, value); }

private:
    void group(int gc, std::string_view value) const {
        text_ += gc < 10 ? "  " : gc < 100 ? " " : "";
        char digits[16];
        text_.append(digits, std::to_chars(digits, digits + sizeof digits, gc).ptr);
        text_ += '\n';
        text_ += value;
        text_ += '\n';
    }

    mutable std::string text_;
};

// The layer every DXF file holds, and the one the CAD host draws on.
constexpr std::string_view kDefaultLayer = "0";

// Layer "0" first, then the figure's other layers.
std::vector<std::string> layersOf(const Figure& figure) {
    std::vector<std::string> layers{std::string(kDefaultLayer)};
    for (std::string& layer : layerNames(figure))
        if (layer != kDefaultLayer)
            layers.push_back(std::move(layer));
    return layers;
}

// Header values: drawing units (4 = millimetres), metric measurement, and the extents for programs that show them
// on opening.
void writeHeaderVariables(DL_WriterA& out, const Figure& figure) {
    out.dxfString(9, "$INSUNITS");
    out.dxfInt(70, 4);
    out.dxfString(9, "$MEASUREMENT");
    out.dxfInt(70, 1);
    if (const std::optional<Extents> extents = extentsOf(figure)) {
        out.dxfString(9, "$EXTMIN");
        out.coord(10, extents->min.x, extents->min.y);
        out.dxfString(9, "$EXTMAX");
        out.coord(10, extents->max.x, extents->max.y);
    }
}

// The text style of the labels, whose letters hold Cyrillic: AutoCAD and the programs like it take its TrueType font
// file; LibreCAD takes the font of that name from its own (its "standard", which the style "Standard" gets, has none).
constexpr const char* kTextStyle = "unicode";

// The labels' style record. libdxflib's own writer leaves the font file (group 3) empty and puts the name it is given
// where AutoCAD looks for a TrueType font's family name, so the record is written here: the file and the family.
void writeTextStyle(DL_WriterA& out) {
    out.dxfString(0, "STYLE");
    out.handle();
    out.dxfString(100, "AcDbSymbolTableRecord");
    out.dxfString(100, "AcDbTextStyleTableRecord");
    out.dxfString(2, kTextStyle);
    out.dxfInt(70, 0);
    out.dxfReal(40, 0.0); // no fixed height
    out.dxfReal(41, 1.0); // width factor
    out.dxfReal(50, 0.0); // oblique angle
    out.dxfInt(71, 0);    // generation flags
    out.dxfReal(42, 2.5); // last height used
    out.dxfString(3, "arial.ttf");
    out.dxfString(4, "");
    out.dxfString(1001, "ACAD");
    out.dxfString(1000, "Arial");
    out.dxfInt(1071, 0);
}

// The tables that a DXF 2000 reader expects: viewport, line types, the layers, the text styles (the labels' own only
// where there are labels), view, UCS, application id, dimension style and the block records.
void writeTables(DL_Dxf& dxf, DL_WriterA& out, const std::vector<std::string>& layers, bool withTexts) {
    out.sectionTables();
    dxf.writeVPort(out);
    out.tableLinetypes(3);
    dxf.writeLinetype(out, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(out, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(out, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    out.tableEnd();
    out.tableLayers(static_cast<int>(layers.size()));
    // The default line weight (-3).
    for (const std::string& layer : layers)
        dxf.writeLayer(out, DL_LayerData(dxfString(layer), 0),
                       DL_Attributes("", dxfLayerColour(layer), -3, "CONTINUOUS", 1.0));
    out.tableEnd();
    out.tableStyle(withTexts ? 2 : 1);
    dxf.writeStyle(out, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    if (withTexts)
        writeTextStyle(out);
    out.tableEnd();
    dxf.writeView(out);
    dxf.writeUcs(out);
    out.tableAppid(1);
    dxf.writeAppid(out, "ACAD");
    out.tableEnd();
    dxf.writeDimStyle(out, 2.5, 1.25, 0.625, 0.625, 2.5);
    dxf.writeBlockRecord(out);
    out.tableEnd();
    out.sectionEnd();
}

void writeBlocks(DL_Dxf& dxf, DL_WriterA& out) {
    out.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(out, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(out, name);
    }
    out.sectionEnd();
}

// Colour, line weight and line type by layer.
DL_Attributes byLayer(const std::string& layer) {
    return DL_Attributes(dxfString(layer), 256, -1, -1, "BYLAYER");
}

// DXF's horizontal justification: 0 left, 1 centre, 2 right; the vertical one is the base line (0).
int justification(Label::Align align) {
    switch (align) {
    case Label::Align::Left:
        return 0;
    case Label::Align::Centre:
        return 1;
    case Label::Align::Right:
        return 2;
    }
    return 0;
}

// A TEXT entity, written here rather than by libdxflib so that it holds only the groups whose values are not DXF's
// defaults: a reader that ends a text at its string (group 1) takes a later "0" of a default group for the start of
// a new entity. Group 11, the alignment point, is the anchor; group 10 is where the letters start, as a reader that
// ignores group 11 needs it: the anchor less the letters' width (labelBox) times 1/2 for a centred and 1 for a
// right-aligned text, along the text's direction.
void writeText(DL_WriterA& out, const Label& label) {
    out.entity("TEXT");
    out.dxfString(100, "AcDbEntity");
    out.entityAttributes(byLayer(label.layer));
    out.dxfString(100, "AcDbText");
    const Point start = labelBox(label)[0];
    out.coord(10, start.x, start.y);
    out.dxfReal(40, label.heightMm);
    out.dxfString(1, dxfString(label.text));
    if (label.angleDeg != 0)
        out.dxfReal(50, label.angleDeg);
    out.dxfString(7, kTextStyle);
    if (const int horizontal = justification(label.align); horizontal != 0) {
        out.dxfInt(72, horizontal);
        out.coord(11, label.at.x, label.at.y);
    }
    out.dxfString(100, "AcDbText");
}

void writeEntities(DL_Dxf& dxf, DL_WriterA& out, const Figure& figure) {
    out.sectionEntities();
    for (const Path& path : figure.paths) {
        // An outline that returns to its start keeps the repeated vertex and no closing flag.
        dxf.writePolyline(out, DL_PolylineData(static_cast<int>(path.points.size()), 0, 0, 0), byLayer(path.layer));
        for (const Point& p : path.points)
            dxf.writeVertex(out, DL_VertexData(p.x, p.y));
        dxf.writePolylineEnd(out);
    }
    for (const Label& label : figure.labels)
        writeText(out, label);
    out.sectionEnd();
}

} // namespace

int dxfLayerColour(std::string_view layer) {
    if (layer == kCutLayer)
        return 1;
    if (layer == kMarkLayer)
        return 5;
    return 7;
}

std::string dxfString(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = nextCodePoint(text, i);
        if (code >= 0x20 && code < 0x7F && code != '\\') {
            escaped += static_cast<char>(code);
            continue;
        }
        if (code > 0xFFFF)
            code = kReplacementCharacter;
        escaped += "\\U+";
        appendHexDigits(escaped, code, 4);
    }
    return escaped;
}

std::string dxfText(const Figure& figure) {
    DL_Dxf dxf;
    MemoryWriter out;
    dxf.writeHeader(out);
    writeHeaderVariables(out, figure);
    out.sectionEnd();
    writeTables(dxf, out, layersOf(figure), !figure.labels.empty());
    writeBlocks(dxf, out);
    writeEntities(dxf, out, figure);
    dxf.writeObjects(out);
    dxf.writeObjectsEnd(out);
    out.dxfEOF();
    return out.take();
}

void writeDxf(const std::filesystem::path& path, const Figure& figure) {
    writeFileAtomically(path, dxfText(figure));
}

} // namespace segmentor::output
