// Knowledge texts as users may write them, read by every consumer: the rate divisor, transitions,
// cadences, time charts and note weights. The first byte chooses the meter and the chord style.
#include "compose/chords/ChordChoice.h"
#include "compose/chords/KnowledgeFiles.h"
#include "compose/chords/ScaleWeights.h"
#include "compose/chords/TimeCharts.h"
#include "music/common/Random.h"
#include "platform/fakes/QuietPlatform.h"
#include "style/StyleTable.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::InstallQuietPlatform().Clear();

    uint8_t mode = size > 0 ? data[0] : 0;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty())
        bytes.remove_prefix(1);
    zep::CurrentStyle.meter = mode % 3;
    zep::CurrentStyle.chordStyle = 1 + (mode / 3) % 9;
    zep::CurrentStyle.scaleCode = 1;
    zep::CurrentStyle.progressionMethod = 0;
    zep::SeedRandom(mode);

    zep::KnowledgeText& text = zep::Knowledge.note;
    text.Assign(bytes);
    zep::Knowledge.rateDivisor = zep::RateDivisorOf(text);

    // The first chord code found in the text, so that transitions and weights are looked up.
    zep::ChordCode chord("CMPS");
    if (bytes.size() >= 4 && zep::IsKnowledgeChordCode(bytes.substr(0, 4)))
        chord = zep::ChordCode(bytes.substr(0, 4));
    for (const zep::ChordCode& code : {chord, zep::ChordCode("CMPS"), zep::ChordCode("G4Ps")}) {
        zep::PickTransition(code, text);
        zep::ScaleString weights;
        zep::GetScaleString(code, weights);
    }
    for (int count = 0; count <= 4; ++count)
        zep::PickCadence(chord, count, text);
    zep::ChordLengths lengths;
    zep::ChooseTimeChart(lengths, text);
    zep::CountChordLengths(lengths);
    return 0;
}
