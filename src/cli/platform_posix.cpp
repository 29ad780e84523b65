#include "cli/platform.h"

#include <clocale>

namespace segmentor::cli {

void PrepareStandardStreams() {}

bool WriteStandard(std::FILE* stream, const std::string& bytes, OutputEncoding) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}

std::FILE* OpenForWriting(const std::string& path) {
    return std::fopen(path.c_str(), "wb");
}

char LocaleDecimalSeparator() {
    std::setlocale(LC_NUMERIC, "");
    const std::string point = std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    return NormalizeSeparator(point);
}

} // namespace segmentor::cli
