// Any bytes as the ringtone Convert is given, under each extension it reads: either a Standard MIDI
// File that reads back with notes is written, or the result is 0 and nothing is left under the path.
#include "convert/RingtoneInput.h"
#include "music/midi/MidiF1Data.h"
#include "platform/fakes/QuietPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A scratch folder of the process, removed at its end.
struct Scratch {
    Scratch() {
        std::string name = (std::filesystem::temp_directory_path() / "ringtone-input-XXXXXX").string();
        if (!mkdtemp(name.data()))
            std::abort();
        path = name;
    }
    ~Scratch() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

const std::filesystem::path& Folder() {
    static const Scratch scratch;
    return scratch.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();
    const std::string output = (Folder() / "temp.mid").string();
    for (const char* extension : {".mld", ".pmd", ".mmf", ".mfm"}) {
        const std::filesystem::path input = Folder() / (std::string("input") + extension);
        {
            std::ofstream out(input, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        const int result = zep::RingtoneFileToMidi(input.string(), output);
        if (result == 0) {
            if (std::filesystem::exists(output))
                std::abort();
            continue;
        }
        zep::MidiF1Data song = zep::MidiF1Data::FromFile(output);
        if (result != 1 || song.trackCount == 0)
            std::abort();
        std::filesystem::remove(output);
    }
    return 0;
}
