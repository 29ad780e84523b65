// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "calc/format.h"
#include "calc/outline.h"

namespace segmentor::cad {

namespace {

// Whole millimetres; the command line takes "," between x and y, so the separator of the exponent form is ".".
std::string coordinate(long double value) {
    return FormatFixed(value, 0, '.');
}

std::string outlineCommand(const ElbowResult& result) {
    const DevelopmentOutlinePoints points = developmentOutline(result);
    std::string text = "_pline\r0,0\r";
    for (std::size_t i = 1; i < points.size(); ++i) {
        text += coordinate(points[i].x);
        text += ',';
        text += coordinate(points[i].y);
        text += '\r';
    }
    text += '\r'; // the empty input that ends the polyline
    return text;
}

} // namespace

std::array<std::string, 3> BuildSketchCommands(const ElbowResult& result) {
    return {outlineCommand(result), "_.zoom _e\r", "_regenall\r"};
}

std::string sketchScript(const std::array<std::string, 3>& commands) {
    std::string script;
    for (const std::string& text : commands) {
        for (const char c : text)
            if (c == '\r')
                script += "\r\n";
            else
                script += c;
    }
    return script;
}

} // namespace segmentor::cad
