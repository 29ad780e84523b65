// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_file.h"

#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace segmentor {

namespace {

// The characters of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order, and the bytes below 0x80
// are ASCII. 0x98, which the code page leaves unassigned, stands for U+0098, so that every byte has a character of
// its own and an opened file is saved again byte for byte.
constexpr std::array<char16_t, 64> kBytes80ToBF = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

constexpr char16_t characterOf(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte < 0xC0)
        return kBytes80ToBF[byte - 0x80];
    return static_cast<char16_t>(u'\u0410' + (byte - 0xC0));
}

// What one byte of a file becomes in the text: one to three bytes of UTF-8.
struct Utf8Char {
    std::array<char, 3> bytes;
    std::uint8_t length;
};

constexpr Utf8Char toUtf8(char16_t c) {
    const auto unit = [](unsigned value) { return static_cast<char>(value); };
    if (c < 0x80)
        return {{unit(c)}, 1};
    if (c < 0x800)
        return {{unit(0xC0 | c >> 6), unit(0x80 | (c & 0x3F))}, 2};
    return {{unit(0xE0 | c >> 12), unit(0x80 | (c >> 6 & 0x3F)), unit(0x80 | (c & 0x3F))}, 3};
}

// Decoding: what each byte of a file becomes in the text, as UTF-8: its character, and a whole CR LF for a CR and
// for an LF alike (decodeReportFile drops the second one of a CR LF pair).
constexpr auto kTextOfByte = [] {
    std::array<Utf8Char, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte)
        table[byte] = toUtf8(characterOf(static_cast<unsigned char>(byte)));
    table['\r'] = table['\n'] = {{'\r', '\n'}, 2};
    return table;
}();

constexpr char kReplacement = '?';

// Encoding: the byte of each character of the Basic Multilingual Plane, in pages of 256 characters. pages[0] holds no
// character of the code page and stands for every page that has none.
struct ByteTable {
    std::array<std::uint8_t, 256> pageOf{};
    std::array<std::array<char, 256>, 5> pages{};
};

constexpr ByteTable kByteOfCharacter = [] {
    ByteTable table{};
    for (auto& page : table.pages)
        page.fill(kReplacement);
    std::uint8_t pagesUsed = 1;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char16_t c = characterOf(static_cast<unsigned char>(byte));
        std::uint8_t& page = table.pageOf[c >> 8];
        if (page == 0) {
            if (pagesUsed == table.pages.size())
                throw std::logic_error("the code page needs more pages of characters");
            page = pagesUsed++;
        }
        table.pages[page][c & 0xFF] = static_cast<char>(byte);
    }
    return table;
}();

// The byte of `c`; kReplacement for a character that the code page lacks (U+FFFD, which a malformed UTF-8 sequence
// reads as, among them).
char byteOf(char32_t c) {
    if (c > 0xFFFF)
        return kReplacement;
    return kByteOfCharacter.pages[kByteOfCharacter.pageOf[c >> 8]][c & 0xFF];
}

constexpr std::string_view kLineBreak = "\r\n";

// Whether a line break (CR LF, a lone CR or a lone LF) starts at `s[i]`; if so, `i` moves past it.
bool passLineBreak(std::string_view s, std::size_t& i) {
    if (s[i] == '\n') {
        ++i;
        return true;
    }
    if (s[i] != '\r')
        return false;
    ++i;
    if (i < s.size() && s[i] == '\n')
        ++i;
    return true;
}

// The most bytes written past the end of what is written: a byte's table entry is copied whole, in one store of
// four bytes instead of a copy of varying length, and only its length counts.
constexpr std::size_t kSlack = sizeof(Utf8Char) - 1;

char* put(char* out, std::string_view bytes) {
    return std::copy(bytes.begin(), bytes.end(), out);
}

char* put(char* out, const Utf8Char& c) {
    std::memcpy(out, &c, sizeof c);
    return out + c.length;
}

// A string of at most `bound` bytes written by `write` through a pointer (it is given where to write and gives back
// where it stopped): one allocation, and no check of the capacity per byte. The pointer is a local variable of
// `write`, so that the compiler can keep it in a register although char stores may alias anything.
template <typename Write> std::string writeString(std::size_t bound, Write write) {
    std::string out(bound + kSlack, '\0');
    const char* end = write(out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

// The most bytes that encoding `text` can give: one per byte, two for a line break of one byte.
std::size_t encodedSizeBound(std::string_view text) {
    return text.size() + static_cast<std::size_t>(std::ranges::count(text, '\r') + std::ranges::count(text, '\n'));
}

// ASCII and the two-byte sequences (Cyrillic) alternate in every line, so they are told apart without a branch;
// line breaks and every other sequence take the branch.
char* writeEncoded(char* out, std::string_view text) {
    const auto byte = [text](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0; };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        const unsigned char next = byte(i + 1);
        const bool pair = lead >= 0xC2 && lead <= 0xDF && (next & 0xC0) == 0x80;
        if ((lead >= 0x80 && !pair) || lead == '\r' || lead == '\n') [[unlikely]] {
            if (passLineBreak(text, i))
                out = put(out, kLineBreak);
            else
                *out++ = byteOf(nextCodePoint(text, i));
            continue;
        }
        *out++ = byteOf(pair ? (lead & 0x1Fu) << 6 | (next & 0x3Fu) : lead);
        i += pair ? 2 : 1;
    }
    return out;
}

} // namespace

std::string encodeReportText(std::string_view utf8Text) {
    return writeString(
        encodedSizeBound(utf8Text), [utf8Text](char* out) { return writeEncoded(out, utf8Text); });
}

std::string encodeReportLines(std::span<const std::string> lines) {
    std::size_t bound = 0;
    for (const auto& line : lines)
        bound += encodedSizeBound(line) + kLineBreak.size();
    return writeString(bound, [lines](char* out) {
        for (const auto& line : lines)
            out = put(writeEncoded(out, line), kLineBreak);
        return out;
    });
}

std::string decodeReportFile(std::string_view bytes) {
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    const auto lengthOf = [](char byte) { return std::size_t{kTextOfByte[static_cast<unsigned char>(byte)].length}; };
    const std::size_t bound = std::transform_reduce(text.begin(), text.end(), std::size_t{0}, std::plus<>(), lengthOf);
    // Without a branch per byte: every byte's text is written, and the LF of a CR LF pair takes its own back.
    return writeString(bound, [text](char* out) {
        char previous = '\0';
        for (const char byte : text) {
            char* const end = put(out, kTextOfByte[static_cast<unsigned char>(byte)]);
            out = byte == '\n' && previous == '\r' ? out : end;
            previous = byte;
        }
        return out;
    });
}

} // namespace segmentor
