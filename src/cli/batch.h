#pragma once

#include "cli/platform.h"

#include <cstdint>
#include <functional>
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

// One record of a CSV input, RFC 4180: fields split by the separator, records by LF or CR LF, a field in double
// quotes holding separators, line breaks and doubled quotes.
struct CsvRecord {
    std::vector<std::string> fields;
    bool blank = false;        // an empty line, which holds no row
    bool unterminated = false; // the input ended inside a quoted field
    bool tooLong = false;      // longer than kMaxCsvRecordBytes; the fields hold its start
};

inline constexpr std::size_t kMaxCsvRecordBytes = 64 * 1024;

// Reads the records of a CSV input in turn, a chunk of the input at a time.
class CsvReader {
public:
    explicit CsvReader(Input& input) : input_(input) {}
    // Reads the first line, which must be the batch header, and gives its field separator (";" or ","). A UTF-8
    // byte-order mark before it is skipped. Throws BatchInputError, or FileError when reading fails.
    char readHeader();
    // The next record in `record`; false at the end of the input. Throws FileError.
    bool next(CsvRecord& record);
    // How many bytes of the input have been read so far.
    std::uint64_t bytesRead() const { return bytesRead_; }

private:
    int get(); // the next byte, or -1 at the end
    void unget() { --at_; }

    Input& input_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::uint64_t bytesRead_ = 0;
    char separator_ = ';';
};

// The column names of a batch's input and of its output.
extern const std::vector<std::string_view> kBatchInputColumns;
extern const std::vector<std::string_view> kBatchOutputColumns;

// The shortest decimal text (with ".") that reads back as the same 8-byte value.
std::string shortestText(double value);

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

// Calculates every row of the input as the calculation command does with a section window's six texts, and writes
// the header and one result row for each. A row that fails gets its message in the error column and the batch goes
// on. Throws BatchInputError when the first line is not the header, FileError when reading fails, and what
// `output.write` throws.
BatchCount runBatch(Input& input, char decimalSeparator, const std::string& mainTitle, const BatchOutput& output);

// Whether a batch shows its progress: on a terminal only, and only once it proves long.
bool progressWanted(bool standardErrorIsTerminal, std::uint64_t rowsDone);

// The progress line: a bar of the share read when the input's size is known, and the rows done.
std::string progressText(std::uint64_t rows, std::uint64_t bytesRead, std::optional<std::uint64_t> inputSize);

} // namespace segmentor::cli
