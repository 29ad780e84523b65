// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/platform.h"

#include "output/file_error.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace segmentor::cli {

namespace {

int descriptorOf(StandardStream stream) {
    return stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw FileError(written < 0 ? errno : EIO);
        bytes.remove_prefix(std::size_t(written));
    }
}

// The character set that the locale names for standard error, or empty for UTF-8: a UTF-8 locale, and the C
// locale's plain ASCII, which names none.
std::string messageCharacterSet() {
    const std::string codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8" || codeset == "ANSI_X3.4-1968" ? std::string() : codeset;
}

// UTF-8 text in the character set; a character that it cannot hold becomes "?".
std::string converted(std::string_view text, const std::string& characterSet) {
    const iconv_t converter = iconv_open(characterSet.c_str(), "UTF-8");
    if (converter == iconv_t(-1))
        return std::string(text);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* next = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t done = iconv(converter, &in, &inLeft, &next, &room);
        out.append(buffer, std::size_t(next - buffer));
        if (done == std::size_t(-1) && errno != E2BIG) {
            // A character that the set lacks, or a broken one: "?" for the whole character.
            out += '?';
            do {
                ++in, --inLeft;
            } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        }
    }
    iconv_close(converter);
    return out;
}

} // namespace

void prepareProcess() {
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
#ifdef __GLIBC__
    // The C library's reasons in UTF-8, whatever the locale's character set, as the program's texts are.
    bind_textdomain_codeset("libc", "UTF-8");
#endif
    // A closed standard stream gets /dev/null opened the other way round, which takes its number: a write to it
    // then fails with EBADF, and a file the program opens never becomes its standard output.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
}

void writeStandard(StandardStream stream, std::string_view bytes, OutputEncoding) {
    writeAll(descriptorOf(stream), bytes);
}

void writeStandardError(std::string_view message) {
    static const std::string characterSet = messageCharacterSet();
    try {
        writeAll(STDERR_FILENO, characterSet.empty() ? std::string(message) : converted(message, characterSet));
    } catch (const FileError&) {
        // Nowhere is left to tell it.
    }
}

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

namespace {

class DescriptorInput final : public Input {
public:
    DescriptorInput(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~DescriptorInput() override {
        if (owned_)
            ::close(fd_);
    }
    DescriptorInput(const DescriptorInput&) = delete;
    DescriptorInput& operator=(const DescriptorInput&) = delete;

    std::size_t read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, size);
            if (got >= 0)
                return std::size_t(got);
            if (errno != EINTR)
                throw FileError(errno);
        }
    }

    std::optional<std::uint64_t> size() const override {
        struct stat status {};
        if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode))
            return std::uint64_t(status.st_size);
        return std::nullopt;
    }

private:
    int fd_;
    bool owned_;
};

} // namespace

std::unique_ptr<Input> openInput(const std::string& path) {
    if (path == "-")
        return std::make_unique<DescriptorInput>(STDIN_FILENO, false);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(errno);
    return std::make_unique<DescriptorInput>(fd, true);
}

char localeDecimalSeparator() {
    std::setlocale(LC_NUMERIC, "");
    const std::string point = std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    return normalizeSeparator(point);
}

} // namespace segmentor::cli
