/*
 * Turns prepared events into the bytes of one track chunk. Encode walks the events, writes a
 * one-byte delta before each and takes the bytes after it from EncodeBody, then closes the chunk
 * and fills in its length. It relies on Prepare having run: deltas are cut to a byte, and an event
 * without a coding would leave a delta with nothing behind it.
 */
#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiTempo.h"
#include "convert/mfm/MFMNoteCoding.h"
#include "convert/mfm/MFMTrack.h"
#include "music/common/ByteWriter.h"
#include "music/common/FileHelpers.h"
#include "music/common/NumberHelpers.h"

#include <algorithm>

namespace zep {

namespace {

constexpr uint8_t kTrackMagic[] = {'t', 'r', 'a', 'c'};
constexpr uint8_t kEndOfTrack[] = {0xFF, 0xB1, 0x00};
constexpr int kBendCode = 63;
constexpr int kLongestEndDelta = 254;
// The beats per minute a tempo byte holds: 20 + 0..255.
constexpr int kSlowestBpm = 20;
constexpr int kFastestBpm = 275;

// The 0xFF in front tells a control from a note or bend when the track is read.
void Control(std::vector<uint8_t>& body, int status, int data) {
    body.insert(body.end(), {0xFF, static_cast<uint8_t>(status), static_cast<uint8_t>(data & 0xFF)});
}

int Seven(int value) {
    return std::clamp(value, 0, 127);
}

// Tempos outside what the byte holds are held at its ends before the beats are worked out, so that
// no tempo is too short to divide by.
int TempoByte(int microseconds) {
    const int fastest = kMicrosecondsPerMinute / kFastestBpm;
    const int slowest = kMicrosecondsPerMinute / kSlowestBpm;
    const int bpm = BpmFromTempo(std::clamp(microseconds, fastest, slowest));
    return std::clamp(bpm, kSlowestBpm, kFastestBpm) - kSlowestBpm;
}

} // namespace

void MFMTrack::EncodeBody(const MidiEvent& event, std::vector<uint8_t>& body) const {
    // The channel sits in the top two bits of a byte, leaving six bits for the code or value.
    const int c = (event.channel & 3) * 64;
    if (IsMobileNote(event)) {
        // The plain key is the default; only melody channels have it replaced by a code and
        // octave.
        MFiNoteCode code{event.note, 0};
        if (!IsDrum(event.channel))
            MFMMelodyNoteCode(event.note, code);
        if (trackIndex == kMFMDrumTrack && event.channel == kMFMDrumLocalChannel)
            code.octave = kMFMDrumChannelOctave;
        body.push_back(static_cast<uint8_t>(c + code.code));
        body.push_back(static_cast<uint8_t>(std::clamp(event.duration, 0, kMFiMaxDelta)));
        // Six bits of velocity above two bits of octave, so the lowest velocity bit is lost.
        // Velocity 101 becomes 50 * 4 = 200 plus the octave and reads back as 100.
        body.push_back(static_cast<uint8_t>(Seven(event.velocity) / 2 * 4 + code.octave));
        return;
    }
    switch (event.subType) {
    case kMobilePitchBend:
        body.insert(body.end(),
                    {static_cast<uint8_t>(c + kBendCode), static_cast<uint8_t>(Seven(event.value) / 2),
                     static_cast<uint8_t>(event.note & 0xFF)});
        break;
    case kMobileProgramChange:
        // A program needs seven bits and only six are free, so it takes two controls. Program 100
        // on channel 1 writes 64 + 1 = 65 and then 64 + 36 = 100.
        Control(body, 0xD1, c + Seven(event.value) / 64);
        // The delta of the second control, which follows at the same tick.
        body.push_back(0x00);
        Control(body, 0xD2, c + Seven(event.value) % 64);
        break;
    case kMobileVolume:
        Control(body, 0xD3, c + Seven(event.value) / 2);
        break;
    case kMobilePan:
        Control(body, 0xD4, c + Seven(event.value) / 2);
        break;
    case kMobileTempo:
        Control(body, 0xBF, TempoByte(event.value));
        break;
    case kMFMLongDelta:
        Control(body, 0xB0, event.value);
        break;
    case kMFMCode81:
        Control(body, 0xD6, event.value);
        break;
    case kMFMCode82:
        Control(body, 0xD5, event.value);
        break;
    default:
        break;
    }
}

int MFMTrack::Encode() {
    image_.clear();
    ByteWriter out(image_, 0, kFileImageCapacity);
    out.bytes(kTrackMagic);
    // Holds the place of the length, which is known only after the events are written.
    out.u32be(0);
    int64_t time = 0;
    int64_t lastEnd = 0;
    std::vector<uint8_t> body;
    for (int i = 0; i < events.EventCount(); ++i) {
        const MidiEvent& event = events.Event(i);
        time += event.delta;
        // The longest-sounding note need not be the last one, so the greatest end is kept.
        if (IsMobileNote(event))
            lastEnd = std::max(lastEnd, time + event.duration);
        body.clear();
        EncodeBody(event, body);
        out.u8(static_cast<uint8_t>(event.delta & 0xFF));
        out.bytes(body);
    }
    // The end mark waits until the last note has faded, as far as its delta allows. With the last
    // event at tick 96 and a note ending at 156 it is 60; a gap of 400 is held at 254.
    out.u8(static_cast<uint8_t>(std::clamp<int64_t>(lastEnd - time, 0, kLongestEndDelta)));
    out.bytes(kEndOfTrack);
    overflowed_ = out.overflowed();
    length = static_cast<int>(image_.size());
    // The stored length leaves out the magic and the length field itself, and is put in with the
    // highest byte first.
    const uint32_t field = static_cast<uint32_t>(length - kMFMTrackHeaderSize);
    for (int k = 0; k < 4; ++k)
        image_[4 + k] = static_cast<uint8_t>(field >> (24 - 8 * k));
    return length;
}

} // namespace zep
