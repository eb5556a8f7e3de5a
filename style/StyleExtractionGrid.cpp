/*
 * Turns the notes of a bar into cells of the custom grid. Pitched channels are written by chord
 * degree, using the chord name of the half bar a note falls in, while drum notes get a row for
 * their key. Drum notes are first gathered by bar in one walk and then entered bar by bar, with
 * the number of used rows handed from call to call. Cells are set but not cleared here, so the
 * caller must start from an empty grid.
 */
#include "style/StyleExtractionGrid.h"

#include "music/common/Messages.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/SysEx.h"
#include "music/theory/ChordNameParsing.h"
#include "style/CustomGrid.h"
#include "style/GridServices.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

constexpr int kTripletFeelAll = 3;
constexpr int kLastStep = kGridSteps - 1;
// Steps from here on read the chord of the bar's second window.
constexpr int kSecondWindowStep = 8;
constexpr int kLowestDrumKey = 35;
constexpr int kHighestDrumKey = 81;
constexpr int kSplitKitProgram = 50;
constexpr int kSplitKitKick = 35;
constexpr int kSplitKitSnare = 38;
constexpr int kSplitKitMiddle = 60;
constexpr int kBankDrums = 127;

// A note event with velocity 0 is a note-off in MIDI and must not start a step.
bool IsSoundingNoteOf(const MidiEvent& event, int channel) {
    return event.type == kEventNote && event.velocity > 0 && event.channel == channel;
}

// The crash, china and splash keys of General MIDI; the ride cymbals 51 and 59 do not match.
bool IsCymbal(int key) {
    return key == 49 || key == 52 || key == 55 || key == 57;
}

// The step of a tick inside a bar; one past the grid says so once and takes the last step.
int StepOf(int64_t offset, int stepTicks, bool& warned) {
    // A bar can run past 16 steps when the division is not a multiple of 4: division 30 gives
    // steps of 7 ticks, and offset 119 of the 120-tick bar falls in step 17, which becomes 15.
    int64_t step = offset / stepTicks;
    if (step <= kLastStep)
        return static_cast<int>(step);
    if (!warned)
        ShowNumberedError(0);
    warned = true;
    return kLastStep;
}

int PitchClass(int note) {
    // The second remainder brings negative notes into 0..11: -1 becomes 11.
    return ((note % 12) + 12) % 12;
}

// The row of a note over a chord: its degree, Harmony(Main) spreading over two octaves around the
// channel's octave base.
int DegreeRow(int gridPart, int note, int octaveBase, const ChordNameCtl& chord) {
    const int pc = PitchClass(note);
    const int root = PitchClass(chord.root);
    const int fifth = PitchClass(chord.fifth);
    const bool main = gridPart == kGridModeHarmonyMain;
    // The upper octave lies seven rows higher. Over a C major chord with base 60, E at 64 takes
    // row 4 and E at 76 row 11; the highest result is 6 + 7 = 13, the last row.
    const int upper = main && note >= octaveBase + 12 ? 7 : 0;
    const bool lower = main && note < octaveBase;
    // The first match wins, so a chord whose third lies two semitones above the root has that note
    // in row 3, not 4.
    if (pc == root)
        return 2 + upper;
    if (pc == PitchClass(root + 2))
        return 3 + upper;
    if (pc == PitchClass(chord.third))
        return 4 + upper;
    if (pc == PitchClass(root + 5))
        return 5 + upper;
    if (pc == fifth)
        return 6 + upper;
    // The tone above the fifth and the seventh fall to rows 0 and 1 below the octave base and
    // otherwise take 7 and 8, without the upper shift. Over C with base 60, A at 57 takes row 0
    // and A at 69 row 7.
    if (pc == PitchClass(fifth + 2))
        return lower ? 0 : 7;
    // A seventh of 0 means the chord has none; without this test the note C would count as one.
    if (chord.seventh != 0 && pc == PitchClass(chord.seventh))
        return lower ? 1 : 8;
    // Notes foreign to the chord sound as the root.
    return 2;
}

} // namespace

int ExtractionStepTicks(int division, int tripletFeel) {
    // Division 480 gives 120 ticks, or 160 with triplets. The lower limit of 1 keeps StepOf from
    // dividing by zero for tiny divisions.
    return std::max(division / (tripletFeel == kTripletFeelAll ? 3 : 4), 1);
}

// Returns the number of notes entered, which ExtractStyle uses to see whether the bass plays in
// the bar; bad arguments also give 0 and leave the grid alone.
int GridFromChannel(const StyleExtractionSource& source, int gridPart, int channel, int64_t window, int layer,
                    int tripletFeel, CustomPatternGrid& grid) {
    if (source.track == nullptr || source.division < 1 || window < 0 || layer < 0 || layer >= kGridLayers ||
        (gridPart != kGridModeHarmonyMain && gridPart != kGridModeHarmonySub && gridPart != kGridModeBass))
        return 0;
    const int64_t windowTicks = 2 * static_cast<int64_t>(source.division);
    const int64_t barStart = window * windowTicks;
    const int64_t barEnd = barStart + 2 * windowTicks;
    const int stepTicks = ExtractionStepTicks(source.division, tripletFeel);
    GridBlock& block = grid.blocks[GridBlockIndex(gridPart, layer)];
    std::array<bool, kGridSteps> starts{};
    int64_t noteSum = 0;
    int64_t noteCount = 0;
    int entered = 0;
    bool warned = false;
    ForEventsBefore(*source.track, barEnd, [&](const MidiEvent& event, int64_t tick) {
        if (!IsSoundingNoteOf(event, channel))
            return;
        // The octave base follows the channel's notes so far, those before the bar included.
        noteSum += event.note;
        ++noteCount;
        // The integer division rounds the average down to a C: an average of 64 gives 60. The
        // count was raised just before, so it is not zero.
        const int octaveBase = static_cast<int>(noteSum / noteCount / 12 * 12);
        if (tick < barStart)
            return;
        int step = StepOf(tick - barStart, stepTicks, warned);
        // The bass keeps one note to a step, the first in event order.
        if (gridPart == kGridModeBass && starts[step])
            return;
        ChordNameCtl chord(source.ChordName(window + (step >= kSecondWindowStep ? 1 : 0)));
        GridCell(block, DegreeRow(gridPart, event.note, octaveBase, chord), step) = 1;
        ++entered;
        starts[step] = true;
    });
    // A step where no note starts is marked as continuing, so an empty bar is tied throughout. The
    // second layer gets ties of its own for the main harmony alone.
    if (layer == 0 || gridPart == kGridModeHarmonyMain)
        for (int step = 0; step < kGridSteps; ++step)
            block.tie[step] = starts[step] ? 0 : 1;
    return entered;
}

DrumBars CollectDrumBars(const StyleExtractionSource& source, int channel, int64_t firstBar, int64_t endBar) {
    DrumBars bars;
    if (source.track == nullptr || source.division < 1 || firstBar >= endBar)
        return bars;
    const int64_t barTicks = 4 * static_cast<int64_t>(source.division);
    int program = 0;
    // Walks from the start of the song, not from firstBar, so that a program change before the
    // range still decides how its keys are mapped.
    ForEventsBefore(*source.track, endBar * barTicks, [&](const MidiEvent& event, int64_t tick) {
        if (event.channel != channel)
            return;
        if (event.type == kEventProgramChange) {
            program = event.value;
            return;
        }
        const int64_t bar = tick / barTicks;
        // A bar gets an entry only when it has a note, which lets DrumGridFromSource jump from one
        // filled bar to the next. At division 480, tick 5000 lies in bar 2 at offset 1160.
        if (IsSoundingNoteOf(event, channel) && bar >= firstBar)
            bars[bar].push_back({tick - bar * barTicks, DrumKeyForProgram(event.note, program)});
    });
    return bars;
}

// Enters drum notes below the rows already used and returns the new number of rows, which the
// caller passes in again for the next bar.
int DrumGridFromNotes(std::span<const DrumNote> notes, int stepTicks, int rowsUsed, DrumHits& hits,
                      CustomPatternGrid& grid, bool& warned) {
    int rows = std::clamp(rowsUsed, 0, kGridRows);
    GridBlock& block = grid.blocks[GridBlockIndex(kGridModeDrums, 0)];
    for (const DrumNote& note : notes) {
        int step = StepOf(note.offset, stepTicks, warned);
        int key = note.key;
        if (IsCymbal(key))
            continue;
        // Kicks and snares are counted before the range and row limits apply, so they count even
        // when no row is free for them.
        if (key == 35 || key == 36)
            ++hits.kicks;
        if (key == 38 || key == 40)
            ++hits.snares;
        // Keys outside 35..81 share the row of key 35, but were not counted as kicks above.
        if (key < kLowestDrumKey || key > kHighestDrumKey)
            key = kLowestDrumKey;
        const int32_t assign = key - kLowestDrumKey;
        // Searches the used rows alone, so assignments left further down are not mistaken for a
        // match; a result equal to rows means the key is new.
        int row =
            static_cast<int>(std::find(block.rowAssign, block.rowAssign + rows, assign) - block.rowAssign);
        if (row == rows) {
            // A block has 14 rows; keys beyond them are not kept.
            if (rows == kGridRows)
                continue;
            block.rowAssign[rows++] = assign;
        }
        GridCell(block, row, step) = 1;
    }
    return rows;
}

int DrumGridFromChannel(const StyleExtractionSource& source, int64_t bar, int channel, int rowsUsed,
                        int tripletFeel, DrumHits& hits, CustomPatternGrid& grid) {
    if (source.track == nullptr || source.division < 1 || bar < 0)
        return std::clamp(rowsUsed, 0, kGridRows);
    DrumBars bars = CollectDrumBars(source, channel, bar, bar + 1);
    bool warned = false;
    // A bar without notes yields an empty list here, so the row count comes back unchanged.
    return DrumGridFromNotes(bars[bar], ExtractionStepTicks(source.division, tripletFeel), rowsUsed, hits,
                             grid, warned);
}

// With program 50 the keyboard is split into two sounds: key 59 becomes 35 and key 60 becomes 38.
int DrumKeyForProgram(int key, int program) {
    if (program != kSplitKitProgram)
        return key;
    return key < kSplitKitMiddle ? kSplitKitKick : kSplitKitSnare;
}

// The last matching event in the track decides, and -1 means there was none. The channel of a bank
// change is checked because it later selects the notes to collect.
int FindGsDrumChannel(const MidiTrackData& track) {
    int channel = -1;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        if (IsControlOf(event, kControlBankMsb) && event.value == kBankDrums && event.channel >= 0 &&
            event.channel < kRoleMidiChannels)
            channel = event.channel;
        else if (int rhythm = GsRhythmPartChannel(event); rhythm >= 0)
            channel = rhythm;
    }
    return channel;
}

} // namespace zep
