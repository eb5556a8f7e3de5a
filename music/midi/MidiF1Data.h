#pragma once

#include "music/midi/MidiData.h"
#include "music/midi/MidiF1TrackData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zep {

class MidiF0Data;

inline constexpr int kMaxF1Tracks = 64;
inline constexpr int kSplitTrackCount = 17;
inline constexpr int kMaxTempoPoints = 512;

// Codes of MidiF1Data::ShowError.
inline constexpr int kF1TrackError = 0x2000001;
inline constexpr int kF1NotFormat1 = 0x2000002;
inline constexpr int kF1InternalError = 0x2000003;
inline constexpr int kF1NotMidiFile = 0x2000004;
inline constexpr int kF1SeveralMasterVolumes = 0x2000006;
inline constexpr int kF1ProgramOnDrums = 0x2000007;
inline constexpr int kF1TooManyTempos = 0x2000009;
inline constexpr int kF1NoDrumTrack = 0x2000012;
inline constexpr int kF1NoMasterVolume = 0x2000016;
inline constexpr int kF1DataTooLarge = 0x2000019;

struct TempoPoint {
    int32_t tick = 0;
    int32_t tempo = 0; // microseconds per quarter note

    bool operator==(const TempoPoint&) const = default;
};

// A song held as several tracks: a Standard MIDI File of format 1, or a format-0 song split into one
// track per channel. All tracks are in the song's state. tracks[0..trackCount) are the tracks held;
// the rest hold nothing.
class MidiF1Data : public MidiData {
public:
    // An empty song in notes form.
    explicit MidiF1Data(int division = 0);
    // A format-1 image in notes form, with a master volume of 127 added when it has none; raw and
    // without tracks when the header is refused or the bytes do not fit the image.
    static MidiF1Data FromBytes(std::span<const uint8_t> bytes);
    static MidiF1Data FromBytesKeepVolume(std::span<const uint8_t> bytes);
    // A file of format 1, or of format 0 split by channel; a master volume of 127 is added when the
    // song has none.
    static MidiF1Data FromFile(const std::string& path);
    static MidiF1Data FromF0Data(const MidiF0Data& song);
    static MidiF1Data FromTracks(std::span<const MidiTrackData* const> tracks, int division);

    int ParseHeader();
    int ParseTracks();
    int OnOffToNotes(UnendedNotes unended = UnendedNotes::Dropped);
    int NotesToOnOff();
    void WriteHeader();
    // Writes the on/off song into the image and frees the tracks (raw after); 0 with the song as it
    // was when a track cannot be written or the file would not fit.
    int Serialize();
    // Writes a format-1 file from any state and comes back to that state, holding the events as
    // they read back from the file.
    int SaveToFile(const std::string& path);
    int ToF0Data(MidiF0Data& target) const;
    int ReplaceFromF0Data(const MidiF0Data& song);
    int SplitF0ByChannel(const MidiF0Data& song);
    void FreeTracks();
    // Takes the track over; 0 (the track dropped) when the song already holds kMaxF1Tracks.
    int AddTrack(std::unique_ptr<MidiF1TrackData> track);

    // Operations over all tracks.
    void InsertTime(int64_t tick, int ticks);
    void DeleteTime(int64_t from, int64_t to);
    int InsertMetaText(int64_t tick, int metaType, const std::string& text);
    void SetDivision(int newDivision);
    void ScaleDurations(int percent);
    void FoldExpressionIntoVolume();
    int RemoveMetaEvents(int metaType, int all);
    int FindMetaText(int metaType, std::string& text) const;
    int FindTimeSignature(int& code) const;
    void SaveTrackNames(std::array<std::string, kSplitTrackCount>& names);
    void RestoreTrackNames(const std::array<std::string, kSplitTrackCount>& names);
    void KeepFirstTrackName();
    int ChannelHasNotes(int channel) const;
    void RemoveChannelTracks(int channel);
    void MoveTrackToChannel(int index, int channel);
    void TrimTrackStart(int index, int ticks);
    void TruncateTrackAfter(int index, int64_t tick);
    void OneTrackPerChannel();
    int FindMasterVolume() const;
    void AddDefaultMasterVolume();
    // Adds the master volume of 127, with its box, when no track has one.
    void CheckMasterVolume();
    // At most kMaxTempoPoints points, in track order and then event order.
    int CollectTempos(std::vector<TempoPoint>& points) const;
    int IsDrumTrack(int index) const;
    int CountUsedChannels(int& portB) const;
    int CollectInstrumentNames(std::vector<std::string>& names) const;
    int TracksShareProgram(int a, int b) const;
    static void ShowError(int code);

    // Reductions for ringtones, on notes tracks unless said.
    // Merges tracks until the song needs no more than 16 channels, then gives every track a
    // channel of its own among 0..15.
    void FitTo16Channels();
    // All drum tracks into one, preferably the one on channel 9; then the controller clean-ups.
    int MergeDrumTracks();
    // Tracks of one instrument name, bank and single program merge, but drum tracks and those on
    // the channels left alone.
    int MergeSameNameTracks(std::span<const int> channelsLeftAlone);
    // The tracks of each family of eight programs merge into the family's first track, which
    // plays the program of the family track with most notes.
    int MergeByProgramFamily();
    // Port-B tracks and tracks beyond the free channels move onto the lowest free channels.
    void AssignChannels();
    // The listed tracks into the first of them, on its channel.
    int MergeTracks(std::span<const int> indexes, int fixOverlaps);
    // At most that many notes sound together; the tracks come back split by channel.
    int ThinToVoices(int voices);
    void BendsToNotes();
    int CheckDrumTracks(int report);
    int CheckDrumTracksReport() { return CheckDrumTracks(1); }
    void CutDrumOverlaps();
    // On/off or notes form.
    int RemoveRedundantControllers(std::span<const int> keep);

    int trackCount = 0;
    std::array<std::unique_ptr<MidiF1TrackData>, kMaxF1Tracks> tracks;
    // The number of track chunks of the image: announced by the header read, or written.
    int chunkCount = 0;

private:
    bool RequireState(int wanted) const;
    bool ValidIndex(int index) const { return index >= 0 && index < trackCount; }
    // The header, the tracks and the notes of the image, then the master-volume check.
    void ReadImage(bool checkVolume);
    // ParseTracks, or, for notes form, ParseTracks and OnOffToNotes: each track turned to notes as
    // soon as it is read, while its events are still at hand. A track just read never gives a box
    // there, so that the boxes come as they would.
    int ReadTracks(int wanted);
    void ReadImageAnyFormat();
    void SetTrackStates(int wanted);
    // Destroys the marked tracks; the others keep their order.
    void RemoveTracks(const std::vector<bool>& drop);
    std::vector<int> DrumTrackIndexes() const;
    void MoveAndMerge(int target, int source);
};

// The instrument name of a track as the song compares names: empty when none, at most 255 bytes.
std::string InstrumentNameOf(const MidiTrackData& track);

// Warn-once flag of the drum-track merging of the ringtone reductions; cleared by every song
// constructor but FromBytesKeepVolume.
void ClearDrumMergeWarning();
bool FirstDrumMergeWarning();

} // namespace zep
