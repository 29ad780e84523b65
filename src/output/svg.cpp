// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/svg.h"

#include "output/dxf.h"

#include "calc/utf8.h"

#include <charconv>
#include <optional>
#include <vector>

namespace segmentor::output {

namespace {

// Every line as thin as a cutting table's program takes a path for: its centre line.
constexpr std::string_view kStrokeWidth = "0.1";
// The plain face on Windows, its metric twin on Linux, and any plain face after them.
constexpr std::string_view kFontFamily = "Arial, 'Liberation Sans', sans-serif";

// The shortest text that reads back as the same double, free of any locale.
std::string number(double value) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A y of the drawing (up) as SVG's (down); 0 stays 0 rather than becoming -0.
double flipped(double y) {
    return 0.0 - y;
}

// The RGB colour of an AutoCAD colour number of the layers: red, blue, and black for white (7) on paper.
std::string_view rgbOf(int colour) {
    switch (colour) {
    case 1:
        return "#FF0000";
    case 5:
        return "#0000FF";
    default:
        return "#000000";
    }
}

std::string_view anchorOf(Label::Align align) {
    switch (align) {
    case Label::Align::Left:
        break;
    case Label::Align::Centre:
        return "middle";
    case Label::Align::Right:
        return "end";
    }
    return "start";
}

// What the drawing shows: the paths and the boxes of the labels' letters, with the margin, in the drawing's
// millimetres (y up); the margin alone around the origin for an empty figure.
Extents viewOf(const Figure& figure) {
    const Extents drawn = drawnExtentsOf(figure).value_or(Extents{});
    return {{drawn.min.x - kSvgMarginMm, drawn.min.y - kSvgMarginMm},
            {drawn.max.x + kSvgMarginMm, drawn.max.y + kSvgMarginMm}};
}

void writeStart(std::string& out, const Extents& view) {
    const std::string width = number(view.width()), height = number(view.height());
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
           width + "mm\" height=\"" + height + "mm\" viewBox=\"" + number(view.min.x) + ' ' +
           number(flipped(view.max.y)) + ' ' + width + ' ' + height + "\">\n";
}

void writePath(std::string& out, const Path& path) {
    out += "<polyline points=\"";
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        out += i == 0 ? "" : " ";
        out += number(path.points[i].x) + ',' + number(flipped(path.points[i].y));
    }
    out += "\"/>\n";
}

// A turn counter-clockwise in the drawing, whose y points up, is a negative angle in SVG, whose y points down.
void writeLabel(std::string& out, const Label& label, std::string_view colour) {
    const std::string x = number(label.at.x), y = number(flipped(label.at.y));
    out += "<text x=\"" + x + "\" y=\"" + y + "\" font-size=\"" + number(label.heightMm) + "\" text-anchor=\"";
    out += anchorOf(label.align);
    out += "\" fill=\"";
    out += colour;
    out += "\" stroke=\"none\" xml:space=\"preserve\"";
    if (label.angleDeg != 0)
        out += " transform=\"rotate(" + number(flipped(label.angleDeg)) + ' ' + x + ' ' + y + ")\"";
    out += '>' + xmlEscaped(label.text) + "</text>\n";
}

void writeLayer(std::string& out, const Figure& figure, const std::string& layer) {
    const std::string name = xmlEscaped(layer);
    const std::string_view colour = rgbOf(dxfLayerColour(layer));
    out +=
        "<g id=\"" + name + "\" inkscape:label=\"" + name + "\" inkscape:groupmode=\"layer\" fill=\"none\" stroke=\"";
    out += colour;
    out += "\" stroke-width=\"";
    out += kStrokeWidth;
    out += "\" font-family=\"";
    out += kFontFamily;
    out += "\">\n";
    for (const Path& path : figure.paths)
        if (path.layer == layer)
            writePath(out, path);
    for (const Label& label : figure.labels)
        if (label.layer == layer)
            writeLabel(out, label, colour);
    out += "</g>\n";
}

// A character reference for a control character (below U+00A0): its code in the fewest hexadecimal digits.
void appendReference(std::string& out, char32_t code) {
    out += "&#x";
    appendHexDigits(out, code, code > 0xF ? 2 : 1);
    out += ';';
}

} // namespace

std::string xmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t code = nextCodePoint(text, i);
        switch (code) {
        case '&':
            escaped += "&amp;";
            continue;
        case '<':
            escaped += "&lt;";
            continue;
        case '>':
            escaped += "&gt;";
            continue;
        case '"':
            escaped += "&quot;";
            continue;
        case '\t':
        case '\n':
        case '\r':
            appendReference(escaped, code);
            continue;
        default:
            break;
        }
        if (code >= 0x7F && code < 0xA0)
            appendReference(escaped, code);
        else if (code < 0x20 || code == 0xFFFE || code == 0xFFFF)
            appendUtf8(escaped, kReplacementCharacter);
        else
            appendUtf8(escaped, code);
    }
    return escaped;
}

std::string svgText(const Figure& figure) {
    std::string out;
    writeStart(out, viewOf(figure));
    for (const std::string& layer : layerNames(figure))
        writeLayer(out, figure, layer);
    out += "</svg>\n";
    return out;
}

} // namespace segmentor::output
