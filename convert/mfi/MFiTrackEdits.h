#pragma once

#include "convert/mobile/MobileTrackData.h"

#include <cstdint>
#include <functional>
#include <span>

namespace zep {

// A meta event of the mobile song on the channel, or on kNoChannel.
MidiEvent MFiMeta(int delta, int channel, int code, int value);
// A note of the mobile song, on channel 0 until it is placed.
MidiEvent MFiNote(int note, int duration, int velocity);

// Each event whose delta exceeds longest gets the fillers made for it before it, each of delta
// longest, its own delta lowered by longest each time.
void SplitDeltasAbove(MobileTrackData& track, int longest,
                      const std::function<MidiEvent(const MidiEvent&)>& fillerFor);
// Each event whose delta exceeds 255 gets fillers of delta 255 before it (a copy of the filler each),
// its own delta lowered by 255 each time.
void SplitLongDeltas(MobileTrackData& track, const MidiEvent& filler);

// Puts the event `ticks` after the event at the index: before the first later event at or after that
// time (whose delta shrinks by the event's), else behind the last event. Returns where it went, -1
// when the list is full.
int InsertTicksAfter(MobileTrackData& track, int index, int64_t ticks, MidiEvent event);

// A note byte holds 255 ticks: a longer note keeps 255 and the rest sounds on as a copy that starts
// one tick before its end, so that the two read back as one note. An end of track stays last.
void CutLongNotes(MobileTrackData& track);
// Joins the pieces long notes were cut into. byPitch: a melody note (kinds by channel 0..3) takes in
// each later note of its pitch that starts while it still sounds; else the channel's last kept note
// takes in any note that starts while it sounds.
void MergeOverlappingNotes(MobileTrackData& track, std::span<const int> kinds, bool byPitch);

} // namespace zep
