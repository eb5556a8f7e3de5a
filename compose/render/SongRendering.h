#pragma once

#include "compose/shared/ComposerState.h"
#include "compose/shared/PartTrack.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zep {

class MidiF0Data;

// Renders every part of the composed tune into one song: writes it to the temporary file as a
// format-1 Standard MIDI File and leaves its format-0 image in smf (length bytes, at most the file
// image capacity). 1 on success; 0 after the message of what failed, with smf empty, so that neither
// a stale temporary file nor a broken image passes for the tune. The Obligato and Drums(Sub) lines
// are composed here, with the composer's memory of the tune. `played`, when given, receives the song
// as the format-0 image reads, in on/off form, for the player.
int RenderSongToSmf(ComposerState& state, std::vector<uint8_t>& smf, int& length,
                    const std::string& temporaryPath, MidiF0Data* played = nullptr);
// The same with the run's own memory.
int RenderSongToSmf(std::vector<uint8_t>& smf, int& length, const std::string& temporaryPath);

// The conductor: system set-up, master volume, meter, key C, tempo, and with "Write Chords" the chord
// names (and key changes) at their chords.
void AddConductorTrack(PartTrackArray& tracks);
void BuildConductorTrack(MidiTrackData& track);

// The melody on channel 1, after its doubled copy on channel 10 when the melody's mixer asks for a
// delay.
void AddMelodyTrack(PartTrackArray& tracks);

} // namespace zep
