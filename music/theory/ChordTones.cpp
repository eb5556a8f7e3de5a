/*
 * Turns a chord record into concrete MIDI notes and answers questions about them for other notes.
 * The constructor sets the root first, because the remaining tones are stacked on it, then
 * optionally moves all tones into the scale and adds the bass interval last. Options and scales
 * come from the active chord context, and random octave choices mean that the same record can give
 * different voicings. The original record stays unchanged, while transposing alters the tones and
 * the object's own code.
 */
#include "music/theory/ChordTones.h"

#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "music/theory/ChordContext.h"
#include "music/theory/ScaleString.h"

namespace zep {

// Read while a ChordTones is constructed; a later change does not reach chords already made.
std::atomic<uint8_t> FixedBassNote{0};

namespace {

constexpr int kFixBassOn = 10;
constexpr int kCustomGridPattern = 47;
// The octave choice ends far sooner; the bound only keeps an impossible chord from hanging.
constexpr int kMaxOctaveDraws = 100;

// The second modulo handles negative notes: -1 gives 11.
int PitchClass(int note) {
    return ((note % 12) + 12) % 12;
}

// A character that is not a digit counts as 0.
int DigitValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Draws 1..3: 2 moves the tone an octave by shift, the others keep it; redrawn while the tone falls
// outside 60..83.
uint8_t ChooseOctave(int tone, int shift) {
    // A third at 73 cannot rise to 85, so a draw of 2 is repeated until the tone stays put; one at
    // 71 may also become 83.
    for (int i = 0; i < kMaxOctaveDraws; ++i) {
        int candidate = RandomBetween(1, 3) == 2 ? tone + shift : tone;
        candidate &= 0xFF;
        if (candidate >= 60 && candidate <= 83)
            return static_cast<uint8_t>(candidate);
    }
    // Reached when no draw gave a fitting tone; the tone then keeps its place.
    return static_cast<uint8_t>(tone);
}

} // namespace

ChordTones::ChordTones(const ChordRecord& source, const char* interval) : record(source) {
    code = source.code;
    // The second character is read only after the first proved not to be NUL, so an empty string
    // is never read past its end.
    if (interval && interval[0] != '\0') {
        bassInterval[0] = interval[0];
        bassInterval[1] = interval[1];
    }
    length = source.Length();

    ChordContext& context = ActiveChordContext();
    // Must come first: the bass, third, fifth and seventh are computed from the root, and a root
    // of 0 leaves the upper tones absent.
    SetRoot();
    if (context.FixBass() == kFixBassOn)
        bass = FixedBassNote.load();
    else
        bass = root == 0 ? 0 : static_cast<uint8_t>(root - 24);
    SetThird();
    SetFifth();
    SetSeventh();
    // Needs all five tones in place, since it moves them one by one.
    if (context.AdjustToScale() == 1)
        AdjustToScale();
    // Added after the scale adjustment, so the interval is kept exactly: "07" on a bass of 36
    // gives 43.
    if (bassInterval[0] != '\0')
        bass = static_cast<uint8_t>(bass + 10 * DigitValue(bassInterval[0]) + DigitValue(bassInterval[1]));
}

// Roots lie in 60..71. Both 'N' and an unknown letter give 0, but only the unknown letter is
// reported.
void ChordTones::SetRoot() {
    if (code.Root() == 'N') {
        root = 0;
        return;
    }
    int pitchClass = RootLetterPitchClass(code.Root());
    if (pitchClass < 0) {
        ShowNumberedError(34);
        root = 0;
        return;
    }
    root = static_cast<uint8_t>(60 + pitchClass);
}

void ChordTones::SetThird() {
    third = 0;
    // Without a root there is nothing to stack on, and no octave would fit.
    if (root == 0)
        return;
    // A chord without a third ('o') is no error.
    if (code.Third() == 'o')
        return;
    int interval = ThirdSemitones(code.Third());
    if (interval < 0) {
        ShowNumberedError(35);
        return;
    }
    // This pattern keeps the third directly above the root; with others it may land an octave
    // higher.
    if (ActiveChordContext().HarmonyMainPattern() == kCustomGridPattern)
        third = static_cast<uint8_t>(root + interval);
    else
        third = ChooseOctave(root + interval, 12);
}

// Takes no random octave, unlike the third and the seventh, so the fifth stays directly above the
// root.
void ChordTones::SetFifth() {
    fifth = 0;
    if (root == 0)
        return;
    int interval = FifthSemitones(code.Fifth());
    // A chord without a fifth ('C') is no error.
    if (interval >= 0)
        fifth = static_cast<uint8_t>(root + interval);
    else if (code.Fifth() != 'C')
        ShowNumberedError(36);
}

void ChordTones::SetSeventh() {
    seventh = 0;
    if (root == 0)
        return;
    int interval;
    switch (code.Seventh()) {
    case 'S':
        interval = 11;
        break;
    case 's':
        interval = 10;
        break;
    // 'd' means that the chord has no seventh, which is no error.
    case 'd':
        return;
    default:
        ShowNumberedError(37);
        return;
    }
    // May drop an octave where the result stays at 60 or above: on a root of 69 an 's' gives 79 or
    // 67, but on 60 it remains 70 because 58 is too low.
    seventh = ChooseOctave(root + interval, -12);
}

// Raises a tone by semitones until the scale contains it, so tones never move down. Twelve steps
// pass through all pitch classes, which bounds the search.
void ChordTones::AdjustToScale() {
    ScaleString scale{kCMajorScale};
    ActiveChordContext().GetScaleString(record.code, scale);
    for (uint8_t* tone : {&root, &bass, &third, &fifth, &seventh}) {
        for (int i = 0; i < 12 && !scale.IsScaleTone(*tone); ++i)
            *tone = static_cast<uint8_t>(*tone + 1);
    }
}

void ChordTones::TransposeDown() {
    root = static_cast<uint8_t>(root - 1);
    bass = static_cast<uint8_t>(bass - 1);
    third = static_cast<uint8_t>(third - 1);
    fifth = static_cast<uint8_t>(fifth - 1);
    // An absent seventh must stay 0, or it would turn into a note.
    if (seventh != 0)
        seventh = static_cast<uint8_t>(seventh - 1);
    int pitchClass = RootLetterPitchClass(code.Root());
    // From C this passes -1, and TransposeUp passes 12 from B, so PitchClassToRootLetter has to
    // accept values just outside 0..11.
    if (pitchClass >= 0)
        code.letters[0] = PitchClassToRootLetter(pitchClass - 1);
}

// Changes code but not record, so afterwards ScaleWeight follows the transposed chord while
// NextScaleNote still uses the original one.
void ChordTones::TransposeUp() {
    root = static_cast<uint8_t>(root + 1);
    bass = static_cast<uint8_t>(bass + 1);
    third = static_cast<uint8_t>(third + 1);
    fifth = static_cast<uint8_t>(fifth + 1);
    if (seventh != 0)
        seventh = static_cast<uint8_t>(seventh + 1);
    int pitchClass = RootLetterPitchClass(code.Root());
    if (pitchClass >= 0)
        code.letters[0] = PitchClassToRootLetter(pitchClass + 1);
}

// Compares pitch classes, so a chord tone in any octave will do. With tones 60, 64 and 67, a note
// of 62 and a step of 1 move through 63 and stop at 64. A note already on a chord tone is left
// alone, and without a root the note becomes 0.
void ChordTones::Snap(int& note, int step, bool withSeventh) const {
    if (root == 0) {
        note = 0;
        return;
    }
    auto matches = [&](int n, uint8_t tone) { return PitchClass(n) == PitchClass(tone); };
    if (matches(note, root))
        return;
    // A step of 0 could never reach another pitch class.
    if (step == 0)
        return;
    // Any other step leaves 0..127 within 128 moves.
    for (int i = 0; i <= 128; ++i) {
        if (matches(note, third) || matches(note, fifth) || (withSeventh && matches(note, seventh)))
            return;
        note += step;
        if (note < 0 || note > 127) {
            note = 0;
            return;
        }
        if (matches(note, root))
            return;
    }
}

void ChordTones::SnapToChordTone(int& note, int step) const {
    Snap(note, step, true);
}

void ChordTones::SnapToTriadTone(int& note, int step) const {
    Snap(note, step, false);
}

// The bass is not consulted, so a note added there by the bass interval does not count as a chord
// tone.
int ChordTones::HasPitchClass(int note) const {
    int pitchClass = PitchClass(note);
    for (uint8_t tone : {root, third, fifth, seventh})
        if (PitchClass(tone) == pitchClass)
            return 1;
    return 0;
}

int ChordTones::NextScaleNote(int note, int step, int minimumWeight) const {
    ScaleString scale{kCMajorScale};
    ActiveChordContext().GetScaleString(record.code, scale);
    if (scale.Weight(note) >= minimumWeight)
        return note;
    // If no try reaches the weight, the note comes back 12 steps away, so callers cannot assume
    // that the minimum is met.
    for (int i = 0; i < 12; ++i) {
        note += step;
        if (scale.Weight(note) >= minimumWeight)
            break;
    }
    return note;
}

int ChordTones::ScaleWeight(int note) const {
    ScaleString scale{kCMajorScale};
    ActiveChordContext().GetScaleString(code, scale);
    return scale.Weight(note);
}

// Judged by the code letters rather than the notes, so octave choices and scale adjustment have no
// influence.
int ChordTones::IsDominantSeventh() const {
    return code.Third() == 'M' && code.Fifth() == 'P' && code.Seventh() == 's' ? 1 : 0;
}

} // namespace zep
