// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch.h"

#include "calc/autosegments.h"
#include "calc/command.h"
#include "calc/error.h"
#include "calc/geometry.h"
#include "calc/material.h"
#include "calc/parse.h"
#include "calc/utf8.h"
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <new>

namespace segmentor::cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The output is written in pieces of about this size.
constexpr std::size_t kOutputChunkBytes = 64 * 1024;

constexpr std::size_t kOrdinateCount = std::tuple_size_v<decltype(ElbowResult::MarkingOrdinates)>;

constexpr std::size_t kSegmentsField = 4;

// The rows of one batch: how many fields an input row has (the header's columns), whether the output has the surface
// column, and how many result columns follow the segment count used.
struct RowLayout {
    std::size_t fields;
    bool surfaceColumn;
    std::size_t resultColumns;
};

} // namespace

std::vector<std::string_view> batchOutputColumns(bool surfaceColumn) {
    static const std::vector<std::string> ordinates = [] {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < kOrdinateCount; ++i)
            names.push_back("ordinate_" + std::to_string(i) + "_mm");
        return names;
    }();
    std::vector<std::string_view> columns(kBatchInputColumns.begin(), kBatchInputColumns.end());
    if (surfaceColumn)
        columns.push_back(kBatchSurfaceColumn);
    columns.insert(columns.end(), {"segments_used", "development_length_mm", "marking_step_mm"});
    columns.insert(columns.end(), ordinates.begin(), ordinates.end());
    columns.insert(columns.end(),
                   {"sheet_width_mm", "sheet_mass_kg", "sheets_per_section", "section_mass_kg", "error"});
    return columns;
}

namespace {

std::string joined(std::span<const std::string_view> names, char separator) {
    std::string line;
    for (const std::string_view name : names) {
        if (!line.empty())
            line += separator;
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
        if (c == '"')
            line += '"';
    }
    line += '"';
}

template <class Number> void appendNumber(std::string& line, Number value, char decimalSeparator) {
    char text[32];
    char* const end = std::to_chars(text, text + sizeof text, value).ptr;
    std::replace(text, end, '.', decimalSeparator);
    line.append(text, end);
}

// The segments_used column: the count that the resolved segment text reads as, empty when it reads as none.
void appendCount(std::string& line, std::string_view segments, char separator) {
    try {
        appendNumber(line, parseInteger(segments), '.');
    } catch (const CalcError&) {
    }
    line += separator;
}

// Writes an echoed text: see echoedText.
void appendText(std::string& line, std::string_view text, char separator) {
    appendField(line, echoedText(text), separator);
}

// A sign, then digits with at most one "." or ",".
bool isPlainDecimal(std::string_view text) {
    if (text.starts_with('+') || text.starts_with('-'))
        text.remove_prefix(1);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto separators = std::count_if(
        text.begin(), text.end(), [](char c) { return c == '.' || c == ','; });
    return separators <= 1 && std::any_of(text.begin(), text.end(), isDigit) &&
           std::all_of(text.begin(), text.end(), [&](char c) { return isDigit(c) || c == '.' || c == ','; });
}

// The name of a field of the input row.
std::string fieldName(std::size_t field) {
    return std::string(field < kBatchInputColumns.size() ? kBatchInputColumns[field] : kBatchSurfaceColumn);
}

// Why the record of a row of `fields` fields cannot be calculated, or empty when it can be.
std::string recordProblem(const CsvRecord& record, std::size_t fields) {
    if (record.blank)
        return "the line is empty";
    if (record.tooLong)
        return "the row is longer than " + std::to_string(kMaxCsvRecordBytes) + " bytes";
    const std::string expected =
        "expected " + std::to_string(fields) + " fields, got " + std::to_string(record.fieldCount);
    if (record.fieldCount > fields)
        return expected;
    switch (record.quoteFault) {
    case QuoteFault::NotClosed:
        return "the quote that opens " + fieldName(record.quoteFaultField) + " is not closed on its line";
    case QuoteFault::TextAfterClosing:
        return fieldName(record.quoteFaultField) + " has text after its closing quote";
    case QuoteFault::None:
        break;
    }
    if (record.fieldCount < fields)
        return expected;
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        if (!isValidUtf8(record.fields[i]))
            return fieldName(i) + " is not valid UTF-8";
        if (hasControlCharacter(record.fields[i]))
            return fieldName(i) + " must not hold control characters";
    }
    return {};
}

// The result columns, each found in the records that the calculation filled, every value not stored there rounded
// to an 8-byte real.
void appendResults(std::string& line, const ElbowInput& input, const ElbowResult& result, char separator,
                   char decimalSeparator) {
    std::string text;
    const auto number = [&](auto value) {
        text.clear();
        appendNumber(text, value, decimalSeparator);
        appendField(line, text, separator);
        line += separator;
    };
    number(result.DevelopmentLengthMm);
    number(double(markingStepMm(result)));
    for (const double ordinate : result.MarkingOrdinates)
        number(ordinate);
    number(double(SheetWidthMm(input, result)));
    number(result.SheetMassKg);
    number(SheetsPerSection(input));
    number(double(SectionMassKg(input, result)));
}

// The six texts of a sound record.
ElbowTexts textsOf(const CsvRecord& record) {
    ElbowTexts texts;
    std::copy(record.fields.begin(), record.fields.begin() + kBatchInputColumns.size(), texts.begin());
    return texts;
}

// The surface of a sound record: its surface field's, or where that is empty or absent the settings'; none when the
// field names none.
std::optional<DevelopedSurface> surfaceOf(const CsvRecord& record, const BatchSettings& settings) {
    if (record.fields.size() <= kBatchInputColumns.size() || record.fields.back().empty())
        return settings.surface.value_or(DevelopedSurface::Outside);
    return surfaceNamed(record.fields.back());
}

// One output row: the texts as given, the surface where the output has its column (empty where the row's is not
// known), the segment count used (empty where it is not known), then the results or, for a row that failed, empty
// columns and its message. False when the row failed. An allocation failure passes on: the row is not written.
bool appendRow(std::string& out, const CsvRecord& record, const BatchSettings& settings, const RowLayout& layout,
               char separator) {
    for (std::size_t i = 0; i < kBatchInputColumns.size(); ++i) {
        appendText(out, i < record.fields.size() ? record.fields[i] : std::string(), separator);
        out += separator;
    }
    std::string message = recordProblem(record, layout.fields);
    std::optional<DevelopedSurface> surface;
    if (message.empty()) {
        surface = surfaceOf(record, settings);
        if (!surface)
            message = unknownSurfaceText(kBatchSurfaceColumn, record.fields.back());
    }
    if (layout.surfaceColumn) {
        out += surface ? surfaceName(*surface) : std::string_view();
        out += separator;
    }
    bool counted = false;
    if (message.empty()) {
        ElbowInput input;
        ElbowResult result;
        NoDisplay display;
        try {
            const ElbowTexts texts = withAutoSegments(textsOf(record), settings.decimalSeparator);
            appendCount(out, texts[kSegmentsField], separator);
            counted = true;
            runCalculation(texts, settings.decimalSeparator, settings.mainTitle, input, result, display);
            // The outside's development is the calculation's own result, bit for bit, and is not worked out again.
            const ElbowResult developed =
                *surface == DevelopedSurface::Outside ? result : developedResult(input, *surface);
            appendResults(out, input, developed, separator, settings.decimalSeparator);
            out += '\n';
            return true;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            message = errorBoxText(error.what());
        }
    }
    if (!counted)
        out += separator;
    out.append(layout.resultColumns, separator);
    appendText(out, message, separator);
    out += '\n';
    return false;
}

} // namespace

int CsvReader::get() {
    if (at_ == buffer_.size()) {
        buffer_.resize(64 * 1024);
        buffer_.resize(input_.read(buffer_.data(), buffer_.size()));
        at_ = 0;
        bytesRead_ += buffer_.size();
        if (buffer_.empty())
            return -1;
    }
    return static_cast<unsigned char>(buffer_[at_++]);
}

char CsvReader::readHeader() {
    std::string line;
    for (int c = get(); c >= 0 && c != '\n' && line.size() <= kMaxCsvRecordBytes; c = get())
        line += char(c);
    if (line.starts_with(kByteOrderMark))
        line.erase(0, kByteOrderMark.size());
    if (line.ends_with('\r'))
        line.pop_back();
    for (const char separator : {';', ','}) {
        const std::string columns = joined(kBatchInputColumns, separator);
        for (const std::string& header : {columns, columns + separator + std::string(kBatchSurfaceColumn)}) {
            if (line == header) {
                separator_ = separator;
                columns_ = header.size() == columns.size() ? kBatchInputColumns.size() : kBatchInputColumns.size() + 1;
                return separator;
            }
        }
    }
    throw BatchInputError("the first line must be the header \"" + joined(kBatchInputColumns, ';') +
                          "\", optionally with \";" + std::string(kBatchSurfaceColumn) + "\" (or the same with \",\")");
}

bool CsvReader::atLineEnd(int c) {
    if (c < 0 || c == '\n')
        return true;
    if (c != '\r')
        return false;
    const int after = get();
    if (after == '\n')
        return true;
    if (after >= 0)
        unget();
    return false;
}

bool CsvReader::next(CsvRecord& record) {
    int c = get();
    if (c < 0)
        return false;
    record.fields.assign(1, std::string());
    record.fieldCount = 1;
    record.blank = true;
    record.tooLong = false;
    record.quoteFault = QuoteFault::None;
    enum class State { FieldStart, Unquoted, Quoted, Closed };
    State state = State::FieldStart;
    std::size_t size = 0;
    const auto count = [&] {
        if (++size > kMaxCsvRecordBytes)
            record.tooLong = true;
    };
    const auto kept = [&] { return !record.tooLong && record.fieldCount <= columns_; };
    const auto keep = [&](char byte) {
        if (kept())
            record.fields.back() += byte;
    };
    const auto fault = [&](QuoteFault kind) {
        if (record.quoteFault == QuoteFault::None && record.fieldCount <= columns_) {
            record.quoteFault = kind;
            record.quoteFaultField = record.fieldCount - 1;
        }
    };
    for (; !atLineEnd(c); c = get()) {
        record.blank = false;
        count();
        if (state == State::Quoted) {
            if (c != '"') {
                keep(char(c));
            } else if (const int after = get(); after == '"') {
                count();
                keep('"');
            } else {
                if (after >= 0)
                    unget();
                state = State::Closed;
            }
        } else if (c == separator_) {
            ++record.fieldCount;
            if (kept())
                record.fields.emplace_back();
            state = State::FieldStart;
        } else if (c == '"' && state == State::FieldStart) {
            state = State::Quoted;
        } else {
            if (state == State::Closed) {
                // Kept with the closing quote, so that the echo shows the text as it stands.
                fault(QuoteFault::TextAfterClosing);
                keep('"');
            }
            keep(char(c));
            state = State::Unquoted;
        }
    }
    if (state == State::Quoted)
        fault(QuoteFault::NotClosed);
    return true;
}

std::string shortestText(double value, char decimalSeparator) {
    std::string text;
    appendNumber(text, value, decimalSeparator);
    return text;
}

std::string echoedText(std::string_view text) {
    constexpr std::string_view kFormulaStarts = "=+-@\t\r";
    const bool formula =
        !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos && !isPlainDecimal(text);
    return formula ? "'" + escapedText(text) : escapedText(text);
}

BatchCount runBatch(Input& input, const BatchSettings& settings, const BatchOutput& output) {
    CsvReader reader(input);
    const char separator = reader.readHeader();
    const bool surfaceColumn = reader.columnCount() > kBatchInputColumns.size() || settings.surface;
    const std::vector<std::string_view> columns = batchOutputColumns(surfaceColumn);
    // The result columns: all but the texts, the surface, the segment count used and the error.
    const RowLayout layout{reader.columnCount(), surfaceColumn,
                           columns.size() - kBatchInputColumns.size() - std::size_t(surfaceColumn) - 2};
    std::string out(settings.byteOrderMark ? kByteOrderMark : std::string_view());
    out += joined(columns, separator) + '\n';
    BatchCount count;
    CsvRecord record;
    for (;;) {
        const std::size_t rowStart = out.size();
        try {
            if (!reader.next(record))
                break;
            if (!appendRow(out, record, settings, layout, separator))
                ++count.failed;
        } catch (const std::bad_alloc&) {
            out.resize(rowStart);
            output.write(out);
            throw BatchMemoryError("not enough memory for line " + std::to_string(count.rows + 2) + "; the " +
                                   std::to_string(count.rows) + " rows before it are written");
        }
        ++count.rows;
        if (out.size() >= kOutputChunkBytes) {
            output.write(out);
            out.clear();
        }
        if (output.progress)
            output.progress(count.rows, reader.bytesRead());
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
