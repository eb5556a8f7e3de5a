/*
 * Reads the file image into header, info and tracks. The header gives the model and the size of
 * the info area, which in turn gives the place where the track chunks begin. PMD models then go to
 * their own event reader. For the others the tracks are parsed first, then channel assignments
 * become kind marks, the timebases are made equal, and last the default drum channel is filled in.
 * A file that ends up without notes is refused with a notice.
 */
#include "convert/mfi/MFiData.h"
#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiTrackEdits.h"
#include "convert/mfi/PmdEventReader.h"
#include "music/common/ByteReader.h"
#include "music/common/Messages.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zep {

namespace {
constexpr int kLowerDrumNotes = 10;
constexpr char kVersion0300[] = "0300";
constexpr char kVersion0200[] = "0200";

bool IsTagLetter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

// Stops at a track chunk, at a tag with a character other than a letter or digit, or when too few
// bytes are left for a chunk header. Damaged data is therefore not taken for a chunk length.
size_t SkipForeignMFiChunks(std::span<const uint8_t> bytes, size_t at) {
    while (at + kMFiTrackHeaderSize <= bytes.size()) {
        const std::span<const uint8_t> tag = bytes.subspan(at, 4);
        if (std::equal(tag.begin(), tag.end(), kMFiTrackMagic) ||
            !std::all_of(tag.begin(), tag.end(), IsTagLetter))
            break;
        ByteReader in(bytes.subspan(at + 4, 4));
        // The stated length does not count the chunk's own header. The sum is made in 64 bits so
        // that a huge length cannot wrap round, and is then cut to the end of the bytes.
        at = static_cast<size_t>(
            std::min<uint64_t>(uint64_t{at} + kMFiTrackHeaderSize + in.u32be(), bytes.size()));
    }
    return std::min(at, bytes.size());
}

int MFiData::FromFile(const std::string& path, MFiModel fileModel) {
    trackCount = 0;
    header.reset();
    info.reset();
    image.Load(path);
    if (image.size <= 0)
        return 0;
    model = fileModel;
    Parse();
    // The 1 says that the file was loaded and parsed, not that it holds notes. FromBytes does test
    // for notes.
    return 1;
}

int MFiData::FromBytes(std::span<const uint8_t> bytes) {
    // Bytes beyond the image capacity are cut off without a message.
    const size_t n = std::min(bytes.size(), static_cast<size_t>(kFileImageCapacity));
    image.bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    image.size = static_cast<int>(n);
    model = kMFiUnreadBytes;
    Parse();
    return HoldsNotes() ? 1 : 0;
}

bool MFiData::HoldsNotes() const {
    for (int k = 0; k < trackCount; ++k) {
        const MobileTrackData& events = tracks[k]->events;
        for (int i = 0; i < events.EventCount(); ++i) {
            if (IsMobileNote(events.Event(i)))
                return true;
        }
    }
    return false;
}

void MFiData::RefuseWithoutNotes() {
    if (!HoldsNotes())
        notices.Refuse();
}

bool MFiData::ParseHeaderAndInfo() {
    const std::span<const uint8_t> bytes = Image();
    header = std::make_unique<MFiHeader>();
    info = std::make_unique<MFiInfo>();
    // Points at the end until the header is accepted, so after a failure there are no track bytes
    // to find.
    trackOffset_ = bytes.size();
    if (!header->Read(bytes))
        return false;
    info->model = header->model;
    // The info area as the header states it, but never below nothing or past the file.
    size_t infoSize = 0;
    if (header->infoLength < kMFiInfoLengthExtra) {
        notices.Data(kMFiDataError);
    } else {
        // An info length of 53 means 50 bytes of chunks, so the tracks begin at 13 + 50 = 63.
        infoSize = static_cast<size_t>(header->infoLength - kMFiInfoLengthExtra);
        if (kMFiHeaderSize + infoSize > bytes.size()) {
            notices.Data(kMFiDataError);
            // Cannot go below zero, because a header that was read means that at least 13 bytes
            // are there.
            infoSize = bytes.size() - kMFiHeaderSize;
        }
    }
    info->Read(bytes.subspan(kMFiHeaderSize, infoSize), notices);
    trackOffset_ = kMFiHeaderSize + infoSize;
    return true;
}

void MFiData::Parse() {
    notices.StartReading();
    trackCount = 0;
    if (!ParseHeaderAndInfo()) {
        model = kMFiUnknownMagic;
        notices.StopReading();
        return;
    }
    model = header->model;
    // The header cannot tell the PMD versions apart by model, so the version chunk decides. Any
    // version but 0200 brings a message, yet reading goes on.
    if (model == kMFiPmd16Voice) {
        if (Version() == kVersion0200)
            model = kMFiPmdVers0200;
        else
            notices.ShowPlain(kPmd16VoiceNotRead);
    }
    switch (model) {
    case kMFiDocomo16Voice:
    case kMFiDocomo16VoiceF:
    case kMFiPmdVers0200:
    case kMFiPmd16Voice:
    case kMFiPmdFourTracks:
        trackCount = kMFiMaxTracks;
        break;
    case kMFiDocomo4Voice:
    case kMFiN502i:
        trackCount = 1;
        break;
    default:
        notices.Data(kMFiDataVoiceMismatch);
        notices.StopReading();
        // trackCount is still 0 here, so an unknown model leaves no tracks in use.
        return;
    }
    if (IsMFiPmdModel(model)) {
        PmdEventReader(tracks, model, notices)
            .Read(Image().subspan(SkipForeignMFiChunks(Image(), trackOffset_)));
    } else {
        ParseMFiTracks(trackOffset_, model);
        // The order matters: UseDefaultDrumChannel looks for the kind marks that this step
        // creates.
        ConsumeChannelAssignments();
        RescaleTracks();
        // The default drum channel lies in track 2, which a file of one track does not have.
        if (trackCount == kMFiMaxTracks)
            UseDefaultDrumChannel();
    }
    RefuseWithoutNotes();
    notices.StopReading();
}

void MFiData::ParseMFiTracks(size_t offset, MFiModel trackModel) {
    // One table serves the whole file and is handed from track to track, so it must not be reset
    // inside the loop.
    std::array<int, kMFiChannels> kinds;
    kinds.fill(kMobileChannelMelody);
    kinds[kDrumChannel] = kMobileChannelDrum;
    const std::span<const uint8_t> bytes = Image();
    size_t at = std::min(offset, bytes.size());
    for (int k = 0; k < trackCount; ++k) {
        tracks[k] = std::make_unique<MFiTrack>(k, trackModel, &notices);
        // Chunks of what this reader does not play (wave data and the like) are passed over.
        at = SkipForeignMFiChunks(bytes, at);
        at += static_cast<size_t>(tracks[k]->Parse(bytes.subspan(at), k, trackModel, kinds));
        // Keeps the place inside the bytes for the next subspan, even if a track claims more than
        // is left.
        at = std::min(at, bytes.size());
    }
}

void MFiData::ConsumeChannelAssignments() {
    // Gathered first and inserted afterwards, since an assignment may name a channel of another
    // track and an insertion would shift the events being walked.
    std::vector<int> assignments;
    for (int k = 0; k < trackCount; ++k) {
        MobileTrackData& events = tracks[k]->events;
        for (int i = 0; i < events.EventCount(); ++i) {
            MidiEvent& event = events.Event(i);
            if (!IsMobileMeta(event, kMFiChannelAssignment))
                continue;
            assignments.push_back(event.value);
            // The delta is left alone, so the events after the assignment keep their time.
            event.type = kEventDeleted;
            event.subType = 0;
            event.channel = kNoChannel;
        }
    }
    for (int value : assignments) {
        // Bits 3 and up are the song channel, bit 0 the drum flag: 73 is channel 9 with the flag
        // set, which becomes a mark of 1 on local channel 1 of track 2.
        const int channel = value >> 3;
        const int track = channel / kMFiTrackChannels;
        if (track >= trackCount) {
            notices.Data(kMFiDataBadTrack);
            continue;
        }
        tracks[track]->events.InsertEventAt(
            0, kInsertInFront, MFiMeta(0, channel % kMFiTrackChannels, kMobileKindMark, value & 1));
    }
}

void MFiData::RescaleTracks() {
    int timebase = kMFiUntimedTimebase;
    for (int k = 0; k < trackCount; ++k) {
        // The last track that sets a timebase decides for the whole file, including the tracks
        // before it.
        if (tracks[k]->timebase != kMFiUnsetTimebase)
            timebase = tracks[k]->timebase;
    }
    for (int k = 0; k < trackCount; ++k) {
        tracks[k]->timebase = timebase;
        tracks[k]->Rescale(kMFiSongResolution);
    }
}

void MFiData::UseDefaultDrumChannel() {
    // Without an assignment, channel 9 of the song (track 2, channel 1) plays the drums.
    constexpr int kTrack = kDrumChannel / kMFiTrackChannels;
    constexpr int kLocal = kDrumChannel % kMFiTrackChannels;
    MobileTrackData& events = tracks[kTrack]->events;
    // A mark of either kind is enough: a channel assigned to melody is not turned back into drums.
    if (events.FindMeta(kLocal, kMobileKindMark) != -1)
        return;
    events.InsertEventAt(0, kInsertInFront, MFiMeta(0, kLocal, kMobileKindMark, 1));
    if (Version() == kVersion0300)
        return;
    for (int i = 0; i < events.EventCount(); ++i) {
        MidiEvent& note = events.Event(i);
        // In files of other versions the drum notes are lowered by ten, so 45 becomes 35. Other
        // channels of this track stay as they are.
        if (IsMobileNote(note) && note.channel == kLocal)
            note.note -= kLowerDrumNotes;
    }
}

} // namespace zep
