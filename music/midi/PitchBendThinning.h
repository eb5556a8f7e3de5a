#pragma once

namespace zep {

class MidiTrackData;

// Drops the pitch bends that change nothing: a bend between two others while nothing is heard, and
// a bend equal to the one before it. Works on an on/off track, or on a notes track through its
// on/off form; any other form shows the format-1 track error and is left alone. Returns 1 when the
// pass ran.
int ThinPitchBends(MidiTrackData& track);

} // namespace zep
