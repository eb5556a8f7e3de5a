/*
 * Rewrites a melody track with at most one of three effects, chosen by the ornament and effect
 * codes of the style's melody part. The effects fill the time between events: each insertion takes
 * its ticks out of the following event's delta, so that event keeps its place in the tune. They
 * work in a single growing track, so the loops depend on whether an insertion goes in front of the
 * current event or behind it, and they check for room first.
 */
#include "compose/shared/TrackEffects.h"

#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"
#include "style/TuneTicks.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kEffectQuestion = 1079;
constexpr int kCancel = 2;
constexpr int kSilenStep = 4;
constexpr int kSilenLength = 2;
constexpr int kFormantController = 74;
constexpr int kLongestLegato = kBarTicks;

// The effects whose files this program cannot play back as they sound.
bool NeedsQuestion(int code) {
    return code == kEffectSilen || code == kEffectLongPipe || code == kEffectFormant;
}

bool IsSoundingNote(const MidiEvent& event) {
    return event.type == kEventNote && event.velocity > 0;
}

} // namespace

// Stays 0 until the first call of ApplyMelodyEffects; afterwards the question is not asked again
// while this is 1.
int32_t EffectQuestionAsked = 0;

void ApplyMelodyEffects(int channel, MidiTrackData& track) {
    PartParams& params = CurrentStyle.partParams[kPartMelody];
    if (EffectQuestionAsked == 0 && (NeedsQuestion(params.ornament) || NeedsQuestion(params.effect)) &&
        AskNumberedQuestion(kEffectQuestion) == kCancel) {
        // params refers to the current style itself, so a cancel removes both codes there too, and
        // not just for this track.
        params.ornament = 0;
        params.effect = 0;
    }
    EffectQuestionAsked = 1;
    auto either = [&params](int code) { return params.effect == code || params.ornament == code; };
    if (either(kEffectSilen))
        ApplySilen(channel, track);
    else if (either(kEffectFormant))
        ApplyFormant(channel, track);
    else if (either(kEffectLongPipe))
        ApplyLongPipe(channel, track);
}

// Breaks the time after a note into copies 4 ticks apart that climb by semitones and start over
// after 12. A note 60 followed by an event 14 ticks later gets copies 60, 61 and 62, and the event
// keeps a delta of 2.
void ApplySilen(int channel, MidiTrackData& track) {
    int base = 0;
    int count = 0;
    for (int i = 0; i + 1 < track.EventCount(); ++i) {
        MidiEvent& note = track.Event(i);
        if (!IsSoundingNote(note))
            continue;
        note.duration = kSilenLength;
        MidiEvent& next = track.Event(i + 1);
        // The gap is used up, so the run ends here and the next sounding note sets its own base.
        if (next.delta < kSilenStep) {
            base = 0;
            count = 0;
            continue;
        }
        if (!track.HasRoomFor(1))
            return;
        if (base == 0)
            base = note.note;
        // Done before the insertion, which moves the events behind the note; next must not be used
        // after it.
        next.delta -= kSilenStep;
        // The copy is visited next and chains on until the time before the next event is used up.
        MidiEvent copy = MidiEvent::CopyOf(note);
        copy.delta = kSilenStep;
        copy.channel = channel;
        copy.note = base + count % 12;
        // Brings the copy back into MIDI range: base 120 with count 10 gives 130, played as 118.
        if (copy.note > 127)
            copy.note -= 12;
        track.InsertEvent(i, kInsertBehind, std::move(copy));
        ++count;
    }
}

void ApplyLongPipe(int channel, MidiTrackData& track) {
    int count = 0;
    int previous = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        // Drawn before the event is tested, so skipped events use up random numbers too; moving
        // the draw would change the result of a seeded run.
        int step = RandomBetween(3, 6);
        // Softens sudden rises: after a step of 3, a draw of 6 becomes 5. Falls are taken as
        // drawn.
        if (step - previous > 1)
            step -= 1;
        previous = step;
        MidiEvent& note = track.Event(i);
        if (!IsSoundingNote(note) || i + 1 >= track.EventCount() || !track.HasRoomFor(1))
            continue;
        note.duration = 2 * step;
        MidiEvent& next = track.Event(i + 1);
        // Each insertion goes in front of the note, which is then visited again, so it ends as a
        // short sound at the end of its slot after bends and falling, fading echoes.
        if (next.delta >= 2 * step) {
            next.delta -= step;
            MidiEvent echo;
            if (RandomBetween(1, 2) == 1) {
                int r = count % 12;
                // The bend value falls from 64 to 48 while r goes from 0 to 8, then is 62, 64 and
                // 66. Echoes raise the same count, so they also move this cycle on.
                echo = MidiEvent::PitchBend(channel, r <= 8 ? 64 - 2 * r : 2 * r + 44, 0, step);
            } else {
                echo = MidiEvent::CopyOf(note);
                echo.delta = step;
                echo.channel = channel;
                echo.note = std::max(note.note - 12 - count / 2, 0);
                echo.velocity = std::max(note.velocity - count, 0);
            }
            track.InsertEvent(i, kInsertInFront, std::move(echo));
            ++count;
        } else if (next.delta >= step) {
            next.delta -= step;
            // Lowered before the insertion, which moves the note one place on.
            if (note.note > 12)
                note.note -= 12;
            track.InsertEvent(i, kInsertInFront,
                              MidiEvent::ControlChange(channel, kFormantController, 84, step));
            ++count;
        } else {
            count = 0;
        }
    }
}

// Joins the notes first and adds the controller sweep second. The order matters, because the sweep
// cuts the deltas from which the first pass measures the room for each note.
void ApplyFormant(int channel, MidiTrackData& track) {
    for (int i = 0; i + 1 < track.EventCount(); ++i) {
        MidiEvent& note = track.Event(i);
        // One tick is left before the next event. A next event at the same tick gives -1, so such
        // a note keeps its duration.
        int room = track.Event(i + 1).delta - 1;
        if (IsSoundingNote(note) && note.duration < room) {
            note.duration = room;
            if (note.duration > kLongestLegato)
                note.duration -= 192;
        }
    }
    int value = 64;
    int direction = 1;
    for (int i = 0; i + 1 < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        if (!IsSoundingNote(event) && !IsControlOf(event, kFormantController))
            continue;
        int gap = RandomBetween(9, 18);
        MidiEvent& next = track.Event(i + 1);
        // The inserted controller is visited in its turn, so a chain runs through every note.
        if (next.delta >= gap && track.HasRoomFor(1)) {
            next.delta -= gap;
            track.InsertEvent(i, kInsertBehind,
                              MidiEvent::ControlChange(channel, kFormantController, value, gap));
        }
        // The value moves on even when nothing was inserted. It turns after passing 75 or 48,
        // which keeps it between 43 and 80.
        value += RandomBetween(3, 5) * direction;
        if (value > 75)
            direction = -1;
        if (value < 48)
            direction = 1;
    }
}

} // namespace zep
