/*
 * Encodes the event list of a single-track sequence into bytes and measures how many bytes a
 * second a phone would have to take in. MeasureSmafTransferRate sends each event through Writer,
 * which puts out a time and then the event, and it returns the finished body along with the rates
 * and the start and stop offsets. ThinSmafSequence removes notes from crowded moments so that the
 * next measurement comes out lower. The coding depends on the last velocity of each channel, so a
 * body can only be encoded from the beginning.
 */
#include "convert/smaf/SmafSingleTrackSequence.h"

#include "convert/smaf/SmafChunkData.h"
#include "convert/smaf/SmafMessages.h"
#include "music/common/ByteWriter.h"

#include <algorithm>

namespace zep {

namespace {

// The decoder starts from the same 64. If the two differed, notes in the short form would come
// back with the wrong velocity.
constexpr int kDefaultVelocity = 64;
constexpr uint8_t kNothing[] = {0xFF, 0x00};
constexpr uint8_t kEndOfData[] = {0x00, 0xFF, 0x2F, 0x00};

// Both references belong to the caller and must outlive the writer; encoding a note changes the
// caller's velocities.
class Writer {
public:
    Writer(ByteWriter& out, std::array<int, kSmafSingleTrackChannels>& last) : out_(out), last_(last) {}

    // One or two bytes.
    size_t Time(int value) {
        // Two bytes hold 14 bits with the high part first: 300 becomes 0x82 0x2C, which reads back
        // as 2 * 128 + 44. A longer value is cut here, which matters for note durations; long
        // deltas are split by the caller.
        const int v = std::clamp(value, 0, kSmafSingleLongestTime);
        if (v < 0x80) {
            out_.u8(static_cast<uint8_t>(v));
            return 1;
        }
        out_.u8(static_cast<uint8_t>(0x80 | v >> 7));
        out_.u8(static_cast<uint8_t>(v & 0x7F));
        return 2;
    }

    size_t Event(const MidiEvent& event) {
        const size_t before = out_.position();
        const int ch = event.channel & 0x0F;
        if (IsMobileNote(event)) {
            const int velocity = std::clamp(event.velocity, 0, 127);
            // A note with its channel's last velocity leaves that byte out. On channel 2 a first
            // note of velocity 64 starts with 0x82 and its key; one of 100 then starts with 0x92,
            // its key and 100, and 100 becomes the new last value.
            if (velocity == last_[ch]) {
                Bytes({static_cast<uint8_t>(0x80 | ch), Seven(event.note)});
            } else {
                Bytes({static_cast<uint8_t>(0x90 | ch), Seven(event.note), static_cast<uint8_t>(velocity)});
                last_[ch] = velocity;
            }
            Time(event.duration);
        } else if (event.type == kEventSysEx && event.dataLength > 0) {
            std::vector<uint8_t> room;
            out_.bytes(event.data.First(std::min<size_t>(event.dataLength, event.data.size()), room));
        } else if (event.type == kEventDeleted) {
            // The delta is already written, so an event must follow it even when the note is gone.
            out_.bytes(kNothing);
        } else if (event.type == kEventMeta) {
            Meta(event, ch);
        } else {
            Unknown();
        }
        return out_.position() - before;
    }

private:
    // Data bytes have seven bits; a value above 127 would set the top bit.
    static uint8_t Seven(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 127)); }
    void Bytes(std::initializer_list<uint8_t> bytes) { out_.bytes(std::span(bytes.begin(), bytes.size())); }
    void Control(int ch, int controller, int value) {
        Bytes({static_cast<uint8_t>(0xB0 | ch), static_cast<uint8_t>(controller), Seven(value)});
    }
    // A code of no coding keeps its time with a nothing event.
    void Unknown() {
        ShowSmafChunkMessage(kSmafChunkFault);
        out_.bytes(kNothing);
    }

    void Meta(const MidiEvent& event, int ch) {
        switch (event.subType) {
        case kMobileProgramChange:
            if (ch == 9)
                ShowSmafChunkMessage(kSmafChunkFault);
            Bytes({static_cast<uint8_t>(0xC0 | ch), Seven(event.value)});
            break;
        case kMobileVolume:
            Control(ch, 7, event.value);
            break;
        case kMobilePan:
            Control(ch, 10, event.value);
            break;
        case kMobileFormatCode53:
            Control(ch, 11, event.value);
            break;
        case kMobilePitchBend:
            // The low seven bits of the bend are kept in note and the high seven in value, so the
            // centre is note 0 and value 64.
            Bytes({static_cast<uint8_t>(0xE0 | ch), Seven(event.note), Seven(event.value)});
            break;
        case kMobileLoopMarker:
        case kMobileMasterVolumeSysEx:
        case kMobileFormatCode54:
            out_.bytes(kNothing);
            break;
        default:
            Unknown();
            break;
        }
    }

    ByteWriter& out_;
    std::array<int, kSmafSingleTrackChannels>& last_;
};

} // namespace

SmafTransferRate MeasureSmafTransferRate(SmafSingleTrackSequence& sequence, int unitsPerSecond) {
    const int u = std::max(unitsPerSecond, 1);
    // Each measurement starts afresh like the decoder does, so velocities left from an earlier
    // round must not carry over.
    sequence.lastVelocities.fill(kDefaultVelocity);
    SmafTransferRate rate;
    ByteWriter out(rate.body, 0, kSmafChunkBodyLimit);
    Writer writer(out, sequence.lastVelocities);
    bool started = false;
    int64_t windowBytes = 0;
    int64_t totalBytes = 0;
    int64_t windowTime = 0;
    int64_t totalTime = 0;
    int64_t maximum = 0;
    for (int i = 0; i < sequence.track.EventCount(); ++i) {
        const MidiEvent& event = sequence.track.Event(i);
        if (!started && IsMobileNote(event)) {
            // The offset lies before the note's delta, not at its status byte.
            rate.startPoint = static_cast<uint32_t>(out.position());
            started = true;
        }
        // A delta beyond the two-byte form goes ahead in nothing events, so no time is lost.
        int64_t delta = std::max(event.delta, 0);
        size_t bytes = 0;
        while (delta > kSmafSingleLongestTime) {
            bytes += writer.Time(kSmafSingleLongestTime);
            out.bytes(kNothing);
            bytes += sizeof kNothing;
            delta -= kSmafSingleLongestTime;
        }
        bytes += writer.Time(static_cast<int>(delta));
        bytes += writer.Event(event);
        windowBytes += static_cast<int64_t>(bytes);
        totalBytes += static_cast<int64_t>(bytes);
        windowTime += std::max(event.delta, 0);
        totalTime += std::max(event.delta, 0);
        // The event that crosses the second still counts in the window it closes, and the next
        // window starts at 0. With 200 units a second, deltas of 0, 120 and 100 close one window
        // at 220. Bytes after the last full window do not enter the maximum.
        if (windowTime >= u) {
            maximum = std::max(maximum, windowBytes);
            windowBytes = 0;
            windowTime = 0;
        }
    }
    // Shorter than a second: the bytes are the rate.
    const int64_t seconds = totalTime / u;
    rate.average =
        static_cast<int>(std::min<int64_t>(seconds == 0 ? totalBytes : totalBytes / seconds, INT32_MAX));
    rate.maximum = static_cast<int>(std::min<int64_t>(maximum, INT32_MAX));
    out.u8(0x00);
    out.bytes(kNothing);
    // The stop point lies behind the closing nothing event and before the four end bytes. None of
    // these closing bytes count in the rates.
    rate.stopPoint = static_cast<uint32_t>(out.position());
    out.bytes(kEndOfData);
    rate.overflowed = out.overflowed();
    return rate;
}

// A group is an event with a delta and the events with delta 0 behind it, so its notes start
// together. Events before the first delta are left alone. Notes on the spared channels count
// towards the limit but are not deleted, so a group can stay above it.
void ThinSmafSequence(MobileTrackData& track, int limit) {
    auto spared = [](int channel) {
        return channel == 1 || channel == 3 || channel == 9 || channel == 14 || channel == 15;
    };
    int first = 0;
    while (first < track.EventCount() && track.Event(first).delta == 0)
        ++first;
    while (first < track.EventCount()) {
        int end = first + 1;
        while (end < track.EventCount() && track.Event(end).delta == 0)
            ++end;
        if (end >= track.EventCount())
            break; // the last group stays whole
        int notes = 0;
        for (int i = first; i < end; ++i)
            notes += IsMobileNote(track.Event(i)) ? 1 : 0;
        if (notes > limit) {
            int deleted = 0;
            for (int i = first; i < end; ++i) {
                MidiEvent& event = track.Event(i);
                if (IsMobileNote(event) && !spared(event.channel) && deleted <= notes - limit) {
                    // Only marked here, so that first and end stay valid indices; the removal
                    // comes after the loop.
                    event.type = kEventDeleted;
                    ++deleted;
                }
            }
        }
        first = end;
    }
    track.RemoveDeleted();
}

int IsSingleTrackSmaf(std::span<const uint8_t> bytes) {
    // Written as i + 4 < size so that a short input cannot wrap below zero; fewer than five bytes
    // give 0. The tag is looked for at every offset without following chunk sizes.
    for (size_t i = 0; i + 4 < bytes.size(); ++i) {
        if (bytes[i] == 'M' && bytes[i + 1] == 'T' && bytes[i + 2] == 'R' && bytes[i + 3] == 5)
            return 1;
    }
    return 0;
}

} // namespace zep
