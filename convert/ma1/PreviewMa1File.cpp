/*
 * Turns the bytes of an MA1 file into one event list, makes a song of it and plays that song from
 * the caller's slot. Tempo, programs and volumes go in at time 0, before the notes. After them the
 * file is walked as alternating timing and pitch bytes up to the length it states. The program
 * guessed for a channel also decides the octave of its notes, so the voices have to be looked up
 * before the first note.
 */
#include "convert/ma1/PreviewMa1File.h"

#include "convert/ma1/MA1Data.h"
#include "music/common/ByteReader.h"
#include "music/common/DataBuffer.h"
#include "music/common/NumberHelpers.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kFirstTimingByte = 83;
constexpr int kDefaultBpm = 120;
constexpr int kTempoDividend = 2100;
constexpr int kPreviewBase = 48;
constexpr int kPreviewVelocity = 64;

// Compares only bytes 1, 2, 3 and 5 of the voice record with the table. The first row that agrees
// wins, and a voice without a match plays as program 0.
int ProgramOfVoice(std::span<const uint8_t> bytes, int channel) {
    ByteReader in(bytes);
    // The two bytes passed over are the length field at the front of the file.
    in.seek(2 + kMa1VoiceRecordSize * channel);
    Ma1Voice voice{};
    in.bytes(voice);
    const auto& table = Ma1VoiceTable();
    for (int p = 0; p < kMa1Programs; ++p) {
        if (table[p][1] == voice[1] && table[p][2] == voice[2] && table[p][3] == voice[3] &&
            table[p][5] == voice[5])
            return p;
    }
    return 0;
}

int VolumeOfCode(uint8_t code) {
    if (code == 0x8C)
        return 109;
    if (code == 0x8F)
        return 0;
    if (code < 0x8C)
        return 127;
    return 65;
}

} // namespace

// Bits 6-7 choose the octave and bits 2-5 the semitone code, so 0x44 gives 48 + 12 plus the
// semitone of code 1.
int Ma1PreviewNote(int pitchByte, int program) {
    int note = kPreviewBase + 12 * (pitchByte >> 6 & 3) + Ma1SemitoneOfPitchCode(pitchByte >> 2 & 15);
    if ((program >= 32 && program <= 39) || program == 42 || program == 43)
        note -= 24;
    // A note below 0 is folded into the lowest octave with its pitch class kept: -5 becomes 7.
    return note < 0 ? (note % 12 + 12) % 12 : note;
}

MobileData DecodeMa1File(std::span<const uint8_t> bytes) {
    auto at = [&](size_t offset) -> int { return offset < bytes.size() ? bytes[offset] : 0; };
    std::array<int, kMa1Channels> programs{};
    const int tempoByte = at(kMa1TempoOffset);
    // The division comes first and drops its remainder: byte 70 gives 30 * 4 = 120, byte 80 gives
    // 26 * 4 = 104.
    const int tempo = TempoFromBpm(tempoByte == 0 ? kDefaultBpm : kTempoDividend / tempoByte * 4);
    MobileTrackData track;
    track.AppendMeta(0, kNoChannel, kMobileTempo, tempo);
    for (int c = 0; c < kMa1Channels; ++c) {
        programs[c] = ProgramOfVoice(bytes, c);
        track.AppendMeta(0, c, kMobileProgramChange, programs[c]);
        track.AppendMeta(
            0, c, kMobileVolume,
            VolumeOfCode(static_cast<uint8_t>(at(kMa1VoiceRecordSize + kMa1VoiceRecordSize * c))));
    }
    // What the file says it holds, never more than was read.
    const size_t length = std::min<size_t>(bytes.size(), static_cast<size_t>(at(0) << 8 | at(1)));
    for (size_t pos = kFirstTimingByte; pos + 1 < length; pos += 2) {
        const int before = at(pos);
        const int pitch = at(pos + 1);
        // A timing byte serves two events. Its upper five bits are the delta of the pitch after
        // it, and together with the lower three they give the length of the note before it. 0x2B
        // is code 5, class 3. The last note has no byte after it and uses its own.
        const int after = pos + 2 < length ? at(pos + 2) : before;
        const int delta = Ma1DeltaOfCode(before >> 3);
        const int channel = pitch & 3;
        const int code = pitch >> 2 & 15;
        if (code == kMa1RestPitchCode) {
            // A rest still passes on its delta, or the notes after it would come too early.
            track.AppendBlank(delta);
            continue;
        }
        track.AppendNote(delta, channel, Ma1PreviewNote(pitch, programs[channel]),
                         Ma1LengthOfClass(after >> 3, after & 7), kPreviewVelocity);
    }
    MobileData song = MobileData::FromEventList(track);
    song.resolution = kMa1Resolution;
    song.tempo = tempo;
    song.timeSignature = 0;
    return song;
}

int PreviewMa1File(const std::string& path, MobileData& slot, PlaybackEndCallback onFinished) {
    DataBuffer file;
    if (file.Load(path) == 0)
        return -1;
    slot = DecodeMa1File(std::span<const uint8_t>(file.bytes.data(), static_cast<size_t>(file.size)));
    // The song is kept in the slot whether or not the output opened.
    return slot.Listen(std::move(onFinished)) == 1 ? 1 : 0;
}

} // namespace zep
