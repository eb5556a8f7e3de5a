/*
 * Turns the chord-relative times of harmony patterns into track deltas, and answers the questions
 * about style, sections and voice leading that pattern writers share. The pen keeps the tick of
 * its last event, and each write takes its delta from there, so calls belong in time order. Plain
 * notes and bent notes move the same tick and velocity on, which lets a pattern mix them freely.
 */
#include "compose/shared/HarmonyFrame.h"

#include "compose/shared/PartTrack.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kLeadingInterval = 5;
constexpr int kLowestLedSeventh = 60;
constexpr int kHighestLedThird = 83;

} // namespace

int HarmonyPen::DeltaTo(int64_t tick) const {
    return ToDelta(std::max<int64_t>(tick - last_, 0));
}

void HarmonyPen::Note(int64_t tick, int pitch, int velocity, int duration) {
    if (!Sounds(pitch, velocity) || duration <= 0)
        return;
    // The pen moves only when the track reports one added note. If a note at 96 is refused after
    // an event at 0, one at 192 still gets delta 192 and stands in its place.
    if (track_.AddNote(channel_, DeltaTo(tick), pitch, velocity, duration) == 1) {
        last_ = std::max(tick, last_);
        lastVelocity_ = std::min(velocity, 127);
    }
}

void HarmonyPen::Chord(int64_t tick, std::initializer_list<int> pitches, int velocity, int duration,
                       int strum) {
    int k = 0;
    for (int pitch : pitches) {
        // Later notes lose what they start late, so the chord ends together: strum 4 and duration
        // 96 give starts 0, 4, 8 with durations 96, 92, 88. A note whose duration falls to 0 is
        // left out.
        Note(tick + int64_t{k} * strum, pitch, velocity, duration - k * strum);
        ++k;
    }
}

void HarmonyPen::Bent(BentNoteWriter write, int64_t tick, int pitch, int velocity, int duration,
                      int bendTime) {
    if (!Sounds(pitch, velocity) || duration <= 0)
        return;
    int64_t at = std::max(tick, last_);
    // The writer returns how far its events reach past the start, and the next delta is counted
    // from there.
    last_ = at + write(DeltaTo(at), pitch, velocity, duration, bendTime, channel_, track_);
    lastVelocity_ = std::min(velocity, 127);
}

void HarmonyPen::Scoop(int64_t tick, int pitch, int velocity, int duration, int bendTime) {
    Bent(AddBentNoteScoop, tick, pitch, velocity, duration, bendTime);
}

void HarmonyPen::Rise(int64_t tick, int pitch, int velocity, int duration, int bendTime) {
    Bent(AddBentNoteRise, tick, pitch, velocity, duration, bendTime);
}

void HarmonyPen::Glide(int64_t tick, int pitch, int velocity, int duration, int bendTime) {
    Bent(AddBentNoteGlide, tick, pitch, velocity, duration, bendTime);
}

bool HarmonyBassOff() {
    return CurrentStyle.partVoice[kPartBass] == kVoiceOff;
}

bool IsSevenEightMeter() {
    return CurrentStyle.meter == kMeterSevenEight;
}

char ChordSectionLetter(int index) {
    const PartEventList& bars = Workspace.barSections;
    return index >= 0 && index < bars.Count() ? bars[index].marker[0] : '\0';
}

bool NextBarChangesSection(int index) {
    const PartEventList& bars = Workspace.barSections;
    return index >= 0 && index + 1 < bars.Count() && bars[index].marker[0] != bars[index + 1].marker[0];
}

void StrokeVoiceLeading::Lead(const ChordTones& chord, int& third, int& seventh) {
    third = chord.third;
    seventh = chord.seventh;
    // With a previous seventh of 70, a seventh of 76 lies 6 above and 64 is still allowed, so 64
    // is played. The unmoved 76 is then remembered, so one shift does not influence the next
    // comparison.
    if (seventh - previousSeventh_ >= kLeadingInterval && seventh - 12 >= kLowestLedSeventh)
        seventh -= 12;
    if (previousThird_ - third >= kLeadingInterval && third + 12 <= kHighestLedThird)
        third += 12;
    previousThird_ = chord.third;
    previousSeventh_ = chord.seventh;
}

} // namespace zep
