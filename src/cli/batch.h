// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/surface.h"
#include "cli/platform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace segmentor::cli {

// A batch input that cannot be read as one: what() says why.
class BatchInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The column names of a batch's input: a row has these six fields, and a seventh, kBatchSurfaceColumn, where the
// header has that column too.
inline constexpr std::array<std::string_view, 6> kBatchInputColumns{"diameter_mm", "wall_mm",  "radius_mm",
                                                                    "angle_deg",   "segments", "allowance_mm"};

// The input's optional last column, and the output's column after allowance_mm: the surface a row is developed on.
inline constexpr std::string_view kBatchSurfaceColumn = "surface";

inline constexpr std::size_t kMaxCsvRecordBytes = 64 * 1024;

// What is wrong with the quotes of a field.
enum class QuoteFault {
    None,
    NotClosed,        // the line ends inside the quotes
    TextAfterClosing, // something other than a separator follows the closing quote
};

// One line of a CSV input, RFC 4180 within the line: fields split by the separator, a field in double quotes holding
// separators and doubled quotes. A line ends at LF or CR LF, inside quotes too, so that no field holds a line break
// and a quote left open spoils only its own line. Every byte of the line but its end counts towards
// kMaxCsvRecordBytes, and only as many fields as the header has columns are kept, so that a line costs bounded
// memory whatever it holds.
struct CsvRecord {
    std::vector<std::string> fields;          // the first fields, within the bound
    std::size_t fieldCount = 0;               // how many fields the line has
    bool blank = false;                       // an empty line
    bool tooLong = false;                     // longer than kMaxCsvRecordBytes; the fields hold its start
    QuoteFault quoteFault = QuoteFault::None; // the first among the kept fields
    std::size_t quoteFaultField = 0;          // the field of quoteFault
};

// Reads the lines of a CSV input in turn, a chunk of the input at a time.
class CsvReader {
public:
    explicit CsvReader(Input& input) : input_(input) {}
    // Reads the first line, which must be the batch header with or without its surface column, and gives its field
    // separator (";" or ","). A UTF-8 byte-order mark before it is skipped. Throws BatchInputError, or FileError when
    // reading fails.
    char readHeader();
    // How many fields a row has: the header's columns, 6 or 7.
    std::size_t columnCount() const { return columns_; }
    // The next line in `record`; false at the end of the input, so that a last line break adds no record. Throws
    // FileError.
    bool next(CsvRecord& record);
    // How many bytes of the input have been read so far.
    std::uint64_t bytesRead() const { return bytesRead_; }

private:
    int get(); // the next byte, or -1 at the end
    void unget() { --at_; }
    // Whether `c` (and the LF after a CR) ends the line.
    bool atLineEnd(int c);

    Input& input_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::uint64_t bytesRead_ = 0;
    char separator_ = ';';
    std::size_t columns_ = kBatchInputColumns.size();
};

// The column names of a batch's output, with the surface column after allowance_mm or without it, then
// segments_used, the segment count each row was calculated with (the count that "auto" chose).
std::vector<std::string_view> batchOutputColumns(bool surfaceColumn);

// The shortest decimal text that reads back as the same 8-byte value, with the decimal separator given.
std::string shortestText(double value, char decimalSeparator);

// A text of the input or a message as the output echoes it: after a leading apostrophe when it begins as a
// spreadsheet's formula would ("=", "+", "-", "@", a tab or a CR) and is not a plain decimal (a sign, digits and at
// most one "." or ","), so that a spreadsheet shows it as the text it is; its control characters and stray bytes as
// "\xNN", its direction controls as "\uNNNN" (see escapedText).
std::string echoedText(std::string_view text);

// What a batch did.
struct BatchCount {
    std::uint64_t rows = 0;
    std::uint64_t failed = 0;
};

// Where a batch's output goes: `write` takes each piece of the output in turn (and throws what writing throws);
// `progress`, when given, is told after each row how many rows are done and how many input bytes were read.
struct BatchOutput {
    std::function<void(std::string_view)> write;
    std::function<void(std::uint64_t rows, std::uint64_t bytesRead)> progress;
};

// How a batch reads and writes.
struct BatchSettings {
    char decimalSeparator = '.'; // of the input texts and the output numbers
    std::string mainTitle;       // the main window text that the calculation is given
    bool byteOrderMark = false;  // the output begins with a UTF-8 byte-order mark
    // The surface of the rows that name none (no surface column, or an empty field); given, the output has the
    // surface column whatever the input's header. None: the outside.
    std::optional<DevelopedSurface> surface;
};

// The input lines cannot be calculated for want of memory: the rows before the line are written, and what() says so.
class BatchMemoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Calculates every line of the input after the header as the calculation command does with a section window's six
// texts, its segment count resolved (withAutoSegments), develops it on its surface (developedResult), and writes the
// header and one result row for each line. The output has the surface column, naming each row's surface, where the
// input has the column or the settings name a surface. A row that fails gets its message in the error column and the
// batch goes on. Throws BatchInputError when the first line is not the header, FileError when reading fails,
// BatchMemoryError when memory runs out, and what `output.write` throws.
BatchCount runBatch(Input& input, const BatchSettings& settings, const BatchOutput& output);

// Whether a batch shows its progress: on a terminal only, and only once it proves long.
bool progressWanted(bool standardErrorIsTerminal, std::uint64_t rowsDone);

// The progress line: a bar of the share read when the input's size is known, and the rows done.
std::string progressText(std::uint64_t rows, std::uint64_t bytesRead, std::optional<std::uint64_t> inputSize);

} // namespace segmentor::cli
