// Chord names as recognition leaves them in 18-byte fields, parsed, merged and written out as a
// chord list. The first four bytes choose the scale of the lengths.
#include "music/theory/ChordNameParsing.h"
#include "music/theory/ChordNames.h"
#include "music/theory/ChordRecord.h"
#include "platform/fakes/QuietPlatform.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();

    int numerator = size > 0 ? data[0] - 128 : 96;
    int denominator = size > 1 ? data[1] - 128 : 96;
    int ticks = size > 3 ? (data[2] << 8 | data[3]) * 4 : 192;
    size_t skip = size < 4 ? size : 4;
    std::vector<char> names(data + skip, data + size);

    zep::ChordNameList list;
    list.Build(static_cast<int>(names.size() / zep::kChordNameFieldSize) + 1, ticks, names);
    std::vector<uint8_t> out(4096);
    list.ToChordRecords(numerator, denominator, out);
    zep::CountChordRecords(out);

    char text[9] = {};
    if (!names.empty())
        std::memcpy(text, names.data(), names.size() < 4 ? names.size() : 4);
    zep::ChordCodeToName(text);
    return 0;
}
