/*
 * Detects the format of a MIDI file image and converts between formats 0 and 1. The bytes are read
 * into song objects, split or merged there, brought into on/off form and serialized; only a
 * finished image is copied out. The calls that work in place run DetectSmfFormat first, because it
 * may drop a MacBinary head and change the size by which the later steps read.
 */
#include "music/midi/SmfFormat.h"

#include "music/common/ByteCodecs.h"
#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/SmfHeader.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>

namespace zep {

namespace {
// Puts a written image in place of the bytes.
int ReplaceBytes(const MidiData& song, std::span<uint8_t> bytes, int& size) {
    std::span<const uint8_t> image = song.Image();
    // Checked before the first byte is copied, so a song that does not fit leaves the target and
    // its size alone.
    if (image.size() > bytes.size()) {
        ShowMessage(kDataTooLarge);
        return 0;
    }
    std::copy(image.begin(), image.end(), bytes.begin());
    size = static_cast<int>(image.size());
    return 1;
}

// The song merged into one track and written into the format-0 song's image.
int MergeAndWrite(const MidiF1Data& tracks, MidiF0Data& song, MidiF0Data* readBack) {
    // Stops a song that could not be read into notes. The merge works on notes with durations; the
    // on/off form comes after it, for the writing.
    if (tracks.state != kTrackStateNotes)
        return 0;
    if (tracks.ToF0Data(song) == 0 || song.NotesToOnOff() == 0)
        return 0;
    return readBack != nullptr ? song.SerializeWithReadBack(*readBack) : song.Serialize();
}

int WriteAsFormat0(const MidiF1Data& tracks, std::span<uint8_t> bytes, int& size) {
    MidiF0Data song;
    if (MergeAndWrite(tracks, song, nullptr) == 0)
        return 0;
    return ReplaceBytes(song, bytes, size);
}
} // namespace

int DetectSmfFormat(std::span<uint8_t> bytes, int& size) {
    size = std::clamp(size, 0, static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)));
    std::span<const uint8_t> image = bytes.first(static_cast<size_t>(size));
    // The head is dropped only when no MIDI header stands at the start and one stands behind the
    // head.
    if (!ReadSmfHeader(image, 0) && ReadSmfHeader(image, kMacBinaryHeadSize))
        DropMacBinaryHeader(bytes, "MThd", size);
    // Read again from the start, since the drop changes both the bytes and the size.
    std::optional<SmfHeader> header = ReadSmfHeader(bytes.first(static_cast<size_t>(size)), 0);
    if (!header || (header->format != 0 && header->format != 1))
        return -1;
    return header->format;
}

int ConvertSmfFormat(std::span<uint8_t> bytes, int& size, int wanted) {
    OnceEachMessage once;
    if (wanted != 0 && wanted != 1) {
        ShowErrorCode(0);
        return 0;
    }
    if (DetectSmfFormat(bytes, size) == wanted)
        return 1;
    // Taken after the detection, which may have shortened the data.
    std::span<const uint8_t> image = bytes.first(static_cast<size_t>(size));
    if (wanted == 1) {
        MidiF0Data song = MidiF0Data::FromBytes(image);
        if (song.state != kTrackStateNotes)
            return 0;
        MidiF1Data split = MidiF1Data::FromF0Data(song);
        if (split.NotesToOnOff() == 0 || split.Serialize() == 0)
            return 0;
        return ReplaceBytes(split, bytes, size);
    }
    MidiF1Data tracks = MidiF1Data::FromBytes(image);
    return WriteAsFormat0(tracks, bytes, size);
}

int ConvertSmfBytesToFormat0(std::span<uint8_t> bytes, int& length) {
    OnceEachMessage once;
    int format = DetectSmfFormat(bytes, length);
    std::span<const uint8_t> image = bytes.first(static_cast<size_t>(length));
    // A result of -1 goes this way too and ends in a 0 unless the bytes still give a song in the
    // notes state.
    if (format != 0) {
        MidiF1Data tracks = MidiF1Data::FromBytes(image);
        return WriteAsFormat0(tracks, bytes, length);
    }
    // A format-0 image goes the way a format-0 file goes to a format-1 song: split by channel.
    MidiF0Data song = MidiF0Data::FromBytes(image);
    if (song.state != kTrackStateNotes)
        return 0;
    MidiF1Data tracks = MidiF1Data::FromF0Data(song);
    tracks.CheckMasterVolume();
    return WriteAsFormat0(tracks, bytes, length);
}

int ConvertFormat1ToFormat0(std::span<const uint8_t> image, std::vector<uint8_t>& format0,
                            MidiF0Data* readBack) {
    // Cleared first, so that a failure leaves it empty. The image must therefore not lie inside
    // this vector.
    format0.clear();
    MidiF0Data song;
    if (MergeAndWrite(MidiF1Data::FromBytes(image), song, readBack) == 0)
        return 0;
    std::span<const uint8_t> written = song.Image();
    format0.assign(written.begin(), written.end());
    return 1;
}

} // namespace zep
