/*
 * Turns the value stored for a grid row into the text shown for it. GridRowNames picks one of
 * three constant tables by grid part, and GridRowName looks the value up in that table. The tables
 * last for the whole run, so a caller may keep the span or the pointer without owning it.
 */
#include "editors/style/GridRowNames.h"

#include "style/GridServices.h"

namespace zep {

namespace {

// The index is the stored value, seven degrees to an octave: 9 is 7 + 2, "Third(2)". Reordering
// entries would rename the rows of existing styles.
constexpr const char* kHarmonyRowNames[] = {
    "Root(1)", "Second(1)", "Third(1)", "Fourth(1)", "Fifth(1)", "Sixth(1)", "Seventh(1)",
    "Root(2)", "Second(2)", "Third(2)", "Fourth(2)", "Fifth(2)", "Sixth(2)", "Seventh(2)",
    "Root(3)", "Second(3)", "Third(3)", "Fourth(3)", "Fifth(3)", "Sixth(3)", "Seventh(3)",
};
constexpr const char* kBassRowNames[] = {
    "Bass(1)", "Second(1)", "Third(1)", "Fourth(1)", "Fifth(1)", "Sixth(1)", "Seventh(1)",
    "Bass(2)", "Second(2)", "Third(2)", "Fourth(2)", "Fifth(2)", "Sixth(2)", "Seventh(2)",
    "Bass(3)", "Second(3)", "Third(3)", "Fourth(3)", "Fifth(3)", "Sixth(3)", "Seventh(3)",
};
// Index 0 is note 35, so a value is the note less 35: the closed hi-hat, note 42, stands at 7.
constexpr const char* kDrumRowNames[] = {
    "Acoustic kick drum",
    "Electric kick drum",
    "Side stick /stick across",
    "Acoustic snare drum",
    "Hand clap",
    "Electric snare drum",
    "Low floor tom",
    "Closed hi-hat",
    "High floor tom",
    "Pedal hi-hat",
    "Low tom",
    "Open hi-hat",
    "Low mid tom",
    "High mid tom",
    "Crash cymbal 1",
    "high tom",
    "Ride cymbal 1",
    "China cymbal",
    "Ride bell",
    "Tambourine",
    "Splash cymbal",
    "Cowbell",
    "Crash cymbal 2",
    "Vibraslap",
    "Ride cymbal 2",
    "Hi bongo",
    "Low bongo",
    "Mute hi conga",
    "Open hi conga",
    "Low conga",
    "High timbale",
    "Low timbale",
    "High agogo",
    "Low agogo",
    "Cabasa",
    "Maracas",
    "Short whistle",
    "Long whistle",
    "Short guiro",
    "Long guiro",
    "Claves",
    "High wood block",
    "Low wood block",
    "Mute cuica",
    "Open cuica",
    "Mute triangle",
    "Open triangle",
};
static_assert(std::size(kHarmonyRowNames) == 21 && std::size(kBassRowNames) == 21);
static_assert(std::size(kDrumRowNames) == 47);

constexpr const char* kNoRowName = "---";

} // namespace

std::span<const char* const> GridRowNames(int gridPart) {
    switch (gridPart) {
    case kGridModeDrums:
        return kDrumRowNames;
    case kGridModeBass:
        return kBassRowNames;
    default:
        return kHarmonyRowNames;
    }
}

// The sign is tested before the cast, which would turn -1 into a huge index. The value 21 is
// "Cowbell" for the drums but "---" for the harmony and the bass.
const char* GridRowName(int gridPart, int32_t value) {
    const std::span<const char* const> names = GridRowNames(gridPart);
    return value >= 0 && static_cast<size_t>(value) < names.size() ? names[static_cast<size_t>(value)]
                                                                   : kNoRowName;
}

} // namespace zep
