/*
 * Merges tracks that can share a channel: drum tracks, tracks of one instrument, tracks of one
 * program family, or a given list. For each merge the source is moved to the target's channel,
 * taken into the target and marked. RemoveTracks then takes out the marked tracks of a group in
 * one go, so track indexes hold until the group is done. The merges need the song in notes form.
 * Overlapping notes are fixed after the merging, in MergeTracks only on request.
 */
#include "music/common/Messages.h"
#include "music/common/NumberHelpers.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF1Data.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zep {

namespace {

constexpr std::array<int, 10> kDrumMergeKeepList{7, 11, 39, 43, 10, 6, 99, 98, 0, 32};
constexpr std::array<int, 7> kSameNameKeepList{7, 11, 39, 43, 10, 0, 32};
constexpr char kDrumProgramsDiffer[] = "異なるプログラムチェンジのドラムトラックを結合しようとしました。";
constexpr int kPrograms = 128;
constexpr int kNoKey = -1;

} // namespace

std::vector<int> MidiF1Data::DrumTrackIndexes() const {
    std::vector<int> drums;
    for (int k = 0; k < trackCount; ++k) {
        if (IsDrumTrack(k) == 1)
            drums.push_back(k);
    }
    return drums;
}

// The move comes first so that the source is already on the target's channel when it is taken
// over; a target without a channel skips it. The source stays in the song until the caller drops
// it.
void MidiF1Data::MoveAndMerge(int target, int source) {
    int channel = tracks[target]->GetChannel();
    if (channel != kNoChannel)
        MoveTrackToChannel(source, channel);
    tracks[target]->MergeFrom(*tracks[source]);
}

int MidiF1Data::MergeTracks(std::span<const int> indexes, int fixOverlaps) {
    if (!RequireState(kTrackStateNotes))
        return 0;
    std::vector<int> merged;
    for (int index : indexes) {
        if (ValidIndex(index))
            merged.push_back(index);
    }
    // Sorting makes the lowest index the target whatever the order of the list, and dropping
    // duplicates keeps a track from being merged into itself. In a song of six tracks, {5, 2, 5,
    // 99} becomes {2, 5}: track 5 goes into track 2 and the result is 1.
    std::sort(merged.begin(), merged.end());
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    std::vector<bool> drop(static_cast<size_t>(trackCount));
    for (size_t m = 1; m < merged.size(); ++m) {
        MoveAndMerge(merged.front(), merged[m]);
        drop[static_cast<size_t>(merged[m])] = true;
    }
    RemoveTracks(drop);
    if (fixOverlaps == 1) {
        for (int k = 0; k < trackCount; ++k)
            tracks[k]->FixOverlappingNotes(0);
    }
    return merged.size() > 1 ? 1 : 0;
}

int MidiF1Data::MergeDrumTracks() {
    std::vector<int> drums = DrumTrackIndexes();
    if (drums.empty()) {
        ShowError(kF1NoDrumTrack);
        return 0;
    }
    if (!RequireState(kTrackStateNotes))
        return 0;
    // A track on the drum channel is preferred as the target: if the drum tracks are {2, 5, 7} and
    // only 7 is on that channel, the list becomes {7, 5, 2}.
    if (tracks[drums.front()]->GetChannel() != kDrumChannel) {
        auto onNine = std::find_if(drums.begin(), drums.end(),
                                   [&](int k) { return tracks[k]->GetChannel() == kDrumChannel; });
        if (onNine != drums.end())
            std::iter_swap(drums.begin(), onNine);
    }
    int target = drums.front();
    std::vector<bool> drop(static_cast<size_t>(trackCount));
    for (size_t d = 1; d < drums.size(); ++d) {
        int source = drums[d];
        // The warning flag is queried second, so it is not used up by tracks whose programs agree.
        if (TracksShareProgram(target, source) == 0 && FirstDrumMergeWarning())
            ShowMessage(kDrumProgramsDiffer);
        MoveAndMerge(target, source);
        tracks[target]->RemoveAllMeta(kMetaInstrumentName);
        drop[static_cast<size_t>(source)] = true;
    }
    RemoveTracks(drop);
    // The clean-up runs over the whole song, not just the merged drum track.
    for (int k = 0; k < trackCount; ++k) {
        MidiF1TrackData& track = *tracks[k];
        track.FixOverlappingNotes(0);
        track.RemoveRedundantControllers(kDrumMergeKeepList);
        track.RemoveDuplicateMixControllers();
        track.RemoveRedundantPan();
        track.RemoveRedundantProgramChanges();
    }
    return 1;
}

int MidiF1Data::MergeSameNameTracks(std::span<const int> channelsLeftAlone) {
    if (!RequireState(kTrackStateNotes))
        return 0;
    std::vector<std::string> names;
    CollectInstrumentNames(names);
    // A key needs exactly one program change, so redundant ones go before the first key is taken.
    for (int k = 0; k < trackCount; ++k)
        tracks[k]->RemoveRedundantProgramChanges();

    // bank * 128 + program of a track that may merge under the name, or kNoKey.
    auto keyOf = [&](int k, const std::string& name) {
        const MidiF1TrackData& track = *tracks[k];
        int bank = track.FirstControllerValue(kControlBankMsb);
        int program = track.FirstProgram();
        int channel = track.GetChannel();
        if (bank < 0 || bank >= kPrograms || program < 0 || program >= kPrograms ||
            track.CountProgramChanges() != 1 || InstrumentNameOf(track) != name || IsDrumTrack(k) == 1 ||
            std::find(channelsLeftAlone.begin(), channelsLeftAlone.end(), channel) != channelsLeftAlone.end())
            return kNoKey;
        return bank * kPrograms + program;
    };
    // Handles the keys of a name in ascending order. Real keys run from 0 to 127 * 128 + 127 =
    // 16383, and bank 2 with program 5 gives 261, so starting from kNoKey passes over none of
    // them. Keys are computed again in each round because MergeTracks shifts the track indexes.
    for (const std::string& name : names) {
        int done = kNoKey;
        while (true) {
            int next = std::numeric_limits<int>::max();
            for (int k = 0; k < trackCount; ++k) {
                int key = keyOf(k, name);
                if (key > done)
                    next = std::min(next, key);
            }
            if (next == std::numeric_limits<int>::max())
                break;
            std::vector<int> candidates;
            for (int k = 0; k < trackCount; ++k) {
                if (keyOf(k, name) == next)
                    candidates.push_back(k);
            }
            if (candidates.size() > 1)
                MergeTracks(candidates, 0);
            done = next;
        }
    }
    for (int k = 0; k < trackCount; ++k) {
        MidiF1TrackData& track = *tracks[k];
        track.FixOverlappingNotes(0);
        track.RemoveRedundantProgramChanges();
    }
    RemoveRedundantControllers(kSameNameKeepList);
    for (int k = 0; k < trackCount; ++k) {
        tracks[k]->RemoveDuplicateMixControllers();
        tracks[k]->ThinPitchBends();
    }
    return 1;
}

int MidiF1Data::MergeByProgramFamily() {
    if (!RequireState(kTrackStateNotes))
        return 0;
    for (int family = 0; family < kPrograms; ++family) {
        // Gathered anew on each pass, since RemoveTracks renumbers the tracks.
        std::vector<int> members;
        for (int k = 0; k < trackCount; ++k) {
            int program = tracks[k]->FirstProgram();
            if (tracks[k]->GetChannel() != kNoChannel && IsDrumTrack(k) == 0 && program != -1 &&
                SameInstrumentFamily(program, family) == 1)
                members.push_back(k);
        }
        if (members.empty())
            continue;
        // A tie goes to the earlier track: with 40, 90 and 90 notes the second one sets the
        // program.
        int loudest = members.front();
        for (int k : members) {
            if (tracks[k]->NoteCount() > tracks[loudest]->NoteCount())
                loudest = k;
        }
        // Must be read before the loop below removes the program changes.
        int program = tracks[loudest]->FirstProgram();
        for (int k : members) {
            MidiF1TrackData& track = *tracks[k];
            track.RemoveProgramChanges(track.GetChannel());
            track.RemoveFirstController(kControlBankMsb);
            track.RemoveFirstController(kControlBankLsb);
        }
        int first = members.front();
        std::vector<bool> drop(static_cast<size_t>(trackCount));
        for (size_t m = 1; m < members.size(); ++m) {
            MoveAndMerge(first, members[m]);
            drop[static_cast<size_t>(members[m])] = true;
        }
        tracks[first]->InsertProgramChange(tracks[first]->GetChannel(), program);
        RemoveTracks(drop);
    }
    for (int k = 0; k < trackCount; ++k)
        tracks[k]->FixOverlappingNotes(0);
    return 1;
}

} // namespace zep
