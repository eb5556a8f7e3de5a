#pragma once

#include "music/midi/MidiF1Data.h"
#include "music/theory/ChordCode.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

class ChordTones;

inline constexpr int kEditDivision = 96;
inline constexpr int kChordSlots = 512;
// The entry after the last chord holds the song's end tick.
inline constexpr int kMaxEditChords = kChordSlots - 1;
inline constexpr int kChordNameSlot = 16;

// A chord change carried to the notes of its span: the shifts of the four tones (semitones), the
// span [fromTick, toTick) and the pitches of the old chord's tones.
struct ChordChangeShift {
    int rootShift = 0;
    int thirdShift = 0;
    int fifthShift = 0;
    int seventhShift = 0;
    int fromTick = 0;
    int toTick = 0;
    int oldRoot = 0;
    int oldThird = 0;
    int oldFifth = 0;
    int oldSeventh = 0;
};

// The code a marker text reads as; false for a text that is no chord name. Only A-G roots and
// "N/C" are chords, and the text is read no further than its slot.
bool ReadChordName(std::string_view text, ChordCode& code);

// The song of Edit mode: a format-1 song at 96 ticks per quarter, notes with durations, with the
// chord track that the markers of track 0 hold.
class MidiF1ChordData : public MidiF1Data {
public:
    MidiF1ChordData() = default;
    // Parses the image (keeping its master volume as it is), rescales it and lists its chords.
    explicit MidiF1ChordData(std::span<const uint8_t> image);

    // 1, or 0 when a marker is no chord (then every marker goes and the list stays empty).
    int BuildChordList();
    // Message 0 for every note of no length and every track without exactly one End of Track.
    void Validate() const;
    // Writes the song to the path and reads it back; the first failing step ends it (0) and the
    // song stays as it was in memory.
    int Refresh(const std::string& path);

    int TrackChannel(int track) const;
    // Counting from track 1; -1 when none plays the channel.
    int FindTrackByChannel(int channel) const;
    void SetChannelVolume(int channel, int value);
    void SetChannelProgram(int channel, int program);
    // The channel's programs and bank selects become the ones given (lsb -1: the bank MSB alone); a
    // track that selects no bank gets one before each program change where the bank is not 0.
    void SetChannelBankProgram(int channel, int msb, int lsb, int program);
    // The program of the channel, 0xFFFF under a bank select or an XG part parameter, 256 for none.
    int GetChannelProgram(int channel) const;
    int LastNoteBefore(int track, int64_t tick) const;
    int LastNoteUpTo(int track, int64_t tick) const;
    void KeepFirstNoteAtEachTick(int track);
    int FindSameSpans(int track, int chordIndex, std::vector<int>& found) const;
    void FitSpanToChord(int64_t from, int64_t to, const ChordCode& code, int track);
    void FitChannelSpanToChord(int chordIndex, int channel);
    void RemapSpan(const ChordChangeShift& shift, int track);
    void EstimateScale() const;
    void SetChordMarkerText(std::string_view text, int n);
    // Reads the chord's name into its code; 1, or 0 when it is no chord name.
    int ParseChordName(int chordIndex);

    // The chord's span in ticks.
    int ChordLength(int chordIndex) const { return chordStart[chordIndex + 1] - chordStart[chordIndex]; }
    ChordCode CodeOf(int chordIndex) const {
        return ChordCode(std::string_view(chordCodes[static_cast<size_t>(chordIndex)].data(), 4));
    }
    std::string_view NameOf(int chordIndex) const;

    int chordCount = 0;
    std::array<std::array<char, kChordNameSlot>, kChordSlots> chordNames{};
    std::array<std::array<char, kChordNameSlot>, kChordSlots> chordCodes{};
    std::array<int, kChordSlots> chordStart{};

private:
    bool ValidTrack(int track) const { return track >= 0 && track < trackCount; }
    // The last note up to the first event at or after the tick, that event itself included or not.
    int LastNoteWalk(int track, int64_t tick, bool withStop) const;
};

// Raises the note to a tone of the chord unless it already is one (a missing tone counts as C).
int FitNoteToChordTone(int note, const ChordTones& chord);
// The note moved with the tone of the old chord it plays, folded into 0..127 by octaves.
int RemapNoteForChordChange(int note, const ChordChangeShift& shift);
int SameEvents(std::span<const MidiEvent> a, std::span<const MidiEvent> b);

} // namespace zep
