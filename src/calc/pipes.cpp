// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipes.h"

#include "error.h"
#include "parse.h"
#include "report_file.h"
#include "utf8.h"

#include "detail/constants.h"
#include "detail/fpenv.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace segmentor {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr long double kMillimetresPerMetre = 1000;

// The table as UTF-8: without its byte-order mark, and read as code page 1251 where the bytes are no UTF-8, as a
// spreadsheet on a Russian Windows saves a table "as text".
std::string utf8TableText(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    return isValidUtf8(bytes) ? std::string(bytes) : decodeReportFile(bytes);
}

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Reads the quoted field whose opening quote is at `line[at]` into `field`, moving `at` past its closing quote.
bool readQuoted(std::string_view line, std::size_t& at, std::string& field) {
    for (++at; at < line.size(); ++at) {
        if (line[at] != '"') {
            field += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            ++at;
        } else {
            ++at;
            return true;
        }
    }
    return false;
}

// The fields of a line separated by `separator`, each without the spaces around it; a field may be quoted. None when
// a quote is not closed or text follows a closing quote within its field.
std::optional<std::vector<std::string>> fieldsOf(std::string_view line, char separator) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = std::min(line.find(separator, at), line.size());
        const std::string_view raw = trimmed(line.substr(at, end - at));
        if (raw.starts_with('"')) {
            std::string field;
            at = line.find('"', at);
            if (!readQuoted(line, at, field))
                return std::nullopt;
            const std::size_t next = std::min(line.find(separator, at), line.size());
            if (!trimmed(line.substr(at, next - at)).empty())
                return std::nullopt;
            fields.push_back(std::move(field));
            at = next;
        } else {
            fields.emplace_back(raw);
            at = end;
        }
        if (at == line.size())
            return fields;
        ++at;
    }
}

// The names of the header's fields, and with them how many fields a row has.
const std::vector<std::string>& headerFields() {
    static const std::vector<std::string> fields = *fieldsOf(kPipeTableHeader, ';');
    return fields;
}

// The separator of the header line, or none when the line is no header.
std::optional<char> headerSeparator(std::string_view line) {
    for (const char separator : {';', ','}) {
        const auto fields = fieldsOf(line, separator);
        if (fields && *fields == headerFields())
            return separator;
    }
    return std::nullopt;
}

std::optional<std::int32_t> positiveInteger(std::string_view text) {
    try {
        const std::int32_t value = parseInteger(text);
        return value > 0 ? std::optional(value) : std::nullopt;
    } catch (const CalcError&) {
        return std::nullopt;
    }
}

std::optional<long double> real(std::string_view text) {
    try {
        return parseReal(text, text.find(',') != std::string_view::npos ? ',' : '.');
    } catch (const CalcError&) {
        return std::nullopt;
    }
}

// Why the wall text cannot be the wall of a pipe of `diameter`, or none, with `wall` set to the stored wall. The
// stored value is checked as well: rounding to 8 bytes may take a wall just below half the diameter up to it.
std::optional<std::string_view> wallProblem(std::string_view text, std::int32_t diameter, double& wall) {
    const std::optional<long double> value = real(text);
    if (!value)
        return "толщина стенки должна быть числом";
    if (!(*value > 0))
        return "толщина стенки должна быть больше нуля";
    if (!(2 * *value < diameter))
        return "толщина стенки должна быть меньше половины диаметра";
    wall = static_cast<double>(*value);
    if (!(wall > 0))
        return "толщина стенки должна быть больше нуля";
    if (!(2 * static_cast<long double>(wall) < diameter))
        return "толщина стенки должна быть меньше половины диаметра";
    return std::nullopt;
}

// Why the row cannot be read, or none, with `pipe` filled from it.
std::optional<std::string> rowProblem(const std::optional<std::vector<std::string>>& fields, StandardPipe& pipe) {
    if (!fields)
        return "кавычки в строке расставлены неверно";
    if (fields->size() != headerFields().size())
        return "в строке должно быть четыре поля, а не " + std::to_string(fields->size());
    const std::optional<std::int32_t> diameter = positiveInteger((*fields)[0]);
    if (!diameter)
        return "диаметр должен быть целым положительным числом";
    pipe.diameterMm = *diameter;
    if (const auto problem = wallProblem((*fields)[1], *diameter, pipe.wallMm))
        return std::string(*problem);
    pipe.standard = (*fields)[2];
    pipe.kind = (*fields)[3];
    return std::nullopt;
}

bool allEmpty(const std::optional<std::vector<std::string>>& fields) {
    return fields && std::all_of(
                         fields->begin(), fields->end(), [](const std::string& f) { return f.empty(); });
}

std::string quotedHeader() {
    return "«" + std::string(kPipeTableHeader) + "»";
}

// What is said of a line of the table: "строка 7: " and the reason.
std::string ofLine(std::size_t line, std::string_view reason) {
    return "строка " + std::to_string(line) + ": " + std::string(reason);
}

} // namespace

std::string SkippedPipeRow::message() const {
    return ofLine(line, reason);
}

PipeTable parsePipeTable(std::string_view bytes, bool users) {
    // The walls are converted and compared in the calculation's environment, and none of its flags reach the caller.
    detail::FloatingPointScope scope;
    const std::string text = utf8TableText(bytes);
    PipeTable table;
    std::optional<char> separator;
    std::size_t lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.starts_with('#'))
            continue;
        if (!separator) {
            separator = headerSeparator(line);
            if (!separator)
                throw CalcError(
                    ofLine(lineNumber, "первой после комментариев должна быть строка заголовка " + quotedHeader()));
            continue;
        }
        const auto fields = fieldsOf(line, *separator);
        if (allEmpty(fields))
            continue;
        StandardPipe pipe;
        pipe.users = users;
        if (auto problem = rowProblem(fields, pipe))
            table.skipped.push_back({lineNumber, std::move(*problem)});
        else
            table.pipes.push_back(std::move(pipe));
    }
    if (!separator)
        throw CalcError("в таблице труб нет строки заголовка " + quotedHeader());
    return table;
}

long double metreMassKg(std::int32_t diameterMm, double wallMm) {
    detail::FloatingPointScope scope;
    const long double wall = wallMm;
    const long double areaMm2 = detail::kCircumferenceFactor * (diameterMm - wall) * wall;
    return detail::settled(areaMm2 * kMillimetresPerMetre * detail::kCubicMetresPerCubicMm *
                           detail::kSteelDensityKgPerM3);
}

std::int64_t bendRadiusMm(std::int32_t diameterMm, long double diameters) {
    detail::FloatingPointScope scope;
    return std::int64_t(std::floor(diameterMm * diameters + 0.5L));
}

} // namespace segmentor
