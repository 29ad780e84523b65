// SPDX-License-Identifier: GPL-3.0-or-later
#include "cad/commands.h"
#include "calc/autosegments.h"
#include "calc/command.h"
#include "calc/error.h"
#include "calc/report_file.h"
#include "calc/surface.h"
#include "calc/utf8.h"
#include "cli/batch.h"
#include "cli/options.h"
#include "cli/platform.h"
#include "output/atomic_file.h"
#include "output/layouts.h"
#include "segmentor/version.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using segmentor::FileError;
using segmentor::cli::Options;
using segmentor::cli::OutputEncoding;
using segmentor::cli::StandardStream;

// Keeps what the calculation shows as output lines: the labels as "name<TAB>text" in the order they are set, and
// the report.
class CollectingDisplay final : public segmentor::CalculationDisplay {
public:
    void showSchemeLabels(std::span<const segmentor::LabelText> labels) override {
        for (const auto& label : labels)
            addLabel(label);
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

// One line on stderr; the text (the user's, the system's) is shown as escapedText shows it, so that none of its
// characters can act on the terminal.
void tell(const std::string& text) {
    segmentor::cli::writeStandardError(segmentor::escapedText(text) + "\n");
}

void complain(const std::string& text) {
    tell("segmentor-calc: " + text);
}

// The output: its bytes, and how many characters its encoding could not hold and wrote as "?".
struct Output {
    std::string bytes;
    std::size_t replaced = 0;
};

// The lines, each with its line end, in the output encoding.
Output encode(const std::vector<std::string>& lines, OutputEncoding encoding) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    if (encoding == OutputEncoding::Utf8)
        return {text, 0};
    // The report file's own encoder writes each character it cannot hold as "?": those are the question marks
    // that the text did not have.
    Output output{segmentor::encodeReportLines(lines), 0};
    output.replaced = std::size_t(std::count(output.bytes.begin(), output.bytes.end(), '?') -
                                  std::count(text.begin(), text.end(), '?'));
    return output;
}

// The three command texts run together, as the CAD program receives them one after another.
std::string joined(const std::array<std::string, 3>& commands) {
    return commands[0] + commands[1] + commands[2];
}

char separatorOf(const Options& options) {
    return options.separator ? *options.separator : segmentor::cli::localeDecimalSeparator();
}

// Runs the calculation command on fresh records and gives the whole output; throws what the calculation throws.
Output calculate(const Options& options) {
    // The report, the labels, the drawings and the commands all show the segment count that "auto" chose.
    const segmentor::ElbowTexts texts = segmentor::withAutoSegments(options.texts, separatorOf(options));
    segmentor::ElbowInput input;
    segmentor::ElbowResult result;
    CollectingDisplay display;
    segmentor::runCalculation(texts, separatorOf(options), options.title, input, result, display);
    if (options.commands)
        return {joined(segmentor::cad::BuildSketchCommands(result))};
    if (options.scriptFile)
        return {segmentor::cad::sketchScript(segmentor::cad::BuildSketchCommands(result))};
    if (options.drawingWriter) {
        // The drawings alone are developed on the surface asked for; the report's texts stay those of the diameter.
        const segmentor::DevelopedSurface surface = options.surface.value_or(segmentor::DevelopedSurface::Outside);
        const segmentor::output::DrawingInfo info{texts, segmentor::output::todayText(), segmentor::kProgramTitle,
                                                  separatorOf(options),
                                                  segmentor::surfaceNote(input, surface, separatorOf(options))};
        const segmentor::ElbowResult developed = segmentor::developedResult(input, surface);
        return {
            options.drawingWriter->bytesOf(segmentor::output::layoutFigure(options.layout, developed, input, info))};
    }
    return encode(options.labels ? display.labelLines() : display.reportLines(), options.encoding);
}

// A name in UTF-8 as a path of the system's.
std::filesystem::path pathOf(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// Writes to stdout; a failure is told on stderr with the system's reason.
int writeOutput(std::string_view bytes, OutputEncoding encoding) {
    try {
        segmentor::cli::writeStandard(StandardStream::Output, bytes, encoding);
        return 0;
    } catch (const FileError& error) {
        complain(std::string("cannot write the output: ") + error.what());
        return 1;
    }
}

int run(const Options& options) {
    Output output;
    try {
        output = calculate(options);
    } catch (const std::exception& error) {
        tell(segmentor::errorBoxText(error.what()));
        return 1;
    }
    if (const std::optional<std::string>& file = options.scriptFile ? options.scriptFile : options.drawingFile) {
        try {
            segmentor::writeFileAtomically(pathOf(*file), output.bytes);
            return 0;
        } catch (const FileError& error) {
            complain("cannot write \"" + *file + "\": " + error.what());
            return 1;
        }
    }
    const int status = writeOutput(output.bytes, options.encoding);
    if (output.replaced > 0) {
        complain(std::to_string(output.replaced) + (output.replaced == 1 ? " character" : " characters") +
                 " that code page 1251 cannot hold written as \"?\"");
    }
    return status;
}

// The progress line on a terminal, redrawn at most ten times a second once the batch proves long.
class ProgressLine {
public:
    explicit ProgressLine(std::optional<std::uint64_t> inputSize)
        : terminal_(segmentor::cli::standardErrorIsTerminal()), inputSize_(inputSize) {}

    void update(std::uint64_t rows, std::uint64_t bytesRead) {
        if (!segmentor::cli::progressWanted(terminal_, rows))
            return;
        const auto now = std::chrono::steady_clock::now();
        if (shown_ && now - drawn_ < std::chrono::milliseconds(100))
            return;
        drawn_ = now;
        shown_ = true;
        segmentor::cli::writeStandardError("\r" + segmentor::cli::progressText(rows, bytesRead, inputSize_));
    }

    // The last state, and the line ended, when the line was shown.
    void finish(std::uint64_t rows, std::uint64_t bytesRead) {
        if (shown_)
            segmentor::cli::writeStandardError("\r" + segmentor::cli::progressText(rows, bytesRead, inputSize_) + "\n");
    }

private:
    bool terminal_;
    std::optional<std::uint64_t> inputSize_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point drawn_;
};

int runBatch(const Options& options) {
    const std::string& name = *options.batchFile;
    const std::string shownName = name == "-" ? std::string("standard input") : "\"" + name + "\"";
    std::unique_ptr<segmentor::cli::Input> input;
    try {
        input = segmentor::cli::openInput(name);
    } catch (const FileError& error) {
        complain("cannot read " + shownName + ": " + error.what());
        return 1;
    }
    ProgressLine progress(input->size());
    std::uint64_t rows = 0;
    std::uint64_t bytesRead = 0;
    bool writing = false; // whether a failure is the output's
    const segmentor::cli::BatchOutput output{[&writing](std::string_view bytes) {
                                                 writing = true;
                                                 segmentor::cli::writeStandard(StandardStream::Output, bytes,
                                                                               OutputEncoding::Utf8);
                                                 writing = false;
                                             },
                                             [&](std::uint64_t done, std::uint64_t read) {
                                                 rows = done;
                                                 bytesRead = read;
                                                 progress.update(done, read);
                                             }};
    try {
        const segmentor::cli::BatchCount count = segmentor::cli::runBatch(
            *input, {separatorOf(options), options.title, options.byteOrderMark, options.surface}, output);
        progress.finish(rows, bytesRead);
        if (count.failed > 0) {
            complain(std::to_string(count.failed) + " of " + std::to_string(count.rows) + " rows failed");
            return 1;
        }
        return 0;
    } catch (const segmentor::cli::BatchInputError& error) {
        complain(shownName + ": " + error.what());
    } catch (const segmentor::cli::BatchMemoryError& error) {
        progress.finish(rows, bytesRead);
        complain(shownName + ": " + error.what());
    } catch (const FileError& error) {
        progress.finish(rows, bytesRead);
        complain((writing ? "cannot write the output: " : "cannot read " + shownName + ": ") + error.what());
    }
    return 1;
}

// Runs the command line: the arguments that follow the program name, in UTF-8 (or what the system gave as such).
int runProgram(const std::vector<std::string>& arguments) {
    segmentor::cli::prepareProcess();
    Options options;
    try {
        options = segmentor::cli::parseCommandLine(arguments);
    } catch (const segmentor::cli::UsageError& error) {
        complain(error.what());
        segmentor::cli::writeStandardError(segmentor::cli::usageText());
        return 2;
    }
    if (options.help || options.version) {
        return writeOutput(options.help ? segmentor::cli::usageText() : segmentor::cli::versionText(),
                           OutputEncoding::Utf8);
    }
    return options.batchFile ? runBatch(options) : run(options);
}

} // namespace

#ifdef _WIN32
// The arguments as the system has them, in UTF-16, so that no character is lost to the ANSI code page.
int wmain(int argc, wchar_t** argv) {
    return runProgram(segmentor::cli::programArguments(argc, argv));
}
#else
int main(int argc, char** argv) {
    return runProgram(segmentor::cli::programArguments(argc, argv));
}
#endif
