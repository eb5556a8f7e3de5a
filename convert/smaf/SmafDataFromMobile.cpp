/*
 * Builds the file chunk from a mobile song. The used voices are first merged into one event list,
 * so that their times are converted together, then split into voices again, grouped by four and
 * merged once more for each group. The groups' bank and program pairs go into one tone list for
 * the whole file, and the score tracks are made only after the last group has added its own.
 */
#include "convert/mobile/MobileData.h"
#include "convert/mobile/MobileTrackData.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafEventCodes.h"
#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafTiming.h"
#include "music/common/Messages.h"

#include <algorithm>
#include <vector>

namespace zep {

namespace {

using VoiceGroup = std::vector<const MobileChanelData*>;

// The used voices in their order, four to a group; at most four groups.
std::vector<VoiceGroup> GroupUsedVoices(const MobileData& song) {
    std::vector<VoiceGroup> groups;
    for (int v = 0; v < song.ChannelCount(); ++v) {
        if (song.Channel(v).used != 1)
            continue;
        if (groups.empty() || groups.back().size() == kSmafTrackChannels) {
            // A used voice that finds four full groups brings up the message; it and the voices
            // after it are left out.
            if (groups.size() == kSmafMaxScoreTracks) {
                ShowErrorCode(0);
                break;
            }
            groups.emplace_back();
        }
        groups.back().push_back(&song.Channel(v));
    }
    return groups;
}

void KindMarksToBankSelects(MobileTrackData& list) {
    for (int i = 0; i < list.EventCount(); ++i) {
        MidiEvent& event = list.Event(i);
        if (IsMobileMeta(event, kMobileKindMark)) {
            // The old value is read before it is replaced: 1 becomes the drum bank, anything else
            // bank 0.
            event.value = event.value == 1 ? kSmafDrumBank : 0;
            event.subType = kSmafBankSelect;
        }
    }
}

// A tone already listed succeeds even when the list is full; only a new one can be refused.
bool AddTone(std::vector<SmafTone>& tones, SmafTone tone) {
    if (std::find(tones.begin(), tones.end(), tone) != tones.end())
        return true;
    if (tones.size() >= kSmafMaxTones) {
        ShowSmafChunkMessage(kSmafTooManyTones);
        return false;
    }
    tones.push_back(tone);
    return true;
}

// The distinct (bank, program) pairs of a group in the order met. False after the message when
// there are more than the lists hold.
bool CollectTones(const MobileTrackData& list, std::vector<SmafTone>& tones) {
    // A program change that comes before a bank select on its channel is listed with bank 0.
    std::array<int, kSmafTrackChannels> bank{};
    for (int i = 0; i < list.EventCount(); ++i) {
        const MidiEvent& event = list.Event(i);
        bool bankSelect = IsMobileMeta(event, kSmafBankSelect);
        if (!bankSelect && !IsMobileMeta(event, kMobileProgramChange))
            continue;
        if (event.channel < 0 || event.channel >= kSmafTrackChannels) {
            ShowSmafChunkMessage(kSmafChunkFault);
            continue;
        }
        // A bank select is only remembered for its channel. The pair enters the list at the next
        // program change there, so a bank that no program change follows adds no tone.
        if (bankSelect)
            bank[event.channel] = event.value;
        else if (!AddTone(tones, SmafTone{bank[event.channel], event.value}))
            return false;
    }
    return true;
}

} // namespace

int SmafData::FromMobileData(const MobileData& song, int type) {
    MobileTrackData merged;
    {
        MobileData copy(song);
        int place = 0;
        for (int v = 0; v < copy.ChannelCount() && place < kMobileChannelSlots; ++v) {
            const MobileChanelData& voice = copy.Channel(v);
            if (voice.used != 1)
                continue;
            // place counts used voices only, which closes the gaps: used voices 0, 3 and 5 take
            // places 0, 1 and 2.
            merged.kind[place] = voice.kind;
            merged.MergeChannel(place++, voice);
        }
    }
    ConvertTicksToSmafUnits(merged, kSmafResolution, nullptr, nullptr);
    // The groups below point into this song, so it has to live until they are merged.
    const MobileData units = MobileData::FromEventList(merged);

    file = std::make_unique<SmafFileChunk>();
    file->contentsInfo = SmafContentsInfoChunk::ForTitle(song.title);
    std::vector<MobileTrackData> lists;
    std::vector<SmafTone> fileTones;
    // Once a tone has been refused, this keeps the later groups from adding tones and from
    // bringing up the message again.
    bool tonesFull = false;
    for (const VoiceGroup& group : GroupUsedVoices(units)) {
        MobileTrackData& list = lists.emplace_back();
        list.Merge(group);
        KindMarksToBankSelects(list);
        std::vector<SmafTone> tones;
        if (!CollectTones(list, tones))
            ShowSmafChunkMessage(kSmafTooManyTones);
        for (const SmafTone& tone : tones) {
            if (tonesFull)
                break;
            size_t before = fileTones.size();
            tonesFull = !AddTone(fileTones, tone);
            // Shown for each new tone from the sixteenth on; a tone that was already listed leaves
            // the size as it was and shows nothing.
            if (fileTones.size() > before && fileTones.size() >= 16)
                ShowSmafChunkMessage(kSmafSixteenTones);
        }
    }
    for (size_t j = 0; j < lists.size(); ++j)
        file->tracks[j] = std::make_unique<SmafScoreTrack>(static_cast<int>(j), lists[j], fileTones, type);
    file->trackCount = static_cast<int>(lists.size());
    contentType = type;
    return 1;
}

} // namespace zep
