// Writes the DXF of one elbow, the half-segment template beside the sheet layout, as one process: the C++ side of
// bench/dxf.sh, which runs it against bench/dxf_ezdxf.py. Usage: segmentor-write-dxf D t R A n k FILE.
#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/parse.h"
#include "output/dxf.h"
#include "output/layouts.h"

#include <cstdio>
#include <exception>

using namespace segmentor;
using namespace segmentor::output;

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fputs("usage: segmentor-write-dxf D t R A n k FILE\n", stderr);
        return 2;
    }
    try {
        const ElbowTexts texts{argv[1], argv[2], argv[3], argv[4], argv[5], argv[6]};
        ElbowInput input;
        ElbowResult result;
        ParseElbowInput(texts, '.', input);
        ComputeHalfSegmentGeometry(input, result);
        ComputeSheetMaterial(input, result);
        const DrawingInfo info{texts, "2026-12-31", "Сегментор", '.'};
        Figure figure = HalfSegmentTemplate(result, info);
        // The sheet to the right of the template, 50 mm apart.
        const double shift = result.DevelopmentLengthMm + 50;
        Figure sheet = SheetLayout(result, input, info);
        for (Path& path : sheet.paths) {
            for (Point& p : path.points)
                p.x += shift;
            figure.paths.push_back(std::move(path));
        }
        for (Label& label : sheet.labels) {
            label.at.x += shift;
            figure.labels.push_back(std::move(label));
        }
        WriteDxf(argv[7], figure);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "segmentor-write-dxf: %s\n", error.what());
        return 1;
    }
    return 0;
}
