/*
 * Builds the whole MA1 image in the constructor, on a copy of the track that each step changes
 * further. The header is written from the program and volume events before these are dropped; the
 * notes left are then transposed, fitted to the deltas the format has and appended as byte pairs.
 * Range codes, programs and drum flags are set by the early steps and read by the later ones, so
 * the order of calls matters. Trouble is reported by messages, and construction still runs to its
 * end.
 */
#include "convert/ma1/MA1Data.h"

#include "convert/mfi/MFiTrackEdits.h"

#include "music/common/ByteWriter.h"
#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kOctave = 12;
constexpr int kDrumBase = 22;
constexpr int kMelodyBase = 24;
constexpr int kLargestImage = 65536;
constexpr uint8_t kFixedAt66[] = {0x32, 0x10, 0x00};
constexpr uint8_t kTempoByte = 0x47;
constexpr int kZerosAt34 = 32;
constexpr int kZerosAt70 = 13;
// Octave 0 with pitch code 12 in bits 2 to 5. Ma1PitchCode does not give 12, so no note looks like
// a rest.
constexpr int kRestCode = 0x30;

// The largest delta of the list not above v.
int AllowedAtMost(int v) {
    // Relies on the list rising: 5 gives 4.
    int best = 0;
    for (int d : kMa1Deltas) {
        if (d <= v)
            best = d;
    }
    return best;
}

// The smallest delta of the list not below v, the longest above it.
int AllowedAtLeast(int v) {
    for (int d : kMa1Deltas) {
        if (d >= v)
            return d;
    }
    return kMa1LongestStep;
}

} // namespace

MA1Data::MA1Data(int resolution, const MobileTrackData& track) : working(track) {
    working.RemoveMetas(kMobileEndOfTrack);
    working.Rescale(resolution, kMa1Resolution);
    for (int c = 0; c < kMa1Channels; ++c) {
        int low = 127;
        int high = 0;
        working.NoteRange(c, low, high);
        // Taken before TransposeByProgram, so the code describes the notes as they came, not as
        // they are written.
        rangeCodes[c] = Ma1RangeCode(low);
    }
    WriteHeader();
    // The header has taken program and volume: what is left are the notes, each control's delta
    // passing to the event after it so that no note moves.
    for (int i = 0; i < working.EventCount(); ++i) {
        if (!IsMobileNote(working.Event(i)))
            working.Event(i).type = kEventDeleted;
    }
    working.RemoveDeleted();
    TransposeByProgram();
    PrepareTiming();
    WriteNotes();
    // After an overflow WriteNotes has set the size to 0 and shown this message itself, so it does
    // not appear twice.
    if (image.size > kLargestImage)
        ShowMessage(kMa1TooLarge);
    image.bytes[0] = static_cast<uint8_t>(image.size >> 8);
    image.bytes[1] = static_cast<uint8_t>(image.size);
}

bool MA1Data::IsDrum(int channel) const {
    return drums_[channel];
}

void MA1Data::ShowRangeOnce() {
    // Transposing and writing share this flag: one message for the conversion, however many notes
    // were moved.
    if (!rangeShown_)
        ShowMessage(kMa1RangeAdjusted);
    rangeShown_ = true;
}

void MA1Data::WriteHeader() {
    image.bytes.clear();
    ByteWriter out(image.bytes, 0, kFileImageCapacity);
    // Holds the place of the image size, which is known only after the notes; the constructor
    // fills it in, high byte first.
    out.u16be(0);
    for (int c = 0; c < kMa1Channels; ++c) {
        drums_[c] = working.IsDrumChannel(c) == 1;
        // A negative value falls to program 0, so the index into the voice and octave tables stays
        // in range.
        programs_[c] = std::clamp(working.FindMeta(c, kMobileProgramChange), 0, kMa1Programs - 1);
        const int volume = working.FindMeta(c, kMobileVolume);
        Ma1Voice voice{};
        if (drums_[c]) {
            ShowMessage(kMa1InternalError);
        } else {
            const Ma1OctavePairs& pairs = Ma1OctaveTable()[programs_[c]];
            auto available = [&](int r) {
                return pairs[2 * r] != kMa1NoOctave && pairs[2 * r + 1] != kMa1NoOctave;
            };
            int r = rangeCodes[c];
            if (!available(r)) {
                // No break, so the last range code with a pair wins: program 1 at code 3 takes
                // code 2.
                for (int k = 0; k < kMa1RangeCodes; ++k) {
                    if (available(k))
                        r = k;
                }
            }
            voice = Ma1VoiceTable()[programs_[c]];
            if (available(r)) {
                // The octave value goes into the top three bits of bytes 0 and 4, over what the
                // voice has there: the pair 6, 2 adds C0 and 40.
                voice[0] |= static_cast<uint8_t>(32 * pairs[2 * r]);
                voice[4] |= static_cast<uint8_t>(32 * pairs[2 * r + 1]);
            }
        }
        out.bytes(voice);
        out.bytes(Ma1VolumeCode(volume < 0 ? 127 : volume));
    }
    // The size and four 8-byte records end at 34, these zeros at 66, the fixed bytes at 69; the
    // tempo byte, 13 zeros and the timing byte make 84.
    for (int i = 0; i < kZerosAt34; ++i)
        out.u8(0);
    out.bytes(kFixedAt66);
    out.u8(kTempoByte);
    for (int i = 0; i < kZerosAt70; ++i)
        out.u8(0);
    // The timing byte before the first note.
    out.u8(0);
    image.size = static_cast<int>(image.bytes.size());
}

void MA1Data::TransposeByProgram() {
    for (int i = 0; i < working.EventCount(); ++i) {
        MidiEvent& note = working.Event(i);
        if (note.channel < 0 || note.channel >= kMa1Channels || IsDrum(note.channel))
            continue;
        const int moved = note.note + kOctave * Ma1OctaveShift(programs_[note.channel]);
        note.note = std::clamp(moved, 0, 127);
        if (note.note != moved)
            ShowRangeOnce();
    }
}

void MA1Data::PrepareTiming() {
    for (int i = 0; i < working.EventCount(); ++i)
        working.Event(i).duration = std::min(working.Event(i).duration, kMa1LongestStep);
    // Long rests become chains of 48-tick rests of the event's channel before it.
    SplitDeltasAbove(working, kMa1LongestStep, [](const MidiEvent& event) {
        MidiEvent rest = MidiEvent::CopyOf(event);
        // Duration 0 is what marks a rest from here on, both below and in WriteNotes.
        rest.duration = 0;
        return rest;
    });
    // What rounding down takes from one delta goes to the next, so errors do not pile up: 5 and 5
    // become 4 and 6.
    int carry = 0;
    for (int i = 0; i < working.EventCount(); ++i) {
        MidiEvent& event = working.Event(i);
        const int wanted = event.delta + carry;
        event.delta = AllowedAtMost(wanted);
        carry = wanted - event.delta;
    }
    if (working.EventCount() > 0) {
        MidiEvent& last = working.Event(working.EventCount() - 1);
        // Nothing follows this event to give a delta, and WriteNotes then uses the duration
        // instead, so it must be on the list: 13 becomes 16.
        last.duration = AllowedAtLeast(last.duration);
    }
    // A rest that the next event follows at once takes up no time. This has to come after the
    // rounding, which can turn a delta into 0.
    for (int i = 0; i + 1 < working.EventCount(); ++i) {
        if (working.Event(i).duration == 0 && working.Event(i + 1).delta == 0)
            working.Event(i).type = kEventDeleted;
    }
    working.RemoveDeleted();
    // A chord keeps its first note on each channel.
    std::array<bool, kMa1Channels> taken{};
    for (int i = 0; i < working.EventCount(); ++i) {
        MidiEvent& event = working.Event(i);
        if (i == 0 || event.delta != 0)
            taken.fill(false);
        if (event.channel < 0 || event.channel >= kMa1Channels)
            continue;
        // A note dropped here has delta 0, so removing it leaves the rounded deltas as they are.
        if (taken[event.channel])
            event.type = kEventDeleted;
        taken[event.channel] = true;
    }
    working.RemoveDeleted();
}

void MA1Data::WriteNotes() {
    ByteWriter out(image.bytes, image.bytes.size(), kFileImageCapacity);
    for (int i = 0; i < working.EventCount(); ++i) {
        const MidiEvent& note = working.Event(i);
        const int channel = note.channel & 3;
        const bool drum = note.channel >= 0 && note.channel < kMa1Channels && IsDrum(note.channel);
        int b = note.note - (drum ? kDrumBase : kMelodyBase + kOctave * rangeCodes[channel]);
        if (b < 0) {
            ShowRangeOnce();
            // Folds a note below the base up into the lowest octave with its pitch name kept: -1
            // becomes 11, -12 becomes 0 and -13 becomes 11.
            b = 11 - ((-b - 1) % kOctave);
        }
        uint8_t pitch = static_cast<uint8_t>(channel + kRestCode);
        if (note.duration != 0) {
            // A whole octave counts as the top of the octave below, with pitch code 15: b = 24 is
            // octave 1, b = 25 is octave 2 with semitone 1.
            const int octave = std::clamp(b / kOctave - (b % kOctave == 0 ? 1 : 0), 1, 3);
            pitch = static_cast<uint8_t>(octave << 6 | Ma1PitchCode(b % kOctave) << 2 | channel);
        }
        const int f = i + 1 < working.EventCount() ? working.Event(i + 1).delta : note.duration;
        int code = 0;
        int flag = 0;
        if (!Ma1DeltaCode(f, code, flag))
            ShowMessage(kMa1InternalError);
        if (note.duration == 0)
            flag = 0;
        out.u8(pitch);
        // Length class in bits 0 to 2, delta code in bits 3 to 6, flag in bit 7: 24 ticks followed
        // after 24 give 1 + 8 * (13 + 16) = E9.
        out.u8(static_cast<uint8_t>(Ma1LengthClass(note.duration, f) + 8 * (code + 16 * flag)));
    }
    // Past the image the song would lose its end: no file rather than part of one.
    if (out.overflowed()) {
        ShowMessage(kMa1TooLarge);
        // Image() takes its length from size, so it is now empty although the bytes are still
        // held.
        image.size = 0;
        return;
    }
    image.size = static_cast<int>(image.bytes.size());
}

} // namespace zep
