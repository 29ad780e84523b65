// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include "calc/utf8.h"

#include <algorithm>
#include <array>
#include <vector>

namespace segmentor::cli {

namespace {

// The options of the drawing files, one for each row of the table of formats: "--dxf", "--svg".
std::vector<std::string> drawingOptions() {
    std::vector<std::string> names;
    for (const output::Writer& writer : output::writers())
        names.push_back("--" + std::string(writer.name));
    return names;
}

// The names one after another: "a, b and c" (with `last` "and").
std::string listed(const std::vector<std::string>& names, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? "" : i + 1 == names.size() ? " " + std::string(last) + " " : ", ";
        text += names[i];
    }
    return text;
}

// The output options, of which one at most is given: "--labels", "--commands", "--script" and the drawing files'.
std::vector<std::string> outputOptions() {
    std::vector<std::string> names{"--labels", "--commands", "--script"};
    for (std::string& name : drawingOptions())
        names.push_back(std::move(name));
    return names;
}

char parseSeparator(std::string_view value) {
    if (value == "," || value == ".")
        return value.front();
    throw UsageError("--separator must be \",\" or \".\"");
}

// Any case, with or without "-" or "_": utf-8, UTF8, cp1251, CP-1251, windows-1251.
OutputEncoding parseEncoding(std::string_view value) {
    std::string name;
    for (const char c : value)
        if (c != '-' && c != '_')
            name += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (name == "utf8")
        return OutputEncoding::Utf8;
    if (name == "cp1251" || name == "windows1251")
        return OutputEncoding::Cp1251;
    throw UsageError("--encoding must be \"utf-8\" or \"cp1251\"");
}

std::string checkTitle(std::string title) {
    if (hasControlCharacter(title))
        throw UsageError("--title must not hold control characters: \"" + title + "\"");
    return title;
}

// `outputs`: how many of the output options were given.
void checkOutputs(const Options& options, int outputs, std::size_t textCount) {
    if (outputs > 1)
        throw UsageError("give only one of " + listed(outputOptions(), "and"));
    if (options.scriptFile && options.scriptFile->empty())
        throw UsageError("--script needs a file name");
    if (options.drawingFile && options.drawingFile->empty())
        throw UsageError("--" + std::string(options.drawingWriter->name) + " needs a file name");
    if (!options.batchFile) {
        if (options.byteOrderMark)
            throw UsageError("--bom goes with --batch");
        return;
    }
    if (options.batchFile->empty())
        throw UsageError("--batch needs a file name (\"-\": standard input)");
    if (options.labels || options.commands || options.scriptFile || options.drawingFile)
        throw UsageError("--batch cannot be given with " + listed(outputOptions(), "or"));
    if (options.encoding != OutputEncoding::Utf8)
        throw UsageError("--batch writes UTF-8 only");
    if (textCount != 0)
        throw UsageError("--batch takes no texts: its rows hold them");
}

output::Layout parseLayout(const std::string& name, const Options& options) {
    if (!options.drawingFile)
        throw UsageError("--layout goes with " + listed(drawingOptions(), "or"));
    if (const std::optional<output::Layout> layout = output::layoutNamed(name))
        return *layout;
    throw UsageError("--layout must be " + output::layoutNamesText(", ", " or ") + ", not \"" + name + "\"");
}

// A format's name as the usage text writes it: "DXF".
std::string upperCase(std::string_view name) {
    std::string upper;
    for (const char c : name)
        upper += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return upper;
}

// The usage lines of the drawing files: the first format's in full, each other's as "the same as ...".
std::string drawingUsage() {
    std::string text;
    for (const output::Writer& writer : output::writers()) {
        std::string option = "  --" + std::string(writer.name) + " FILE";
        option.resize(std::max<std::size_t>(option.size() + 1, 21), ' ');
        text +=
            option + (text.empty() ? "write the drawings at 1:1 in millimetres to FILE as " + upperCase(writer.name) +
                                         ", on the\n"
                                         "                     layers CUT (outlines), MARK (marking lines) and "
                                         "TEXT (labels)\n"
                                   : "the same as " + upperCase(writer.name) + "\n");
    }
    return text;
}

} // namespace

Options parseCommandLine(std::span<const std::string> args) {
    Options options;
    std::string script, layout, surface, batch, separator, title, encoding;
    std::vector<std::string> drawings(output::writers().size()); // the values of --dxf, --svg
    ArgumentReader reader(options.help, options.version);
    reader.addFlag("--labels", options.labels);
    reader.addFlag("--commands", options.commands);
    reader.addFlag("--bom", options.byteOrderMark);
    const CLI::Option* const scriptOption = reader.addValue("--script", script);
    std::vector<const CLI::Option*> drawingOptionsRead;
    for (const std::string& name : drawingOptions())
        drawingOptionsRead.push_back(reader.addValue(name, drawings[drawingOptionsRead.size()]));
    const CLI::Option* const layoutOption = reader.addValue("--layout", layout);
    const CLI::Option* const surfaceOptionRead = reader.addValue("--surface", surface);
    const CLI::Option* const batchOption = reader.addValue("--batch", batch);
    const CLI::Option* const separatorOption = reader.addValue("--separator", separator);
    const CLI::Option* const titleOption = reader.addValue("--title", title);
    const CLI::Option* const encodingOption = reader.addValue("--encoding", encoding);
    const std::vector<std::string> texts = reader.read(args);
    if (options.help || options.version)
        return options;
    // Counted as they are read: of two drawing files the options keep one.
    int outputsGiven = int(options.labels) + int(options.commands) + int(bool(*scriptOption));
    if (*scriptOption)
        options.scriptFile = script;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        if (*drawingOptionsRead[i]) {
            outputsGiven += 1;
            options.drawingFile = drawings[i];
            options.drawingWriter = &output::writers()[i];
        }
    }
    if (*layoutOption)
        options.layout = parseLayout(layout, options);
    if (*surfaceOptionRead)
        options.surface = surfaceOption(surface);
    if (*batchOption)
        options.batchFile = batch;
    if (*separatorOption)
        options.separator = parseSeparator(separator);
    if (*titleOption)
        options.title = checkTitle(title);
    if (*encodingOption)
        options.encoding = parseEncoding(encoding);
    checkOutputs(options, outputsGiven, texts.size());
    if (!options.batchFile)
        storeTexts(texts, options.texts);
    return options;
}

std::string usageText() {
    return "Usage: segmentor-calc [OPTION]... [--] D t R A n k\n"
           "       segmentor-calc [OPTION]... --batch FILE|- [--bom]\n"
           "Calculates a welded segmented pipe elbow and prints its 32-line report.\n"
           "\n"
           "  D t R A n k        the six input texts, taken exactly as given (UTF-8): pipe diameter,\n"
           "                     wall thickness, bend radius, bend angle, full segments, cut allowance\n"
           "  --separator=,|.    decimal separator (default: the one of the user's locale)\n"
           "  --title=TEXT       report line 2 (default: \"" +
           std::string(kProgramTitle) +
           "\"); no control characters\n"
           "  --labels           print the 34 scheme labels instead, one \"name<TAB>text\" a line\n"
           "  --commands         print the CAD command texts that draw the development outline at\n"
           "                     full scale instead, exactly as sent (inputs ended by CR)\n"
           "  --script FILE      write those texts to FILE as a CAD script (one input a line, CR LF)\n" +
           drawingUsage() + "  --layout=" + output::layoutNamesText("|", "|") +
           "\n"
           "                     which drawings the file of " +
           listed(drawingOptions(), "or") +
           " holds: the half-segment\n"
           "                     template with its marking lines and title block (default), the\n"
           "                     sheet with the two half-segments nested one cut allowance apart,\n"
           "                     both, the sheet under the template, or the assembled elbow from\n"
           "                     the side with its welds and the lengths to check before cutting\n"
           "  --surface=outside|mean|inside\n"
           "                     the surface whose development the drawing file and the batch's\n"
           "                     numbers show; the report, --labels, --commands and --script\n"
           "                     keep the diameter as typed:\n" +
           surfaceUsage(21) +
           "  --encoding=utf-8|cp1251\n"
           "                     output encoding (default utf-8, LF line ends); cp1251 writes\n"
           "                     CR LF line ends, byte for byte a saved report file; any case and\n"
           "                     spelling (UTF8, windows-1251); characters that code page 1251\n"
           "                     cannot hold are written as \"?\" and counted on stderr\n"
           "  --batch FILE|-     calculate every row of the CSV file FILE (\"-\": standard input)\n"
           "                     and print one CSV row of results for each (see below)\n"
           "  --bom              with --batch: begin the output with a UTF-8 byte-order mark, by\n"
           "                     which a spreadsheet knows the file for UTF-8\n"
           "  --help             print this text and exit\n"
           "  --version          print the version and exit\n"
           "  --                 end of the options; a text beginning with \"-\" must follow it\n"
           "Every option takes its value as --name=VALUE or as --name VALUE.\n"
           "\n" +
           autoSegmentsUsage() +
           "\n"
           "Batch input: UTF-8 CSV whose first line is the header\n"
           "  diameter_mm;wall_mm;radius_mm;angle_deg;segments;allowance_mm[;surface]\n"
           "with \";\" or \",\" between the fields, as the header has it, and RFC 4180 quoting within\n"
           "a line (a decimal comma in a comma-separated file is quoted: \"1,5\"); a line break always\n"
           "ends the row, which has as many fields as the header. Each row's six texts are read as the\n"
           "input boxes read them, with the decimal separator of --separator, its segments \"auto\" too;\n"
           "its surface (outside, mean or inside; empty or no such column: that of --surface) is the\n"
           "one its numbers are developed on.\n"
           "Batch output: UTF-8 CSV with LF line ends and the input's field separator, a header line,\n"
           "then for each input line one row: the six texts as given, surface (the surface used, only\n"
           "where the input has the column or --surface is given), segments_used (the full segments\n"
           "calculated with: the count \"auto\" chose, empty where the text stands for none),\n"
           "development_length_mm, marking_step_mm, ordinate_0_mm (the long side) ... ordinate_12_mm\n"
           "(the short side), sheet_width_mm, sheet_mass_kg, sheets_per_section, section_mass_kg and\n"
           "error: the numbers as the shortest decimal text that reads back as the same 8-byte value,\n"
           "with the decimal separator of --separator (quoted where it is the field separator), or\n"
           "empty and the row's message in error (an empty line is such a row). A text that a\n"
           "spreadsheet would take for a formula is written after an apostrophe. A long batch shows\n"
           "its progress on a terminal.\n"
           "\n"
           "Messages on stderr are in the locale's encoding (UTF-8 unless it names another), control\n"
           "characters in them written as \\xNN.\n"
           "Exit status: 0 done, 1 calculation error, failed batch row or failed output (message on\n"
           "stderr), 2 usage error.\n";
}

std::string versionText() {
    return version::versionText("segmentor-calc");
}

} // namespace segmentor::cli
