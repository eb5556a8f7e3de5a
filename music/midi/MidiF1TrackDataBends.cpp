/*
 * Reads the pitch-bend range of a track and turns bends into separate notes a whole number of
 * semitones apart. The conversion first drops the bends that change no semitone, then walks the
 * events with the bend value in force and splits a sounding note at the bends inside it, reusing
 * the bend events as the new notes. Events are only retyped in place until the final compaction,
 * so indexes and the tick table stay valid throughout.
 */
#include "music/common/Messages.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF1TrackData.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>
#include <cstdlib>

namespace zep {

namespace {

constexpr int kDefaultBendRange = 12;
constexpr int kBendCentre = 8192;
constexpr int kBendSpan = 8191;
constexpr int kControlModulation = 1;
constexpr char kSeveralBendRanges[] = "複数のピッチベンドセンシティビティが設定されていました。";

// Registered parameter 0/0 is the bend range; other parameters (fine tuning above all) use the
// same controllers and must not be taken for it.
bool IsBendRangeSetting(const MidiEvent& msb, const MidiEvent& lsb, const MidiEvent& entry) {
    return IsControlOf(msb, kControlRpnMsb) && msb.value == 0 && IsControlOf(lsb, kControlRpnLsb) &&
           lsb.value == 0 && IsControlOf(entry, kControlDataEntry);
}

// Each semitone of shift takes a tenth off, unless that leaves less than half.
int PieceVelocity(int velocity, int shift) {
    // Velocity 100 shifted by 2 gives 90, then 81. Shifted by 6 it gives 51, but 7 would give 45,
    // below half, so the full 100 comes back.
    int result = velocity;
    for (int d = std::abs(shift); d > 0 && result > 0; --d)
        result = result * 9 / 10;
    return result < velocity / 2 ? velocity : result;
}

class BendConverter {
public:
    BendConverter(MidiTrackData& track, int range) : track_(track), step_(kBendSpan / range) {}

    void Run() {
        DropUnheardChanges();
        // Taken once, before the walk; this holds because nothing is inserted or compacted until
        // the walk is over.
        ticks_ = track_.Ticks();
        int value = kBendCentre;
        int i = 0;
        while (i < track_.EventCount()) {
            MidiEvent& event = track_.Event(i);
            if (event.type == kEventPitchBend) {
                value = event.PitchBendValue();
                // A bend met here lies outside the note just converted, so it only sets the pitch
                // at which the next note starts.
                ++i;
            } else if (event.type == kEventNote && event.duration > 0) {
                i = ConvertNote(i, value);
            } else {
                ++i;
            }
        }
        for (int k = 0; k < track_.EventCount(); ++k) {
            // Goes after the walk: bends still left have done their work, and a note cut at its
            // own starting tick has been left with duration 0.
            MidiEvent& event = track_.Event(k);
            if ((event.type == kEventNote && event.duration <= 0) || event.type == kEventPitchBend)
                event.type = kEventDeleted;
        }
        track_.Compact();
        if (clamped_)
            ShowMessage(kTrackNoteNumberWrong);
    }

private:
    // Division truncates toward zero. With range 12 the step is 8191 / 12 = 682, so 8873 is still
    // shift 0, 8874 is shift 1, and the extremes 0 and 16383 give -12 and 12.
    int Shift(int bendValue) const { return (bendValue - kBendCentre) / step_; }

    int Pitch(int base, int shift) {
        int pitch = base + shift;
        if (pitch < 0 || pitch > 127)
            clamped_ = true;
        return std::clamp(pitch, 0, 127);
    }

    // Modulation goes, and so does every bend that stays within the semitone of the one before.
    void DropUnheardChanges() {
        // Starts at 0 to match the centre value Run starts from, so a first bend that stays near
        // the centre goes too.
        int previousShift = 0;
        for (int i = 0; i < track_.EventCount(); ++i) {
            MidiEvent& event = track_.Event(i);
            if (IsControlOf(event, kControlModulation)) {
                event.type = kEventDeleted;
            } else if (event.type == kEventPitchBend) {
                int shift = Shift(event.PitchBendValue());
                if (shift == previousShift)
                    event.type = kEventDeleted;
                previousShift = shift;
            }
        }
    }

    // Cuts the note at every bend while it sounds; returns where the walk goes on.
    int ConvertNote(int index, int& value) {
        MidiEvent& note = track_.Event(index);
        // Kept before the note is transposed, so that each piece is shifted from the written key
        // and shifts do not add up.
        int base = note.note;
        int velocity = note.velocity;
        int64_t start = ticks_[static_cast<size_t>(index)];
        int64_t length = note.duration;
        note.note = Pitch(base, Shift(value));
        MidiEvent* piece = &note;
        int64_t pieceStart = start;
        int next = index + 1;
        for (; next < track_.EventCount(); ++next) {
            int64_t at = ticks_[static_cast<size_t>(next)];
            int64_t remaining = length - (at - start);
            // A bend exactly at the note's end is not consumed here; the walk resumes on it and
            // takes its value for what follows.
            if (remaining <= 0)
                break;
            MidiEvent& event = track_.Event(next);
            if (event.type != kEventPitchBend)
                continue;
            value = event.PitchBendValue();
            int shift = Shift(value);
            // A note of 480 ticks with a bend to shift 2 after 120 becomes a piece of 120 at the
            // old pitch and one of 360 two semitones above the written key. A later bend shortens
            // that second piece in the same way.
            piece->duration = ToDelta(at - pieceStart);
            event.type = kEventNote;
            event.channel = note.channel;
            event.note = Pitch(base, shift);
            event.velocity = PieceVelocity(velocity, shift);
            event.duration = ToDelta(remaining);
            event.value = 0;
            piece = &event;
            pieceStart = at;
        }
        return next;
    }

    MidiTrackData& track_;
    int step_;
    std::vector<int64_t> ticks_;
    bool clamped_ = false;
};

} // namespace

int MidiF1TrackData::GetBendRange() const {
    int range = kDefaultBendRange;
    int settings = 0;
    for (int i = 0; i + 2 < EventCount(); ++i) {
        // The three events must be adjacent and in this order. When several settings exist, the
        // last one wins.
        if (IsBendRangeSetting(Event(i), Event(i + 1), Event(i + 2))) {
            range = Event(i + 2).value;
            ++settings;
        }
    }
    // The count is tested first, so a track with a single setting does not use up the one warning.
    if (settings > 1 && FirstBendRangeWarning())
        ShowMessage(kSeveralBendRanges);
    return range;
}

int MidiF1TrackData::BendsToNotes(int range) {
    if (state != kTrackStateNotes) {
        ShowMessage(kF1TrackErrorText);
        return 0;
    }
    // Range 0 would divide by zero in the converter's constructor, and a range above 8191 would
    // make the step 0 and divide by zero in Shift.
    if (range <= 0 || range > kBendSpan)
        return 0;
    BendConverter(*this, range).Run();
    return 1;
}

} // namespace zep
