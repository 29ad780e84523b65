#include "cad/commands.h"
#include "calc/command.h"
#include "calc/error.h"
#include "calc/report_file.h"
#include "cli/options.h"
#include "cli/platform.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

using segmentor::cli::Options;
using segmentor::cli::OutputEncoding;

// Keeps what the calculation shows as output lines: the labels as "name<TAB>text" in the order they are set, and
// the report.
class CollectingDisplay final : public segmentor::CalculationDisplay {
public:
    void showSchemeLabels(std::span<const segmentor::LabelText> labels) override {
        for (const auto& label : labels) {
            addLabel(label);
        }
    }

    void showMassAndReport(const segmentor::LabelText& massLabel, const segmentor::ReportLines& lines) override {
        addLabel(massLabel);
        reportLines_.assign(lines.begin(), lines.end());
    }

    const std::vector<std::string>& labelLines() const { return labelLines_; }
    const std::vector<std::string>& reportLines() const { return reportLines_; }

private:
    void addLabel(const segmentor::LabelText& label) {
        labelLines_.push_back(std::string(label.name) + '\t' + label.text);
    }

    std::vector<std::string> labelLines_;
    std::vector<std::string> reportLines_;
};

// The lines, each with its line end, in the output encoding.
std::string Encode(const std::vector<std::string>& lines, OutputEncoding encoding) {
    if (encoding == OutputEncoding::Cp1251) {
        return segmentor::EncodeReportLines(lines);
    }
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// The three command texts run together, as the CAD program receives them one after another.
std::string Joined(const std::array<std::string, 3>& commands) {
    return commands[0] + commands[1] + commands[2];
}

// Runs the calculation command on fresh records and gives the whole output; throws what the calculation throws.
std::string Calculate(const Options& options) {
    const char separator = options.separator ? *options.separator : segmentor::cli::LocaleDecimalSeparator();
    segmentor::ElbowInput input;
    segmentor::ElbowResult result;
    CollectingDisplay display;
    segmentor::RunCalculation(options.texts, separator, options.title, input, result, display);
    if (options.commands) {
        return Joined(segmentor::cad::BuildSketchCommands(result));
    }
    if (options.scriptFile) {
        return segmentor::cad::SketchScript(segmentor::cad::BuildSketchCommands(result));
    }
    return Encode(options.labels ? display.labelLines() : display.reportLines(), options.encoding);
}

bool Write(std::FILE* stream, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}

// A message of the program's own (UTF-8) on stderr.
void Tell(const std::string& message) {
    segmentor::cli::WriteStandard(stderr, message, OutputEncoding::Utf8);
}

// Writes the script file; a failure is told on stderr with the system's reason.
bool WriteScript(const std::string& path, const std::string& script) {
    std::FILE* file = segmentor::cli::OpenForWriting(path);
    bool written = file != nullptr && Write(file, script);
    int reason = errno;
    if (file != nullptr && std::fclose(file) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (!written) {
        Tell("segmentor-calc: cannot write \"" + path + "\": " + std::strerror(reason) + "\n");
    }
    return written;
}

int Run(const Options& options) {
    std::string output;
    try {
        output = Calculate(options);
    } catch (const std::exception& error) {
        segmentor::cli::WriteStandard(stderr, Encode({segmentor::ErrorBoxText(error.what())}, options.encoding),
                                      options.encoding);
        return 1;
    }
    if (options.scriptFile) {
        return WriteScript(*options.scriptFile, output) ? 0 : 1;
    }
    if (!segmentor::cli::WriteStandard(stdout, output, options.encoding)) {
        Tell("segmentor-calc: cannot write the output\n");
        return 1;
    }
    return 0;
}

// Runs the command line: the arguments that follow the program name, in UTF-8.
int Main(const std::vector<std::string>& arguments) {
    segmentor::cli::PrepareStandardStreams();
    Options options;
    try {
        const std::vector<std::string_view> args(arguments.begin(), arguments.end());
        options = segmentor::cli::ParseCommandLine(args);
    } catch (const segmentor::cli::UsageError& error) {
        Tell("segmentor-calc: " + std::string(error.what()) + "\n" + segmentor::cli::UsageText());
        return 2;
    }
    if (options.help) {
        return segmentor::cli::WriteStandard(stdout, segmentor::cli::UsageText(), OutputEncoding::Utf8) ? 0 : 1;
    }
    return Run(options);
}

} // namespace

#ifdef _WIN32
// The arguments as the system has them, in UTF-16, so that no character is lost to the ANSI code page.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(segmentor::cli::Utf8FromWide(argv[i]));
    }
    return Main(arguments);
}
#else
int main(int argc, char** argv) {
    return Main(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
