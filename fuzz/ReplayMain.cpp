// Runs a fuzz target's entry point over files and folders of inputs without the fuzzer, so that
// the ordinary test run replays every kept finding. Options (arguments starting with '-') are
// the fuzzer's and are skipped; --help prints the usage.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Runs one input; false when the file cannot be read.
bool Run(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

int Failed(const std::string& message) {
    std::fprintf(stderr, "replay: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int inputs = 0;
    bool given = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: %s INPUT... (files or folders of inputs; fuzzer options are skipped)\n",
                        argv[0]);
            return 0;
        }
        if (argv[i][0] == '-') continue;
        given = true;
        const std::filesystem::path path = argv[i];
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::filesystem::recursive_directory_iterator entry(path, error), end;
            for (; !error && entry != end; entry.increment(error)) {
                if (!entry->is_regular_file()) continue;
                if (!Run(entry->path())) return Failed(entry->path().string() + ": cannot be read");
                ++inputs;
            }
            if (error) return Failed(path.string() + ": " + error.message());
        } else if (std::filesystem::is_regular_file(path, error)) {
            if (!Run(path)) return Failed(path.string() + ": cannot be read");
            ++inputs;
        } else {
            return Failed(std::string("no input at ") + argv[i]);
        }
    }
    if (!given) return Failed("no input given (see --help)");
    std::printf("replay: %d inputs ran\n", inputs);
    return 0;
}
