#pragma once

#include "music/common/DataBuffer.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiEvent.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zep {

class ByteWriter;

inline constexpr int kMaxTrackEvents = 163840;

// The form a track's music is in.
inline constexpr int kTrackStateNew = -1;  // events appended by builders, nothing decided
inline constexpr int kTrackStateRaw = 0;   // the MTrk bytes in the image
inline constexpr int kTrackStateOnOff = 1; // note-on and note-off pairs
inline constexpr int kTrackStateNotes = 2; // notes with a duration

// What becomes of a note-on that no note-off follows: composing and conversion drop it; a file's
// reader ends it with its track, as players do, so that the user's note is kept.
enum class UnendedNotes { Dropped, EndWithTrack };

// Insertion modes: in front of the events already at the place, or behind them.
inline constexpr int kInsertBehind = 1;
inline constexpr int kInsertInFront = 2;

// One MIDI track: the image of its file chunk and its events in time order. Time lives only in the
// deltas; whatever moves or removes an event keeps the others at their absolute ticks. At most
// kMaxTrackEvents events: an operation that would go beyond shows "Large data", adds nothing more and
// reports failure.
class MidiTrackData : public DataBuffer {
public:
    MidiTrackData();
    virtual ~MidiTrackData();
    MidiTrackData(MidiTrackData&&) noexcept = default;
    MidiTrackData& operator=(MidiTrackData&&) noexcept = default;

    static MidiTrackData WithState(int state);
    // Copies of every event of a track in notes form; the image is not copied.
    static MidiTrackData CopyOf(const MidiTrackData& source);
    void CopyNotesFrom(const MidiTrackData& source);
    void CopyOnOffFrom(const MidiTrackData& source);
    // The ticks from `from` (included) to `to` (excluded) of a notes or on/off track.
    static MidiTrackData FromTickRange(const MidiTrackData& source, int64_t from, int64_t to);

    // Standard MIDI File track chunks. Parse reads the chunk at the offset of the image into on/off
    // form and returns 1; a refused chunk leaves the track empty and raw and gives 0. The running
    // status of the last channel message carries over into the next chunk read.
    int Parse(std::span<const uint8_t> image, int offset);
    // Writes the on/off track as one chunk into its own image (raw form after): 1, or 0 with a box and
    // the track left as it was.
    int Serialize();
    // A written track: its events go now, while they are still in the cache, and come back from the
    // image when it is read again.
    void ReleaseEvents();
    // Reads the events back from the image the track wrote (on/off form after): 1, or 0 with a box.
    int ReadOwnImage();
    // The bytes of one event, written at the writer; 0 for an event that is not written or does not fit.
    int WriteEvent(const MidiEvent& event, ByteWriter& out);
    // numerator * 256 + 2 to the power. A numerator of 0 or a power above 7 gives 4/4 (1028) after
    // "MidiTrackData error.".
    static int TimeSignatureCode(int numerator, int denominatorPower);

    int EventCount() const { return static_cast<int>(events_.size()); }
    MidiEvent& Event(int index) { return events_[index]; }
    const MidiEvent& Event(int index) const { return events_[index]; }
    bool HasRoomFor(int count) const { return EventCount() + count <= kMaxTrackEvents; }
    // The absolute tick of an event, and of all of them.
    int64_t TickOf(int index) const;
    std::vector<int64_t> Ticks() const;

    // Primitive edits; none looks at the state.
    // Returns the new event's index, or -1 when the track is full.
    // Inline: the reader appends every event it reads.
    int Append(MidiEvent&& event) {
        if (!CheckRoom(1))
            return -1;
        AppendOwned(std::move(event));
        return EventCount() - 1;
    }
    int Append(const MidiEvent& event) { return Append(MidiEvent(event)); }
    // Mode kInsertInFront puts the event at the index, any other mode one place after it.
    int InsertEvent(int index, int mode, MidiEvent event);
    int RemoveEvent(int index);
    int Compact();
    int Clear();
    void SwapEvents(int i, int j);
    // Moves the event to the other position, the events between shifting up or down one place;
    // every position keeps its delta, so the moved event takes the time of its new place.
    void MoveEvent(int from, int to);
    // Tick -1 puts the event just before the last one, at its time. Returns 1, or 0 when full.
    int InsertAtTick(int64_t tick, MidiEvent event, int mode);
    MidiEvent* AppendEndOfTrackAt(int delta);
    MidiEvent* AppendEndOfTrack() { return AppendEndOfTrackAt(0); }
    int EnsureEndOfTrack();

    // Time edits.
    void InsertTime(int64_t tick, int ticks);
    void DeleteTime(int64_t from, int64_t to);
    void TruncateAtTick(int64_t tick);

    // Order inside one tick; each keeps the moved events in their order.
    void MoveSysExToTickStart();
    void MoveControlsBeforeNotes();
    void OrderNoteOffsFirst();
    // patterns is a "*"-separated list of texts; an empty list matches every event.
    void MoveEventsToTickStart(int type, int subType, std::string_view patterns = {});
    // The order a format-0 song is written and played in: controls, then system exclusive first,
    // note-offs before note-ons.
    void PutInPlayingOrder();

    // Merging of notes tracks. Return 1, or 0 when refused or the track filled up.
    int MergeTrack(const MidiTrackData& other, int joinNames);
    int MergeKeepName(const MidiTrackData& other) { return MergeTrack(other, 0); }
    int MergeFrom(const MidiTrackData& other) { return MergeTrack(other, 1); }
    int MergeTracks(std::span<MidiTrackData* const> tracks);

    // Note forms and resolution.
    int VelocityZeroToNoteOff();
    int OnOffToNotes(UnendedNotes unended = UnendedNotes::Dropped);
    int NotesToOnOff();
    int ChangeDivision(int oldDivision, int newDivision, int dropZeroLength);
    int Rescale(int oldDivision, int newDivision) { return ChangeDivision(oldDivision, newDivision, 0); }
    void ScaleDurations(int percent);
    int FixOverlappingNotes(int insertNoteOff);
    int HasOverlappingNotes();
    int Quantize(int divisor, int span);
    void PlaceNotesInWindows(int window);
    void PlaceNotesInWindowsSimple(int window);
    int MaxPolyphony() const;
    int LimitPolyphony(int maxNotes);
    void ClampDrumRange(int warn);

    // Helpers of the window placing, each over the ticks [from, to).
    int CountNotesInRange(int64_t from, int64_t to) const;
    int64_t FirstNoteTickInRange(int64_t from, int64_t to) const;
    int64_t LastNoteTickInRange(int64_t from, int64_t to) const;
    // Moves the note at index (now at tick, offset inside its window) to the target offset, pulling
    // the events it passes along; the others keep their times. Returns the note's new tick.
    int64_t MoveNoteInWindow(int index, int64_t tick, int offset, int target);
    void PlaceOneNote(int64_t from, int64_t to, int window);
    void PlaceTwoNotes(int64_t from, int64_t to, int window);
    void PlaceThreeNotes(int64_t from, int64_t to, int window);
    void PlaceNotesEvenly(int64_t from, int64_t to, int window, int count);

    // System-exclusive messages and set-up.
    static void ClassifySysEx(MidiEvent& event);
    void RemapChannel(int from, int to);
    void RemapChannelIfNamed(std::string_view instrumentName, int from, int to);
    int IsDrumChannel(int channel) const;
    int GetMasterVolume() const;
    int InsertMasterVolume(int volume);
    int XgPartProgram(int part) const;
    int AppendGmSystemOn();
    int AppendGsReset();
    int AppendXgSystemOn();
    int AppendXgDisplayText(int delta, std::string_view text);
    int AppendGsDisplayText(int delta, std::string_view text);
    int PortChannel() const;

    // Queries.
    int FirstControllerValue(int controller) const;
    int FirstProgram() const;
    int LastChannelProgram(int channel) const;
    int ChannelProgram(int channel) const;
    int IsNonKeyboardProgram(int channel) const;
    int GetMetaText(int metaType, std::string& text) const;
    int CopyMetaText(int metaType, std::string& text) const;
    int GetTimeSignature(int& code) const;
    int GetTempo(int& microseconds) const;
    int GetKeySignature(std::array<uint8_t, 2>& key) const;
    int64_t FindMetaTextTick(int metaType, std::string_view text) const;
    int GetChannel() const;
    int64_t FirstNoteTick() const;
    int FirstNoteIndex() const;
    int64_t EndTick() const;
    int64_t Length() const;
    int NoteCount() const;

    // Value edits.
    void SetChannel(int channel);
    void Transpose(int channel, int semitones);
    int AddVelocity(int amount);
    void FoldExpressionIntoVolume();
    int RemoveFirstController(int controller);
    int RemoveProgramChanges(int channel);
    int RemoveMeta(int metaType, int all);
    int RemoveAllMeta(int metaType) { return RemoveMeta(metaType, 1); }
    int RemoveTrackNames() { return RemoveAllMeta(3); }
    int KeepFirstTrackName();
    int RemoveRedundantProgramChanges();
    // Every marker but the loop markers "START" and "STOP"; returns how many went.
    int RemoveMarkersKeepingLoop();
    // The key of the list that most notes of the notes track play; the first on ties.
    int MostUsedDrumKey(std::span<const int> keys) const;

    // Builders. Each returns 1, or 0 when the event was not added.
    int AppendNote(int channel, int delta, int note, int velocity, int duration);
    int AppendProgramChange(int channel, int program);
    int AppendControlChange(int channel, int controller, int value);
    int AppendBankProgram(int channel, int bankMsb, int bankLsb, int program);
    int AppendBankMsbProgram(int channel, int bankMsb, int program);
    int AppendPitchBendRange(int delta, int channel, int semitones);
    int InsertProgramChange(int channel, int program);
    int AppendTempo(int microseconds);
    int AppendTempoUnchecked(int microseconds);
    int InsertTempo(int index, int microseconds);
    int AppendTimeSignature(int numerator, int denominatorPower);
    int AppendTimeSignature(int /*ignored*/, int numerator, int denominatorPower) {
        return AppendTimeSignature(numerator, denominatorPower);
    }
    int AppendKeySignature(int delta, int key);
    int AppendMeta(int delta, int metaType, std::span<const uint8_t> bytes);
    int AppendMarker(int delta, std::string_view text);
    int PrependMetaText(int metaType, std::string_view text);
    int InsertMetaTextAtStart(int metaType, std::string_view text);
    int InsertMetaTextAtTick(int64_t tick, int metaType, std::string_view text);
    int AppendPitchBend(int channel, int delta, int msb, int lsb);

    // Notes of composed parts. A rest is an empty note (note or velocity 0) that carries its time
    // until DropEmptyNotes passes it on; a full track silently takes no more notes.
    int AddNote(int channel, int delta, int note, int velocity, int duration);
    int AddClampedNote(int channel, int delta, int note, int velocity, int duration);
    int DropEmptyNotes();
    void DoubleOctaveUp();
    // Note shapes of the effect passes, on the note at the index of a notes track. Each keeps every
    // later event at its time and returns how many events it inserted.
    int ScoopNote(int index, int ticks);
    int ShakeNote(int index);
    int ShakeHeadNote(int index);
    int SplitNote(int index, int step);
    int VibratoNote(int index);

    int state = kTrackStateNew;

private:
    struct ChunkReading;
    void ReadEvent(ChunkReading& reading);
    static uint32_t ReadVarLen(ChunkReading& reading);
    static void ParseEvent(ChunkReading& reading, MidiEvent& event);
    // The reader stands behind the status byte, or on the first data byte under running status.
    static int ParseEventBody(ChunkReading& reading, uint8_t status, MidiEvent& event);
    static int ParseMeta(ChunkReading& reading, MidiEvent& event);
    static int ParseFixedMeta(ChunkReading& reading, MidiEvent& event);
    static int ParseTextMeta(ChunkReading& reading, MidiEvent& event);

    bool RequireState(int wanted) const;
    bool RequireNotesOrOnOff() const;
    // Shows "Large data" and returns false when the track cannot take count more events.
    bool CheckRoom(int count) const {
        if (HasRoomFor(count))
            return true;
        ShowFull();
        return false;
    }
    void ShowFull() const;
    // The box for events whose data was too long, once a track, when its events go.
    void WarnLongDataGoing() const;
    void AppendOwned(MidiEvent&& event) { events_.push_back(std::move(event)); }
    // Removes the events the test picks, each passing its delta on; returns how many went.
    // `wentNegative` is set when a delta that took one over fell below 0.
    template <class Pick> int DropEvents(Pick pick, bool& wentNegative);
    template <class Pick> int RemoveWhere(Pick pick);
    // Compact, dropping also the events the test picks, in the same pass; true when a delta that
    // took one over went negative.
    template <class Pick> bool CompactWhere(Pick drop);
    template <class Pick> int RemoveFirstWhere(Pick pick);
    const MidiEvent* FirstMeta(int metaType) const;
    // Gives every event the delta that puts it at the tick; ticks must not fall.
    void SetTicks(const std::vector<int64_t>& ticks);
    void CopyEventsFrom(const MidiTrackData& source);
    void CopyInState(const MidiTrackData& source, int wanted);
    int InsertAtTickOwned(int64_t tick, MidiEvent event, int mode);
    int FixOverlapsInNotes(int insertNoteOff);
    // Puts the note-offs first in the one tick that holds the event.
    void OrderNoteOffsInTickOf(int index);
    struct WalkStart;
    std::vector<int> NotesInRange(WalkStart start, int64_t from, int64_t to) const;
    int64_t TickFrom(WalkStart start, int index) const;
    void MoveNotesTo(WalkStart start, int64_t from, const std::vector<int>& notes,
                     std::initializer_list<int64_t> targets);
    void PlaceOne(WalkStart start, int64_t from, int64_t to, int window);
    void PlaceTwo(WalkStart start, int64_t from, int64_t to, int window);
    void PlaceThree(WalkStart start, int64_t from, int64_t to, int window);
    void PlaceEvenly(WalkStart start, int64_t from, int64_t to, int window, int count);
    void PlaceNotes(int window, bool simple);
    static void ClassifyGsEffect(MidiEvent& event, int address);
    static void ClassifyGsEqualizer(MidiEvent& event, int address);
    static void ClassifyGsRhythmPart(MidiEvent& event, int part, int address);
    static void ClassifyGsPartParameter(MidiEvent& event, int part, int address);
    void RemapChannelWith(int from, int to, bool portBOffset);

    // Held in place: a reference to an event lasts only until the next insertion.
    std::vector<MidiEvent> events_;
    static_assert(std::is_nothrow_move_constructible_v<MidiEvent>,
                  "events move, not copy, when the list grows");
};

// The bytes of a meta event as the track writer writes them; 0 when they do not fit.
int WriteMetaEvent(ByteWriter& out, const MidiEvent& event);

// Deltas are 32-bit; tick arithmetic is 64-bit and saturates when it comes back to a delta.
inline int32_t ToDelta(int64_t ticks) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(ticks, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The rule every part note passes: a negative duration becomes 0, a note outside 0..127 or below 13
// with a velocity becomes a rest (note and velocity 0), velocities are held to 0..127.
void NormaliseNoteArgs(int& note, int& velocity, int& duration);

// Inline: every pass over a track asks them of each event.
inline bool IsMetaOf(const MidiEvent& event, int metaType) {
    return event.type == kEventMeta && event.subType == metaType;
}
inline bool IsEndOfTrack(const MidiEvent& event) {
    return IsMetaOf(event, kMetaEndOfTrack);
}
inline bool IsControlOf(const MidiEvent& event, int controller) {
    return event.type == kEventControlChange && event.subType == controller;
}
// A note-on with a velocity.
inline bool IsNoteOnEvent(const MidiEvent& event) {
    return event.type == kEventNoteOn && event.velocity > 0;
}
// A note-off, or a note-on with velocity 0.
inline bool IsNoteOffEvent(const MidiEvent& event) {
    return event.type == kEventNoteOff || (event.type == kEventNoteOn && event.velocity == 0);
}
// The loop markers: "START" is a marker, "STOP" a marker or a text event, each with exactly that text.
bool IsLoopStartMarker(const MidiEvent& event);
bool IsLoopStopMarker(const MidiEvent& event);

template <class Pick> int MidiTrackData::RemoveFirstWhere(Pick pick) {
    for (int i = 0; i < EventCount(); ++i) {
        if (pick(events_[i])) {
            RemoveEvent(i);
            return 1;
        }
    }
    return 0;
}

template <class Pick> int MidiTrackData::DropEvents(Pick pick, bool& wentNegative) {
    size_t kept = 0;
    int removed = 0;
    int64_t carried = 0;
    for (size_t i = 0; i < events_.size(); ++i) {
        if (pick(events_[i])) {
            carried += events_[i].delta;
            ++removed;
            continue;
        }
        if (carried != 0) {
            events_[i].delta = ToDelta(events_[i].delta + carried);
            wentNegative = wentNegative || events_[i].delta < 0;
            carried = 0;
        }
        if (kept != i)
            events_[kept] = std::move(events_[i]);
        ++kept;
    }
    events_.resize(kept);
    return removed;
}

template <class Pick> bool MidiTrackData::CompactWhere(Pick drop) {
    bool wentNegative = false;
    DropEvents([&drop](const MidiEvent& event) { return event.type == kEventDeleted || drop(event); },
               wentNegative);
    return wentNegative;
}

template <class Pick> int MidiTrackData::RemoveWhere(Pick pick) {
    bool wentNegative = false;
    return DropEvents(pick, wentNegative);
}

} // namespace zep
