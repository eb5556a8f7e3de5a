/*
 * Converts songs to and from SMAF files that keep all 16 channels in one score track. For writing,
 * FromMobileData merges the song's channels into one event list and builds the three chunks, and
 * Serialize then puts them into image. For reading, FromBytes fills the same chunks from a file,
 * ToSmafData splits the track into four tracks of four channels, and ToMobileData makes a song of
 * those. Serialize needs a successful build first, and ToMobileData needs the SmafData that
 * ToSmafData filled.
 */
#include "convert/smaf/SmafSingleTrackData.h"

#include "convert/mobile/MobileData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafReadNotices.h"
#include "convert/smaf/SmafTiming.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"

#include <array>
#include <vector>

namespace zep {

namespace {

// Microseconds per quarter note, which is 120 quarters a minute. At 96 ticks a quarter, one tick
// lasts about 5.2 ms.
constexpr int kSongTempo = 500000;

// The bytes must be a complete message with F0, length and F7, because the encoder copies them out
// unchanged. It also goes by dataLength: an exclusive with length 0 would be reported and replaced
// by a nothing event.
MidiEvent ExclusiveEvent(std::span<const uint8_t> bytes) {
    MidiEvent event;
    event.type = kEventSysEx;
    event.channel = kNoChannel;
    event.ResizeData(static_cast<int>(bytes.size()));
    event.data.Write(0, bytes);
    event.dataLength = static_cast<int>(bytes.size());
    return event;
}

// Type 33 gets a single data chunk with the title, five empty items and the VN text. Any other
// type gets two chunks, one for the title and one for the ES byte.
SmafOptionalData OptionalDataFor(int contentType, const std::string& title) {
    SmafOptionalData optional;
    if (contentType == kSmafContentSingleAu) {
        SmafDataChunk chunk(0x00);
        chunk.Add(SmafDataItem::Text("ST", title));
        for (const char* empty : {"CR", "AN", "WW", "SW", "AW"})
            chunk.Add(SmafDataItem(empty, {}));
        chunk.Add(SmafDataItem::Text("VN", "ZEP"));
        optional.Add(std::move(chunk));
    } else {
        SmafDataChunk titled(0x80);
        titled.Add(SmafDataItem::Text("ST", title));
        optional.Add(std::move(titled));
        SmafDataChunk status(0xFF);
        const uint8_t f8 = 0xF8;
        status.Add(SmafDataItem("ES", std::span<const uint8_t>(&f8, 1)));
        optional.Add(std::move(status));
    }
    optional.Write();
    return optional;
}

} // namespace

SmafSingleTrackData::SmafSingleTrackData() = default;
// The single-track chunk goes first, then the SmafData part.
SmafSingleTrackData::~SmafSingleTrackData() {
    singleTrackFile.reset();
}

int SmafSingleTrackData::FromMobileData(const MobileData& song, int type) {
    MobileData copy(song);
    // The encoder has no coding for a bend range and would report each one. Working on a copy
    // keeps the caller's song whole.
    copy.RemovePitchBendRanges();
    std::vector<const MobileChanelData*> used;
    for (int v = 0; v < copy.ChannelCount(); ++v) {
        if (copy.Channel(v).used == 1)
            used.push_back(&copy.Channel(v));
    }
    MobileTrackData merged;
    merged.FromChannels(used);
    // The time conversion runs on the single merged list, which is split into channels again
    // afterwards.
    ConvertTicksToSmafUnits(merged, kSmafResolution, nullptr, nullptr);
    const MobileData units = MobileData::FromEventList(merged);
    contentType = type;
    std::array<const MobileChanelData*, kSmafSingleTrackChannels> slots{};
    for (int v = 0; v < units.ChannelCount(); ++v) {
        const MobileChanelData& voice = units.Channel(v);
        if (voice.index < 0 || voice.index >= kSmafSingleTrackChannels) {
            // Sixteen channels are all one track holds.
            ShowSmafChunkMessage(kSmafChunkFault);
            continue;
        }
        // A voice goes to the slot of its own channel number, whatever its place in the song.
        // Slots without a voice stay null, and a later voice with the same number replaces the
        // earlier one. The pointers lead into units, which must therefore live until the merge.
        slots[voice.index] = &voice;
    }
    MobileTrackData list;
    list.Merge(slots);
    const std::vector<uint8_t> exclusive = SmafSingleTrackExclusive(type);
    // Inserted after the merge, so that it stands before the events of every channel.
    if (!exclusive.empty())
        list.InsertEventAt(0, kInsertInFront, ExclusiveEvent(exclusive));

    singleTrackFile = std::make_unique<SmafFileChunk>();
    SmafContentsInfoChunk& info = singleTrackFile->contentsInfo;
    info.contentsClass = type == kSmafContentSingleVodafone ? 1 : 0;
    info.contentsType = 0x32;
    info.codeType = type == kSmafContentSingleVodafone ? 1 : 0;
    info.copyStatus = 0;
    info.copyCounts = 0;
    info.option.clear();
    info.WriteBody();
    optionalData = std::make_unique<SmafOptionalData>(OptionalDataFor(type, song.title));
    scoreTrack = std::make_unique<SmafSingleScoreTrack>(list, type);
    singleTrackFile->trackCount = 1;
    return 1;
}

// Pass the type that FromMobileData was given: the setup messages were fixed then, while the type
// here decides whether the seek & phrase info is written.
int SmafSingleTrackData::Serialize(int type) {
    if (!singleTrackFile || !optionalData || !scoreTrack) {
        ShowSmafDataMessage(kSmafDataFault);
        return 0;
    }
    // A track whose notes do not fit makes no file: without its sequence it would be silent.
    const int fits = scoreTrack->Write(type);
    // The score track's Write must have run by now, since it is what fills the body that WriteTo
    // puts out here.
    SmafBodyWriter writer;
    ByteWriter& out = writer.Out();
    singleTrackFile->contentsInfo.WriteTo(out);
    optionalData->WriteTo(out);
    scoreTrack->WriteTo(out);
    if (fits == 0 || writer.Overflowed() || singleTrackFile->WriteFile(writer.Written(), image) == 0) {
        // An empty image keeps a file of an earlier call from being taken for this one.
        image.size = 0;
        ShowSmafDataMessage(kSmafDataFault);
        return 0;
    }
    return 1;
}

// The content type is set to 32 for every read file, whatever its contents info says. Bytes beyond
// the image capacity are cut off without a message, and the chunks of an earlier read are replaced
// first.
int SmafSingleTrackData::FromBytes(std::span<const uint8_t> bytes) {
    contentType = kSmafContentSingleVodafone;
    image.size = static_cast<int>(std::min(bytes.size(), static_cast<size_t>(kFileImageCapacity)));
    image.bytes.assign(bytes.begin(), bytes.begin() + image.size);
    image.cursor = 0;
    singleTrackFile = std::make_unique<SmafFileChunk>();
    optionalData = std::make_unique<SmafOptionalData>();
    scoreTrack.reset();
    SmafReadNotices notices;
    const int read = ReadSingleTrackFile(notices);
    notices.Show();
    return read;
}

int SmafSingleTrackData::ReadSingleTrackFile(SmafReadNotices& notices) {
    std::vector<SmafChunkData> chunks;
    if (!singleTrackFile->ReadBody(
            std::span<const uint8_t>(image.bytes).first(static_cast<size_t>(image.size)), chunks, notices))
        return 0;
    // Missing contents info is only noticed and reading goes on; info that names another kind of
    // contents ends it.
    if (!singleTrackFile->hasContentsInfo)
        notices.Chunk(kSmafNoContentsInfo);
    else if (!IsSmafSingleTrackContents(singleTrackFile->contentsInfo.contentsType)) {
        notices.RefuseFormat();
        return 0;
    }
    // The optional data's items are not read. The score track is the first one of the 16-channel
    // format, else the first one there is, which then says what it is. A track too short to hold
    // its format byte is none.
    const SmafChunkData* track = nullptr;
    auto sixteenChannels = [](const SmafChunkData& chunk) {
        return chunk.body[0] == kSmafMobileStandardFormat;
    };
    for (const SmafChunkData& chunk : chunks) {
        if (chunk.TagStartsWith("OPDA") && optionalData->body.empty())
            optionalData->body = chunk.body;
        if (!chunk.TagStartsWith("MTR") || chunk.body.empty())
            continue;
        // The first track is taken, and only a 16-channel one can replace one that is not. With
        // formats 1, 2, 2 the second track wins; with 0, 1 the first one stays and is refused by
        // the constructor below.
        if (track == nullptr || (sixteenChannels(chunk) && !sixteenChannels(*track)))
            track = &chunk;
    }
    if (track == nullptr) {
        notices.Refuse(SmafChunkMessageText(kSmafNoScoreTrack));
        return 0;
    }
    scoreTrack = std::make_unique<SmafSingleScoreTrack>(*track, &notices);
    singleTrackFile->trackCount = 1;
    if (notices.Refused())
        return 0;
    // This also catches a track whose sequence part was missing, since its event list is empty.
    if (!HoldsNotes(scoreTrack->sequence.track)) {
        notices.Refuse();
        return 0;
    }
    return 1;
}

void SmafSingleTrackData::ToSmafData(SmafData& out) const {
    out.file = std::make_unique<SmafFileChunk>();
    if (singleTrackFile) {
        SmafContentsInfoChunk& info = out.file->contentsInfo;
        const SmafContentsInfoChunk& mine = singleTrackFile->contentsInfo;
        info.contentsClass = mine.contentsClass;
        info.contentsType = mine.contentsType;
        info.codeType = mine.codeType;
        info.copyStatus = mine.copyStatus;
        info.copyCounts = mine.copyCounts;
        info.option.clear();
        info.WriteBody();
    }
    // Without a score track the result still has four tracks, all with empty channels and timebase
    // 3.
    const MobileTrackData none;
    const MobileTrackData& single = scoreTrack ? scoreTrack->sequence.track : none;
    std::vector<MobileChanelData> channels;
    channels.reserve(kSmafSingleTrackChannels);
    for (int i = 0; i < kSmafSingleTrackChannels; ++i) {
        // Channel i becomes voice i % 4 of track i / 4, so channel 9 is voice 1 of track 2. The
        // loop below relies on this order when it picks its four.
        MobileChanelData& voice = channels.emplace_back(
            i % kSmafTrackChannels, i == kDrumChannel ? kMobileChannelDrum : kMobileChannelMelody);
        single.ExtractChannel(i, voice, 1);
        // The single track does not carry the mark that tells a drum channel, so it is put in
        // front again here.
        if (i == kDrumChannel)
            voice.InsertEventAt(0, kInsertInFront, MobileMeta(0, kMobileKindMark, 1));
    }
    const int deltaTimebase = scoreTrack ? scoreTrack->deltaTimebase : 3;
    const int gateTimebase = scoreTrack ? scoreTrack->gateTimebase : 3;
    for (int t = 0; t < kSmafMaxScoreTracks; ++t) {
        std::array<const MobileChanelData*, kSmafTrackChannels> four{};
        for (int c = 0; c < kSmafTrackChannels; ++c)
            four[c] = &channels[static_cast<size_t>(t * kSmafTrackChannels + c)];
        out.file->tracks[t] = std::make_unique<SmafScoreTrack>(four, deltaTimebase, gateTimebase);
    }
    out.file->trackCount = kSmafMaxScoreTracks;
    out.contentType = contentType;
}

// On either early return the caller's song is left unchanged.
int SmafSingleTrackData::ToMobileData(const SmafData& fourTracks, MobileData& song) {
    if (!fourTracks.file)
        return 0;
    MobileTrackData merged = fourTracks.MergedTicks();
    MidiF0Data notes;
    if (merged.ToMidiSong(notes, kSmafResolution, 0, kSongTempo) == 0)
        return 0;
    MidiF1Data tracks = MidiF1Data::FromF0Data(notes);
    song = MultiMobileTrackData(tracks);
    // Set after the assignment, which replaces the whole song. They must equal the values given to
    // ToMidiSong, or the ticks would play at another speed.
    song.resolution = kSmafResolution;
    song.tempo = kSongTempo;
    return 1;
}

} // namespace zep
