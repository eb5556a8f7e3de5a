/*
 * Turns one drum cell code into notes on a MIDI track. The code selects a small table of hits, the
 * style's drum kit decides the note and sometimes the loudness of each, and the output type swaps
 * a few cells for GS. Time runs through the pending delta: the first note of a cell uses it up,
 * the others are struck with delta 0, and what is left until the next step is handed back. Calls
 * must therefore follow the order of the steps and pass the same pending delta on.
 */
#include "compose/drums/DrumCells.h"

#include "convert/OutputType.h"
#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"

#include <array>
#include <initializer_list>

namespace zep {

namespace {

constexpr int kDrumSoundError = 2;

// The instruments whose note follows the kit, and the fixed notes.
enum class Sound : uint8_t {
    Fixed,
    // Kick to Crash must keep the row order of kKitNotes: NoteOf subtracts Kick to find the row,
    // so OpenHat reads row 3.
    Kick,
    Snare,
    ClosedHat,
    OpenHat,
    PedalHat,
    Crash,
    Ride,
    RideHigh,
    Shaker
};

// Notes of the kit instruments for kits 1, 3, 4 and every other kit.
constexpr int kKitNotes[][4] = {
    {35, 66, 36, 36}, // kick
    {38, 65, 40, 40}, // snare
    {42, 69, 42, 42}, // closed hi-hat
    {46, 70, 46, 46}, // open hi-hat
    {44, 70, 44, 44}, // pedal hi-hat
    {49, 70, 49, 49}, // crash
};
// Any kit but 3 draws one of these two for each ride stroke, whether it was asked for as low or
// high.
constexpr int kKitRideNotes[2] = {51, 59};
constexpr int kKit3RideLow = 79;
constexpr int kKit3RideHigh = 78;

// One note of a cell: velocity base (kit4Base with kit 4) plus or minus RandomBetween (low, high),
// no draw when both are 0.
struct Hit {
    Sound sound;
    int note;
    int base;
    // Differs from base just for the kick. Kick(10, 47, 1, 20) sounds at 11 to 30 on most kits and
    // at 48 to 67 on kit 4.
    int kit4Base;
    int low = 0;
    int high = 0;
    int sign = 1;
};

constexpr Hit Note(int note, int velocity, int low = 0, int high = 0, int sign = 1) {
    return {Sound::Fixed, note, velocity, velocity, low, high, sign};
}
constexpr Hit Kit(Sound sound, int velocity, int low = 0, int high = 0) {
    return {sound, 0, velocity, velocity, low, high, 1};
}
constexpr Hit Kick(int velocity = 90, int kit4Velocity = 127, int low = 0, int high = 0) {
    return {Sound::Kick, 0, velocity, kit4Velocity, low, high, 1};
}

struct Cell {
    int count = 0;
    // Four hits at most; a fifth in a constexpr cell would index past the array and fail to
    // compile.
    std::array<Hit, 4> hits{};
};

constexpr Cell Hits(std::initializer_list<Hit> hits) {
    Cell cell;
    for (const Hit& hit : hits)
        cell.hits[static_cast<size_t>(cell.count++)] = hit;
    return cell;
}

constexpr Hit kHat = Kit(Sound::ClosedHat, 40);
constexpr Hit kSnare = Kit(Sound::Snare, 80);

// Cells 6 (a rest), 31, 32 and 50 are written by rules of their own.
constexpr std::array<Cell, kLastDrumCell + 1> kCells{
    Cell{},
    Hits({kHat}),
    Hits({Kick()}),
    Hits({kSnare}),
    Hits({kSnare, kHat}),
    Hits({Kick(), kHat}),
    Cell{},
    Hits({Note(50, 80)}),
    Hits({Note(47, 80)}),
    Hits({Note(45, 80)}),
    Hits({Note(54, 80)}),
    Hits({Note(62, 80)}),
    Hits({Note(63, 80)}),
    Hits({Note(64, 80)}),
    Hits({Note(52, 70)}),
    Hits({Kit(Sound::OpenHat, 50)}),
    Hits({Note(60, 60)}),
    Hits({Note(67, 60)}),
    Hits({Note(68, 60)}),
    Hits({Note(75, 70)}),
    Hits({Note(76, 80)}),
    Hits({Kit(Sound::Ride, 30, 1, 40)}),
    Hits({Kick(10, 47, 1, 20), Kit(Sound::Ride, 30, 1, 40)}),
    Hits({Kit(Sound::Snare, 40, 1, 20), Kit(Sound::RideHigh, 30, 1, 40)}),
    Hits({Note(37, 90)}),
    Hits({Note(80, 60, 1, 50)}),
    Hits({{Sound::Shaker, 0, 80, 80, 1, 50, 1}}),
    Hits({Note(41, 100)}),
    Hits({Note(41, 100), Note(67, 60)}),
    Hits({Note(60, 60), Note(67, 40, 1, 20, -1)}),
    Hits({Note(60, 60), Note(67, 40), Note(41, 100, 1, 20, -1)}),
    Cell{},
    Cell{},
    Hits({Kick(), kHat, Note(56, 85, 0, 20)}),
    Hits({Note(54, 90), kHat, Kit(Sound::Snare, 100), Note(56, 85, 0, 20)}),
    Hits({Note(54, 64), kHat, Kick()}),
    Hits({Note(54, 90), kHat}),
    Hits({Kit(Sound::Crash, 90), Kick()}),
    Hits({Kick(35, 72, 0, 10), Kit(Sound::Snare, 70, 0, 10)}),
    Hits({Kit(Sound::PedalHat, 20), Kit(Sound::Snare, 70, 0, 10)}),
    Hits({Note(84, 90)}),
    Hits({Note(81, 60, 1, 50)}),
    Hits({Note(83, 60, 1, 50)}),
    Hits({kHat, Note(75, 70)}),
    Hits({Kit(Sound::ClosedHat, 10, 1, 50), Note(62, 127)}),
    Hits({kHat, Kit(Sound::Snare, 50, 1, 50), Note(75, 70)}),
    Hits({kHat, Note(62, 80), Note(75, 70)}),
    Hits({kHat, Note(35, 80), Note(79, 70, 1, 10)}),
    Hits({Note(71, 90, 1, 10), kHat, Note(35, 80), Note(78, 70, 1, 10)}),
    Hits({Note(71, 90, 1, 10), kHat, Note(35, 80)}),
    Cell{},
    Hits({Note(35, 80), Note(46, 40)}),
};

// A missing entry would shift the later codes and leave an empty cell at the end without any
// error, so three known places are checked.
static_assert(kCells[kLastDrumCell].count == 2 && kCells[kLastDrumCell].hits[1].note == 46 &&
                  kCells[40].hits[0].note == 84 && kCells[7].hits[0].note == 50,
              "one entry per cell code");

constexpr Cell kGsTimbale = Hits({Note(58, 64, 1, 20)});
constexpr Cell kGsRide = Hits({Note(59, 64, 1, 20)});
constexpr Cell kGsRideFirstHalf = Hits({Note(59, 64, 1, 10)});
constexpr Cell kGsRideSecondHalf = Hits({Note(59, 64, 1, 15)});
// Used for both halves of cell 50; the snare velocity is drawn for each half, between 51 and 100.
constexpr Cell kSplitHalf = Hits({kHat, Kit(Sound::Snare, 50, 1, 50)});

int KitColumn(int kit) {
    // The columns follow kKitNotes, so the snare is 38 on kit 1, 65 on kit 3 and 40 elsewhere.
    switch (kit) {
    case 1:
        return 0;
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return 3;
    }
}

int NoteOf(const Hit& hit, int kit, bool highRide) {
    switch (hit.sound) {
    case Sound::Fixed:
        return hit.note;
    case Sound::Ride:
    case Sound::RideHigh:
        // Kit 3 is the one kit where the high and the low ride are different notes; no draw is
        // made for it.
        if (kit == 3)
            return highRide ? kKit3RideHigh : kKit3RideLow;
        return kKitRideNotes[RandomBetween(1, 2) == 1 ? 0 : 1];
    case Sound::Shaker:
        return RandomBetween(1, 2) == 1 ? 17 : 18;
    default:
        return kKitNotes[static_cast<int>(hit.sound) - static_cast<int>(Sound::Kick)][KitColumn(kit)];
    }
}

void WriteHits(int delta, int duration, int channel, MidiTrackData& track, const Cell& cell,
               int velocityOffset) {
    int kit = CurrentStyle.partVoice[kDrumChannel];
    for (int i = 0; i < cell.count; ++i) {
        const Hit& hit = cell.hits[static_cast<size_t>(i)];
        int note = NoteOf(hit, kit, hit.sound == Sound::RideHigh);
        int velocity = (kit == 4 ? hit.kit4Base : hit.base) + hit.sign * RandomBetween(hit.low, hit.high);
        // A chord in MIDI is one delta followed by zeros: were the delta repeated, the notes of
        // the cell would spread out in time.
        track.AddNote(channel, i == 0 ? delta : 0, note, velocity + velocityOffset, duration);
    }
}

// Two strokes in one step, the second starting half a step (and half the gap) after the first.
void WriteSplit(int& pending, int duration, int gap, int channel, MidiTrackData& track, const Cell& first,
                const Cell& second) {
    WriteHits(pending, duration / 2, channel, track, first, 0);
    WriteHits(duration / 2 + gap / 2, duration - duration / 2, channel, track, second, 0);
    // The halves are rounded down, and the remainder goes here so that no tick is lost. With
    // duration 45 and gap 3 the second stroke comes 22 + 1 = 23 ticks after the first, and 25 stay
    // pending, 48 in all.
    pending = duration + gap - gap / 2 - duration / 2;
}

} // namespace

void WriteDrumCell(int& pendingDelta, int duration, int gap, int channel, MidiTrackData& track, int code,
                   int velocityOffset) {
    // Keeps the code inside kCells; entry 0 exists just to let the codes serve as indexes.
    if (code < kFirstDrumCell || code > kLastDrumCell) {
        ShowNumberedError(kDrumSoundError);
        return;
    }
    bool gs = OutputType.load() == kOutputSmfGs;
    switch (code) {
    case kDrumCellRest:
        // A silent note uses up the pending delta, so the plain assignment after the switch is
        // right for a rest as well.
        track.AddNote(channel, pendingDelta, 0, 0, duration);
        break;
    case 31:
        WriteHits(pendingDelta, duration, channel, track, gs ? kGsTimbale : kCells[13], 0);
        break;
    case 32:
        if (!gs) {
            // Outside GS the cell is the same as 16 and no number is drawn.
            WriteHits(pendingDelta, duration, channel, track, kCells[16], 0);
        } else if (RandomBetween(1, 8) == 1) {
            WriteSplit(pendingDelta, duration, gap, channel, track, kGsRideFirstHalf, kGsRideSecondHalf);
            // WriteSplit has already set the delta, counted from its second stroke. Going on to
            // the assignment below would make the next step late by half a step.
            return;
        } else {
            WriteHits(pendingDelta, duration, channel, track, kGsRide, 0);
        }
        break;
    case 50:
        WriteSplit(pendingDelta, duration, gap, channel, track, kSplitHalf, kSplitHalf);
        return;
    default:
        WriteHits(pendingDelta, duration, channel, track, kCells[static_cast<size_t>(code)],
                  code == kDrumCellHiHat ? velocityOffset : 0);
        break;
    }
    pendingDelta = duration + gap;
}

} // namespace zep
