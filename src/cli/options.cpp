#include "cli/options.h"

#include <vector>

namespace segmentor::cli {

namespace {

// The value of "--name=value" when `arg` starts with `prefix` ("--name=").
std::optional<std::string_view> OptionValue(std::string_view arg, std::string_view prefix) {
    if (!arg.starts_with(prefix)) {
        return std::nullopt;
    }
    return arg.substr(prefix.size());
}

char ParseSeparator(std::string_view value) {
    if (value == "," || value == ".") {
        return value.front();
    }
    throw UsageError("--separator must be \",\" or \".\"");
}

OutputEncoding ParseEncoding(std::string_view value) {
    if (value == "utf-8") {
        return OutputEncoding::Utf8;
    }
    if (value == "cp1251") {
        return OutputEncoding::Cp1251;
    }
    throw UsageError("--encoding must be \"utf-8\" or \"cp1251\"");
}

void ApplyOption(std::string_view arg, Options& options) {
    if (arg == "--help") {
        options.help = true;
    } else if (arg == "--labels") {
        options.labels = true;
    } else if (arg == "--commands") {
        options.commands = true;
    } else if (const auto file = OptionValue(arg, "--script=")) {
        options.scriptFile = std::string(*file);
    } else if (const auto separator = OptionValue(arg, "--separator=")) {
        options.separator = ParseSeparator(*separator);
    } else if (const auto title = OptionValue(arg, "--title=")) {
        options.title = *title;
    } else if (const auto encoding = OptionValue(arg, "--encoding=")) {
        options.encoding = ParseEncoding(*encoding);
    } else {
        throw UsageError("unknown option \"" + std::string(arg) +
                         "\" (put \"--\" before a text that begins with \"-\")");
    }
}

void CheckOneOutput(const Options& options) {
    if (int(options.labels) + int(options.commands) + int(options.scriptFile.has_value()) > 1) {
        throw UsageError("give only one of --labels, --commands and --script");
    }
    if (options.scriptFile && options.scriptFile->empty()) {
        throw UsageError("--script needs a file name");
    }
}

void StoreTexts(const std::vector<std::string_view>& texts, ElbowTexts& boxes) {
    if (texts.size() != boxes.size()) {
        throw UsageError("expected 6 texts (D t R A n k), got " + std::to_string(texts.size()));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = texts[i];
    }
}

} // namespace

Options ParseCommandLine(std::span<const std::string_view> args) {
    Options options;
    std::vector<std::string_view> texts;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || !arg.starts_with('-')) {
            texts.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--script") {
            if (i + 1 == args.size()) {
                throw UsageError("--script needs a file name");
            }
            options.scriptFile = std::string(args[++i]);
        } else {
            ApplyOption(arg, options);
        }
        if (options.help) {
            return options;
        }
    }
    CheckOneOutput(options);
    StoreTexts(texts, options.texts);
    return options;
}

std::string UsageText() {
    return "Usage: segmentor-calc [OPTION]... [--] D t R A n k\n"
           "Calculates a welded segmented pipe elbow and prints its 32-line report.\n"
           "\n"
           "  D t R A n k        the six input texts, taken exactly as given (UTF-8): pipe diameter,\n"
           "                     wall thickness, bend radius, bend angle, full segments, cut allowance\n"
           "  --separator=,|.    decimal separator (default: the one of the user's locale)\n"
           "  --title=TEXT       report line 2 (default: \"Сегментор\")\n"
           "  --labels           print the 34 scheme labels instead, one \"name<TAB>text\" a line\n"
           "  --commands         print the CAD command texts that draw the development outline at\n"
           "                     full scale instead, exactly as sent (inputs ended by CR)\n"
           "  --script FILE      write those texts to FILE as a CAD script (one input a line, CR LF)\n"
           "  --encoding=utf-8|cp1251\n"
           "                     output encoding (default utf-8, LF line ends); cp1251 writes\n"
           "                     CR LF line ends, byte for byte a saved report file\n"
           "  --help             print this text and exit\n"
           "  --                 end of the options; a text beginning with \"-\" must follow it\n"
           "\n"
           "Exit status: 0 done, 1 calculation error (message on stderr), 2 usage error.\n";
}

} // namespace segmentor::cli
