#include "cli/options.h"

#include "calc/utf8.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace segmentor::cli {

namespace {

// The options that take a value; "--name=" gives an empty one.
constexpr std::array<std::string_view, 7> kValueOptions{"--script",    "--dxf",   "--layout",  "--batch",
                                                        "--separator", "--title", "--encoding"};

void checkUtf8(std::span<const std::string> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!isValidUtf8(args[i])) {
            throw UsageError("argument " + std::to_string(i + 1) + " is not valid UTF-8: \"" + args[i] + "\"");
        }
    }
}

// The arguments before the first "--" as the parser reads them, last first, "--name=" split into "--name" and an
// empty value: the parser would take the next argument as the value of an empty one.
std::vector<std::string> optionArguments(std::span<const std::string> args) {
    std::vector<std::string> reversed;
    for (const std::string& arg : args) {
        if (arg.size() > 1 && arg.back() == '=' &&
            std::find(kValueOptions.begin(), kValueOptions.end(), std::string_view(arg).substr(0, arg.size() - 1)) !=
                kValueOptions.end()) {
            reversed.push_back(arg.substr(0, arg.size() - 1));
            reversed.emplace_back();
        } else {
            reversed.push_back(arg);
        }
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

char parseSeparator(std::string_view value) {
    if (value == "," || value == ".") {
        return value.front();
    }
    throw UsageError("--separator must be \",\" or \".\"");
}

// Any case, with or without "-" or "_": utf-8, UTF8, cp1251, CP-1251, windows-1251.
OutputEncoding parseEncoding(std::string_view value) {
    std::string name;
    for (const char c : value) {
        if (c != '-' && c != '_') {
            name += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        }
    }
    if (name == "utf8") {
        return OutputEncoding::Utf8;
    }
    if (name == "cp1251" || name == "windows1251") {
        return OutputEncoding::Cp1251;
    }
    throw UsageError("--encoding must be \"utf-8\" or \"cp1251\"");
}

std::string checkTitle(std::string title) {
    if (hasControlCharacter(title)) {
        throw UsageError("--title must not hold control characters: \"" + title + "\"");
    }
    return title;
}

// The first argument before "--" that begins with "-" and is neither an option nor an option's value.
void checkNoUnknownOption(std::span<const std::string> optionArgs, const std::vector<std::string>& unknown,
                          const std::vector<std::string>& texts) {
    const auto isUnknown = [&](const std::string& arg) {
        return arg.starts_with('-') && (std::find(unknown.begin(), unknown.end(), arg) != unknown.end() ||
                                        std::find(texts.begin(), texts.end(), arg) != texts.end());
    };
    const auto found = std::find_if(optionArgs.begin(), optionArgs.end(), isUnknown);
    if (found != optionArgs.end()) {
        throw UsageError("unknown option \"" + *found + "\" (put \"--\" before a text that begins with \"-\")");
    }
}

void checkOutputs(const Options& options, std::size_t textCount) {
    if (int(options.labels) + int(options.commands) + int(options.scriptFile.has_value()) +
            int(options.dxfFile.has_value()) >
        1) {
        throw UsageError("give only one of --labels, --commands, --script and --dxf");
    }
    if (options.scriptFile && options.scriptFile->empty()) {
        throw UsageError("--script needs a file name");
    }
    if (options.dxfFile && options.dxfFile->empty()) {
        throw UsageError("--dxf needs a file name");
    }
    if (!options.batchFile) {
        if (options.byteOrderMark) {
            throw UsageError("--bom goes with --batch");
        }
        return;
    }
    if (options.batchFile->empty()) {
        throw UsageError("--batch needs a file name (\"-\": standard input)");
    }
    if (options.labels || options.commands || options.scriptFile || options.dxfFile) {
        throw UsageError("--batch cannot be given with --labels, --commands, --script or --dxf");
    }
    if (options.encoding != OutputEncoding::Utf8) {
        throw UsageError("--batch writes UTF-8 only");
    }
    if (textCount != 0) {
        throw UsageError("--batch takes no texts: its rows hold them");
    }
}

output::Layout parseLayout(const std::string& name, const Options& options) {
    if (!options.dxfFile) {
        throw UsageError("--layout goes with --dxf");
    }
    if (const std::optional<output::Layout> layout = output::layoutNamed(name)) {
        return *layout;
    }
    throw UsageError("--layout must be template, sheet or both, not \"" + name + "\"");
}

void storeTexts(const std::vector<std::string>& texts, ElbowTexts& boxes) {
    if (texts.size() != boxes.size()) {
        throw UsageError("expected 6 texts (D t R A n k), got " + std::to_string(texts.size()));
    }
    std::copy(texts.begin(), texts.end(), boxes.begin());
}

} // namespace

Options parseCommandLine(std::span<const std::string> args) {
    checkUtf8(args);
    const auto end = std::find(args.begin(), args.end(), "--");
    const std::span<const std::string> optionArgs(args.begin(), end);

    Options options;
    std::string script, dxf, layout, batch, separator, title, encoding;
    std::vector<std::string> texts;
    CLI::App app;
    app.set_help_flag();
    app.allow_extras();
    app.allow_windows_style_options(false); // "/name" is a path, on Windows too
    app.add_flag("--help", options.help)->disable_flag_override();
    app.add_flag("--version", options.version)->disable_flag_override();
    app.add_flag("--labels", options.labels)->disable_flag_override();
    app.add_flag("--commands", options.commands)->disable_flag_override();
    app.add_flag("--bom", options.byteOrderMark)->disable_flag_override();
    const auto value = [&app](std::string_view name, std::string& target) {
        return app.add_option(std::string(name), target)
            ->expected(0, 1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    CLI::Option* const scriptOption = value("--script", script);
    CLI::Option* const dxfOption = value("--dxf", dxf);
    CLI::Option* const layoutOption = value("--layout", layout);
    CLI::Option* const batchOption = value("--batch", batch);
    CLI::Option* const separatorOption = value("--separator", separator);
    CLI::Option* const titleOption = value("--title", title);
    CLI::Option* const encodingOption = value("--encoding", encoding);
    app.add_option("texts", texts);
    try {
        std::vector<std::string> reversed = optionArguments(optionArgs);
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    if (options.help || options.version) {
        return options;
    }
    checkNoUnknownOption(optionArgs, app.remaining(), texts);
    if (end != args.end()) {
        texts.insert(texts.end(), end + 1, args.end());
    }
    if (*scriptOption) {
        options.scriptFile = script;
    }
    if (*dxfOption) {
        options.dxfFile = dxf;
    }
    if (*layoutOption) {
        options.layout = parseLayout(layout, options);
    }
    if (*batchOption) {
        options.batchFile = batch;
    }
    if (*separatorOption) {
        options.separator = parseSeparator(separator);
    }
    if (*titleOption) {
        options.title = checkTitle(title);
    }
    if (*encodingOption) {
        options.encoding = parseEncoding(encoding);
    }
    checkOutputs(options, texts.size());
    if (!options.batchFile) {
        storeTexts(texts, options.texts);
    }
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
           "  --script FILE      write those texts to FILE as a CAD script (one input a line, CR LF)\n"
           "  --dxf FILE         write the drawings at 1:1 in millimetres to FILE as DXF, on the\n"
           "                     layers CUT (outlines), MARK (marking lines) and TEXT (labels)\n"
           "  --layout=template|sheet|both\n"
           "                     with --dxf: the half-segment template with its marking lines and\n"
           "                     title block (default), the sheet with the two half-segments nested\n"
           "                     one cut allowance apart, or both, the sheet under the template\n"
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
           "\n"
           "Batch input: UTF-8 CSV whose first line is the header\n"
           "  diameter_mm;wall_mm;radius_mm;angle_deg;segments;allowance_mm\n"
           "with \";\" or \",\" between the fields, as the header has it, and RFC 4180 quoting within\n"
           "a line (a decimal comma in a comma-separated file is quoted: \"1,5\"); a line break always\n"
           "ends the row. Each row's six texts are read as the input boxes read them, with the decimal\n"
           "separator of --separator.\n"
           "Batch output: UTF-8 CSV with LF line ends and the input's field separator, a header line,\n"
           "then for each input line one row: the six texts as given, development_length_mm,\n"
           "marking_step_mm, ordinate_0_mm (the long side) ... ordinate_12_mm (the short side),\n"
           "sheet_width_mm, sheet_mass_kg, sheets_per_section, section_mass_kg and error: the\n"
           "numbers as the shortest decimal text that reads back as the same 8-byte value, with the\n"
           "decimal separator of --separator (quoted where it is the field separator), or empty and\n"
           "the row's message in error (an empty line is such a row). A text that a spreadsheet\n"
           "would take for a formula is written after an apostrophe. A long batch shows its\n"
           "progress on a terminal.\n"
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
