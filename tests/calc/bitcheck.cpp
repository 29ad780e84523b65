// SPDX-License-Identifier: GPL-3.0-or-later
// The stored bits of a few thousand calculations, checked against a data file written once by the Linux build, so
// that every platform's build is held to the same bits:
//
//   bitcheck FILE            runs the calculation command on the inputs of every line of FILE and compares
//   bitcheck --write FILE    writes FILE afresh from the inputs built in below
//
// A line holds, separated by tabs: the six input texts; "ok" or the message the command ended with; the bits of every
// real of ElbowInput and ElbowResult as the command left them (both zero before it), each as 16 hexadecimal digits;
// a hash of the label and report texts and one of the outline's points ("-" when the command failed). Lines that
// begin with "#" are comments.

#include "calc/command.h"
#include "calc/elbow.h"
#include "calc/error.h"
#include "calc/outline.h"
#include "calc/parse.h"
#include "calc/report.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace segmentor;

namespace {

constexpr char kSeparator = ',';
constexpr const char* kMainTitle = "Сегментор - [Участок 1]";

// The reals of the two records by name, in declaration order.
std::vector<std::pair<std::string, double>> realsOf(const ElbowInput& in, const ElbowResult& r) {
    std::vector<std::pair<std::string, double>> f = {
        {"WallThicknessMm", in.WallThicknessMm},
        {"BendAngleDeg", in.BendAngleDeg},
        {"CutAllowanceMm", in.CutAllowanceMm},
        {"SheetMassKg", r.SheetMassKg},
        {"HalfSegmentAngleDeg", r.HalfSegmentAngleDeg},
        {"LongSideMm", r.LongSideMm},
        {"ShortSideMm", r.ShortSideMm},
        {"DevelopmentLengthMm", r.DevelopmentLengthMm},
    };
    const auto add = [&f](const char* name, const auto& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            f.emplace_back(std::string(name) + "[" + std::to_string(i) + "]", values[i]);
    };
    add("MarkingOrdinates", r.MarkingOrdinates);
    add("SineIncrementsMm", r.SineIncrementsMm);
    f.emplace_back("OrdinateSpanMm", r.OrdinateSpanMm);
    add("OrdinateDropsMm", r.OrdinateDropsMm);
    return f;
}

// 64-bit FNV-1a.
class Hash {
public:
    void add(const void* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= static_cast<const unsigned char*>(data)[i];
            value_ *= 0x100000001b3u;
        }
    }
    void add(const std::string& text, const char* end) {
        add(text.data(), text.size());
        add(end, std::char_traits<char>::length(end));
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325u;
};

class HashingDisplay : public CalculationDisplay {
public:
    Hash texts;
    void showSchemeLabels(std::span<const LabelText> labels) override {
        for (const LabelText& l : labels)
            texts.add(l.text, "\n");
    }
    void showMassAndReport(const LabelText& massLabel, const ReportLines& lines) override {
        texts.add(massLabel.text, "\n");
        for (const std::string& l : lines)
            texts.add(l, "\r\n");
    }
};

std::string hex(std::uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// The fields of a line after the six texts, for one calculation from zeroed records.
std::vector<std::string> outcomeOf(const ElbowTexts& texts) {
    ElbowInput in;
    ElbowResult res;
    HashingDisplay display;
    std::string status = "ok";
    Hash outline;
    try {
        runCalculation(texts, kSeparator, kMainTitle, in, res, display);
        for (const OutlinePoint& p : developmentOutline(res))
            for (const long double v : {p.x, p.y})
                outline.add(&v, 10); // the 80 bits of the extended value
    } catch (const CalcError& e) {
        status = e.what();
    }
    std::vector<std::string> fields{status};
    for (const auto& [name, value] : realsOf(in, res))
        fields.push_back(hex(std::bit_cast<std::uint64_t>(value)));
    fields.push_back(status == "ok" ? hex(display.texts.value()) : "-");
    fields.push_back(status == "ok" ? hex(outline.value()) : "-");
    return fields;
}

std::vector<std::string> fieldNames() {
    std::vector<std::string> names{"outcome"};
    for (const auto& [name, value] : realsOf({}, {}))
        names.push_back(name);
    names.push_back("texts hash");
    names.push_back("outline hash");
    return names;
}

// ---------------------------------------------------------------------------------------------------------------
// The inputs written into the file

const std::vector<std::string> kDiameters = {"100", "200", "300", "400",  "500", "600",
                                             "700", "800", "900", "1000", "2000"};
const std::vector<std::string> kThicknesses = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "12", "16", "20"};
const std::vector<std::string> kRadii = {"100", "200", "300", "400", "500", "600", "1000", "2000", "3000"};
const std::vector<std::string> kAngles = {"5",   "15",  "30",  "45",  "60",  "75", "90",
                                          "105", "120", "135", "150", "165", "180"};
const std::vector<std::string> kAllowances = {"1", "3", "5", "10"};

// The default inputs and the cases at the edges: a half-segment angle of 90 degrees, a radius below half the
// diameter, negative values, every fault, huge and tiny values and the text forms the boxes accept.
std::vector<ElbowTexts> edgeCases() {
    return {
        kDefaultElbowTexts,
        {"100", "1", "1000", "45", "0", "3"},
        {"101", "1", "1000", "90", "1", "3"},
        {"100", "1", "30", "90", "1", "3"},
        {"100", "1", "0", "90", "1", "3"},
        {"100", "1", "1000", "0", "1", "3"},
        {"100", "1", "1000", "180", "0", "3"},
        {"100", "1", "1000", "360", "1", "3"},
        {"100", "1", "1000", "540", "2", "3"},
        {"100", "1", "1000", "-180", "0", "3"},
        {"1000", "5", "1500", "90", "2", "3"},
        {"1000", "1", "1000", "90", "1", "3"},
        {"100", "1", "1000", "90", "0", "3"},
        {"100", "1", "1000", "90", "1", "0"},
        {"100", "0", "1000", "90", "1", "3"},
        {"100", "1", "1000", "90", "-2", "3"},
        {"-100", "1", "1000", "90", "1", "3"},
        {"100", "1", "1000", "-90", "1", "3"},
        {"100", "1", "1000", "90", "-3", "3"},
        {"100", "1", "-1000", "90", "1", "3"},
        {"100", "-1", "1000", "90", "1", "3"},
        {"100", "1", "1000", "90", "1", "-1000"},
        {"2147483647", "1", "2147483647", "90", "1", "3"},
        {"-2147483648", "1", "-2147483648", "60", "1", "3"},
        {"100", "1", "1000", "90", "1073741823", "3"},
        {"100", "1", "1000", "90", "-2147483648", "3"},
        {"0", "1", "1000", "90", "1", "3"},
        {"0", "1", "1000", "0", "1", "3"},
        {"100", "1", "1000", "90", "-1", "3"},
        {"100", "1", "1000", "-5", "-1", "3"},
        {"100", "1", "1000", "0", "-1", "3"},
        {"0", "1", "1000", "90", "-1", "3"},
        {"100", "1", "1000", "2,08e21", "1", "3"},
        {"100", "1", "1000", "2,12e21", "1", "3"},
        {"100", "1", "1000", "1e22", "1", "3"},
        {"100", "1", "1000", "-1e22", "1", "3"},
        {"100", "1", "1000", "1,7e308", "0", "3"},
        {"100", "1", "1000", "1e-320", "1", "3"},
        {"100", "1e308", "1000", "90", "1", "3"},
        {"100", "-1e308", "1000", "90", "1", "3"},
        {"100", "1e20", "1000", "90", "1", "1e300"},
        {"100", "1e300", "1000", "90", "1", "3"},
        {"100", "1e-5000", "1000", "-1e-5000", "1", "1e-5000"},
        {"100", "1", "1000", "90", "1", "2,5e-324"},
        {"100", "1e309", "1000", "90", "1", "3"},
        {"100", "1", "1000", "-2e308", "1", "3"},
        {"100", "1", "1000", "90", "1", "1,5e400"},
        {"100", "1e5000", "1000", "90", "1", "3"},
        {"abc", "1", "1000", "90", "1", "3"},
        {"", "1", "1000", "90", "1", "3"},
        {"100", "", "1000", "90", "1", "3"},
        {"100", "2.5", "1000", "90", "1", "3"},
        {"2,5", "1", "1000", "90", "1", "3"},
        {"100 ", "1", "1000", "90", "1", "3"},
        {"100", "1", "1 000", "90", "1", "3"},
        {"100", "1", "1000", "abc", "1", "3"},
        {"100", "1", "1000", "90", ",", "3"},
        {"100", "1", "1000", "90", "1", ""},
        {" $64", " 1,50 ", "0x3E8", "1e3", "-0X1", ","},
        {"$64", "1,5", "0x3E8", "9,0e", "x1", "3,"},
        {"100", ",", "1000", "90", "1", "3"},
        {"325", "1,5", "600", "75", "6", "0,1"},
        {"700", "1,5", "2000", "30", "8", "0,1"},
        {"219", "7,5", "457", "37,3", "4", "2,5"},
        {"630", "1", "700", "150", "0", "3"},
        {"101", "1,00000000000000000000000001", "1000", "12345678901234567890123e-21", "3", "0,1e-2"},
        {"100", "0,99999999999999999999", "1000", "89,999999999999999999", "1", "3"},
    };
}

// Half-segment angles from 0 to 90 degrees in steps of 0.05 (bend angle A over two, n = 0), and 90 itself, with
// the pick lists' other values in turn.
std::vector<ElbowTexts> angleSweep() {
    std::vector<ElbowTexts> rows;
    for (int k = 0; k <= 1800; ++k) {
        char angle[16];
        std::snprintf(angle, sizeof angle, "%d,%d", k / 10, k % 10);
        rows.push_back({kDiameters[k % kDiameters.size()], kThicknesses[k % kThicknesses.size()],
                        kRadii[k % kRadii.size()], angle, "0", kAllowances[k % kAllowances.size()]});
    }
    return rows;
}

// Odd diameters, whose half is not an integer, with every bend angle of the pick list.
std::vector<ElbowTexts> oddDiameters() {
    std::vector<ElbowTexts> rows;
    std::size_t i = 0;
    for (const char* d : {"1", "3", "57", "101", "159", "219", "325", "377", "529", "1021", "1999", "2147483647"})
        for (const std::string& a : kAngles)
            for (const char* n : {"0", "1", "3"}) {
                ++i;
                rows.push_back({d, kThicknesses[i % kThicknesses.size()], kRadii[i % kRadii.size()], a, n,
                                kAllowances[i % kAllowances.size()]});
            }
    return rows;
}

// Random inputs with fractional angles, thicknesses and allowances; the generator's own output, written as
// integers, so the texts are the same on every library.
std::vector<ElbowTexts> randomInputs() {
    std::mt19937_64 random(20261231u);
    const auto below = [&random](std::uint64_t n) { return random() % n; };
    std::vector<ElbowTexts> rows;
    for (int i = 0; i < 500; ++i) {
        char t[32], a[32], k[32];
        std::snprintf(t, sizeof t, "%u,%u", unsigned(below(40)), unsigned(below(10)));
        std::snprintf(a, sizeof a, "%u,%03u", unsigned(below(180)), unsigned(below(1000)));
        std::snprintf(k, sizeof k, "%u,%u", unsigned(below(10)), unsigned(below(10)));
        rows.push_back(
            {std::to_string(1 + below(3000)), t, std::to_string(below(5000)), a, std::to_string(below(21)), k});
    }
    return rows;
}

std::vector<ElbowTexts> allInputs() {
    std::vector<ElbowTexts> rows;
    for (const auto& part : {edgeCases(), angleSweep(), oddDiameters(), randomInputs()})
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

// ---------------------------------------------------------------------------------------------------------------
// The file

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

std::string join(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\t" : "") + fields[i];
    return line;
}

int write(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        return 2;
    }
    std::vector<std::string> header{"diameter", "thickness", "radius", "angle", "segments", "allowance"};
    for (const std::string& name : fieldNames())
        header.push_back(name);
    out << "# Written by bitcheck --write; the bits every build of the calculation must store.\n";
    out << "# " << join(header) << "\n";
    const std::vector<ElbowTexts> inputs = allInputs();
    for (const ElbowTexts& texts : inputs) {
        std::vector<std::string> fields(texts.begin(), texts.end());
        for (std::string& f : outcomeOf(texts))
            fields.push_back(std::move(f));
        out << join(fields) << "\n";
    }
    std::cout << inputs.size() << " lines written to " << path << "\n";
    return out ? 0 : 2;
}

int check(const std::string& path) {
    // Under Wine a Unix path, as CMake gives it, opens as it is.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        return 2;
    }
    const std::vector<std::string> names = fieldNames();
    std::size_t lineNumber = 0, checked = 0, differing = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const std::vector<std::string> fields = split(line);
        if (fields.size() != 6 + names.size()) {
            std::cerr << path << ":" << lineNumber << ": " << fields.size() << " fields, not " << 6 + names.size()
                      << "\n";
            return 2;
        }
        ElbowTexts texts;
        std::copy(fields.begin(), fields.begin() + 6, texts.begin());
        const std::vector<std::string> actual = outcomeOf(texts);
        ++checked;
        std::string report;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (actual[i] != fields[6 + i])
                report += "  " + names[i] + ": " + actual[i] + ", expected " + fields[6 + i] + "\n";
        if (!report.empty()) {
            ++differing;
            std::cout << path << ":" << lineNumber << ": " << join({fields.begin(), fields.begin() + 6}) << "\n"
                      << report;
        }
    }
    std::cout << checked << " calculations checked, " << differing << " differ\n";
    return checked > 0 && differing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--write")
        return write(args[1]);
    if (args.size() == 1)
        return check(args[0]);
    std::cerr << "usage: bitcheck FILE | bitcheck --write FILE\n";
    return 2;
}
