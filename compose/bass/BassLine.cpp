/*
 * Turns offsets within the current chord into absolute ticks by adding a running origin, then
 * passes the notes to the pen. NextChord must return true before the current chord is read or
 * written to, as it moves index and origin together. The scale for the weak-tone test is fetched
 * on first use and then kept.
 */
#include "compose/bass/BassLine.h"

#include "compose/chords/ScaleWeights.h"
#include "compose/drums/DrumsMain.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/StyleOptions.h"
#include "style/StyleTable.h"

namespace zep {

namespace {

constexpr int kWeakWeight = 5;
constexpr int kOneNoteGap = 6;

} // namespace

BassLine::BassLine(int channel, MidiTrackData& track) : pen_(channel, track), chords_(Workspace.ChordList) {}

bool BassLine::NextChord() {
    // The first call leaves index and origin at 0, so a while loop over NextChord also visits the
    // first chord.
    if (!started_) {
        started_ = true;
        return !chords_.empty();
    }
    if (index_ >= chords_.size())
        return false;
    // Adds the chord being left, before the index moves: after chords of 384 and 192 ticks, the
    // third starts at 576.
    origin_ += chords_[index_].length;
    ++index_;
    return index_ < chords_.size();
}

void BassLine::Note(int at, int pitch, int duration, int velocity) {
    pen_.Note(origin_ + at, pitch, velocity, duration);
}

void BassLine::NoteAtTick(int64_t tick, int pitch, int duration, int velocity) {
    pen_.Note(tick, pitch, velocity, duration);
}

void BassLine::Scoop(int at, int pitch, int velocity, int duration, int bendTime) {
    pen_.Scoop(origin_ + at, pitch, velocity, duration, bendTime);
}

void BassLine::Rise(int at, int pitch, int velocity, int duration, int bendTime) {
    pen_.Rise(origin_ + at, pitch, velocity, duration, bendTime);
}

bool BassLine::OneNoteInSevenEight() {
    if (!IsSevenEightMeter())
        return false;
    Note(0, Chord().bass, Chord().length - kOneNoteGap);
    return true;
}

bool BassLine::Weak(int pitch) {
    if (!haveScale_) {
        // front() on an empty span is undefined, hence the kNoChord fallback.
        GetScaleString(chords_.empty() ? kNoChord : chords_.front().code, scale_);
        haveScale_ = true;
    }
    return scale_.Weight(pitch) < kWeakWeight;
}

int BassLine::PastWeak(int pitch, int direction) {
    // Moves once without testing again, so the result may itself be weak.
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
