#pragma once

#include "music/theory/ChordNameParsing.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace zep {

class ChannelRoleAnalyzer;
class MidiF0Data;
class MidiF1Data;
class MidiTrackData;
struct ScaleString;

// The names the marker path recognises at most: one per window of two beats.
inline constexpr int kMarkerChordNameCapacity = 1800;

// Called without arguments; the result is not used. An empty callback is skipped.
using RecognitionCallback = std::function<int()>;

// Recognises the chords of a song in notes form and replaces its markers, but the loop markers
// "START" and "STOP", with one chord marker per window. The window length goes to windowTicks; the
// result is the number of windows named.
int DetectChordsToMarkers(MidiF1Data& song, const RecognitionCallback& progress,
                          const RecognitionCallback& step, int& windowTicks);

// The chords and key of a song merged into one notes track, whose channel roles the analyzer has
// decided. Names one window of two beats per field of `names` (kChordNameFieldSize bytes each),
// at most as many as the fields hold, and returns how many it named. The key is the most used
// pitch class and a zero byte; mode 1 reads tensions as in a major key, 0 as in a minor key. The
// step callback runs before and after the key estimate, the progress callback after every 100
// windows. A division below 1 names nothing.
int DetectChords(const MidiF0Data& song, std::span<char> names, std::array<uint8_t, 2>& key, int mode,
                 ScaleString& scale, int division, const ChannelRoleAnalyzer& analyzer,
                 const RecognitionCallback& progress, const RecognitionCallback& step, int& windowTicks);

// The mode of the track's first key signature: 1 major, 0 minor; unchanged without one. Any other
// mode byte shows the general error and leaves the mode.
void ReadTempoAndMode(const MidiTrackData& track, int& mode);

// Normalises the first count names (no more than the fields hold) and puts them into the song's
// first track as markers two beats apart; its other markers go, the loop markers stay. 1, or 0
// when the song has no track or the markers did not all fit.
int WriteChordMarkers(MidiF1Data& song, int count, std::span<char> names, int division);

// The marker text of a name: "UnKnown" becomes "N/C"; otherwise the name without "sus4", "6" and
// the tensions in parentheses.
void NormalizeChordName(std::span<char> field);

} // namespace zep
