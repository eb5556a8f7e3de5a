// The long riff: a figure of (length, degree, degree) elements carried across chord changes.

#include "compose/chords/ScaleWeights.h"
#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyWritersLater.h"
#include "compose/shared/HarmonyFrame.h"
#include "music/common/AppFlags.h"
#include "music/common/Random.h"
#include "style/MelodyFigures.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

// Lays a repeating figure of two-note elements over the chords without cutting an element at a
// chord change. WriteLongRiff loads the figure, and a RiffReader steps through it and wraps at its
// end. Degree codes become tones of the current chord, which are then raised to fit its scale.
// Three things outlive a chord: the reader's position, the carry of units by which the last
// element overruns, and the tones last written.
constexpr int kWantedWeight = 5;
constexpr int kMostRaise = 12;
constexpr int kRestartUnits = 32;

struct RiffTones {
    int first = 0;
    int second = 0;
};

// In convert mode some degrees sound other tones, the first and the second of a triple apart.
constexpr ChordToneStep kConvertFirstSteps[kLastRiffDegree + 1] = {
    {ChordToneName::kFifth, -12}, {ChordToneName::kFifth, -12}, {ChordToneName::kFifth, -10},
    {ChordToneName::kFifth, -10}, {ChordToneName::kRoot, 0},    {ChordToneName::kThird, 0},
    {ChordToneName::kThird, 0},   {ChordToneName::kFifth, 0},   {ChordToneName::kFifth, 0},
    {ChordToneName::kFifth, 2},   {ChordToneName::kRoot, 12},   {ChordToneName::kRoot, 12},
};
// Differs from the first table at degrees 2, 3 and 9; at 9 the fifth raised by 2 sounds against
// the plain fifth.
constexpr ChordToneStep kConvertSecondSteps[kLastRiffDegree + 1] = {
    {ChordToneName::kFifth, -12}, {ChordToneName::kFifth, -12}, {ChordToneName::kFifth, -12},
    {ChordToneName::kRoot, 0},    {ChordToneName::kRoot, 0},    {ChordToneName::kThird, 0},
    {ChordToneName::kThird, 0},   {ChordToneName::kFifth, 0},   {ChordToneName::kFifth, 0},
    {ChordToneName::kFifth, 0},   {ChordToneName::kRoot, 12},   {ChordToneName::kRoot, 12},
};

// The tones of a degree code; unknown codes keep the tones before.
RiffTones DegreeTones(int code, const HarmonyTones& t, bool convert, RiffTones before) {
    // Tested before the range check, so that silence gives zeros and cannot repeat the tones
    // before.
    if (code == kSilentRiffDegree)
        return {};
    if (code < 0 || code > kLastRiffDegree)
        return before;
    if (convert)
        return {t.Of(kConvertFirstSteps[code]), t.Of(kConvertSecondSteps[code])};
    int tone = t.Of(kRiffDegreeSteps[code]);
    return {tone, tone};
}

// Up to an octave higher until the pitch class weighs enough in the chord's scale; a tone that
// finds none stays where it was.
int RaiseToScale(int tone, const ScaleString& scale) {
    // A silent tone must not be raised into a sounding one.
    if (tone <= 0)
        return tone;
    // Starts at 0, so a tone that already fits is kept. If 61 weighs too little and 62 weighs 5,
    // then 61 becomes 62.
    for (int up = 0; up <= kMostRaise; ++up)
        if (scale.Weight(tone + up) >= kWantedWeight)
            return tone + up;
    return tone;
}

void LoadFigure(RiffFigure& figure, bool storedRiff) {
    figure.fill(0);
    if (storedRiff) {
        for (int i = 0; i < kRiffBytes; ++i)
            figure[static_cast<size_t>(i)] = CurrentStyle.riffRhythm[i];
        return;
    }
    GenerateRiffFigure(figure);
    // Writing the new figure back into the style lets a later call with storedRiff play it again.
    for (int i = 0; i < kRiffBytes; ++i)
        CurrentStyle.riffRhythm[i] = static_cast<int8_t>(figure[static_cast<size_t>(i)]);
}

// Reads elements in turn; a length of 0 or less (or the array's end) ends the figure.
class RiffReader {
public:
    // Keeps a reference, so the figure must outlive the reader.
    explicit RiffReader(const RiffFigure& figure) : figure_(figure) {}
    bool Empty() const { return Length(0) <= 0; }
    void Restart() { p_ = 0; }
    int Length(int p) const { return At(3 * p); }
    // Element 2, for example, has its length at index 6 and its degrees at 7 and 8.
    int Code(int k) const { return At(3 * p_ + 1 + k); }
    int Current() const { return Length(p_); }
    void Advance() {
        ++p_;
        // At gives 0 beyond the array, so a figure that fills it without an end mark wraps as
        // well.
        if (Length(p_) <= 0)
            p_ = 0;
    }

private:
    int At(int i) const {
        return i >= 0 && i < static_cast<int>(figure_.size()) ? figure_[static_cast<size_t>(i)] : 0;
    }
    const RiffFigure& figure_;
    int p_ = 0;
};

int Velocity() {
    return 54 + RandomBetween(20, 30);
}

} // namespace

void WriteLongRiff(int channel, MidiTrackData& track, bool storedRiff) {
    RiffFigure figure{};
    LoadFigure(figure, storedRiff);
    RiffReader riff(figure);
    HarmonyPen pen(channel, track);
    int unit = IsTripletPlay() ? 32 : 24;
    bool convert = AppMode.load() == kModeConvert;
    int carry = 0;
    RiffTones lastWritten;
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        int units = c.length / unit;
        // The element still sounding covers this whole chord, so nothing starts here. A carry of
        // 20 over a chord of 16 units leaves 4 for the next.
        if (carry > units) {
            carry -= units;
            return;
        }
        int left = units - carry;
        int64_t at = c.start + int64_t{carry} * unit;
        carry = 0;
        // The figure starts afresh when four units or fewer remain, or exactly 32, which is 768
        // ticks in straight time. Otherwise it goes on from where the last chord left it.
        if (left <= 4 || left == kRestartUnits)
            riff.Restart();
        if (c.last) {
            int w1 = Velocity();
            int w2 = Velocity();
            int duration = left * unit - 2;
            if (duration > 0) {
                // The closing chord holds the tones last written, not its own; silent ones are 0
                // and get velocity 0.
                pen.Note(at, lastWritten.first, lastWritten.first ? w2 : 0, duration);
                pen.Note(at, lastWritten.second, lastWritten.second ? w1 : 0, duration);
            }
            return;
        }
        // Without a positive length the loop below would never reach the end of the chord.
        if (riff.Empty())
            return;
        HarmonyTones t(c.tones);
        ScaleString scale;
        GetScaleString(c.tones.code, scale);
        int used = 0;
        while (used < left) {
            int m = riff.Current();
            used += m;
            int length = m * unit;
            RiffTones tones;
            // A silent first degree silences the pair, whatever the second code says.
            if (riff.Code(0) != kSilentRiffDegree) {
                tones.first = DegreeTones(riff.Code(0), t, convert, lastWritten).first;
                tones.second = DegreeTones(riff.Code(1), t, convert, lastWritten).second;
            }
            riff.Advance();
            tones.first = RaiseToScale(tones.first, scale);
            tones.second = RaiseToScale(tones.second, scale);
            int firstDuration = length - 2;
            // The second tone stops earlier. A single straight unit of 24 ticks gives 22 for the
            // first and 4 for the second.
            int secondDuration = length - 20;
            if (m == 2 && RandomBetween(1, 2) == 1)
                firstDuration = secondDuration;
            int v1 = Velocity();
            int v2 = Velocity();
            pen.Note(at, tones.first, tones.first ? v1 : 0, firstDuration);
            pen.Note(at, tones.second, tones.second ? v2 : 0, std::max(secondDuration, 1));
            // Stored after the raise, so an unknown code in the next element starts from the tones
            // that really sounded.
            lastWritten = tones;
            at += length;
        }
        // With 14 units left and elements adding up to 18, carry is 4, and the next chord's first
        // note starts four units late.
        carry = used - left;
    });
}

} // namespace zep
