/*
 * Composes a tune's melody over its chord progression and joins the sections into the melody and
 * second voice lists. ComposeMelodyParts runs the stages: section melodies are made with retries,
 * a second voice is made if the style wants one, each part is copied out in playing order and an
 * ending is appended. Under a chord, a note goes from rhythm to pitch algorithm, then through
 * repeats, octave and range checks and rests before it is stored. ComposerState carries the
 * previous notes, rhythm state and interval memory along, while Workspace holds the section lists,
 * which AssemblePart empties outside Convert mode.
 */
#include "compose/melody/MelodyGenerator.h"

#include "compose/chords/ChordAssembly.h"
#include "compose/chords/EventChord.h"
#include "compose/chords/TimeCharts.h"
#include "compose/melody/MelodyEndings.h"
#include "compose/melody/MelodyPitches.h"
#include "compose/melody/MelodyRhythms.h"
#include "compose/melody/PitchHelpers.h"
#include "compose/melody/SecondVoice.h"
#include "compose/melody/SourceMelody.h"
#include "compose/shared/BatchControl.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/AppFlags.h"
#include "music/common/Chance.h"
#include "music/common/Messages.h"
#include "music/common/ProgressStars.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kUndefinedMessage = 0;
constexpr int kThreeFourMessage = 4;
constexpr int kSevenEightMessage = 5;
// Interval memories of a note after a rest (or at the start) and of a rest.
constexpr int32_t kAfterRest = 256;
// Both markers lie beyond 127, the widest distance between two notes, so neither can be mistaken
// for a real interval.
constexpr int32_t kWasRest = 257;
constexpr int kMaxSyncopatedRests = 4;

// Puts the part's note-length mode back on every way out.
class NoteLengthModeGuard {
public:
    explicit NoteLengthModeGuard(int part)
        : mode_(CurrentStyle.partParams[part].noteLengthMode), saved_(mode_) {}
    ~NoteLengthModeGuard() { mode_ = saved_; }
    NoteLengthModeGuard(const NoteLengthModeGuard&) = delete;
    NoteLengthModeGuard& operator=(const NoteLengthModeGuard&) = delete;

private:
    // A reference into CurrentStyle, declared before saved_ because members are initialised in
    // this order and saved_ is read through it.
    int32_t& mode_;
    int32_t saved_;
};

// What the pitch algorithms see of the note being made.
struct NoteContext {
    // The three references point at locals of the section loop, so a context must not outlive the
    // note it was built for.
    const ChordTones& chord;
    const ScaleString& scale;
    const LagrangePoints& curve;
    // Counts from the chord's start, while positionInCycle goes back to 0 at each new cycle.
    int position;
    int positionInCycle;
    int chordLength;
};

// The checks after a pitch: against the scale, into the range, onto the chord, into the range.
int CheckedPitch(int pitch, const VoiceState& voice, const NoteContext& note, int length, int part,
                 bool intervalCheck) {
    // The first fold gives the snap a playable octave to work in; the second is needed because the
    // snapped tone may lie just past a limit. A rest, 0, passes through all the steps unchanged.
    if (intervalCheck)
        pitch = IntervalCheck(pitch, note.scale, length, voice.previousUnit, voice.previousNote,
                              note.positionInCycle, part);
    FoldIntoRange(part, pitch);
    pitch = SnapToChordTones(pitch, note.positionInCycle, note.chord, voice.previousNote, length, part);
    FoldIntoRange(part, pitch);
    return pitch;
}

// Length comes by reference, and the caller goes on with whatever value it holds afterwards.
int PitchByAlgorithm(ComposerState& state, int part, const NoteContext& note, int32_t& length, bool& warned) {
    const PartParams& params = CurrentStyle.partParams[part];
    VoiceState& voice = state.voice;
    switch (params.algorithm) {
    case kAlgorithmLagrange:
        return CheckedPitch(LagrangeValue(note.curve, note.positionInCycle), voice, note, length, part, true);
    case kAlgorithmDirectional: {
        int pitch = DirectionalPitch(state.pitch, voice.previousNote, voice.noteBeforePrevious, note.scale,
                                     note.position, part, params.algorithmStrength, note.chord);
        // The interval check is made here for strength 0 alone, and CheckedPitch is told below to
        // leave it out, so it cannot run twice.
        if (params.algorithmStrength == 0)
            pitch = IntervalCheck(pitch, note.scale, length, voice.previousUnit, voice.previousNote,
                                  note.positionInCycle, part);
        FoldIntoRange(part, pitch);
        // One note in eight becomes a rest, which the checks that follow let through.
        if (OneIn(8))
            pitch = 0;
        return CheckedPitch(pitch, voice, note, length, part, false);
    }
    case kAlgorithmFractuation:
    case kAlgorithmPinkFractuation:
        return CheckedPitch(
            FractalPitch(state.pitch, voice.previousNote, voice.previousUnit, note.scale, length, part),
            voice, note, length, part, true);
    case kAlgorithmJumpFilter: {
        int pitch =
            JumpFilterPitch(state.pitch, voice.previousNote, note.scale, length, note.position, note.chord,
                            voice.previousUnit, voice.noteBeforePrevious, note.chordLength);
        pitch = SnapToChordTones(pitch, note.positionInCycle, note.chord, voice.previousNote, length, part);
        FoldIntoRange(part, pitch);
        return pitch;
    }
    case kAlgorithmMelodyTable: {
        int pitch = NextMelodyPitch(state.pitch, voice.previousNote, note.chord, note.position, length,
                                    note.chordLength);
        pitch = SnapToChordTones(pitch, note.positionInCycle, note.chord, voice.previousNote, length, part);
        FoldIntoRange(part, pitch);
        return pitch;
    }
    case kAlgorithmMonoNote:
        // The middle of the range, rounded down: 48..72 gives 60.
        return (params.highestNote + params.lowestNote) / 2;
    default:
        // Once a section, not once a note.
        if (!warned)
            ShowNumberedError(kUndefinedMessage);
        warned = true;
        return 0;
    }
}

// 2 applies at every call and 1 at about half of them, drawn afresh each time, so with 1 a phrase
// is repeated in some notes and not in others.
bool Applies(int32_t repeatSetting) {
    return repeatSetting == 2 || (repeatSetting == 1 && OneIn(2));
}

void Remember(VoiceState& voice, int note) {
    voice.noteBeforePrevious = voice.previousNote;
    voice.previousNote = note;
}

} // namespace

int ComposeSectionMelodies(ComposerState& state, int part) {
    ComposeWorkspace& w = Workspace;
    NoteLengthModeGuard modeGuard(part);
    int32_t& mode = CurrentStyle.partParams[part].noteLengthMode;
    int sections = std::clamp(w.sectionCount, 0, kMaxSections);
    for (int i = 0; i < sections; ++i) {
        // Later sections get shorter notes: with four sections the change comes at index 3. It is
        // written into the style itself, which is why the guard above must be alive until the
        // function returns.
        if (i > sections / 2 && mode == kLengthLongAndEven)
            mode = kLengthShort;
        AdvanceProgressStars();
        PartEventList& out = w.sectionParts[static_cast<size_t>(i)];
        // A stopped tune may have left a section behind; its melody is made anew.
        out.Clear();
        const PartEventList& chords = w.sectionChords[static_cast<size_t>(i)];
        for (int failures = 0;; ++failures) {
            // Drops the chords and notes a failed attempt had already added.
            out.Truncate(0);
            bool lastAttempt = failures + 1 >= kMaxSectionAttempts;
            if (GenerateSectionMelody(state, i, part, chords, out, lastAttempt) == 1)
                break;
            if ((failures + 1) % kLoopNoticeEvery == 0)
                ShowNumberedNotice("Loop error");
            // Read after each failed attempt, so a stop does not have to wait for the thousands of
            // retries still allowed.
            if (StopRequestFlag.load() == 1) {
                StopBatchComposition();
                return 0;
            }
        }
    }
    return 1;
}

int GenerateSectionMelody(ComposerState& state, int /*section*/, int part, const PartEventList& chords,
                          PartEventList& out, bool lastAttempt) {
    const PartParams& params = CurrentStyle.partParams[part];
    VoiceState& voice = state.voice;
    LagrangePoints curve;
    // One curve serves the whole section, so it is prepared from all the chords before the first
    // note.
    PrepareLagrangePoints(part, chords, curve);
    // The memory is indexed by event and note number within this section, so entries of another
    // section or attempt would be matched wrongly.
    state.memory.Clear();
    // An attempt that failed while a chord was anticipated must not take the time back from this one.
    state.rhythm.anticipation = false;
    bool warned = false;
    int syncopatedRests = 0;

    int chordCount = chords.Count();
    for (int j = 0; j < chordCount; ++j) {
        // j counts events rather than chords; the memory uses the same index, so the two must stay
        // in step.
        const PartEvent& event = chords[j];
        if (event.kind != kPartEventChord)
            continue;
        ChordTones chord = MakeEventChord(event);
        out.AddChord(chord);
        CheckChordLength(event.length);
        int32_t chordLength = event.length;
        // Only the local copy changes. The memory below is given the written length, so a chord of
        // 384 played as 432 still matches another chord of 384.
        AdjustChordLengthMode9(state.rhythm, chordLength, j == chordCount - 1, part);
        ScaleString scale = ScaleOf(event.chordCode);
        state.memory.SetChordLength(j, event.length);
        int earlier = state.memory.EarlierChordOfLength(j, event.length);

        // In short-long mode the rhythm spans the whole chord; in the other modes it starts again
        // with each bar.
        int cycle = params.noteLengthMode == kLengthShortLong ? chordLength : BarTicks();
        int position = 0;
        int positionInCycle = 0;
        for (int k = 0; position < chordLength; ++k) {
            // A remembered length can carry the position past the cycle's end as well as exactly
            // onto it, hence the test for greater or equal.
            if (positionInCycle >= cycle)
                positionInCycle = 0;
            int32_t length =
                NextNoteLength(state.rhythm, part, positionInCycle, cycle, chordLength, voice.previousUnit);
            // A length of 0 would leave position where it is and the loop would not end.
            if (length <= 0) {
                // The chord's time is still played, as a rest, so the melody keeps step with it.
                out.AddNote(chordLength - position, 0);
                voice.previousUnit = (chordLength - position) / 24;
                Remember(voice, 0);
                break;
            }
            NoteContext context{chord, scale, curve, position, positionInCycle, chordLength};
            int note = PitchByAlgorithm(state, part, context, length, warned);

            // Takes the rhythm of the earlier chord of equal length, note by note. Where no
            // positive length is remembered for this k, the note lasts to the chord's end.
            if (Applies(params.repeat) && earlier >= 0) {
                int32_t remembered = state.memory.Length(earlier, k);
                length = remembered > 0 ? remembered : chordLength - position;
            }
            // Repeats the contour, not the pitches: 60 to 64 was kept as 4, so after 67 the note
            // becomes 71 before the checks. After a remembered rest the newly made pitch stands,
            // as there is no interval to repeat.
            if (Applies(params.algorithmRepeat) && earlier >= 0) {
                int32_t interval = state.memory.Interval(earlier, k);
                if (interval == kWasRest) {
                    note = 0;
                } else if (interval != kAfterRest) {
                    note = voice.previousNote == 0 ? 0
                                                   : CheckedPitch(voice.previousNote + interval, voice,
                                                                  context, length, part, true);
                }
            }

            // The rhythm measured from the cycle's start, not the chord's. In a chord of 576 with
            // a cycle of 384, a note of 288 at position 384 passes there but must be cut to 192
            // here.
            if (position + length > chordLength)
                length = chordLength - position;
            position += length;
            // Counted in sixteenths of 24 ticks and rounded down, so a triplet note of 64 is kept
            // as 2.
            voice.previousUnit = length / 24;
            positionInCycle += length;

            int previous = voice.previousNote;
            // Brings a leap of more than an octave one octave closer: after 60, 75 becomes 63.
            // This can push the note out of the range again, which the range test below catches.
            if (params.algorithm != kAlgorithmJumpFilter && note != 0 && previous != 0) {
                if (note > previous + 12)
                    note -= 12;
                else if (note < previous - 12)
                    note += 12;
            }
            // A repeated pitch is the likelier one to be dropped. At most four such rests are put
            // in until a note sounds again, which sets the count back to 0.
            if (params.syncopation == 1 && syncopatedRests < kMaxSyncopatedRests && OneIn(2)) {
                if (note == previous || OneIn(4)) {
                    note = 0;
                    ++syncopatedRests;
                }
            }
            if (note != 0)
                syncopatedRests = 0;
            // The call may also turn an unplayable note into a rest, since it takes the note by
            // reference. On a real miss the attempt is given up, and the caller discards what it
            // added.
            if (InPartRange(note, part) == 0) {
                if (!lastAttempt)
                    return 0;
                note = 0;
            }
            note = ApplyRestRate(note, part);
            out.AddNote(length, note);
            // The order of the tests matters: a rest that follows a rest is kept as kAfterRest, so
            // a later repeat leaves the new pitch there instead of forcing a rest.
            int32_t interval = previous == 0 ? kAfterRest : (note == 0 ? kWasRest : note - previous);
            state.memory.Remember(j, k, length, interval);
            Remember(voice, note);
        }
    }
    return 1;
}

int AssemblePart(int part, PartEventListArray& sections, PartEventList& out) {
    out.Clear();
    if (AppMode.load() == kModeConvert)
        return AssembleSourcePart(part, sections);
    ComposeWorkspace& w = Workspace;
    int last = 0;
    for (int p = 0; p < w.sectionOrderCount; ++p) {
        // Taken before the events of this position are copied, so the index is that of the first
        // event in the new key.
        if (p == TuneKeyChanges.firstPosition)
            TuneKeyChanges.firstMelodyIndex = out.Count();
        if (p == TuneKeyChanges.secondPosition)
            TuneKeyChanges.secondMelodyIndex = out.Count();
        // The order list counts sections from 1; 0 and numbers beyond the limit are skipped.
        int section = w.sectionOrder[static_cast<size_t>(p)] - 1;
        if (section < 0 || section >= kMaxSections)
            continue;
        for (const PartEvent& event : sections[static_cast<size_t>(section)]) {
            if (event.kind == kPartEventNote) {
                out.AddNote(event.length, event.note);
                // Rests are note events too, so a part that closes with a rest returns 0.
                last = event.note;
            } else if (event.kind == kPartEventChord) {
                out.AddChord(MakeEventChord(event));
            }
        }
    }
    // Cleared only after the whole order is copied, because a section may be played several times.
    ClearPartEventListArray(sections);
    return last;
}

int ComposeMelodyParts(ComposerState& state) {
    ComposeWorkspace& w = Workspace;
    if (ComposeSectionMelodies(state, kPartMelody) == 0)
        return 0;
    bool secondVoice = CurrentStyle.partParams[kPartMelody].voicing != 0;
    // Has to come before AssemblePart, which empties sectionParts outside Convert mode.
    if (secondVoice)
        MakeSecondVoiceSections(state, kPartMelody);
    int last = AssemblePart(kPartMelody, w.sectionParts, w.melody);
    // Kept in a list of its own because the second voice's ending is made from it.
    PartEventList ending;
    AddMelodyEnding(kPartMelody, ending, last);
    w.melody.Append(ending);
    if (secondVoice) {
        int lastSecond = AssemblePart(kPartSecondVoice, w.sectionSecondVoice, w.secondVoice);
        PartEventList secondEnding;
        AddSecondVoiceEnding(state, ending, secondEnding, lastSecond, kPartMelody);
        w.secondVoice.Append(secondEnding);
    }
    return 1;
}

void FoldIntoRange(int part, int& note) {
    if (note <= 0)
        return;
    const PartParams& params = CurrentStyle.partParams[part];
    int lowest = params.lowestNote;
    int highest = params.highestNote;
    // With 48..72 a 40 goes up to 52; with 60..70 a 57 climbs by 1 to 3 and lands on 60..62.
    // Octave steps in a narrow range could jump right over it. Given two semitones or more between
    // the limits, neither loop overshoots the other limit.
    bool wide = highest - lowest > 19;
    while (note < lowest)
        note += wide ? 12 : RandomBetween(1, 3);
    while (note > highest)
        note -= wide ? 12 : RandomBetween(1, 3);
}

int InPartRange(int& note, int part) {
    // A rest is 0 and so passes here too.
    if (note < 12 || note > 127) {
        note = 0;
        return 1;
    }
    const PartParams& params = CurrentStyle.partParams[part];
    return note >= params.lowestNote && note <= params.highestNote ? 1 : 0;
}

int ApplyRestRate(int note, int part) {
    const PartParams& params = CurrentStyle.partParams[part];
    int rate = params.restRate;
    bool fractal = params.algorithm == kAlgorithmFractuation || params.algorithm == kAlgorithmPinkFractuation;
    // Two separate draws, so a higher rate gives more rests: rate 4 draws from 1..6 and silences
    // 11 notes in 36.
    if (fractal && rate != 1) {
        if (RandomBetween(1, 10 - rate) == 1 || RandomBetween(1, 10 - rate) == 2)
            note = 0;
    }
    // These rests are drawn for every algorithm, on top of the fractal ones. At rate 8 the one in
    // three here and the half below leave about a third of the notes that got this far.
    if ((rate == 6 && OneIn(7)) || (rate > 6 && OneIn(3)))
        note = 0;
    if (rate == 8 && OneIn(2))
        note = 0;
    return note;
}

void CheckChordLength(int length) {
    // A custom progression may have chords of any length. In the other cases a wrong length is
    // only reported, and composing goes on with it.
    if (CurrentStyle.progressionMethod == kChordMethodCustom)
        return;
    if (CurrentStyle.meter == 1 && length != 288 && length != 576)
        ShowNumberedError(kThreeFourMessage);
    else if (CurrentStyle.meter == 2 && length != 336)
        ShowNumberedError(kSevenEightMessage);
}

int BarTicks() {
    return CurrentBarTicks();
}

int TonicPitchClass() {
    return CurrentStyle.keyMode == kKeyMinor ? 9 : 12;
}

int IsChordTone(int note, const ChordRecord& record) {
    if (AppMode.load() == kModeConvert || record.Length() == 0)
        return 0;
    int root = RootLetterPitchClass(record.code.Root());
    if (root < 0)
        return 0;
    int pitchClass = PitchClassOf(note);
    if (pitchClass == root)
        return 1;
    int third = ThirdSemitones(record.code.Third());
    int fifth = FifthSemitones(record.code.Fifth());
    // A negative interval means the chord lacks that tone. The sum is wrapped into one octave:
    // root 9 with a third of 4 gives 13, which is pitch class 1.
    for (int interval : {third, fifth})
        if (interval >= 0 && pitchClass == PitchClassOf(root + interval))
            return 1;
    return 0;
}

} // namespace zep
