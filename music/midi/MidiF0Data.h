#pragma once

#include "music/midi/MidiData.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/PlaybackCallbacks.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace zep {

// A song held as one track: a Standard MIDI File of format 0, or any song merged into one track.
// The track is none only while the song is raw.
class MidiF0Data : public MidiData {
public:
    // An empty song in notes form; the division is the caller's to set.
    MidiF0Data();
    static MidiF0Data WithStateAndDivision(int state, int division);
    static MidiF0Data WithState(int state);
    static MidiF0Data CopyOf(const MidiF0Data& song);
    static MidiF0Data FromTickRange(const MidiF0Data& song, int64_t from, int64_t to);
    static MidiF0Data FromTrack(const MidiTrackData& track, int division);
    // Any Standard MIDI File: a format-0 file is read as it is, any other is read as a format-1 song
    // and merged into the track. Ends in notes form.
    static MidiF0Data FromFile(const std::string& path);
    // A format-0 image; notes form, or raw after the boxes when it is not one or does not fit the image.
    static MidiF0Data FromBytes(std::span<const uint8_t> bytes);

    int ParseHeader(int showErrors);
    int ParseTrack();
    int OnOffToNotes(UnendedNotes unended = UnendedNotes::Dropped);
    int NotesToOnOff();
    void WriteHeader();
    // Writes the on/off song into the image (raw after); 0 with the song as it was when it cannot.
    int Serialize();
    // The same, handing the track over instead of dropping it. For a song whose events were read
    // from a file, `readBack` becomes what FromBytes of the image gives, turned to on/off again as
    // the player plays it, without reading the bytes: each tick in playing order, the notes paired
    // anew.
    int SerializeWithReadBack(MidiF0Data& readBack);
    int SetDivision(int newDivision);
    int TicksPerBar() const;
    int64_t RemoveLeadingTicks(int64_t ticks);
    int64_t TrimLeadingBars();
    int64_t FirstNoteTick() const;

    // Shaping before conversion. The loop cuts work in on/off and notes form, the rest in notes
    // form; EnsureTempo and FirstNoteTickLastIndex go on after the state box.
    // Cuts the song at its first "STOP"; notes sounding there end with it. 1 when found.
    int CutAtStop(int keepMarker);
    int CutAtStopMarker() { return CutAtStop(0); }
    // Drops what comes before the first "START" and moves the song to begin there. 1 when found.
    int CutAtStart(int testOnly);
    int CutBeforeStartMarker() { return CutAtStart(0); }
    void EnsureTempo();
    // Each tempo to the front of its tick; of several tempos on one tick the last one stays.
    void MoveTemposToTickStart();
    // The index of the last event on the first note's tick; the event count without notes.
    int FirstNoteTickLastIndex() const;
    // Only the tempo in force when the first note's tick ends stays before it.
    void DropEarlyTempos();
    // Writes the sustain pedal into the note lengths and drops the pedal events.
    void ApplySustainPedal();
    void UnifyDrumKeys();
    void RemoveChannel(int channel);

    // Playback on the program's player, each on a worker thread of its own; one playback at a time.
    // The end callback runs on that thread. This song (in on/off form) must outlive the playback.
    int Play(PlaybackEndCallback endCallback);
    // Plays a copy at 96 ticks per quarter in on/off form with the silent bars before its first note
    // cut; of the whole song, or of the ticks [from, to). The song keeps the copy until the next copy,
    // StopPlayback or its end, and its worker keeps it until its end callback has run.
    int PlayCopy(PlaybackEndCallback endCallback);
    int PlayRange(PlaybackEndCallback endCallback, int64_t from, int64_t to);
    // Stops whatever plays and drops this song's playback copy; returns 1 after a second's pause.
    int StopPlayback();
    // Plays this song and returns once its player runs (1) or could not start (0).
    int StartPlaybackThread(PlaybackEndCallback endCallback, PlaybackEventCallback eventCallback,
                            int startTick, int chaseTick, int endTick);
    // The same for a song that the worker shares: it lets its reference go once the end callback ran.
    static int StartPlaybackThread(std::shared_ptr<MidiF0Data> song, PlaybackEndCallback endCallback,
                                   PlaybackEventCallback eventCallback, int startTick, int chaseTick,
                                   int endTick);

    // The number of track chunks the header read announces; a format-0 file should have one.
    int chunkCount = 1;
    std::shared_ptr<MidiF0Data> playbackCopy;
    // Serial number of the last playback thread started for this song.
    uint64_t playbackThread = 0;
    std::unique_ptr<MidiTrackData> track;

private:
    static MidiF0Data Raw();
    // A song with a new notes track and the division, state and time signature of the source.
    static MidiF0Data WithHeadOf(const MidiF0Data& source);
    bool RequireState(int wanted) const;
    bool RequireTrackState(int first, int second) const;
    // Shows the state box outside notes form; true while there is a track to go on with.
    bool WarnUnlessNotes() const;
    void MoveTemposToFront();
    void ReadFormat0();
    // Serialize up to the image: the track, in playing order, keeps its events.
    int WriteImage();
    // The chunks after the first that the header announces, each read with its own notes and merged
    // into the track.
    void MergeFurtherChunks();
    // Makes playbackCopy ready to play and plays it.
    int PlayPlaybackCopy(PlaybackEndCallback endCallback);
};

} // namespace zep
