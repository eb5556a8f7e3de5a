#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zep {

class MidiF0Data;

// What a channel plays, as decided from its notes and program.
inline constexpr int kRoleNone = 0;
inline constexpr int kRoleBass = 1;
inline constexpr int kRoleChord = 2;
inline constexpr int kRoleMelody = 3;
inline constexpr int kRoleDrums = 4;
inline constexpr int kRoleSubMelody = 5;

inline constexpr int kRoleChannelSlots = 256;
inline constexpr int kRoleMidiChannels = 16;
inline constexpr int kMelodyCandidateCount = 3;

// Decides the role of each of the 16 channels of a song from note statistics and General MIDI
// programs. Every user makes a new analyzer per song: an analysis starts from the roles it holds.
class ChannelRoleAnalyzer {
public:
    using ChannelCounts = std::array<int32_t, kRoleChannelSlots>;

    ChannelRoleAnalyzer();

    // The song's whole music merged into its track, notes with duration.
    void AnalyzeTrack(const MidiF0Data& song, int division);

    // A sounding note of one channel: its start tick, key and duration.
    struct SoundingNote {
        int64_t tick = 0;
        int note = 0;
        int duration = 0;
    };
    // Adds one list of a channel's sounding notes, in time order, to the channel's counters (0..255):
    // used, intervals from the previous note (0 for none; it is updated), overlaps within the list,
    // lengths against the division and registers. Other sources of statistics feed the rule passes
    // through this and DecideRoles.
    void CountChannelNotes(int ch, std::span<const SoundingNote> notes, int division, int& previousNote);
    // The rule passes over the statistics collected, for a song of that many bars.
    void DecideRoles(int songBars);
    // The lowest channel 0..15 with the role; 16 when none.
    int FindChannelWithRole(int role) const;
    int CountUsedChannels() const;

    int32_t bars = 0;
    int32_t melodyCount = 0;
    int32_t bassCount = 0;
    int32_t chordCount = 0;
    ChannelCounts program{};
    ChannelCounts polyNotes{};
    ChannelCounts singleNotes{};
    ChannelCounts lowNotes{};
    ChannelCounts highNotes{};
    ChannelCounts shortNotes{};
    ChannelCounts longNotes{};
    ChannelCounts mediumNotes{};
    ChannelCounts leaps{};
    ChannelCounts steps{};
    ChannelCounts used{};
    ChannelCounts role{};
    std::array<int32_t, kMelodyCandidateCount> melodyCandidates{};
    int32_t usedCount = 0;

    // The tests of one channel and the comparison of two melody candidates.
    bool LooksLikeBass(int ch) const;
    bool LooksLikeMelody(int ch) const;
    bool LooksLikeChord(int ch) const;
    bool BetterMelody(int a, int b) const;

private:
    int NoteCount(int ch) const { return polyNotes[ch] + singleNotes[ch]; }
    void CollectTrackStatistics(const MidiF0Data& song, int division);
    void RunPasses();
    void AppendMelodyCandidate(int ch);
    void AssignBasicRoles();
    void AssignBass();
    void FindMelodyByProgram();
    void AssignChordsByPolyphony();
    void PickMelody();
    void ChordsByProgram();
    void DefaultToChords();
    void EnsureMelody();
};

// General MIDI programs (0..127) that may play each kind of part.
bool IsChordProgram(int program);
bool IsMelodyProgram(int program);
bool IsBassProgram(int program);

} // namespace zep
