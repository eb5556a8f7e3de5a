/*
 * Decorates the notes of a part track in place, with random draws deciding which notes change and
 * how strongly. ApplyPartEffects picks at most one effect from the current style's settings for
 * the part, then hands the melody on to ApplyMelodyEffects. The effects share the walk of
 * ForEachNote, whose visits report how many events they inserted.
 */
#include "compose/shared/TrackEffects.h"

#include "music/common/Random.h"
#include "style/StyleTable.h"
#include "style/TuneTicks.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kYodelStep = kSixteenthTicks;
constexpr int kShortestYodel = 72;
constexpr int kLongNote = 84;
constexpr int kVibratoNote = 180;
constexpr int kYodelLeap = 7;
constexpr int kStrongDigit = 6;
// Every pitch class lies within this many steps; a search that finds nothing there never will.
constexpr int kOctaveSteps = 12;

// Visits every note of the track, stepping over what the visit inserted.
template <class Visit> void ForEachNote(MidiTrackData& track, Visit visit) {
    // The count is read on each round because a visit can lengthen the track. A visit at 10 that
    // returns 3 makes the walk go on at 14. The visits below finish with the note before they call
    // a method that inserts, so none needs the reference afterwards.
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        if (event.type == kEventNote && event.note > 0)
            i += visit(i, track.Event(i));
    }
}

void Jitter(MidiEvent& note) {
    // A draw of 1 takes 9 off and a draw of 20 adds 10. Velocity 125 with a draw of 20 would reach
    // 135 and is held at 127.
    note.velocity = std::clamp(note.velocity + RandomBetween(1, 20) - 10, 0, 127);
}

bool IsStrong(int pitch, const ScaleString& scale) {
    return scale.Weight(pitch) >= kStrongDigit;
}

// From a fifth up, the first strong pitch not above the highest note; -1 when there is none.
int UpperLeap(int note, int highest, const ScaleString& scale) {
    int pitch = note + kYodelLeap;
    // Note 60 tries 67 to 78; with a highest note of 70 it gives up after 70.
    for (int k = 0; k < kOctaveSteps && pitch <= highest && pitch <= 127; ++k, ++pitch)
        if (IsStrong(pitch, scale))
            return pitch;
    return -1;
}

// From a fifth down, upward to the first strong pitch, or the pitch where the search stopped.
int LowerLeap(int note, int highest, const ScaleString& scale) {
    int pitch = note - kYodelLeap;
    for (int k = 0; k < kOctaveSteps && pitch <= highest; ++k, ++pitch)
        if (IsStrong(pitch, scale))
            return pitch;
    return pitch;
}

void Yodel(MidiTrackData& track, int index, int highest, const ScaleString& scale) {
    int note = track.Event(index).note;
    int pieces = track.SplitNote(index, kYodelStep);
    int leap = UpperLeap(note, highest, scale);
    // Pieces alternate between the note and the leap. With three as the last offset, an upward
    // leap changes offsets 1 and 3, a lower one offset 2 alone, so the first piece keeps its own
    // pitch.
    int first = 1;
    if (leap < 0) {
        leap = LowerLeap(note, highest, scale);
        first = 2;
    }
    // A low note can lead below the MIDI range: note 5 starts its lower search at -2. The pieces
    // then repeat the note itself.
    if (leap < 1 || leap > 127)
        leap = note;
    for (int p = index + first; p <= index + pieces; p += 2)
        track.Event(p).note = leap;
    // About half of these notes hold the first piece through the next two: pieces of 30 ticks
    // would give one of 90. The absorbed events are only marked, because removing them here would
    // shift the indexes of the running walk.
    if (pieces == 3 && RandomBetween(1, 2) == 1) {
        MidiEvent& held = track.Event(index);
        for (int p = index + 1; p <= index + 2; ++p) {
            held.duration += track.Event(p).duration;
            track.Event(p).type = kEventDeleted;
        }
        return;
    }
    int at = index;
    // Each scoop may insert events behind its piece, so the step is one more than the number it
    // returns.
    for (int k = 0; k < pieces; ++k)
        at += 1 + track.ScoopNote(at, 12);
}

} // namespace

void ApplyPartEffects(MidiTrackData& track, int channel) {
    if (channel < 0 || channel >= 16)
        return;
    const PartParams& params = CurrentStyle.partParams[channel];
    int ornament = params.ornament;
    int effect = params.effect;
    // The first four effects answer to either code, the later three to the effect code alone. The
    // order of the tests decides a conflict: effect kEffectYodel with ornament kEffectVibrato
    // gives vibrato only.
    auto either = [&](int code) { return effect == code || ornament == code; };
    if (either(kEffectChokingL))
        ApplyChokingL(track);
    else if (either(kEffectShake))
        ApplyShake(track);
    else if (either(kEffectShakeHead))
        ApplyShakeHead(track);
    else if (either(kEffectVibrato))
        ApplyVibrato(track);
    else if (effect == kEffectChokingM)
        ApplyChokingM(track);
    else if (effect == kEffectScat)
        ApplyScat(track);
    else if (effect == kEffectYodel)
        ApplyYodel(track, params.lowestNote, params.highestNote, CurrentStyle.OwnScale());
    if (channel == kPartMelody)
        ApplyMelodyEffects(kPartMelody, track);
}

void ApplyChokingM(MidiTrackData& track) {
    ForEachNote(track, [&track](int i, MidiEvent& note) {
        return RandomBetween(1, 2) == 1 ? track.ScoopNote(i, note.duration / 10) : 0;
    });
}

void ApplyScat(MidiTrackData& track) {
    ForEachNote(track, [&track](int i, MidiEvent& note) {
        // The scoop is measured on the halved note: 96 ticks become 48, with 24 passed to
        // ScoopNote.
        note.duration /= 2;
        return track.ScoopNote(i, note.duration / 2);
    });
}

void ApplyChokingL(MidiTrackData& track) {
    ForEachNote(track, [&track](int i, MidiEvent& note) {
        Jitter(note);
        // A long note has two chances, 1 in 7 and then 1 in 8, together about one in four; a
        // shorter one has only the second.
        if ((RandomBetween(1, 7) == 1 && note.duration >= kLongNote) || RandomBetween(1, 8) == 1)
            return track.ScoopNote(i, note.duration / RandomBetween(7, 10));
        return 0;
    });
}

void ApplyShake(MidiTrackData& track) {
    ForEachNote(track, [&track](int i, MidiEvent& note) {
        Jitter(note);
        return track.ShakeNote(i);
    });
}

void ApplyShakeHead(MidiTrackData& track) {
    ForEachNote(track, [&track](int i, MidiEvent& note) {
        Jitter(note);
        return track.ShakeHeadNote(i);
    });
}

void ApplyVibrato(MidiTrackData& track) {
    ForEachNote(track, [&track](int i, MidiEvent& note) {
        if (RandomBetween(1, 3) != 1 || note.duration < kLongNote)
            return 0;
        // Of the long notes that passed the first draw, those under 180 ticks are always scooped;
        // from 180 on a second draw chooses between vibrato and scoop.
        if (note.duration >= kVibratoNote && RandomBetween(1, 2) == 1)
            return track.VibratoNote(i);
        return track.ScoopNote(i, note.duration / RandomBetween(7, 10));
    });
}

void ApplyYodel(MidiTrackData& track, int /*lowest*/, int highest, const ScaleString& scale) {
    ForEachNote(track, [&](int i, MidiEvent& note) {
        if (note.duration >= kShortestYodel && RandomBetween(1, 2) == 1) {
            // The walk goes on with the next event, so the pieces get the shake of the others.
            Yodel(track, i, highest, scale);
            return 0;
        }
        Jitter(note);
        return track.ShakeNote(i);
    });
    // Takes out the events that Yodel marked as deleted, once no index into the track is in use.
    track.Compact();
}

} // namespace zep
