// Any bytes as a song on its way to a ringtone: split into a mobile song and a many-voice song,
// reordered, cleaned, limited and cut like the converters do, and merged back into the songs that a
// preview plays and a Convert writes.
#include "FuzzSong.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "music/midi/MidiF0Data.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<zep::MidiF1Data> read = NotesSongOfInput(data, size);
    if (!read)
        return 0;
    zep::MidiF1Data& song = *read;
    int64_t start = 0;
    int64_t stop = 0;
    zep::MobileData mobile;
    mobile.FromMidiSong(song, &start, &stop);
    mobile.CheckDuplicateVolumes();
    mobile.CheckDuplicateTempos();
    mobile.CheckDuplicatePrograms();
    mobile.SortByEventCount();
    mobile.DrumsFirst();
    mobile.MoveDrumKeysFirst();
    mobile.MoveRepeatedProgramsLast();
    mobile.RemoveOverlaps();
    mobile.KeepTempoInFirstChannel();
    mobile.LimitChannels(16, 0);
    int64_t end = int64_t{mobile.TicksPerMeasure()} * mobile.MeasureCount();
    zep::MobileData slice = zep::MobileData::Slice(mobile, start > 0 ? start : 0, stop > 0 ? stop : end);
    slice.MakeListenSong();
    slice.Polyphony();
    zep::MidiF1Data back(slice.resolution);
    slice.ToMidiSong(back);

    zep::MultiMobileTrackData multi(song);
    multi.MakeListenSong(0, end);
    return 0;
}
