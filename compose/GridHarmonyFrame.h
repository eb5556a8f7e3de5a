#pragma once

#include "music/ChordTones.h"

#include <span>

namespace zep {

// What the grid writer takes from the frame it shares with the harmony pattern writers: the chords
// it walks, the section letters of the bar list and the time of a step. The harmony parts may route
// these through their own frame; by default they come from the workspace and the current style.

std::span<const ChordTones> HarmonyFrameChords();

// The section letter of bar-list entry `index`; false when the list has no such entry.
bool HarmonyFrameSectionLetter(int index, char& letter);

// True when the style plays its patterns in triplets ("All").
bool HarmonyFrameTriplet();

} // namespace zep
