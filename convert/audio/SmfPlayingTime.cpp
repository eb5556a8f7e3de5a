/*
 * Works out how long a Standard MIDI File plays in two passes. Each MTrk chunk is scanned for its
 * end tick and its tempo changes; then the changes of the tracks are put in tick order and the
 * stretches between them are summed into seconds. The scan deals in ticks alone, and the header's
 * division gives them a length only in the second pass. ByteReader keeps a failed state, which is
 * tested once an event has been read, not byte by byte.
 */
#include "convert/audio/SmfPlayingTime.h"

#include "music/common/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace zep {

namespace {

constexpr uint32_t kDefaultTempo = 500000; // microseconds a quarter note

struct TempoChange {
    uint64_t tick;
    uint32_t tempo;
};

bool IsId(std::span<const uint8_t, 4> id, const char (&name)[5]) {
    return std::memcmp(id.data(), name, 4) == 0;
}

// The tick at which the track ends; its tempo changes go to the list.
uint64_t ScanTrack(ByteReader track, std::vector<TempoChange>& tempos) {
    uint64_t tick = 0;
    // Trails tick by one event: the delta before an event that breaks off is in tick already but
    // must not count.
    uint64_t lastWhole = 0;
    uint8_t status = 0;
    while (track.remaining() > 0) {
        tick += track.vlq();
        uint8_t first = track.u8();
        if (first & 0x80) {
            status = first;
        } else if (status == 0) {
            break; // data bytes with no status before them
        }
        const bool running = (first & 0x80) == 0;
        if (status == 0xFF) {
            const uint8_t type = track.u8();
            ByteReader data = track.Chunk(track.vlq());
            if (track.failed())
                break;
            if (type == 0x2F)
                return tick;
            if (type == 0x51 && data.size() == 3)
                tempos.push_back({tick, static_cast<uint32_t>(data.u8()) << 16 |
                                            static_cast<uint32_t>(data.u8()) << 8 | data.u8()});
            // Meta and SysEx events end running status, so a data byte straight after one stops
            // the scan.
            status = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            track.skip(track.vlq());
            status = 0;
        } else if (status >= 0xF0) {
            track.skip(status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0);
            status = 0;
        } else {
            // Cn and Dn carry one data byte, the other channel messages two. Under running status
            // the first was already read: after 90 3C 40, the event 3E 40 has only its 40 left to
            // skip.
            const size_t length = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            track.skip(running ? length - 1 : length);
        }
        if (track.failed())
            break;
        lastWhole = tick;
    }
    return lastWhole;
}

} // namespace

std::optional<double> SmfPlayingSeconds(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    uint8_t id[4]{};
    if (!in.bytes(id) || !IsId(id, "MThd"))
        return std::nullopt;
    ByteReader header = in.Chunk(in.u32be());
    header.u16be(); // format
    const uint16_t trackCount = header.u16be();
    const uint16_t division = header.u16be();
    if (header.failed())
        return std::nullopt;
    // SMPTE timing counts frames of the second, and ticks of the frame.
    double secondsPerTick = 0; // with a tempo of one second a quarter note
    if (division & 0x8000) {
        // The high byte is the negative frame rate: division E7 28 is 25 frames of 40 ticks, so a
        // tick lasts 1 ms.
        const int framesPerSecond = -static_cast<int8_t>(division >> 8);
        const int ticksPerFrame = division & 0xFF;
        if (framesPerSecond > 0 && ticksPerFrame > 0)
            secondsPerTick = 1.0 / (framesPerSecond * ticksPerFrame);
    } else if (division > 0) {
        secondsPerTick = 1.0 / division;
    }
    std::vector<TempoChange> tempos;
    uint64_t end = 0;
    // A chunk head takes 8 bytes. Chunks of other kinds are passed over and do not count towards
    // trackCount.
    for (int found = 0; found < trackCount && in.remaining() >= 8;) {
        in.bytes(id);
        ByteReader chunk = in.Chunk(in.u32be());
        if (!IsId(id, "MTrk"))
            continue;
        ++found;
        end = std::max(end, ScanTrack(chunk, tempos));
    }
    // Tested before the missing tick length, so a file without any ticks lasts 0 seconds even with
    // division 0.
    if (end == 0)
        return 0.0;
    if (secondsPerTick == 0)
        return std::numeric_limits<double>::infinity();
    if (division & 0x8000)
        return static_cast<double>(end) * secondsPerTick;
    // Stable, so that of several changes on one tick the last one read stays in force; those
    // before it span no ticks.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double seconds = 0;
    uint64_t tick = 0;
    uint32_t tempo = kDefaultTempo;
    for (const TempoChange& change : tempos) {
        if (change.tick >= end)
            break;
        // With division 480, 960 ticks at 500,000 microseconds a quarter note add 1 second.
        seconds += static_cast<double>(change.tick - tick) * tempo * 1e-6 * secondsPerTick;
        tick = change.tick;
        tempo = change.tempo;
    }
    return seconds + static_cast<double>(end - tick) * tempo * 1e-6 * secondsPerTick;
}

} // namespace zep
