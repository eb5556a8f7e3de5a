#pragma once

#include "convert/mobile/MobileEvents.h"
#include "music/midi/MusicEvent.h"

#include <cstdint>
#include <vector>

namespace zep {

// The remembered answers of the duplicate checks.
inline constexpr int kAnswerNotAsked = 1;
inline constexpr int kAnswerDelete = 2;
inline constexpr int kAnswerKeep = 3;

inline constexpr char kChanelDataError[] = "MobileChanelDataでエラーが発生しました。";
inline constexpr char kChanelDataInternalError[] = "MobileChanelDataで内部エラーが発生しました。";

// One voice of a mobile song: a delta-timed list of notes with their durations (type 16) and mobile
// meta events (type 255, the code in subType). At most kMaxMobileEvents events: an append beyond
// shows kChanelDataError, adds nothing and gives 0.
class MobileChanelData {
public:
    explicit MobileChanelData(int index = 0, int kind = kMobileChannelUnset);
    // Copies every event; the answers start again from "not asked".
    MobileChanelData(const MobileChanelData& other);
    MobileChanelData& operator=(const MobileChanelData&) = delete;
    MobileChanelData(MobileChanelData&&) noexcept = default;
    MobileChanelData& operator=(MobileChanelData&&) noexcept = default;

    // The ticks [start, end) of the voice, which ends with an end meta.
    static MobileChanelData Slice(const MobileChanelData& source, int64_t start, int64_t end);
    // Index, kind and used flag, and copies of the other voice's events behind these.
    int AssignFrom(const MobileChanelData& other);

    int EventCount() const { return static_cast<int>(events_.size()); }
    MusicEvent& Event(int i) { return events_[i]; }
    const MusicEvent& Event(int i) const { return events_[i]; }
    bool IsFull() const { return EventCount() >= kMaxMobileEvents; }

    // Each returns 1, or 0 when the voice is full.
    int AppendEvent(const MusicEvent& event);
    int AppendEventWithDelta(int delta, const MusicEvent& event);
    int AppendMeta(int delta, int code, int value);
    // A note outside 0..127 is appended all the same, after kChanelDataError.
    int AppendNote(int delta, int note, int duration, int velocity);
    // Before the event at the index.
    int InsertMeta(int index, int delta, int code, int value);
    // At the index with mode kInsertInFront, else one place after it.
    int InsertEventAt(int index, int mode, MusicEvent event);

    // The value of the first meta of the code, -1 when none.
    int FindMeta(int code) const;
    // Sets the first meta of the code: 1, or 0 when there is none.
    int SetMeta(int code, int value);
    // Mode must be 1; -1 when the voice has no note.
    int FirstNoteIndex(int mode) const;
    // The last note lasts to the current position, that many ticks after the last event.
    void SetLastNoteLength(int ticksSinceLastEvent);

    void RemoveAt(int index);
    int RemoveDeleted();
    int RemoveEmptyNotes();
    int RemoveTempos();
    int RemovePitchBendRanges();
    int RemoveMetas(int code);
    // Drops each note that starts while the note kept before it still sounds.
    int RemoveOverlaps();

    void ScaleVelocities(double factor);
    int MaxVelocity() const;
    int MaxPolyphony() const;
    int DistinctNotes() const;
    int64_t Length() const;
    int MeasureCount(int ticksPerMeasure) const;
    // Returns 0 when the voice is full.
    int InsertTempoAt(int64_t tick, int tempo);

    // Each deletes the later metas of its code that repeat the value in force; a different value asks
    // once per voice (the answer kept in the voice) whether to delete it. Returns the answer.
    int CheckDuplicateVolumes();
    int CheckDuplicateTempos();
    int CheckDuplicatePrograms();

    int index = 0;
    int kind = kMobileChannelUnset;
    int used = 1;
    int volumeAnswer = kAnswerNotAsked;
    int programAnswer = kAnswerNotAsked;
    int tempoAnswer = kAnswerNotAsked;

private:
    bool CheckRoom() const;
    int CheckDuplicates(int code, const char* question, int& answer);
    // A "START" marker on the tick of a tempo meta comes before it.
    void PutLoopStartsBeforeTempos();

    std::vector<MusicEvent> events_;
};

// A product of a value and a factor, truncated and kept within 0..INT_MAX. The slack keeps a product that is
// whole in exact arithmetic from falling one short through rounding (23 × (127 / 23) gives 126.99...).
int TruncateScaled(double product);

} // namespace zep
