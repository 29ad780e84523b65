// SPDX-License-Identifier: GPL-3.0-or-later
// The batch on any lines after its header. The first byte chooses the field separator, the decimal separator, the
// byte-order mark, whether the header has the surface column and whether the settings name a surface; the rest are the
// lines. Whatever they hold, the batch gives one output row for each line, every row of 27 fields (28 with the
// surface column) with its quotes closed on its line, no echoed text that a spreadsheet would run as a formula, and
// the same output whatever the size of the chunks the input comes in; the reader keeps at most as many fields as the
// header has within the bound, none with a line break.
#include "cli/batch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The input, given at most `chunk` bytes a read.
class ChunkedInput final : public segmentor::cli::Input {
public:
    ChunkedInput(std::string_view text, std::size_t chunk) : text_(text), chunk_(chunk) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min({size, chunk_, text_.size()});
        std::memcpy(buffer, text_.data(), count);
        text_.remove_prefix(count);
        return count;
    }
    std::optional<std::uint64_t> size() const override { return std::nullopt; }

private:
    std::string_view text_;
    std::size_t chunk_;
};

struct Run {
    std::string out;
    segmentor::cli::BatchCount count;
};

Run runBatch(std::string_view text, std::size_t chunk, const segmentor::cli::BatchSettings& settings) {
    ChunkedInput input(text, chunk);
    Run run;
    run.count = segmentor::cli::runBatch(input, settings, {[&run](std::string_view bytes) { run.out += bytes; }, {}});
    return run;
}

// Whether the output line has `columns` fields, its quotes closed, and no field whose text begins as a formula that no
// plain decimal begins with. A field's opening quote is not its text; a doubled quote is a quote of the text.
bool isWholeRow(std::string_view line, char separator, std::size_t columns) {
    std::size_t fields = 1;
    bool quoted = false;
    bool fieldStart = true; // no character of the field's text read yet
    bool opening = true;    // the field's first byte, where a quote opens it
    for (const char c : line) {
        if (c == '"') {
            fieldStart = fieldStart && opening;
            opening = false;
            quoted = !quoted;
            continue;
        }
        if (fieldStart && (c == '=' || c == '@' || c == '\t' || c == '\r'))
            return false;
        fieldStart = opening = !quoted && c == separator;
        fields += fieldStart ? 1 : 0;
    }
    return !quoted && fields == columns;
}

// How many rows the lines make: one for each line break, and one for a last line without one.
std::size_t lineCount(std::string_view lines) {
    const auto breaks = std::size_t(std::count(lines.begin(), lines.end(), '\n'));
    return breaks + (!lines.empty() && !lines.ends_with('\n') ? 1 : 0);
}

void checkReader(std::string_view text) {
    ChunkedInput input(text, 3);
    segmentor::cli::CsvReader reader(input);
    reader.readHeader();
    segmentor::cli::CsvRecord record;
    while (reader.next(record)) {
        std::size_t bytes = 0;
        for (const std::string& field : record.fields) {
            if (field.find('\n') != std::string::npos)
                __builtin_trap();
            bytes += field.size();
        }
        if (record.fields.size() > reader.columnCount() || record.fields.size() > record.fieldCount ||
            bytes > segmentor::cli::kMaxCsvRecordBytes)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char separator = (data[0] & 1) != 0 ? ',' : ';';
    const bool surfaceColumn = (data[0] & 8) != 0;
    segmentor::cli::BatchSettings settings{(data[0] & 2) != 0 ? ',' : '.', "", (data[0] & 4) != 0, {}};
    if ((data[0] & 16) != 0)
        settings.surface = segmentor::DevelopedSurface::Mean;
    const std::string_view lines(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string header(segmentor::cli::kBatchInputColumns.front());
    for (std::size_t i = 1; i < segmentor::cli::kBatchInputColumns.size(); ++i)
        header += separator + std::string(segmentor::cli::kBatchInputColumns[i]);
    if (surfaceColumn)
        header += separator + std::string(segmentor::cli::kBatchSurfaceColumn);
    const std::size_t columns = segmentor::cli::batchOutputColumns(surfaceColumn || settings.surface).size();
    const std::string text = header + '\n' + std::string(lines);

    checkReader(text);
    const Run whole = runBatch(text, text.size(), settings);
    const Run bytewise = runBatch(text, 1, settings);
    if (whole.out != bytewise.out || whole.count.rows != bytewise.count.rows ||
        whole.count.failed != bytewise.count.failed)
        __builtin_trap();
    if (whole.count.rows != lineCount(lines) || whole.count.failed > whole.count.rows)
        __builtin_trap();

    std::string_view out = whole.out;
    if (settings.byteOrderMark && !out.starts_with("\xEF\xBB\xBF"))
        __builtin_trap();
    out.remove_prefix(settings.byteOrderMark ? 3 : 0);
    std::size_t rows = 0;
    while (!out.empty()) {
        const std::size_t end = out.find('\n');
        if (end == std::string_view::npos || !isWholeRow(out.substr(0, end), separator, columns))
            __builtin_trap();
        out.remove_prefix(end + 1);
        ++rows;
    }
    if (rows != whole.count.rows + 1)
        __builtin_trap();
    return 0;
}
