/*
 * Walks the tune's chord list and writes bass notes to a track whose events are timed relative to
 * each other. NextChord moves the origin from chord to chord and is called before the first chord
 * too; plain and bent notes take their times from that origin. Both go through DeltaTo and then
 * move lastEvent_, which keeps the following deltas right.
 */
#include "compose/BassLine.h"

#include "compose/ComposeWorkspace.h"
#include "compose/DrumsMain.h"
#include "compose/PartTrack.h"
#include "compose/ScaleWeights.h"
#include "compose/StyleOptions.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <limits>

namespace zep {

namespace {

constexpr int kWeakWeight = 5;
constexpr int kOneNoteGap = 6;

} // namespace

BassLine::BassLine(int channel, MidiTrackData& track)
    : channel_(channel), track_(track), chords_(Workspace.ChordList) {}

// The first call only tells whether there is a chord; later ones add the length of the chord just
// left. With two chords of 384 ticks the second call moves the origin by 384, the third by 384
// more and returns false.
bool BassLine::NextChord() {
    if (!started_) {
        started_ = true;
        return !chords_.empty();
    }
    if (index_ >= chords_.size())
        return false;
    origin_ += chords_[index_].length;
    ++index_;
    return index_ < chords_.size();
}

// A tick before the last event gives 0, so that note starts at the last event; the upper limit
// keeps the callers' casts to int valid.
int64_t BassLine::DeltaTo(int64_t tick) const {
    return std::clamp<int64_t>(tick - lastEvent_, 0, std::numeric_limits<int>::max());
}

void BassLine::Note(int at, int pitch, int duration, int velocity) {
    NoteAtTick(origin_ + at, pitch, duration, velocity);
}

void BassLine::NoteAtTick(int64_t tick, int pitch, int duration, int velocity) {
    int64_t delta = DeltaTo(tick);
    track_.AddNote(channel_, static_cast<int>(delta), pitch, velocity, duration);
    // Moves by the delta really written, not to the wanted tick, so a clamped note leaves the
    // count right.
    lastEvent_ += delta;
}

int BassLine::Bent(BentNoteWriter writer, int at, int pitch, int velocity, int duration, int bendTime) {
    int64_t delta = DeltaTo(origin_ + at);
    int taken = writer(static_cast<int>(delta), pitch, velocity, duration, bendTime, channel_, track_);
    // The writer's returned ticks are added as well, so the next delta counts from where the bend
    // left off.
    lastEvent_ += delta + taken;
    return taken;
}

int BassLine::Scoop(int at, int pitch, int velocity, int duration, int bendTime) {
    return Bent(AddBentNoteScoop, at, pitch, velocity, duration, bendTime);
}

int BassLine::Rise(int at, int pitch, int velocity, int duration, int bendTime) {
    return Bent(AddBentNoteRise, at, pitch, velocity, duration, bendTime);
}

bool BassLine::OneNoteInSevenEight() {
    if (Meter() != kMeter78)
        return false;
    // The note ends 6 ticks before the chord does: a chord of 336 ticks sounds for 330.
    Note(0, Chord().bass, Chord().length - kOneNoteGap);
    return true;
}

bool BassLine::Weak(int pitch) {
    // The scale is fetched once, from the first chord, and then serves the whole line.
    if (!haveScale_) {
        GetScaleString(chords_.empty() ? kNoChord : chords_.front().code, scale_);
        haveScale_ = true;
    }
    return scale_.Weight(pitch) < kWeakWeight;
}

// Moves one step at most; the new pitch is not weighed again.
int BassLine::PastWeak(int pitch, int direction) {
    return Weak(pitch) ? pitch + direction : pitch;
}

bool BassLine::Triplet() {
    return IsTripletPlay();
}

int BassLine::Meter() {
    return CurrentStyle.meter;
}

bool BassLine::Minor() {
    return CurrentStyle.keyMode == kKeyMinor;
}

} // namespace zep
