// Replays every file of the given folders (or single files) through the harness once.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The harness linked into this program defines this; C linkage makes the names match.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {
void Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep the line from being read as a function declaration. A file that
    // cannot be opened gives no bytes, so the harness gets an empty input.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}
} // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            // Subfolders are walked too; the directory entries themselves are passed over.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    Replay(entry.path());
                    ++replayed;
                }
            }
        } else {
            Replay(arg);
            ++replayed;
        }
    }
    // Every harness also sees the empty input.
    LLVMFuzzerTestOneInput(nullptr, 0);
    // The count leaves out the final empty input.
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
