/*
 * Builds the main drum track from the current style and the workspace's bar list. AddDrumTrack
 * sets the track up, adds the lead-in rest, has WriteDrumPart fill it and hands it to the track
 * array. WriteDrumPart picks a writer by pattern code; a pattern with fixed cells goes through
 * WriteDrumEntries to WriteDrumSteps, which cuts one entry's length into evenly spaced cells. The
 * style, the output type and the bar list are read from shared state, so they have to be set
 * before the track is added.
 */
#include "compose/drums/DrumsMain.h"

#include "compose/drums/DrumCells.h"
#include "compose/drums/DrumRhythms.h"
#include "compose/drums/GeneratedDrumRhythms.h"
#include "compose/shared/ComposeWorkspace.h"
#include "convert/OutputType.h"
#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"

namespace zep {

namespace {

constexpr int kTripletAll = 3;
constexpr int kMeter34 = 1;
constexpr int kKitStandard = 2;
constexpr int kProgramRoom = 40;
constexpr int kProgramOrchestra = 49;

bool IsSmfXgOrGs() {
    int type = OutputType.load();
    return type == kOutputSmfXg || type == kOutputSmfGs;
}

} // namespace

bool IsTripletPlay() {
    return CurrentStyle.tripletFeel == kTripletAll;
}

int DrumProgramForStyle() {
    int code = CurrentStyle.rhythmPattern;
    // The triplet 8 beat keeps program 0 on XG and GS output only when the meter code is not 1 and
    // the kit voice is exactly 2; otherwise it gets 40 there.
    if (code == kRhythm8Beat && IsTripletPlay() &&
        (CurrentStyle.meter == kMeter34 || CurrentStyle.partVoice[kDrumChannel] != kKitStandard))
        return IsSmfXgOrGs() ? kProgramRoom : 0;
    return code == kRhythmIndia && OutputType.load() == kOutputSmfGs ? kProgramOrchestra : 0;
}

void AddDrumTrack(PartTrackArray& tracks) {
    if (CurrentStyle.partVoice[kDrumChannel] == kVoiceOff)
        return;
    auto track = std::make_unique<PartTrack>(kTrackStateNotes);
    SetupPartTrack(*track, kDrumChannel, DrumProgramForStyle(), CurrentStyle.partMixer[kDrumChannel], 0);
    // The drums are timed from this rest.
    track->AddNote(kDrumChannel, LeadInTicks(), 0, 0, 0);
    WriteDrumPart(kDrumChannel, Workspace.barSections, *track);
    FinishPartTrack(*track);
    tracks.push_back(std::move(track));
}

void WriteDrumSteps(int& pendingDelta, int length, int channel, MidiTrackData& track,
                    std::span<const int32_t> cells, int step) {
    // The step is a divisor and the cell count a modulus below, so a zero in either has to leave
    // here. The pending delta then stays as it was.
    if (step <= 0 || cells.empty())
        return;
    bool triplet = IsTripletPlay();
    size_t period = triplet ? kTripletCells : kStraightCells;
    int steps = length / step;
    for (int i = 0; i < steps; ++i) {
        // Triplet play draws -10 to -1 for each step. Straight play draws -25 to -10 for odd steps
        // and 10 - 20 = -10 up to 10 - 1 = 9 for even ones.
        int offset;
        if (triplet)
            offset = -RandomBetween(1, 10);
        else if (i % 2 == 1)
            offset = -RandomBetween(10, 25);
        else
            offset = 10 - RandomBetween(1, 20);
        // Counting starts at cell 0 on each call and wraps at the period before the list's own
        // size. In straight play with 16 cells, step 37 gives 37 % 32 = 5, then 5 % 16 = 5. In
        // triplet play, cells from 24 on are not reached.
        int32_t cell = cells[(static_cast<size_t>(i) % period) % cells.size()];
        WriteDrumCell(pendingDelta, step - 1, 1, channel, track, cell, offset);
    }
}

void WriteDrumEntries(int channel, const PartEventList& list, MidiTrackData& track,
                      std::span<const int32_t> cells, int step) {
    int pending = 0;
    for (const PartEvent& entry : list)
        WriteDrumSteps(pending, entry.length, channel, track, cells, step);
}

void WriteDrumPart(int channel, const PartEventList& list, MidiTrackData& track) {
    int code = CurrentStyle.rhythmPattern;
    bool triplet = IsTripletPlay();
    // The lookup of fixed cells knows only code and play, so the meter has to be tested before it.
    if (code == kRhythm8Beat && triplet && CurrentStyle.meter == kMeter34) {
        WriteDrum8BeatTriplet34(channel, list, track);
        return;
    }
    // Fixed cells win over the switch. A code that has them in only one kind of play reaches its
    // own writer in the other.
    if (const DrumCellList* fixed = FixedDrumCells(code, triplet)) {
        WriteDrumEntries(channel, list, track, fixed->cells, fixed->step);
        return;
    }
    switch (code) {
    case kRhythm8BeatRandom:
        WriteDrumRandomCells(channel, list, track, 6);
        return;
    case kRhythmUndefined:
        WriteDrumRandomCells(channel, list, track, 31);
        return;
    case kRhythmTemple:
        WriteDrumTemple(channel, list, track);
        return;
    case kRhythmCreate:
        WriteDrumCreate(channel, list, track);
        return;
    case kRhythmCustom:
        WriteDrumCustomGrid(channel, list, track);
        return;
    case kRhythmPolka:
        WriteDrumPolka(channel, list, track);
        return;
    case kRhythmGagaku:
        WriteDrumGagaku(channel, list, track);
        return;
    case kRhythmGlamRock:
        WriteDrumGlamRock(channel, list, track);
        return;
    case kRhythmParade:
        WriteDrumParade(channel, list, track);
        return;
    case 11:
        WriteDrumSwing(channel, list, track);
        return;
    case 12:
        WriteDrumRandom16Beat(channel, list, track);
        return;
    case 14:
        WriteDrumRap(channel, list, track);
        return;
    case 16:
        WriteDrumHeavy8Beat(channel, list, track);
        return;
    case kRhythmIndia:
        WriteDrumIndia(channel, list, track);
        return;
    case 19:
        WriteDrumMergy(channel, list, track);
        return;
    case 20:
        WriteDrumProgre(channel, list, track);
        return;
    case 22:
        WriteDrumXmas(channel, list, track);
        return;
    case 23:
        WriteDrumRockabilly(channel, list, track);
        return;
    case 24:
        WriteDrumBossanova(channel, list, track);
        return;
    case 25:
        WriteDrumLatin(channel, list, track);
        return;
    case 26:
        WriteDrumTrans(channel, list, track);
        return;
    case 33:
        WriteDrumChaChaCha(channel, list, track);
        return;
    default:
        // An unknown code: the part keeps its set-up and plays no drums.
        ShowNumberedError(0);
        return;
    }
}

} // namespace zep
