/*
 * Closes a part's line: one closing chord, then a few notes chosen by the ornament setting and the
 * part. AddMelodyEnding adds the chord first and picks one of four endings, except that a custom
 * progression, or a classical ornament on a part other than the melody, gets the chord alone. The
 * endings work from one running note that moves through the final chord's scale or to the tonic,
 * and fold it into the part's range as they add it. The two classical endings keep count of their
 * ticks to fill 576.
 */
#include "compose/melody/MelodyEndings.h"

#include "compose/melody/MelodyGenerator.h"
#include "compose/melody/Ornaments.h"
#include "compose/melody/PitchHelpers.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/Chance.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "style/StyleTable.h"

namespace zep {

namespace {

constexpr int kClosingChordTicks = 768;
constexpr int kEndingTicks = 576;
constexpr int kScaleWalkSteps = 8;
constexpr int kWanderSteps = 16;

bool Minor() {
    return CurrentStyle.keyMode == kKeyMinor;
}

// The tonic in the octave of the note: its C, or in minor the A below that C.
int TonicOfOctave(int note) {
    return 12 * (note / 12) - (Minor() ? 3 : 0);
}

// The fold changes the caller's note, so later steps go on from the pitch that was added.
// AddFoldedCopy leaves the caller's note alone.
void AddFolded(int part, PartEventList& out, int length, int& note) {
    FoldIntoRange(part, note);
    out.AddNote(length, note);
}

void AddFoldedCopy(int part, PartEventList& out, int length, int note) {
    AddFolded(part, out, length, note);
}

} // namespace

int EndingStartNote(int last, int part) {
    if (last >= 24 && last <= 127)
        return last;
    const PartParams& params = CurrentStyle.partParams[part];
    // The tonic one octave under the middle one: a range of 60 to 84 gives 144 / 24 = 6, so 60
    // plus the tonic's pitch class.
    return TonicPitchClass() + 12 * ((params.highestNote + params.lowestNote) / 24) - 12;
}

void AddMelodyEnding(int part, PartEventList& out, int last) {
    out.AddChord(ChordTones(MakeChordRecord(kClosingChordTicks, kDefaultChord)));
    int note = EndingStartNote(last, part);
    if (CurrentStyle.progressionMethod == kChordMethodCustom)
        return;
    ScaleString scale = ScaleOf(Workspace.finalChord);
    if (CurrentStyle.partParams[part].ornament != kOrnamentClassical) {
        if (part == kPartMelody)
            EndOnScaleWalk(part, out, note, scale);
        else
            EndOnTonic(part, out, note);
    } else if (part == kPartMelody) {
        if (OneIn(4))
            EndWithFanfare(part, out, note, scale);
        else
            EndWandering(part, out, note, scale);
    }
}

void EndOnTonic(int part, PartEventList& out, int note) {
    note = TonicPitchClass() + 12 * (note / 12);
    AddFolded(part, out, 192, note);
}

void EndOnScaleWalk(int part, PartEventList& out, int note, const ScaleString& scale) {
    for (int i = 0; i < kScaleWalkSteps; ++i) {
        int weight = scale.Weight(note);
        if (weight >= 2)
            AddFolded(part, out, weight >= 5 ? 96 : 48, note);
        // Leaves before the decrement, so the last note is sought from five above this tone: 60
        // gives 65 or the next scale tone above it.
        if (weight == 9)
            break;
        --note;
    }
    int start = note + 5;
    note = start;
    for (int i = 0; i < kScaleWalkSteps && !scale.IsScaleTone(note); ++i)
        ++note;
    if (!scale.IsScaleTone(note))
        note = start;
    AddFolded(part, out, 192, note);
}

void EndWithFanfare(int part, PartEventList& out, int note, const ScaleString& scale) {
    int direction = RandomDirection();
    int left;
    if (note != 0 && scale.Weight(note) != 9) {
        if (scale.Weight(note) < 3)
            note = WalkToWeight(scale, note, direction, 3);
        AddFolded(part, out, 24, note);
        if (scale.Weight(note) != 9)
            note = WalkToWeight(scale, note, direction, 9);
        AddFolded(part, out, 48, note);
        left = kEndingTicks - 72;
    } else {
        out.AddNote(48, 0);
        left = kEndingTicks - 48;
    }
    out.AddNote(24, 0);
    note = 12 * (note / 12);
    AddFolded(part, out, 48, note);
    if (!Minor()) {
        for (int i = 0; i < 3; ++i) {
            AddFoldedCopy(part, out, 24, note - 1);
            AddFolded(part, out, 24, note);
        }
        // That is 24 for the rest, 48 for the note and 6 times 24 for the alternation. After a
        // 72-tick opening, 504 - 216 = 288 are left: 48, 48 and 192.
        left -= 216;
    } else {
        out.AddNote(48, 0);
        AddFoldedCopy(part, out, 48, note + 4);
        left -= 168;
    }
    int tonic = TonicOfOctave(note);
    // In minor the tonic is approached from two semitones above half the time, otherwise from one
    // below as in major.
    int lead = Minor() && OneIn(2) ? 2 : -1;
    AddFoldedCopy(part, out, 48, tonic + lead);
    FoldIntoRange(part, tonic);
    int last = TonicOfOctave(tonic);
    AddFolded(part, out, 48, last);
    AddFolded(part, out, left - 96, last);
}

void EndWandering(int part, PartEventList& out, int note, const ScaleString& scale) {
    int direction = RandomDirection();
    int sum = 0;
    for (int step = 0; step < kWanderSteps; ++step) {
        if (sum < 288 && OneIn(3)) {
            out.AddNote(48, 0);
            sum += 48;
            continue;
        }
        int weight = scale.Weight(note);
        int length = weight >= 5 ? (OneIn(3) ? 96 : 48) : 24;
        // Lighter pitches are passed over without sounding, using a step but no ticks. From 384
        // ticks on only a pitch of weight 9 gets in, and it ends the loop.
        if ((weight >= 3 && sum < 384) || weight == 9) {
            FoldIntoRange(part, note);
            bool rest = length == 48 && OneIn(4);
            out.AddNote(length, rest ? 0 : note);
            sum += length;
            if (weight == 9 && sum >= 384)
                break;
        }
        if (OneIn(4))
            note -= direction * RandomBetween(3, 7);
        else
            note += direction;
    }
    int tonic = TonicOfOctave(note);
    // The tonic takes what is left of 576: 432 ticks used leave 144.
    AddFolded(part, out, sum > kEndingTicks ? 96 : kEndingTicks - sum, tonic);
}

} // namespace zep
