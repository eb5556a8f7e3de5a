#pragma once

namespace zep {

// Texts the track operations show.
inline constexpr char kTrackInternalError[] = "MidiTrackData Internal Error";
inline constexpr char kTrackError[] = "MidiTrackData error.";
inline constexpr char kTrackLargeData[] = "Large data";
inline constexpr char kTrackNoteNumberWrong[] = "Note number is worng.";
inline constexpr char kTrackDrumRangeModified[] = "Drum range is not within 35 to 81. Data is modified.";
inline constexpr char kTrackTempoWrong[] = "MidiTrackData tempo data is wrong.";
inline constexpr char kTrackSeveralMasterVolumes[] = "複数のマスターボリュームが設定されています。";
inline constexpr char kTrackLongName[] = "long name";
inline constexpr char kTrackNotesEndedWithTrack[] =
    "Notes without note-off have been ended with their track.";
// What the format-0 song shows when it is in a form the operation cannot work on.
inline constexpr char kF0InternalError[] = "MidiF0Dataで内部エラーが発生しました。";
// What the format-1 track operations show when a track is in a form they cannot work on.
inline constexpr char kF1TrackErrorText[] = "MidiF1TrackDataでエラーが発生しました。";

// Texts of the Standard MIDI File track reader and writer.
inline constexpr char kTrackNotMidiFile[] = "This is not a midi file.";
inline constexpr char kTrackUndefinedEvent[] = "Undefined Midi Event";
inline constexpr char kTrackWrongProgram[] = "Worng program change is modified to zero.";
inline constexpr char kTrackZeroTempo[] = "Tempo is worng.";
inline constexpr char kTrackTooLargeEvent[] = "サイズが大きすぎるイベントが含まれています。";
inline constexpr char kTrackPolyPressure[] = "Poly Pressのイベントが含まれていました。";
inline constexpr char kTrackWrongChannel[] = "Chanel is worng";
inline constexpr char kDataTooLarge[] = "Data is too large!";

} // namespace zep
