/*
 * Holds a song as several tracks and converts it between a raw image, on/off form and notes form,
 * the tracks changing form together. Reading checks the header and then takes chunk after chunk
 * into `tracks`; writing appends each track to the image and afterwards frees them, or returns to
 * on/off form when one does not fit. A one-track song can be split by channel into this form and
 * merged back out of it. `trackCount` counts the filled entries at the front of `tracks`, while
 * `chunkCount` tells the reader how many chunks to look for in the image.
 */
#include "music/midi/MidiF1Data.h"

#include "music/common/ByteCodecs.h"
#include "music/common/ByteWriter.h"
#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/SmfHeader.h"

#include <algorithm>
#include <atomic>

namespace zep {

namespace {
// One flag for the whole program rather than one per song, and atomic because songs may be handled
// on several threads.
std::atomic<bool> drumMergeWarned{false};

constexpr int kTracksReadOfTooMany = 32;
constexpr int kSysExTrack = 1;

struct ErrorText {
    int code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {0x2000001, "Track Error"},
    {0x2000002, "This file is not format 1 of midi."},
    {0x2000003, "Internal error has been occured in MidiF1Data!"},
    {0x2000004, "This is not Midi file!"},
    {0x2000005, "Can not open file!"},
    {0x2000006, "There are more than two master volume!"},
    {0x2000007, "Program change is set to drum.(SysEx has been found that use channel other than 10.)"},
    {0x2000008, "Time Sing error!"},
    {0x2000009, "Too many tempo data have been found!"},
    {0x200000A, "There are more than two SysExTrack!"},
    {0x200000B, "There are more than two system channel!"},
    {0x200000C, "Duplicate Channel has been found!"},
    {0x2000011, "Try to divide track with more than two program change. There is no spare channel!"},
    {0x2000012, "No drum track has been found!"},
    {0x2000015, "There is a treck that has no program change. 0 has been set!"},
    {0x2000016, "There is no master volume! 127 has been set!"},
    {0x2000017, "More than two pitch bend sensitivity were set to one track"},
    {0x2000018, "There is a track where pitch bend sensitivity is zero!"},
    {0x2000019, "Data is too large!"},
};
} // namespace

void ClearDrumMergeWarning() {
    drumMergeWarned.store(false);
}

bool FirstDrumMergeWarning() {
    // The exchange sets the flag and hands back its old value in one step, so when threads call at
    // the same moment only one of them gets true.
    return !drumMergeWarned.exchange(true);
}

// A code that is not in the table gets the general text at the end; AddTrack relies on that when
// it passes 0.
void MidiF1Data::ShowError(int code) {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code) {
            ShowMessage(entry.text);
            return;
        }
    }
    ShowMessage("MidiF1Data Error!");
}

MidiF1Data::MidiF1Data(int newDivision) {
    division = newDivision;
    state = kTrackStateNotes;
    ClearDrumMergeWarning();
}

MidiF1Data MidiF1Data::FromBytes(std::span<const uint8_t> source) {
    OnceEachMessage once;
    MidiF1Data song;
    song.TakeImage(source);
    song.ReadImage(true);
    return song;
}

MidiF1Data MidiF1Data::FromBytesKeepVolume(std::span<const uint8_t> source) {
    OnceEachMessage once;
    // Making a song can clear the shared flag, so its value is kept across the construction and a
    // drum warning already given does not come up again because of this read.
    bool warned = drumMergeWarned.load();
    MidiF1Data song;
    drumMergeWarned.store(warned);
    song.TakeImage(source);
    song.ReadImage(false);
    return song;
}

MidiF1Data MidiF1Data::FromFile(const std::string& path) {
    OnceEachMessage once;
    MidiF1Data song;
    if (song.LoadFile(path) == 1)
        song.ReadImageAnyFormat();
    return song;
}

void MidiF1Data::ReadImageAnyFormat() {
    // The header decides the reader once: a format-0 file goes to the format-0 reader alone, from the
    // image already loaded, and that reader never comes back here.
    if (std::optional<SmfHeader> header = ProbeSmf(Image()); header && header->format == 0) {
        // The format-0 reader has said why a file it refused is refused.
        if (MidiF0Data song = MidiF0Data::FromBytes(Image()); song.state == kTrackStateNotes)
            SplitF0ByChannel(song);
    } else if (ParseHeader() == 1) {
        ReadTracks(kTrackStateNotes);
    }
    // Either reader leaves the song in notes form when it succeeds; a song that did not get there
    // skips the volume check.
    if (state == kTrackStateNotes)
        CheckMasterVolume();
}

MidiF1Data MidiF1Data::FromF0Data(const MidiF0Data& source) {
    MidiF1Data song;
    song.SplitF0ByChannel(source);
    return song;
}

// Takes the sources in order until `tracks` is full and leaves out the rest without a message. The
// pointers are used unchecked, so none may be null.
MidiF1Data MidiF1Data::FromTracks(std::span<const MidiTrackData* const> sources, int newDivision) {
    MidiF1Data song(newDivision);
    for (const MidiTrackData* source : sources) {
        if (song.trackCount == kMaxF1Tracks)
            break;
        song.tracks[song.trackCount++] =
            std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromTrack(*source));
    }
    return song;
}

// With `checkVolume` false a song without a master volume is left as it was read, with neither box
// nor default added.
void MidiF1Data::ReadImage(bool checkVolume) {
    if (ParseHeader() == 0)
        return;
    ReadTracks(kTrackStateNotes);
    if (checkVolume)
        CheckMasterVolume();
}

void MidiF1Data::CheckMasterVolume() {
    // A song without tracks has nowhere to put one.
    if (trackCount > 0 && FindMasterVolume() == -1) {
        ShowError(kF1NoMasterVolume);
        AddDefaultMasterVolume();
    }
}

int MidiF1Data::ParseHeader() {
    if (size <= 0)
        return 0;
    cursor = std::clamp(cursor, 0, size);
    std::optional<SmfHeader> header = ReadSmfHeader(Image(), static_cast<size_t>(cursor));
    // A MacBinary head stands in front of the whole file, so it is looked for only from position
    // 0. Once it is dropped the header is read again from the start.
    if (!header && cursor == 0 && DropMacBinaryHeader(bytes, "MThd", size) == 1)
        header = ReadSmfHeader(Image(), 0);
    if (!header) {
        ShowError(kF1NotMidiFile);
        return 0;
    }
    if (header->format != 1) {
        ShowError(kF1NotFormat1);
        return 0;
    }
    if (RefuseSmpteDivision(*header))
        return 0;
    chunkCount = header->trackCount;
    // A header that announces too many tracks is not refused: the box is shown and the first
    // kTracksReadOfTooMany chunks are read.
    if (chunkCount >= kMaxF1Tracks) {
        ShowError(kF1TrackError);
        chunkCount = kTracksReadOfTooMany;
    }
    division = header->division;
    cursor = static_cast<int>(header->FirstChunk());
    return 1;
}

// Reads on from `cursor`, which must stand at the first chunk; ParseHeader and WriteHeader both
// leave it there.
int MidiF1Data::ParseTracks() {
    return ReadTracks(kTrackStateOnOff);
}

// Succeeds even when fewer chunks can be read than announced: if the third of five is refused, the
// song has two tracks and the result is still 1. Callers that need tracks have to look at
// `trackCount`, as CheckMasterVolume does.
int MidiF1Data::ReadTracks(int wanted) {
    if (!RequireState(kTrackStateRaw))
        return 0;
    FreeTracks();
    std::span<const uint8_t> image = Image();
    for (int k = 0; k < chunkCount && k < kMaxF1Tracks; ++k) {
        int offset = FindTrackChunk(image, cursor);
        auto track = std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromMtrk(image, offset));
        // A refused chunk is the end of what can be read; it has said why.
        if (track->state != kTrackStateOnOff)
            break;
        // Paired chunk by chunk, so the tracks already match `wanted` when the song's state is set
        // at the end.
        if (wanted == kTrackStateNotes)
            track->OnOffToNotes(UnendedNotes::EndWithTrack);
        cursor = offset + track->size;
        tracks[trackCount++] = std::move(track);
    }
    state = wanted;
    return 1;
}

int MidiF1Data::OnOffToNotes(UnendedNotes unended) {
    if (!RequireState(kTrackStateOnOff))
        return 0;
    for (int k = 0; k < trackCount; ++k)
        tracks[k]->OnOffToNotes(unended);
    state = kTrackStateNotes;
    return 1;
}

int MidiF1Data::NotesToOnOff() {
    if (!RequireState(kTrackStateNotes))
        return 0;
    // Whole or not at all: a track that cannot take its note-offs keeps the song in notes form.
    for (int k = 0; k < trackCount; ++k) {
        if (tracks[k]->NotesToOnOff() == 0) {
            for (int done = 0; done < k; ++done)
                tracks[done]->OnOffToNotes();
            return 0;
        }
    }
    state = kTrackStateOnOff;
    return 1;
}

// Cuts the buffer down to the header, so an older image is gone from here on. Leaving `cursor`
// behind the header lets ParseTracks read the finished image without parsing the header again.
void MidiF1Data::WriteHeader() {
    bytes.resize(kSmfHeaderSize);
    WriteSmfHeader(bytes, 1, trackCount, division);
    size = kSmfHeaderSize;
    cursor = kSmfHeaderSize;
}

void MidiF1Data::SetTrackStates(int wanted) {
    for (int k = 0; k < trackCount; ++k)
        tracks[k]->state = wanted;
}

// Goes from on/off form to raw. On failure it returns 0 with the song in on/off form again, so the
// caller can carry on with it.
int MidiF1Data::Serialize() {
    if (!RequireState(kTrackStateOnOff))
        return 0;
    OnceEachMessage once;
    WriteHeader();
    // Room for what the tracks will take at four bytes an event, the most that most songs need.
    size_t estimate = kSmfHeaderSize;
    for (int k = 0; k < trackCount; ++k)
        estimate += 8 + 4 * static_cast<size_t>(tracks[k]->EventCount());
    bytes.reserve(std::min<size_t>(estimate, kSmfWriteLimit));
    ByteWriter out(bytes, kSmfHeaderSize, kSmfWriteLimit);
    for (int k = 0; k < trackCount; ++k) {
        MidiF1TrackData& track = *tracks[k];
        bool written = track.Serialize() == 1;
        if (written &&
            !out.bytes(std::span<const uint8_t>(track.bytes).first(static_cast<size_t>(track.size))))
            ShowError(kF1DataTooLarge);
        // Covers both ways to fail: the track could not write itself, or its bytes did not fit
        // under the limit.
        if (!written || out.overflowed()) {
            // The song goes back to on/off form: the tracks written before come back from their
            // images, the others still hold their events.
            for (int j = 0; j < k; ++j)
                tracks[j]->ReadOwnImage();
            SetTrackStates(kTrackStateOnOff);
            // The image is only partly written, so its size is set to 0 and ParseHeader will not
            // take it for a song.
            size = 0;
            return 0;
        }
        // Done only once the bytes are in the image, so that a large song is not held twice as
        // events. The track's own bytes remain, and the way back above depends on them.
        tracks[k]->ReleaseEvents();
    }
    // The writer's position counts from behind the header, so the header size is added.
    size = kSmfHeaderSize + static_cast<int>(out.position());
    chunkCount = trackCount;
    FreeTracks();
    state = kTrackStateRaw;
    return 1;
}

// Saving needs the raw image, so a song in another form is converted down, saved and converted
// back to the form it came in. The result is that of the save itself.
int MidiF1Data::SaveToFile(const std::string& path) {
    OnceEachMessage once;
    switch (state) {
    case kTrackStateRaw:
        return Save(path);
    case kTrackStateOnOff: {
        if (Serialize() == 0)
            return 0;
        int saved = Save(path);
        // Works without ParseHeader, because Serialize has left `cursor` at the first chunk and
        // set `chunkCount` to the number of tracks written.
        ParseTracks();
        return saved;
    }
    case kTrackStateNotes: {
        if (NotesToOnOff() == 0)
            return 0;
        // Goes one level deep, since the song is now in on/off form. That call returns it in
        // on/off form even when it could not be serialized, so the step back to notes fits either
        // way.
        int saved = SaveToFile(path);
        OnOffToNotes();
        return saved;
    }
    default:
        ShowError(kF1InternalError);
        return 0;
    }
}

// Merges the tracks into the target and leaves this song's form alone. A song without tracks sets
// only division and state: the target keeps the track it has, or gets an empty one.
int MidiF1Data::ToF0Data(MidiF0Data& target) const {
    if (!RequireState(kTrackStateNotes))
        return 0;
    target.division = division;
    if (!target.track)
        target.track = std::make_unique<MidiTrackData>(MidiTrackData::WithState(kTrackStateNotes));
    target.state = kTrackStateNotes;
    if (trackCount == 0)
        return 1;
    std::vector<MidiTrackData*> merged;
    for (int k = 0; k < trackCount; ++k)
        merged.push_back(tracks[k].get());
    return target.track->MergeTracks(merged);
}

int MidiF1Data::ReplaceFromF0Data(const MidiF0Data& source) {
    // Split into a song of its own first, so that a refused source leaves the present tracks
    // untouched.
    MidiF1Data split;
    if (split.SplitF0ByChannel(source) == 0)
        return 0;
    FreeTracks();
    for (int k = 0; k < split.trackCount; ++k)
        tracks[k] = std::move(split.tracks[k]);
    trackCount = split.trackCount;
    division = split.division;
    state = kTrackStateNotes;
    return 1;
}

// Gives each channel a track and sends events without a channel to the first two. `pending` holds
// for every track the ticks since its last event. Deltas of 10 on channel 0, 20 on channel 1 and
// 30 on channel 0 become 10 and 50 in track 1, and 30 in track 2.
int MidiF1Data::SplitF0ByChannel(const MidiF0Data& source) {
    if (source.state != kTrackStateNotes || !source.track) {
        ShowError(kF1InternalError);
        return 0;
    }
    FreeTracks();
    division = source.division;
    std::array<int64_t, kSplitTrackCount> pending{};
    for (int k = 0; k < kSplitTrackCount; ++k)
        tracks[k] = std::make_unique<MidiF1TrackData>(MidiF1TrackData::NewWithState(kTrackStateNotes));
    trackCount = kSplitTrackCount;

    const MidiTrackData& from = *source.track;
    for (int i = 0; i < from.EventCount(); ++i) {
        const MidiEvent& event = from.Event(i);
        for (int64_t& delta : pending)
            delta += event.delta;
        // End of Track belongs to no single channel, so each track gets one at this tick, and the
        // waiting ticks are then used up for all of them.
        if (IsEndOfTrack(event)) {
            for (int k = 0; k < kSplitTrackCount; ++k)
                tracks[k]->AppendEndOfTrackAt(ToDelta(pending[k]));
            pending.fill(0);
            continue;
        }
        // Channels 0 to 15 go to tracks 1 to 16, so channel 9 lands in track 10. Meta events
        // without a channel go to track 0, and whatever else has none joins channel 0 in track 1.
        int target = event.channel >= 0 && event.channel <= 15 ? event.channel + 1
                     : event.type == kEventMeta                ? 0
                                                               : kSysExTrack;
        MidiEvent copy = MidiEvent::CopyOf(event);
        copy.delta = ToDelta(pending[target]);
        tracks[target]->Append(std::move(copy));
        pending[target] = 0;
    }
    // Every track ends with End of Track, also when the song had none.
    for (int k = 0; k < kSplitTrackCount; ++k)
        tracks[k]->AppendEndOfTrackAt(ToDelta(pending[k]));
    state = kTrackStateNotes;
    return 1;
}

void MidiF1Data::FreeTracks() {
    // Goes over the whole array and not just up to `trackCount`, so no entry keeps a track.
    for (auto& track : tracks)
        track.reset();
    trackCount = 0;
}

// Takes ownership in either case: a track that finds no room is destroyed when the call returns 0.
int MidiF1Data::AddTrack(std::unique_ptr<MidiF1TrackData> track) {
    if (trackCount >= kMaxF1Tracks || !track) {
        ShowError(0);
        return 0;
    }
    tracks[trackCount++] = std::move(track);
    return 1;
}

bool MidiF1Data::RequireState(int wanted) const {
    if (state == wanted)
        return true;
    ShowError(kF1InternalError);
    return false;
}

} // namespace zep
