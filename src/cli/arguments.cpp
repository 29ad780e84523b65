// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

#include "calc/autosegments.h"
#include "calc/utf8.h"

#include <algorithm>
#include <charconv>

namespace segmentor::cli {

namespace {

void checkUtf8(std::span<const std::string> args) {
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!isValidUtf8(args[i]))
            throw UsageError("argument " + std::to_string(i + 1) + " is not valid UTF-8: \"" + args[i] + "\"");
}

// The arguments before the first "--" as the parser reads them, last first, "--name=" split into "--name" and an
// empty value: the parser would take the next argument as the value of an empty one.
std::vector<std::string> optionArguments(std::span<const std::string> args, const std::vector<std::string>& values) {
    const auto isValueOption = [&values](std::string_view name) {
        return std::find(values.begin(), values.end(), name) != values.end();
    };
    std::vector<std::string> reversed;
    for (const std::string& arg : args) {
        if (arg.size() > 1 && arg.back() == '=' && isValueOption(std::string_view(arg).substr(0, arg.size() - 1))) {
            reversed.push_back(arg.substr(0, arg.size() - 1));
            reversed.emplace_back();
        } else {
            reversed.push_back(arg);
        }
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

// The first argument before "--" that begins with "-" and is neither an option nor an option's value.
void checkNoUnknownOption(std::span<const std::string> optionArgs, const std::vector<std::string>& unknown,
                          const std::vector<std::string>& texts) {
    const auto isUnknown = [&](const std::string& arg) {
        return arg.starts_with('-') && (std::find(unknown.begin(), unknown.end(), arg) != unknown.end() ||
                                        std::find(texts.begin(), texts.end(), arg) != texts.end());
    };
    const auto found = std::find_if(optionArgs.begin(), optionArgs.end(), isUnknown);
    if (found != optionArgs.end())
        throw UsageError("unknown option \"" + *found + "\" (put \"--\" before a text that begins with \"-\")");
}

} // namespace

ArgumentReader::ArgumentReader(bool& help, bool& version) : help_(help), version_(version) {
    app_.set_help_flag();
    app_.allow_extras();
    app_.allow_windows_style_options(false); // "/name" is a path, on Windows too
    addFlag("--help", help);
    addFlag("--version", version);
    app_.add_option("texts", texts_);
}

void ArgumentReader::addFlag(const std::string& name, bool& target) {
    app_.add_flag(name, target)->disable_flag_override();
}

const CLI::Option* ArgumentReader::addValue(const std::string& name, std::string& target) {
    valueNames_.push_back(name);
    return app_.add_option(name, target)->expected(0, 1)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

std::vector<std::string> ArgumentReader::read(std::span<const std::string> args) {
    checkUtf8(args);
    const auto end = std::find(args.begin(), args.end(), "--");
    const std::span<const std::string> optionArgs(args.begin(), end);
    try {
        std::vector<std::string> reversed = optionArguments(optionArgs, valueNames_);
        app_.parse(reversed);
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    if (help_ || version_)
        return {};
    checkNoUnknownOption(optionArgs, app_.remaining(), texts_);
    std::vector<std::string> texts = texts_;
    if (end != args.end())
        texts.insert(texts.end(), end + 1, args.end());
    return texts;
}

void storeTexts(std::span<const std::string> texts, ElbowTexts& boxes) {
    if (texts.size() != boxes.size())
        throw UsageError("expected 6 texts (D t R A n k), got " + std::to_string(texts.size()));
    std::copy(texts.begin(), texts.end(), boxes.begin());
}

std::string unknownSurfaceText(std::string_view name, std::string_view value) {
    return std::string(name) + " must be outside, mean or inside, not \"" + std::string(value) + "\"";
}

DevelopedSurface surfaceOption(std::string_view value) {
    if (const std::optional<DevelopedSurface> surface = surfaceNamed(value))
        return *surface;
    throw UsageError(unknownSurfaceText("--surface", value));
}

std::string surfaceUsage(std::size_t indent) {
    const std::string margin(indent, ' ');
    return margin + "outside  the diameter as typed (the default)\n" + margin +
           "mean     diameter - wall (plate rolled into the segment)\n" + margin +
           "inside   diameter - 2 x wall (template inside the pipe)\n";
}

std::string autoSegmentsUsage() {
    const auto degrees = [](long double value) {
        char text[32];
        char* const end = std::to_chars(text, text + sizeof text, double(value)).ptr;
        std::replace(text, end, '.', ',');
        return std::string(text, end);
    };
    std::string offered;
    for (const AutoSegmentLimit& limit : kAutoSegmentLimits)
        offered += (offered.empty() ? "" : "; ") + degrees(limit.degrees) + (limit.isDefault ? " (default)" : "");
    return "Full segments n: \"auto\" is the fewest that turn the pipe by at most " +
           degrees(defaultAutoSegmentLimitDeg()) +
           " degrees per weld,\n"
           "\"auto:LIMIT\" the fewest for at most LIMIT degrees, written with the decimal separator: any\n"
           "value above 0 up to " +
           degrees(kLargestAutoSegmentLimitDeg) + " (offered: " + offered + ").\n";
}

#ifdef _WIN32
std::vector<std::string> programArguments(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(utf8FromWide(argv[i]));
    return arguments;
}

// By hand rather than through the system's conversion, so that a lone surrogate stays a (not valid) sequence of its
// own, which the argument check then refuses, instead of becoming U+FFFD.
std::string utf8FromWide(std::wstring_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00);
        appendUtf8(bytes, code);
    }
    return bytes;
}
#else
std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

} // namespace segmentor::cli
