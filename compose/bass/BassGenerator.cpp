/*
 * Builds the bass part of a tune and picks its writer by the style's pattern code. The order of
 * the steps matters: the set-up and the lead-in rest come first because the writer times its notes
 * from that rest, and the octave shift follows once the pattern is written.
 */
#include "compose/bass/BassGenerator.h"

#include "music/common/Messages.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

constexpr int kPatternErrorMessage = 39;

using BassWriter = void (*)(int, MidiTrackData&);

// Indexed by the code less one.
constexpr std::array<BassWriter, kLastBassKind> kBassWriters = {
    WriteBassGeneral,   WriteBassMonoTone,   WriteBassFifthCombination,
    WriteBassClassical, WriteBassShort,      WriteBassBluse,
    WriteBassMelodic,   WriteBassWalking,    WriteBassFusion,
    WriteBassHipHop,    WriteBassPops,       WriteBassTango,
    WriteBassSlow,      WriteBassRocavilly,  WriteBassBossanova,
    WriteBassLatin,     WriteBassTrans,      WriteBassDrumnBass,
    WriteBassLongRiff,  WriteBassCustomGrid, WriteBassSecondMonoTone,
};

} // namespace

void AddBassTrack(PartTrackArray& tracks) {
    if (CurrentStyle.partVoice[kBassChannel] == kVoiceOff)
        return;
    // The track is filled before it joins the list, because the move leaves this pointer empty.
    auto track = std::make_unique<PartTrack>(kTrackStateNotes);
    BuildBassTrack(*track);
    tracks.push_back(std::move(track));
}

void BuildBassTrack(PartTrack& track) {
    // Only the low byte of the voice goes into the set-up, whereas the test for an off voice
    // compares the whole value.
    SetupPartTrack(track, kBassChannel, CurrentStyle.partVoice[kBassChannel] & 0xFF,
                   CurrentStyle.partMixer[kBassChannel], 0);
    // The first bass note is timed from this rest.
    track.AddNote(kBassChannel, LeadInTicks(), 0, 0, 0);
    DispatchBassPattern(kBassChannel, track, CurrentStyle.bassKind);
    TransposeByPartOctave(track, kBassChannel);
    FinishPartTrack(track);
}

void DispatchBassPattern(int channel, MidiTrackData& track, int code) {
    if (code < kFirstBassKind || code > kLastBassKind) {
        ShowNumberedError(kPatternErrorMessage);
        return;
    }
    // Code 8, for example, calls entry 7, the walking bass; the range test above keeps the index
    // within 0..20.
    kBassWriters[static_cast<size_t>(code - 1)](channel, track);
}

} // namespace zep
