#include "cli/batch.h"

#include "calc/command.h"
#include "calc/error.h"
#include "calc/geometry.h"
#include "calc/material.h"
#include "cli/text.h"

#include <charconv>
#include <exception>

namespace segmentor::cli {

const std::vector<std::string_view> kBatchInputColumns{"diameter_mm", "wall_mm",  "radius_mm",
                                                       "angle_deg",   "segments", "allowance_mm"};

namespace {

constexpr std::size_t kOrdinateCount = std::tuple_size_v<decltype(ElbowResult::MarkingOrdinates)>;

std::vector<std::string_view> outputColumns() {
    static const std::vector<std::string> ordinates = [] {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < kOrdinateCount; ++i) {
            names.push_back("ordinate_" + std::to_string(i) + "_mm");
        }
        return names;
    }();
    std::vector<std::string_view> columns = kBatchInputColumns;
    columns.insert(columns.end(), {"development_length_mm", "marking_step_mm"});
    columns.insert(columns.end(), ordinates.begin(), ordinates.end());
    columns.insert(columns.end(),
                   {"sheet_width_mm", "sheet_mass_kg", "sheets_per_section", "section_mass_kg", "error"});
    return columns;
}

std::string joined(const std::vector<std::string_view>& names, char separator) {
    std::string line;
    for (const std::string_view name : names) {
        if (!line.empty()) {
            line += separator;
        }
        line += name;
    }
    return line;
}

// RFC 4180: a field that holds the separator, a quote or a line break goes in quotes, its quotes doubled.
void appendField(std::string& line, std::string_view field, char separator) {
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    if (field.find_first_of(special) == std::string_view::npos) {
        line += field;
        return;
    }
    line += '"';
    for (const char c : field) {
        line += c;
        if (c == '"') {
            line += '"';
        }
    }
    line += '"';
}

template <class Number> void appendNumber(std::string& line, Number value) {
    char text[32];
    line.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Why the record cannot be calculated, or empty when it can be.
std::string recordProblem(const CsvRecord& record) {
    if (record.tooLong) {
        return "the row is longer than " + std::to_string(kMaxCsvRecordBytes) + " bytes";
    }
    if (record.unterminated) {
        return "the input ends inside a quoted field";
    }
    if (record.fields.size() != kBatchInputColumns.size()) {
        return "expected 6 fields, got " + std::to_string(record.fields.size());
    }
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        if (!isValidUtf8(record.fields[i])) {
            return std::string(kBatchInputColumns[i]) + " is not valid UTF-8";
        }
        if (hasControlCharacter(record.fields[i])) {
            return std::string(kBatchInputColumns[i]) + " must not hold control characters";
        }
    }
    return {};
}

// The result columns, each found in the records that the calculation filled, every value not stored there rounded
// to an 8-byte real.
void appendResults(std::string& line, const ElbowInput& input, const ElbowResult& result, char separator) {
    const auto number = [&line, separator](auto value) {
        appendNumber(line, value);
        line += separator;
    };
    number(result.DevelopmentLengthMm);
    number(double(markingStepMm(result)));
    for (const double ordinate : result.MarkingOrdinates) {
        number(ordinate);
    }
    number(double(SheetWidthMm(input, result)));
    number(result.SheetMassKg);
    number(SheetsPerSection(input));
    number(double(SectionMassKg(input, result)));
}

// One output row: the texts as given, then the results or, for a row that failed, empty columns and its message.
// False when the row failed.
bool appendRow(std::string& out, const CsvRecord& record, char decimalSeparator, const std::string& mainTitle,
               char separator) {
    for (std::size_t i = 0; i < kBatchInputColumns.size(); ++i) {
        appendField(out, escaped(i < record.fields.size() ? record.fields[i] : std::string()), separator);
        out += separator;
    }
    std::string message = recordProblem(record);
    if (message.empty()) {
        ElbowTexts texts;
        std::copy(record.fields.begin(), record.fields.end(), texts.begin());
        ElbowInput input;
        ElbowResult result;
        NoDisplay display;
        try {
            runCalculation(texts, decimalSeparator, mainTitle, input, result, display);
            appendResults(out, input, result, separator);
            out += '\n';
            return true;
        } catch (const std::exception& error) {
            message = errorBoxText(error.what());
        }
    }
    out.append(kBatchOutputColumns.size() - kBatchInputColumns.size() - 1, separator);
    appendField(out, escaped(message), separator);
    out += '\n';
    return false;
}

} // namespace

const std::vector<std::string_view> kBatchOutputColumns = outputColumns();

int CsvReader::get() {
    if (at_ == buffer_.size()) {
        buffer_.resize(64 * 1024);
        buffer_.resize(input_.read(buffer_.data(), buffer_.size()));
        at_ = 0;
        bytesRead_ += buffer_.size();
        if (buffer_.empty()) {
            return -1;
        }
    }
    return static_cast<unsigned char>(buffer_[at_++]);
}

char CsvReader::readHeader() {
    std::string line;
    for (int c = get(); c >= 0 && c != '\n' && line.size() <= kMaxCsvRecordBytes; c = get()) {
        line += char(c);
    }
    if (line.starts_with("\xEF\xBB\xBF")) {
        line.erase(0, 3);
    }
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    for (const char separator : {';', ','}) {
        if (line == joined(kBatchInputColumns, separator)) {
            separator_ = separator;
            return separator;
        }
    }
    throw BatchInputError("the first line must be the header \"" + joined(kBatchInputColumns, ';') +
                          "\" (or the same with \",\")");
}

bool CsvReader::next(CsvRecord& record) {
    record.fields.assign(1, std::string());
    record.blank = true;
    record.unterminated = record.tooLong = false;
    int c = get();
    if (c < 0) {
        return false;
    }
    std::size_t size = 0;
    bool quoted = false;    // inside a quoted field
    bool fieldStart = true; // no byte of the field read yet
    const auto append = [&](char byte) {
        if (++size > kMaxCsvRecordBytes) {
            record.tooLong = true;
        } else {
            record.fields.back() += byte;
        }
    };
    for (;; c = get()) {
        if (c < 0) {
            record.unterminated = quoted;
            return true;
        }
        if (quoted) {
            if (c != '"') {
                append(char(c));
            } else if (const int after = get(); after == '"') {
                append('"');
            } else {
                // The closing quote; what follows it before a separator is kept as it stands.
                if (after >= 0) {
                    unget();
                }
                quoted = false;
            }
            continue;
        }
        if (c == '\r') {
            const int after = get();
            if (after == '\n') {
                return true;
            }
            if (after >= 0) {
                unget();
            }
        }
        if (c == '\n') {
            return true;
        }
        record.blank = false;
        if (c == separator_) {
            record.fields.emplace_back();
            fieldStart = true;
            continue;
        }
        if (c == '"' && fieldStart) {
            quoted = true;
        } else {
            append(char(c));
        }
        fieldStart = false;
    }
}

std::string shortestText(double value) {
    std::string text;
    appendNumber(text, value);
    return text;
}

BatchCount runBatch(Input& input, char decimalSeparator, const std::string& mainTitle, const BatchOutput& output) {
    CsvReader reader(input);
    const char separator = reader.readHeader();
    std::string out = joined(kBatchOutputColumns, separator) + '\n';
    BatchCount count;
    CsvRecord record;
    while (reader.next(record)) {
        if (record.blank) {
            continue;
        }
        ++count.rows;
        if (!appendRow(out, record, decimalSeparator, mainTitle, separator)) {
            ++count.failed;
        }
        if (out.size() >= 64 * 1024) {
            output.write(out);
            out.clear();
        }
        if (output.progress) {
            output.progress(count.rows, reader.bytesRead());
        }
    }
    output.write(out);
    return count;
}

bool progressWanted(bool standardErrorIsTerminal, std::uint64_t rowsDone) {
    constexpr std::uint64_t kLongBatchRows = 1000;
    return standardErrorIsTerminal && rowsDone > kLongBatchRows;
}

std::string progressText(std::uint64_t rows, std::uint64_t bytesRead, std::optional<std::uint64_t> inputSize) {
    std::string text;
    if (inputSize && *inputSize > 0) {
        constexpr std::uint64_t kWidth = 30;
        const std::uint64_t done = std::min(bytesRead, *inputSize);
        const std::uint64_t filled = done * kWidth / *inputSize;
        text = "[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] " +
               std::to_string(done * 100 / *inputSize) + "% ";
    }
    return text + std::to_string(rows) + " rows";
}

} // namespace segmentor::cli
