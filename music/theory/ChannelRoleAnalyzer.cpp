/*
 * Judges from the notes of a song which channels play drums, bass, melody or chords. AnalyzeTrack
 * has CollectTrackStatistics sort the sounding notes by channel, and CountChannelNotes turns each
 * list into counters of intervals, overlaps, lengths and pitch. DecideRoles then sets the totals
 * and runs the passes. The LooksLike tests and BetterMelody read these counters, so the statistics
 * have to come first.
 */
#include "music/theory/ChannelRoleAnalyzer.h"

#include "music/midi/MidiF0Data.h"
#include "music/midi/SysEx.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zep {

namespace {

using ProgramRanges = std::initializer_list<std::pair<int, int>>;

bool InRanges(int program, ProgramRanges ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [program](const auto& range) {
        return program >= range.first && program <= range.second;
    });
}

// Note 47 is low and 48 high; an interval of 4 is a step and 5 a leap.
constexpr int kLowNoteLimit = 48;
constexpr int kMaxStep = 4;
// Counters and bars stop here, so the rules' products with their small factors stay in range.
constexpr int32_t kCounterCap = 1 << 26;

bool IsMidiChannel(int ch) {
    return ch >= 0 && ch < kRoleMidiChannels;
}

bool IsSoundingNote(const MidiEvent& event) {
    return event.type == kEventNote && event.velocity > 0;
}

} // namespace

bool IsChordProgram(int program) {
    return InRanges(program, {{0, 13}, {15, 30}, {40, 46}, {48, 89}, {93, 98}, {100, 100}, {104, 111}});
}

bool IsMelodyProgram(int program) {
    // The chord ranges without 9, 28 and 45.
    return InRanges(program, {{0, 8},
                              {10, 13},
                              {15, 27},
                              {29, 30},
                              {40, 44},
                              {46, 46},
                              {48, 89},
                              {93, 98},
                              {100, 100},
                              {104, 111}});
}

bool IsBassProgram(int program) {
    // The melody ranges plus 32 to 39, the General MIDI basses.
    return InRanges(program, {{0, 8},
                              {10, 13},
                              {15, 27},
                              {29, 30},
                              {32, 44},
                              {46, 46},
                              {48, 89},
                              {93, 98},
                              {100, 100},
                              {104, 111}});
}

ChannelRoleAnalyzer::ChannelRoleAnalyzer() {
    role[kDrumChannel] = kRoleDrums;
}

void ChannelRoleAnalyzer::CountChannelNotes(int ch, std::span<const SoundingNote> notes, int division,
                                            int& previousNote) {
    if (ch < 0 || ch >= kRoleChannelSlots || notes.empty())
        return;
    used[ch] = 1;
    // With a division of 120, lengths below 24 ticks are short, 24 to 59 medium and 60 or more
    // long.
    const int64_t shortLimit = division / 5;
    const int64_t longFrom = division / 2;
    for (size_t i = 0; i < notes.size(); ++i) {
        const SoundingNote& note = notes[i];
        if (previousNote != 0) {
            int interval = note.note - previousNote;
            ++(interval >= -kMaxStep && interval <= kMaxStep ? steps[ch] : leaps[ch]);
        }
        previousNote = note.note;

        // A note overlaps the later ones that start before it ends, found by a search instead of a
        // walk over everything that follows.
        const int64_t ends = note.tick + std::max(note.duration, 0);
        auto later = notes.begin() + static_cast<std::ptrdiff_t>(i + 1);
        // The search needs the notes in tick order. A note from 0 to 100 overlaps later ones at 0
        // and 50 but not one at 100, so polyNotes grows by 2.
        auto after = std::lower_bound(later, notes.end(), ends,
                                      [](const SoundingNote& n, int64_t tick) { return n.tick < tick; });
        int overlapping = static_cast<int>(std::min<std::ptrdiff_t>(after - later, kCounterCap));
        if (overlapping == 0)
            singleNotes[ch] = std::min(singleNotes[ch] + 1, kCounterCap);
        else
            polyNotes[ch] = std::min(polyNotes[ch] + overlapping, kCounterCap);

        if (note.duration > 0)
            ++(note.duration < shortLimit ? shortNotes[ch]
               : note.duration < longFrom ? mediumNotes[ch]
                                          : longNotes[ch]);
        ++(note.note < kLowNoteLimit ? lowNotes[ch] : highNotes[ch]);
    }
}

void ChannelRoleAnalyzer::CollectTrackStatistics(const MidiF0Data& song, int division) {
    for (int ch = 0; ch < kRoleMidiChannels; ++ch)
        polyNotes[ch] = singleNotes[ch] = used[ch] = 0;
    if (song.track == nullptr)
        return;
    const MidiTrackData& track = *song.track;
    std::array<std::vector<SoundingNote>, kRoleMidiChannels> notes;
    int64_t tick = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        // Added before the type is looked at, so skipped events still move the time on. A negative
        // delta counts as 0, which keeps the ticks in order for the overlap search.
        tick += std::max(event.delta, 0);
        int ch = event.channel;
        if (event.type == kEventProgramChange && IsMidiChannel(ch)) {
            // The last program change of a channel stands for the whole song.
            program[ch] = event.value;
            continue;
        }
        if (int drums = GsRhythmPartChannel(event); drums >= 0) {
            role[drums] = kRoleDrums;
            continue;
        }
        // Notes off the 16 channels have no counters to go to.
        if (IsSoundingNote(event) && IsMidiChannel(ch))
            notes[ch].push_back({tick, event.note, event.duration});
    }
    // A previous note of 0 means none, as the interval count has always read it.
    std::array<int, kRoleMidiChannels> previousNote{};
    for (int ch = 0; ch < kRoleMidiChannels; ++ch)
        CountChannelNotes(ch, notes[ch], division, previousNote[ch]);
}

void ChannelRoleAnalyzer::AnalyzeTrack(const MidiF0Data& song, int division) {
    CollectTrackStatistics(song, division);
    // At least 1 for the division, or the bar would be 0 ticks and the rounding below would divide
    // by zero. Bars are rounded up: at 480 ticks a bar, an end at 481 gives (481 + 479) / 480 = 2.
    int64_t bar = 4 * static_cast<int64_t>(std::max(division, 1));
    int64_t end = song.track != nullptr ? std::max<int64_t>(song.track->EndTick(), 0) : 0;
    DecideRoles(static_cast<int>(std::min<int64_t>((end + bar - 1) / bar, kCounterCap)));
}

void ChannelRoleAnalyzer::DecideRoles(int songBars) {
    usedCount = CountUsedChannels();
    bars = std::clamp(songBars, 0, kCounterCap);
    melodyCount = bassCount = chordCount = 0;
    RunPasses();
}

int ChannelRoleAnalyzer::FindChannelWithRole(int wanted) const {
    // The lowest matching channel wins; kRoleMidiChannels, one past the last, means none.
    for (int ch = 0; ch < kRoleMidiChannels; ++ch)
        if (role[ch] == wanted)
            return ch;
    return kRoleMidiChannels;
}

int ChannelRoleAnalyzer::CountUsedChannels() const {
    return static_cast<int>(std::count(used.begin(), used.begin() + kRoleMidiChannels, 1));
}

bool ChannelRoleAnalyzer::LooksLikeBass(int ch) const {
    // With 2 high notes it takes at least 21 low ones. The strict comparison also turns down a
    // channel without notes.
    return IsBassProgram(program[ch]) && lowNotes[ch] > 10 * highNotes[ch] &&
           10 * polyNotes[ch] < singleNotes[ch];
}

bool ChannelRoleAnalyzer::LooksLikeMelody(int ch) const {
    // A channel already made bass or drums is out, so the answer depends on the roles given
    // before.
    return 6 * polyNotes[ch] < singleNotes[ch] && role[ch] != kRoleBass && 3 * lowNotes[ch] < highNotes[ch] &&
           IsMelodyProgram(program[ch]) && role[ch] != kRoleDrums;
}

bool ChannelRoleAnalyzer::LooksLikeChord(int ch) const {
    if (!IsChordProgram(program[ch]) || role[ch] == kRoleMelody)
        return false;
    // Mostly high notes: a channel whose NoteCount no other one outside kDrumChannel reaches
    // passes at once, else its polyNotes must exceed its singleNotes.
    if (2 * lowNotes[ch] < highNotes[ch]) {
        for (int k = 0; k < kRoleMidiChannels; ++k)
            if (k != ch && k != kDrumChannel && NoteCount(k) >= NoteCount(ch))
                return polyNotes[ch] > singleNotes[ch];
        return true;
    }
    if (lowNotes[ch] >= highNotes[ch])
        return false;
    // Between the two, 10 low and 15 high for example, the channel must be busy: over 8 bars, a
    // NoteCount above 32.
    return NoteCount(ch) > 4 * bars && 3 * polyNotes[ch] > singleNotes[ch];
}

bool ChannelRoleAnalyzer::BetterMelody(int a, int b) const {
    if (2 * shortNotes[a] < shortNotes[b] + mediumNotes[b] || steps[a] <= 0)
        return false;
    if (steps[b] == 0)
        return true;
    // Whole-number division: 7 leaps to 4 steps and 4 to 4 both give 1, so neither is better.
    return leaps[a] / steps[a] < leaps[b] / steps[b] && leaps[a] + steps[a] > leaps[b] + steps[b];
}

} // namespace zep
