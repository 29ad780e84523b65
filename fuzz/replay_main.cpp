// SPDX-License-Identifier: GPL-3.0-or-later
// Replays stored inputs through a fuzz target without libFuzzer, so that any compiler builds it and the ordinary test
// run repeats every seed and every input a fuzzer ever found. Each argument is a file or a folder; a folder gives its
// files in name order, leaving out hidden ones (such as the marker that keeps an empty folder in git). A failing
// input ends the program where the target traps, after its name has been written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const fs::path& argument) {
    if (fs::is_regular_file(argument))
        return {argument};
    if (!fs::is_directory(argument))
        throw std::runtime_error("no file or folder " + argument.string());
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(argument))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with('.'))
            files.push_back(entry.path());
    std::ranges::sort(files);
    return files;
}

std::vector<std::uint8_t> contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("cannot read " + file.string());
    return bytes;
}

void replay(const fs::path& file) {
    // Written before the run and unbuffered, so that the name stands in the log when the target traps.
    std::fprintf(stderr, "%s\n", file.string().c_str());
    const std::vector<std::uint8_t> bytes = contentOf(file);
    // libFuzzer never passes a null pointer, not even for an empty input.
    const std::uint8_t empty = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &empty : bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    try {
        std::size_t count = 0;
        for (int i = 1; i < argc; ++i) {
            for (const fs::path& file : inputsOf(argv[i])) {
                replay(file);
                ++count;
            }
        }
        // An empty set of inputs is a mistake in the test's arguments, not a pass.
        if (count == 0)
            throw std::runtime_error("no inputs given");
        std::printf("%zu inputs replayed\n", count);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "replay: %s\n", e.what());
        return 1;
    }
}
