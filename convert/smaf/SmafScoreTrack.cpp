#include "convert/smaf/SmafScoreTrack.h"

#include "convert/mobile/MobileChanelData.h"
#include "convert/mobile/MobileTrackData.h"
#include "convert/smaf/SmafMessages.h"

#include <optional>

namespace zep {

namespace {

constexpr uint8_t kDrumStatus = 0x3;
constexpr uint8_t kMelodyStatus = 0xA;

} // namespace

SmafScoreTrack::SmafScoreTrack(int trackIndex, const MobileTrackData& list, std::span<const SmafTone> tones,
                               int contentType) {
    const bool sixteenVoice = contentType == kSmafContent16Voice;
    tag = MakeSmafTag("MTR", static_cast<uint8_t>(sixteenVoice ? trackIndex + 1 : 0));
    SetChannelStatus(list);
    if (trackIndex == 0)
        setupData = std::make_unique<SmafSetupDataChunk>(tones, contentType);
    sequenceData = std::make_unique<SmafSequenceDataChunk>(list);
    if (sixteenVoice)
        seekPhraseInfo = std::make_unique<SmafSeekPhraseInfoChunk>();
}

SmafScoreTrack::SmafScoreTrack(std::span<const MobileChanelData* const, kSmafTrackChannels> channels,
                               int deltaTimes, int gateTimes)
    : deltaTimebase(deltaTimes), gateTimebase(gateTimes) {
    tag = MakeSmafTag("MTR", ' ');
    MobileTrackData list;
    list.Merge(channels);
    list.AppendMeta(0, kNoChannel, kMobileEndOfTrack, 0);
    SetChannelStatus(list);
    sequenceData = std::make_unique<SmafSequenceDataChunk>(list);
}

void SmafScoreTrack::SetChannelStatus(const MobileTrackData& list) {
    auto status = [&list](int channel) {
        return list.IsDrumChannel(channel) == 1 ? kDrumStatus : kMelodyStatus;
    };
    channelStatus[0] = static_cast<uint8_t>(status(0) << 4 | status(1));
    channelStatus[1] = static_cast<uint8_t>(status(2) << 4 | status(3));
}

int SmafScoreTrack::Write(int contentType) {
    SmafBodyWriter writer;
    ByteWriter& out = writer.Out();
    out.u8(static_cast<uint8_t>(formatType));
    out.u8(static_cast<uint8_t>(sequenceType));
    out.u8(static_cast<uint8_t>(deltaTimebase));
    out.u8(static_cast<uint8_t>(gateTimebase));
    out.bytes(channelStatus);
    uint32_t start = 0;
    uint32_t stop = 0;
    int ok = sequenceData ? sequenceData->Encode(start, stop) : 1;
    if (seekPhraseInfo) {
        seekPhraseInfo->Fill(start, stop);
        seekPhraseInfo->WriteTo(out);
    }
    if (setupData) {
        ok = setupData->Write(contentType) & ok;
        setupData->WriteTo(out);
    }
    if (sequenceData)
        sequenceData->WriteTo(out);
    body = writer.Written();
    return writer.Overflowed() ? 0 : ok;
}

SmafScoreTrack::SmafScoreTrack(const SmafChunkData& chunk, int place) : SmafChunkData(chunk) {
    ByteReader in(body);
    formatType = in.u8();
    sequenceType = in.u8();
    deltaTimebase = in.u8();
    gateTimebase = in.u8();
    in.bytes(channelStatus);
    const uint8_t number = tag[3];
    // A sub-chunk that is not where it belongs is reported; what follows is still looked for.
    auto take = [&in](std::string_view wanted, int missing) -> std::optional<SmafChunkData> {
        if (in.remaining() >= kSmafChunkHeadSize && SmafChunkData::PeekTag(in) == MakeSmafTag(wanted))
            return SmafChunkData::ReadFrom(in);
        ShowSmafChunkMessage(missing);
        return std::nullopt;
    };
    if (number != 0) {
        if (auto found = take("MspI", kSmafNoSeekPhraseInfo))
            seekPhraseInfo = std::make_unique<SmafSeekPhraseInfoChunk>(*found);
    }
    // The further tracks of a 4-voice file, all numbered 0, carry no tones.
    if (number == 1 || (number == 0 && place == 0)) {
        if (auto found = take("Mtsu", kSmafNoSetupData))
            setupData = std::make_unique<SmafSetupDataChunk>(*found);
    }
    if (auto found = take("Mtsq", kSmafNoSequenceData))
        sequenceData = std::make_unique<SmafSequenceDataChunk>(*found);
}

void SmafScoreTrack::ChangeTimebase(int code) {
    if (code == deltaTimebase)
        return;
    const int64_t from = SmafTimebaseMilliseconds(deltaTimebase);
    const int64_t gateFrom = SmafTimebaseMilliseconds(gateTimebase);
    const int64_t to = SmafTimebaseMilliseconds(code);
    if (from <= 0 || gateFrom <= 0 || to <= 0)
        return;
    deltaTimebase = code;
    gateTimebase = code;
    if (!sequenceData)
        return;
    MobileTrackData& track = sequenceData->track;
    int64_t carry = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& event = track.Event(i);
        int64_t scaled = int64_t{event.delta} * from + carry;
        int64_t delta = scaled / to;
        carry = scaled - delta * to;
        event.delta = ToDelta(delta);
        event.duration = ToDelta(int64_t{event.duration} * gateFrom / to);
    }
}

} // namespace zep
