/*
 * Moves a one-track song between three forms: a raw byte image, a track of separate on and off
 * events, and a track of notes with durations. Reading runs ParseHeader, ParseTrack and
 * OnOffToNotes; writing runs NotesToOnOff and then Serialize. The conversions check `state` first
 * and advance it only on success, so a call out of order shows the internal error box and returns
 * 0. `cursor` is the read position the reading steps share, moved past each chunk that was read.
 * The remaining methods measure bars and trim the front by editing event deltas in place.
 */
#include "music/midi/MidiF0Data.h"

#include "music/common/ByteCodecs.h"
#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/SmfHeader.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace zep {

namespace {
constexpr char kF0NotMidiFile[] = "MIDIファイルではないか、ファイルにマックバイナリがついています。";
constexpr char kF0NotFormat0[] = "Format 0のファイルではありません。";
constexpr char kF0WrongTrackCount[] = "トラック数に誤りがあります。";
constexpr int kDefaultTicksPerBar = 384;

std::unique_ptr<MidiTrackData> NewTrack(int state) {
    return std::make_unique<MidiTrackData>(MidiTrackData::WithState(state));
}
} // namespace

MidiF0Data::MidiF0Data() : track(NewTrack(kTrackStateNotes)) {
    state = kTrackStateNotes;
}

// The default constructor makes a notes track, so it is dropped again here to match the raw state.
MidiF0Data MidiF0Data::Raw() {
    MidiF0Data song;
    song.track.reset();
    song.state = kTrackStateRaw;
    return song;
}

MidiF0Data MidiF0Data::WithStateAndDivision(int initialState, int newDivision) {
    MidiF0Data song = WithState(initialState);
    song.division = newDivision;
    return song;
}

MidiF0Data MidiF0Data::WithState(int initialState) {
    MidiF0Data song;
    song.track = NewTrack(initialState);
    song.state = initialState;
    return song;
}

// The image, `chunkCount` and the playback fields keep their defaults. The new track is empty and
// in notes form whatever `state` was copied, so callers put the content that belongs to that state
// into it.
MidiF0Data MidiF0Data::WithHeadOf(const MidiF0Data& source) {
    MidiF0Data song;
    song.division = source.division;
    song.state = source.state;
    song.timeSignatureCode = source.timeSignatureCode;
    return song;
}

MidiF0Data MidiF0Data::CopyOf(const MidiF0Data& source) {
    MidiF0Data song = WithHeadOf(source);
    if (source.track)
        *song.track = MidiTrackData::CopyOf(*source.track);
    return song;
}

MidiF0Data MidiF0Data::FromTickRange(const MidiF0Data& source, int64_t from, int64_t to) {
    MidiF0Data song = WithHeadOf(source);
    if (source.track)
        *song.track = MidiTrackData::FromTickRange(*source.track, from, to);
    return song;
}

MidiF0Data MidiF0Data::FromTrack(const MidiTrackData& source, int newDivision) {
    MidiF0Data song;
    *song.track = MidiTrackData::CopyOf(source);
    song.division = newDivision;
    return song;
}

MidiF0Data MidiF0Data::FromFile(const std::string& path) {
    OnceEachMessage once;
    MidiF0Data song = Raw();
    // A file that does not load still gives a usable song: empty, and in notes form instead of
    // raw.
    if (song.LoadFile(path) == 0) {
        song.track = NewTrack(kTrackStateNotes);
        song.state = kTrackStateNotes;
        return song;
    }
    // The format is decided once here: a format-0 file never goes to the format-1 reader, and that
    // reader, given bytes, never comes back here.
    std::optional<SmfHeader> header = ProbeSmf(song.Image());
    if (header && header->format == 0) {
        song.ReadFormat0();
        return song;
    }
    MidiF1Data tracks = MidiF1Data::FromBytes(song.Image());
    // The merge needs a track to go into. When the format-1 reader did not reach notes form the
    // track stays empty, yet the song ends in notes form all the same.
    song.track = NewTrack(kTrackStateNotes);
    if (tracks.state == kTrackStateNotes)
        tracks.ToF0Data(song);
    song.state = kTrackStateNotes;
    return song;
}

MidiF0Data MidiF0Data::FromBytes(std::span<const uint8_t> source) {
    OnceEachMessage once;
    MidiF0Data song = Raw();
    song.TakeImage(source);
    song.ReadFormat0();
    return song;
}

// Expects a raw song with its image loaded. A refused header ends the reading with the song still
// raw. The result of ParseTrack is judged by `state`, which moves to on/off only when the chunk
// was parsed.
void MidiF0Data::ReadFormat0() {
    if (ParseHeader(1) == 0)
        return;
    ParseTrack();
    if (state != kTrackStateOnOff) {
        ShowMessage(kF0InternalError);
        return;
    }
    OnOffToNotes(UnendedNotes::EndWithTrack);
    if (state == kTrackStateNotes)
        MergeFurtherChunks();
}

void MidiF0Data::MergeFurtherChunks() {
    std::span<const uint8_t> image = Image();
    std::vector<std::unique_ptr<MidiTrackData>> further;
    // The count includes the first chunk, which ParseTrack has already read, so a header that
    // announces 3 tracks leaves 2 to read here.
    for (int k = 1; k < chunkCount && k < kMaxF1Tracks; ++k) {
        int offset = FindTrackChunk(image, cursor);
        auto chunk = std::make_unique<MidiTrackData>();
        // A refused chunk is the end of what can be read; it has said why.
        if (chunk->Parse(image, offset) == 0)
            break;
        cursor = offset + chunk->size;
        // Notes are paired inside their own chunk before the merge, so that a note-off of one
        // chunk cannot end the same key started in another.
        chunk->OnOffToNotes(UnendedNotes::EndWithTrack);
        further.push_back(std::move(chunk));
    }
    if (further.empty())
        return;
    // The present track is itself one of the sources. `further` owns the others and outlives the
    // merge, so these plain pointers stay valid.
    std::vector<MidiTrackData*> merged{track.get()};
    for (const auto& chunk : further)
        merged.push_back(chunk.get());
    track->MergeTracks(merged);
}

// Returns 1 with `chunkCount`, `division` and `cursor` set for ParseTrack, and 0 when the image is
// empty or the header is refused. `showErrors` must be exactly 1 for the boxes chosen here to
// appear.
int MidiF0Data::ParseHeader(int showErrors) {
    if (size <= 0)
        return 0;
    // Keeps the position inside the image, since the offsets and the subspan below are built from
    // it.
    cursor = std::clamp(cursor, 0, size);
    std::optional<SmfHeader> header = ReadSmfHeader(Image(), static_cast<size_t>(cursor));
    // The front is dropped only when no header stands at `cursor` but one does stand behind a
    // MacBinary head; bytes that fit neither case are left as they are.
    if (!header && ReadSmfHeader(Image(), static_cast<size_t>(cursor) + kMacBinaryHeadSize)) {
        int rest = size - cursor;
        DropMacBinaryHeader(std::span<uint8_t>(bytes).subspan(static_cast<size_t>(cursor)), "MThd", rest);
        // `rest` covers only the bytes from `cursor` on, so what lies before it is added back.
        size = cursor + rest;
        header = ReadSmfHeader(Image(), static_cast<size_t>(cursor));
    }
    if (!header) {
        if (showErrors == 1)
            ShowMessage(kF0NotMidiFile);
        return 0;
    }
    if (header->format != 0) {
        if (showErrors == 1)
            ShowMessage(kF0NotFormat0);
        return 0;
    }
    if (RefuseSmpteDivision(*header))
        return 0;
    // A file that announces some other number keeps every track it has, merged into the one.
    if (header->trackCount != 1 && showErrors == 1)
        ShowMessage(kF0WrongTrackCount);
    chunkCount = header->trackCount;
    division = header->division;
    cursor = static_cast<int>(header->FirstChunk());
    return 1;
}

// On refusal `state` and `cursor` stay as they were, which is how ReadFormat0 notices the failure.
int MidiF0Data::ParseTrack() {
    if (!RequireState(kTrackStateRaw))
        return 0;
    int offset = FindTrackChunk(Image(), cursor);
    track = std::make_unique<MidiTrackData>();
    if (track->Parse(Image(), offset) == 0)
        return 0;
    cursor = offset + track->size;
    state = kTrackStateOnOff;
    return 1;
}

int MidiF0Data::OnOffToNotes(UnendedNotes unended) {
    // The state check has to come first: it also makes sure that there is a track to call.
    if (!RequireState(kTrackStateOnOff) || track->OnOffToNotes(unended) == 0)
        return 0;
    state = kTrackStateNotes;
    return 1;
}

int MidiF0Data::NotesToOnOff() {
    if (!RequireState(kTrackStateNotes) || track->NotesToOnOff() == 0)
        return 0;
    state = kTrackStateOnOff;
    return 1;
}

void MidiF0Data::WriteHeader() {
    // Only grows the buffer, so the header has room; WriteImage sets the final length once the
    // track size is known.
    bytes.resize(std::max<size_t>(bytes.size(), kSmfHeaderSize));
    WriteSmfHeader(bytes, 0, 1, division);
    cursor = kSmfHeaderSize;
}

int MidiF0Data::Serialize() {
    if (WriteImage() == 0)
        return 0;
    track.reset();
    state = kTrackStateRaw;
    return 1;
}

int MidiF0Data::SerializeWithReadBack(MidiF0Data& readBack) {
    if (WriteImage() == 0)
        return 0;
    // The head is copied while this song is still in on/off form, so `readBack` starts in that
    // state too. `readBack` must be another song, because it is overwritten before the track is
    // handed over.
    readBack = WithHeadOf(*this);
    // The reader takes the time signature from the track.
    readBack.timeSignatureCode = 0;
    readBack.track = std::move(track);
    // Writing has moved the track's own state on, so it is set back for the conversions below to
    // accept it.
    readBack.track->state = kTrackStateOnOff;
    readBack.OnOffToNotes();
    readBack.NotesToOnOff();
    state = kTrackStateRaw;
    return 1;
}

// Leaves this song's own `state` at on/off on success as well; the callers decide what becomes of
// the track and then set it to raw.
int MidiF0Data::WriteImage() {
    if (!RequireState(kTrackStateOnOff))
        return 0;
    OnceEachMessage once;
    WriteHeader();
    track->PutInPlayingOrder();
    if (track->Serialize() == 0)
        return 0;
    if (kSmfHeaderSize + track->size > kSmfWriteLimit) {
        ShowMessage(kDataTooLarge);
        // The events are still in the track, so restoring its state is enough to let the song be
        // used as before.
        track->state = kTrackStateOnOff;
        return 0;
    }
    bytes.resize(static_cast<size_t>(kSmfHeaderSize + track->size));
    std::memcpy(bytes.data() + kSmfHeaderSize, track->bytes.data(), static_cast<size_t>(track->size));
    size = kSmfHeaderSize + track->size;
    return 1;
}

int MidiF0Data::SetDivision(int newDivision) {
    if (!RequireState(kTrackStateNotes))
        return 0;
    // Rescaling needs the old division as well as the new one, so the field changes only
    // afterwards. The result is the number the track returns for it.
    int shortened = track->ChangeDivision(division, newDivision, 0);
    division = newDivision;
    return shortened;
}

// The song's own time signature code wins, and the track is asked only when that is 0. The low
// byte holds the denominator and the next one the numerator: 0x0608 at division 480 gives 4 / 8 *
// 6 * 480 = 1440.
int MidiF0Data::TicksPerBar() const {
    int code = timeSignatureCode;
    if (code == 0 && track)
        track->GetTimeSignature(code);
    uint32_t bits = static_cast<uint32_t>(code);
    int denominator = static_cast<int>(bits & 0xFF);
    int numerator = static_cast<int>(bits >> 8 & 0xFF);
    // A denominator of 0 (a power of 8 or more) or a numerator of 0 gives no bar at all.
    if (code == 0 || division <= 0 || denominator == 0 || numerator == 0)
        return kDefaultTicksPerBar;
    // Worked out as a double and clamped, so a large division cannot overflow an int and the
    // result is at least 1; TrimLeadingBars divides by it.
    double ticks = 4.0 / denominator * numerator * division;
    return static_cast<int>(std::clamp(ticks, 1.0, static_cast<double>(std::numeric_limits<int>::max())));
}

// Events up to and on the tick `ticks` stay but move to tick 0, and the first one beyond keeps the
// rest of its distance. Deltas 0, 100, 200 with 150 ticks removed become 0, 0, 150. Returns that
// remaining delta, or the old length of the song when nothing lies beyond.
int64_t MidiF0Data::RemoveLeadingTicks(int64_t ticks) {
    if (!RequireTrackState(kTrackStateOnOff, kTrackStateNotes))
        return 0;
    int64_t tick = 0;
    for (int i = 0; i < track->EventCount(); ++i) {
        MidiEvent& event = track->Event(i);
        tick += event.delta;
        if (tick > ticks) {
            event.delta = ToDelta(tick - ticks);
            return event.delta;
        }
        event.delta = 0;
    }
    return tick;
}

int64_t MidiF0Data::TrimLeadingBars() {
    if (!RequireTrackState(kTrackStateOnOff, kTrackStateNotes))
        return 0;
    int64_t bar = TicksPerBar();
    // Integer division keeps to whole bars, so the first note holds its place within its bar: at
    // tick 1000 with bars of 384, 768 ticks go and the note moves to 232.
    int64_t removed = track->FirstNoteTick() / bar * bar;
    RemoveLeadingTicks(removed);
    return removed;
}

int64_t MidiF0Data::FirstNoteTick() const {
    if (!RequireState(kTrackStateNotes))
        return 0;
    return track->FirstNoteTick();
}

// Only raw form may do without a track, so a caller that asked for another form can use `track`
// unchecked after true.
bool MidiF0Data::RequireState(int wanted) const {
    if (state == wanted && (wanted == kTrackStateRaw || track))
        return true;
    ShowMessage(kF0InternalError);
    return false;
}

bool MidiF0Data::RequireTrackState(int first, int second) const {
    if ((state == first || state == second) && track)
        return true;
    ShowMessage(kF0InternalError);
    return false;
}

bool MidiF0Data::WarnUnlessNotes() const {
    if (state != kTrackStateNotes || !track)
        ShowMessage(kF0InternalError);
    return track != nullptr;
}

} // namespace zep
