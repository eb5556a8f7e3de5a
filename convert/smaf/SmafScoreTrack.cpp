/*
 * Builds a score track for writing, reads one from a chunk, and recounts its times. The writing
 * constructors turn an event list into parts; Write then encodes the sequence and puts header and
 * parts into the body. Reading goes the other way, from the body copied by the base class to the
 * header fields and the parts. ChangeTimebase alters the fields and the event list but not the
 * body, so it has to run before Write to show in the bytes.
 */
#include "convert/smaf/SmafScoreTrack.h"

#include "convert/mobile/MobileChanelData.h"
#include "convert/mobile/MobileTrackData.h"
#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafReadNotices.h"

namespace zep {

namespace {

constexpr uint8_t kDrumStatus = 0x3;
constexpr uint8_t kMelodyStatus = 0xA;

} // namespace

SmafScoreTrack::SmafScoreTrack(int trackIndex, const MobileTrackData& list, std::span<const SmafTone> tones,
                               int contentType) {
    const bool sixteenVoice = contentType == kSmafContent16Voice;
    // In a 16-voice file the tracks are numbered from 1, so index 0 gives 1; any other content
    // type writes 0.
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
    // Two channels to a byte, the lower one in the high bits: a drum on channel 0 and melody on
    // channel 1 give 0x3A.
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
    // The sequence is encoded first, although it goes into the body last, because the seek &
    // phrase info in front of it needs its start and stop points.
    int ok = sequenceData ? sequenceData->Encode(start, stop) : 1;
    if (seekPhraseInfo) {
        seekPhraseInfo->Fill(start, stop);
        seekPhraseInfo->WriteTo(out);
    }
    if (setupData) {
        // The setup data is written even when the sequence failed, and the & keeps either failure.
        ok = setupData->Write(contentType) & ok;
        setupData->WriteTo(out);
    }
    if (sequenceData)
        sequenceData->WriteTo(out);
    body = writer.Written();
    return writer.Overflowed() ? 0 : ok;
}

SmafScoreTrack::SmafScoreTrack(const SmafChunkData& chunk, SmafReadNotices* notices) : SmafChunkData(chunk) {
    SmafReadNotices own;
    // Without notices from the caller a local set takes them; otherwise that set stays empty and
    // its Show does nothing.
    SmafReadNotices& noticed = notices ? *notices : own;
    ByteReader in(body);
    formatType = in.u8();
    sequenceType = in.u8();
    deltaTimebase = in.u8();
    gateTimebase = in.u8();
    in.bytes(channelStatus);
    // The other formats code their events in ways this reader does not know.
    if (formatType != kSmafHandyPhoneFormat) {
        noticed.RefuseFormat();
        own.Show();
        return;
    }
    // Parts are found by their tags in any order; the setup data and the seek & phrase info may be
    // missing, and what later formats add (wave data and the like) is passed over.
    for (const SmafChunkData& part : SmafChunkData::ReadAll(in, noticed)) {
        if (part.tag == MakeSmafTag("MspI") && !seekPhraseInfo)
            seekPhraseInfo = std::make_unique<SmafSeekPhraseInfoChunk>(part);
        else if (part.tag == MakeSmafTag("Mtsu") && !setupData)
            setupData = std::make_unique<SmafSetupDataChunk>(part, &noticed);
        else if (part.tag == MakeSmafTag("Mtsq") && !sequenceData)
            sequenceData = std::make_unique<SmafSequenceDataChunk>(part, &noticed);
    }
    if (!sequenceData)
        noticed.Chunk(kSmafNoSequenceData);
    own.Show();
}

void SmafScoreTrack::ChangeTimebase(int code) {
    if (code == deltaTimebase)
        return;
    const int64_t from = SmafTimebaseMilliseconds(deltaTimebase);
    const int64_t gateFrom = SmafTimebaseMilliseconds(gateTimebase);
    const int64_t to = SmafTimebaseMilliseconds(code);
    // A timebase without a positive length changes nothing, which also keeps zero out of the
    // divisions below.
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
        // From 5 ms to 10 ms, two deltas of 3 become 1 (15 ms, 5 carried) and 2 (20 ms), 30 ms as
        // before; without the carry both would be 1.
        int64_t scaled = int64_t{event.delta} * from + carry;
        int64_t delta = scaled / to;
        carry = scaled - delta * to;
        event.delta = ToDelta(delta);
        // Gates carry nothing over, since each is counted from its own note: a gate of 3 becomes
        // 1.
        event.duration = ToDelta(int64_t{event.duration} * gateFrom / to);
    }
}

} // namespace zep
