/*
 * Holds the one score track that carries all 16 channels, either prepared from an event list for
 * writing or parsed from a read chunk. The writing constructor turns the events into codes the
 * encoder knows, and Write then encodes the sequence, measures its transfer rate and thins it
 * until the rate fits or the rounds run out. The reading constructor takes the fixed header first
 * and then picks the parts by tag. The rate warning flag is shared by all tracks of the process,
 * so it shows once until the next track is built for writing.
 */
#include "convert/smaf/SmafSingleScoreTrack.h"

#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafReadNotices.h"
#include "music/common/ByteReader.h"
#include "music/common/Messages.h"

#include <atomic>

namespace zep {

namespace {

// Set by the first rate warning, cleared whenever a track is built.
std::atomic<bool> rateWarned{false};

constexpr int kThinningLimits[] = {10, 9, 8, 7, 6, 5, 4};

void WarnRateOnce() {
    if (!rateWarned.exchange(true))
        ShowMessage(kSmafRateThinned);
}

} // namespace

// The second byte is the length of what follows, F7 included: 0x07 stands before seven bytes,
// which makes nine in all.
std::vector<uint8_t> SmafSingleTrackExclusive(int contentType) {
    if (contentType == kSmafContentSingleAu)
        return {0xF0, 0x07, 0x43, 0x79, 0x06, 0x7F, 0x00, 0x64, 0xF7};
    if (contentType == kSmafContentSingleVodafone)
        return {0xF0, 0x07, 0x03, 0x09, 0x06, 0x0F, 0x00, 0x0A, 0xF7};
    return {};
}

std::vector<uint8_t> SmafSingleTrackSetup(int contentType) {
    if (contentType == kSmafContentSingleAu)
        return {0xF0, 0x06, 0x43, 0x79, 0x06, 0x7F, 0x7F, 0xF7};
    if (contentType == kSmafContentSingleVodafone)
        return {0xF0, 0x06, 0x03, 0x09, 0x06, 0x0F, 0x0F, 0xF7, 0xF0,
                0x07, 0x03, 0x09, 0x06, 0x0F, 0x07, 0x00, 0xF7};
    return {};
}

SmafSingleScoreTrack::SmafSingleScoreTrack(const MobileTrackData& list, int contentType) {
    tag = MakeSmafTag("MTR", 5);
    rateWarned = false;
    setupData = SmafSingleTrackSetup(contentType);
    if (setupData.empty())
        ShowSmafChunkMessage(kSmafChunkFault);
    // A copy, so that retyping here and thinning in Write leave the caller's list as it was.
    sequence.track = MobileTrackData(list);
    // Channel 9 is the drum channel of a 16-channel track: the marks that say so have no coding.
    sequence.track.RemoveMetas(kMobileKindMark);
    sequence.track.RemoveMetas(kMobileDrumMark);
    // The encoder has no case for these two codes and would report each one. Retyped, the end mark
    // is written as a nothing event and the expression as controller 11.
    sequence.track.RetypeMeta(kMobileEndOfTrack, kMobileFormatCode54);
    sequence.track.RetypeMeta(kMobileExpression, kMobileFormatCode53);
    // RetypeMeta leaves the last event alone.
    const int last = sequence.track.EventCount() - 1;
    if (last >= 0 && sequence.track.Event(last).type == kEventMeta) {
        MidiEvent& event = sequence.track.Event(last);
        if (event.subType == kMobileEndOfTrack)
            event.subType = kMobileFormatCode54;
        else if (event.subType == kMobileExpression)
            event.subType = kMobileFormatCode53;
    }
    // This scan has to follow both retyping steps, or an end mark that is the very last event
    // would not be found.
    bool ends = false;
    for (int i = 0; i < sequence.track.EventCount() && !ends; ++i)
        ends = IsMobileMeta(sequence.track.Event(i), kMobileFormatCode54);
    if (ends)
        sequence.track.KeepLastMeta(kMobileFormatCode54);
    // Write fills this for every content type but 33, so it has to exist by then.
    seekPhraseInfo = std::make_unique<SmafSeekPhraseInfoChunk>();
}

int SmafSingleScoreTrack::Write(int contentType) {
    SmafBodyWriter writer;
    ByteWriter& out = writer.Out();
    out.u8(static_cast<uint8_t>(formatType));
    out.u8(static_cast<uint8_t>(sequenceType));
    out.u8(static_cast<uint8_t>(deltaTimebase));
    out.u8(static_cast<uint8_t>(gateTimebase));
    out.bytes(channelStatus);
    // Timebase 3 counts 200 units a second (5 ms each), timebase 2 counts 250 (4 ms each). Any
    // other value is reported and measured as 200.
    int unitsPerSecond = 200;
    if (deltaTimebase == 2)
        unitsPerSecond = 250;
    else if (deltaTimebase != 3)
        ShowSmafChunkMessage(kSmafChunkFault);
    WriteSmafChunk(out, MakeSmafTag("Mtsu"), setupData);
    SmafTransferRate rate;
    for (size_t m = 0; m < std::size(kThinningLimits); ++m) {
        // Each round encodes the whole sequence anew, so rate.body always matches the track as
        // last thinned. The loop ends early only when both the peak and the average fit.
        rate = MeasureSmafTransferRate(sequence, unitsPerSecond);
        if (rate.average > kSmafAverageRateLimit)
            WarnRateOnce();
        if (rate.maximum > kSmafPeakRateLimit)
            WarnRateOnce();
        if (rate.maximum > kSmafPeakRateFits)
            WarnRateOnce();
        else if (rate.average <= kSmafAverageRateLimit)
            break;
        // The last round only measures; thinning after it would leave rate.body older than the
        // track. Thinning changes sequence.track for good, so a second Write starts from the
        // thinned notes.
        if (m + 1 < std::size(kThinningLimits))
            ThinSmafSequence(sequence.track, kThinningLimits[m]);
    }
    // A rate still too high is reported, but the track is written all the same. Only an overflow
    // makes Write return 0.
    if (rate.average > kSmafAverageRateLimit)
        ShowSmafChunkMessage(kSmafAverageRateOver);
    if (rate.maximum > kSmafPeakRateLimit)
        ShowSmafChunkMessage(kSmafPeakRateOver);
    if (contentType != kSmafContentSingleAu) {
        seekPhraseInfo->Fill(rate.startPoint, rate.stopPoint);
        seekPhraseInfo->WriteTo(out);
    }
    WriteSmafChunk(out, MakeSmafTag("Mtsq"), rate.body);
    const bool fits = !rate.overflowed && !writer.Overflowed();
    if (!fits)
        ShowSmafChunkMessage(kSmafChunkFault);
    body = writer.Written();
    return fits ? 1 : 0;
}

SmafSingleScoreTrack::SmafSingleScoreTrack(const SmafChunkData& chunk)
    : SmafSingleScoreTrack(chunk, nullptr) {}

SmafSingleScoreTrack::SmafSingleScoreTrack(const SmafChunkData& chunk, SmafReadNotices* notices)
    : SmafChunkData(chunk) {
    SmafReadNotices own;
    SmafReadNotices& noticed = notices ? *notices : own;
    ByteReader in(body);
    formatType = in.u8();
    sequenceType = in.u8();
    deltaTimebase = in.u8();
    gateTimebase = in.u8();
    in.bytes(channelStatus);
    // The compressed format and the four-channel one are coded in ways this reader does not know.
    if (formatType != kSmafMobileStandardFormat) {
        noticed.RefuseFormat();
        own.Show();
        return;
    }
    // Parts by their tags in any order; the setup data and the seek & phrase info may be missing,
    // and the wave data and what else later formats add are passed over.
    bool sequenceRead = false;
    bool setupRead = false;
    // The first part of each kind counts and repeats are ignored.
    for (const SmafChunkData& part : SmafChunkData::ReadAll(in, noticed)) {
        if (part.tag == MakeSmafTag("Mtsu") && !setupRead) {
            setupData = part.body;
            setupRead = true;
        } else if (part.tag == MakeSmafTag("MspI") && !seekPhraseInfo) {
            seekPhraseInfo = std::make_unique<SmafSeekPhraseInfoChunk>(part);
        } else if (part.tag == MakeSmafTag("Mtsq") && !sequenceRead) {
            sequence.track = DecodeSmafSingleTrackEvents(part.body, noticed);
            sequenceRead = true;
        }
    }
    // This is noticed but not refused here: the track just stays empty, and SmafSingleTrackData
    // refuses it later for having no notes.
    if (!sequenceRead)
        noticed.Chunk(kSmafNoSequenceData);
    own.Show();
}

} // namespace zep
