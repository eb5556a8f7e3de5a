/*
 * Turns a track's event list into a chunk: a four-byte magic, a big-endian size, then for each
 * event a delta byte followed by a note or an FF control. Encode builds every event in scratch
 * vectors through EncodeBody, or through EncodePmd for the PMD 16-voice model, and writes an empty
 * control where a coder returns false. For two models the event list itself is edited before
 * coding starts, so event indexes taken earlier may no longer fit. The model decides how many
 * bytes a note has, how drums are announced and which controls are sent or blanked.
 */
#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiNoteCoding.h"
#include "convert/mfi/MFiTempo.h"
#include "convert/mfi/MFiTrack.h"
#include "convert/mfi/MFiTrackEdits.h"
#include "convert/mfi/N502iVoiceTable.h"
#include "music/common/ByteWriter.h"
#include "music/common/FileHelpers.h"

#include <algorithm>

namespace zep {

namespace {

constexpr size_t kMaxBody = 4096;
// A complete event with delta 0, so it adds no time after the last coded event.
constexpr uint8_t kEndOfTrack[] = {0x00, 0xFF, 0xDF, 0x00};
constexpr int kMaxDrumCode = 63;

// The data byte is cut to its low eight bits, so callers must keep channel bits and value together
// within 0..255. Volume 100 on local channel 2, for example, is 128 + 50 = 178.
void Control(std::vector<uint8_t>& body, int status, int data) {
    body.insert(body.end(), {0xFF, static_cast<uint8_t>(status), static_cast<uint8_t>(data & 0xFF)});
}

void Empty(std::vector<uint8_t>& body) {
    Control(body, 0xDE, 0x00);
}

int Seven(int value) {
    return std::clamp(value, 0, 127);
}

// A program as the bank bit (status E1, or E1 + 2 for code 74) and the program within the bank.
void Program(std::vector<uint8_t>& body, int c, int value, int bankBase) {
    // Program 70 on local channel 1 with base 2 gives E1 with 64 + 2 + 1 = 67, then E0 with 64 + 6
    // = 70.
    int program = Seven(value);
    Control(body, 0xE1, c + bankBase + program / 64);
    // The two controls are separate events in the stream, so the second needs a delta of its own.
    body.push_back(0x00);
    Control(body, 0xE0, c + program % 64);
}

void Note(std::vector<uint8_t>& body, int channel, const MFiNoteCode& code, const MidiEvent& event,
          bool third) {
    // The top two bits hold the channel within the track and the low six the code: channel 6 with
    // code 5 gives 2 * 64 + 5 = 133.
    body.push_back(static_cast<uint8_t>((channel & 3) * 64 + code.code));
    body.push_back(static_cast<uint8_t>(std::clamp(event.duration, 0, kMFiMaxDelta)));
    // Velocity gives up its lowest bit to make room for the two octave bits. Velocity 101 becomes
    // 50 * 4 = 200 plus the octave code, and Parse reads it back as 100.
    if (third)
        body.push_back(static_cast<uint8_t>(Seven(event.velocity) / 2 * 4 + code.octave));
}

void Bytes(std::vector<uint8_t>& body, const MidiEvent& event) {
    // The stated length is held to the buffer's real size, so a wrong dataLength can't read past
    // the end.
    int n = std::clamp(event.dataLength, 0, static_cast<int>(event.data.size()));
    body.insert(body.end(), event.data.begin(), event.data.begin() + n);
}

} // namespace

int MFiTrack::Encode() {
    // Both steps change the event list, so they must come before the loop below starts counting
    // events.
    if (model == kMFiPmd16Voice)
        PrepareForPmd();
    else if (model == kMFiN502i)
        InsertN502iVoiceExclusive();
    image_.assign(kFileImageCapacity, 0);
    // The end marker always has its room.
    ByteWriter out(std::span<uint8_t>(image_).first(image_.size() - sizeof kEndOfTrack));
    out.bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kMFiTrackMagic), 4));
    // A placeholder: the size is known only after the last event and is patched in at offset 4.
    out.u32be(0);
    // Until an E5 control says otherwise, parts 0 to 3 stand for channels 0 to 3.
    // PmdEventReader::Read starts from the same assignment, so the two must change together.
    pmdParts_ = {0, 1, 2, 3};
    overflowed_ = false;
    std::vector<uint8_t> prefix;
    std::vector<uint8_t> body;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < events.EventCount() && !out.overflowed(); ++i) {
        const MidiEvent& event = events.Event(i);
        if (event.delta < 0 || event.delta > kMFiMaxDelta)
            notices_->Track(kMFiTrackError);
        prefix.clear();
        body.clear();
        // A coder may leave half-built bytes in body when it returns false, which is why the body
        // is cleared before the empty control goes in.
        bool coded = model == kMFiPmd16Voice ? EncodePmd(event, prefix, body) : EncodeBody(event, body);
        if (coded && body.size() > kMaxBody) {
            notices_->Track(kMFiTrackSizeOver);
            coded = false;
        }
        if (!coded) {
            // The event is dropped, its delta kept, so that the chunk stays readable.
            body.clear();
            Empty(body);
        }
        bytes.clear();
        bytes.push_back(static_cast<uint8_t>(event.delta & 0xFF));
        // The prefix is sent even if the body was refused, because EncodePmd has already recorded
        // the new assignment in pmdParts_. It takes the event's delta, and the body follows at
        // delta 0.
        if (!prefix.empty()) {
            bytes.insert(bytes.end(), prefix.begin(), prefix.end());
            bytes.push_back(0x00);
        }
        bytes.insert(bytes.end(), body.begin(), body.end());
        // Setting the flag doesn't leave the loop; the loop's own test of the writer does.
        if (!out.bytes(bytes)) {
            notices_->Track(kMFiTrackSizeOver);
            overflowed_ = true;
        }
    }
    size_t end = out.position();
    // The marker is copied straight into the image, as the writer's span stops short of these four
    // bytes.
    std::copy(std::begin(kEndOfTrack), std::end(kEndOfTrack), image_.begin() + static_cast<ptrdiff_t>(end));
    length = static_cast<int>(end + sizeof kEndOfTrack);
    ByteWriter size(std::span<uint8_t>(image_).subspan(4, 4));
    // The stored size leaves out the header but counts the end marker.
    size.u32be(static_cast<uint32_t>(length - kMFiTrackHeaderSize));
    image_.resize(static_cast<size_t>(length));
    return length;
}

// Returns false for an event it can't code, after reporting it. A deleted event still yields an
// empty control, so its delta keeps later events in time.
bool MFiTrack::EncodeBody(const MidiEvent& event, std::vector<uint8_t>& body) {
    switch (event.type) {
    case kEventDeleted:
        Empty(body);
        return true;
    case kEventNote:
        return EncodeMFiNote(event, body);
    case kEventMeta:
        return EncodeControl(event, body);
    default:
        notices_->Track(kMFiTrackBadEventType);
        return false;
    }
}

// The channel's kind picks the coding, so channelKinds must be set before encoding. An unset kind,
// or a channel out of range, refuses the note.
bool MFiTrack::EncodeMFiNote(const MidiEvent& event, std::vector<uint8_t>& body) {
    const bool third = !HasTwoByteNotes(model);
    const int kindOfChannel = event.channel >= 0 && event.channel < kMFiChannels ? channelKinds[event.channel]
                                                                                 : kMobileChannelUnset;
    MFiNoteCode code;
    if (kindOfChannel == kMobileChannelMelody) {
        // A melody note out of range is still written with whatever code came back, and the
        // message is shown once, not for every note.
        if (!MelodyNoteCode(event.note, code) && notices_->TakeOnce(MFiNotices::OctaveRange))
            notices_->Show(kMFiOctaveOutOfRange);
    } else if (kindOfChannel != kMobileChannelDrum) {
        notices_->Track(kMFiTrackError);
        return false;
    } else if (HasTwoByteNotes(model)) {
        notices_->Track(kMFiTrackBadDrum);
        return false;
    } else if (model == kMFiPmdFourTracks) {
        if (!Drum255NoteCode(event.note, code)) {
            notices_->Track(kMFiTrackError);
            return false;
        }
    } else {
        code.code = event.note - kMFiDrumBase;
        // Six bits hold the code; a note outside them would spill into the channel bits.
        if (code.code < 0 || code.code > kMaxDrumCode) {
            notices_->Track(kMFiTrackError);
            return false;
        }
    }
    Note(body, event.channel, code, event, third);
    return true;
}

bool MFiTrack::EncodeControl(const MidiEvent& event, std::vector<uint8_t>& body) {
    const bool channelled = event.channel >= 0 && event.channel < kMFiChannels;
    // The channel within the track moves to the top two bits: channel 6 gives 2 * 64 = 128. An
    // event without a channel uses 0.
    const int c = channelled ? (event.channel & 3) * 64 : 0;
    const int value = event.value;
    switch (event.subType) {
    case kMobileProgramChange:
        if (model == kMFiPmdFourTracks && IsDrum(event.channel))
            Empty(body);
        else
            Program(body, c, value, 2);
        return true;
    // Base 4 makes the E1 data 4 or 5 instead of 2 or 3. The low bit remains the bank, and that is
    // all Parse takes from it.
    case kMFiProgram74:
        Program(body, c, value, 4);
        return true;
    case kMobileKindMark:
        // This model announces drums with E5 and the drum channel's number; a melody mark needs no
        // bytes beyond the empty control.
        if (model == kMFiPmdFourTracks) {
            if (value == 1)
                Control(body, 0xE5, c + kDrumChannel);
            else
                Empty(body);
            return true;
        }
        if (HasTwoByteNotes(model)) {
            if (value == 1) {
                notices_->Track(kMFiTrackInternal);
                return false;
            }
            Empty(body);
            return true;
        }
        if (!channelled) {
            notices_->Track(kMFiTrackInternal);
            return false;
        }
        // Unlike the other channel controls, this one carries the channel number across all
        // tracks: channel 9 as drum gives 9 * 8 + 1 = 73.
        Control(body, 0xBA, event.channel * 8 + (value == 1 ? 1 : 0));
        return true;
    case kMobileVolume:
        Control(body, 0xE2, c + Seven(value) / 2);
        return true;
    case kMobilePan:
        if (model == kMFiDocomo32Voice || model == kMFiDocomo32VoiceF || model == kMFiDocomo16VoicePcm)
            Control(body, 0xE3, c + Seven(value) / 2);
        else
            Empty(body);
        return true;
    case kMobileTempo:
        Control(body, 0xC4, MFiTempoByte(value, *notices_));
        return true;
    case kMobilePitchBend:
        if (model == kMFiDocomo32Voice || model == kMFiDocomo32VoiceF || model == kMFiDocomo64Voice) {
            Control(body, 0xE4, c + Seven(value) / 2);
            return true;
        }
        // These two models lose the bend but keep its time, and each has its own one-time message.
        // A model in neither group refuses the event.
        if (model == kMFiDocomo32VoiceP211 || model == kMFiDocomo16VoicePcm) {
            bool p211 = model == kMFiDocomo32VoiceP211;
            if (notices_->TakeOnce(p211 ? MFiNotices::BendModel8 : MFiNotices::BendModel9))
                notices_->Show(p211 ? kMFiBendModel8 : kMFiBendModel9);
            Empty(body);
            return true;
        }
        notices_->Track(kMFiTrackInternal);
        return false;
    case kMobileBendRange:
        // Six bits are left beside the channel, so the range is held to 0..63 before the two are
        // added.
        if (model == kMFiDocomo32Voice || model == kMFiDocomo32VoiceF)
            Control(body, 0xE7, c + std::clamp(value, 0, 63));
        else
            Empty(body);
        return true;
    case kMobileExpression:
    case kMFiNop:
        Empty(body);
        return true;
    case kMobileMasterVolume:
        Control(body, 0xB0, Seven(value));
        return true;
    case kMFiLoopPoint:
        if (model == kMFiDocomo32VoiceF)
            Control(body, 0xDD, value == kMobileLoopStop ? 0x7D : 0x7C);
        else if (model == kMFiDocomo4Voice && value == kMobileLoopStop)
            Control(body, 0xDF, 0x00);
        else
            Control(body, 0xD0, value);
        return true;
    case kMFiExclusive:
        body.insert(body.end(), {0xFF, 0xF0});
        Bytes(body, event);
        return true;
    case kMFiBendRange:
        Control(body, 0xE7, c + std::clamp(value, 0, 63));
        return true;
    case kMFiRaw72:
        Control(body, 0xDD, value);
        return true;
    case kMFiRawBytes:
        body.push_back(0xFF);
        Bytes(body, event);
        return true;
    default:
        notices_->Track(kMFiTrackError);
        return false;
    }
}

// Puts one exclusive with the voices of the four channels in front of the first loop start. A
// track without a loop start is left as it is.
void MFiTrack::InsertN502iVoiceExclusive() {
    int loopStart = -1;
    for (int i = 0; i < events.EventCount() && loopStart < 0; ++i) {
        const MidiEvent& event = events.Event(i);
        if (IsMobileMeta(event, kMFiLoopPoint) && event.value == kMobileLoopStart)
            loopStart = i;
    }
    if (loopStart < 0)
        return;
    // The size of what follows it, then a record of each channel's FM voice.
    std::vector<uint8_t> data = {0x00, 0x29, 0x01};
    for (int c = 0; c < kMFiTrackChannels; ++c) {
        // A negative result from FindMeta counts as program 0.
        const N502iVoice& voice = N502iVoiceTable(std::max(0, events.FindMeta(c, kMobileProgramChange)));
        data.push_back(static_cast<uint8_t>(c * 32 + 1));
        data.insert(data.end(), voice.begin() + kN502iSentFirst,
                    voice.begin() + kN502iSentFirst + kN502iSentCount);
        data.push_back(0x01);
    }
    // Its delta of 0 leaves the time of the loop start and of everything after it unchanged.
    MidiEvent exclusive = MFiMeta(0, kNoChannel, kMFiExclusive, 0);
    exclusive.ResizeData(static_cast<int>(data.size()));
    exclusive.data.Write(0, data);
    exclusive.dataLength = static_cast<int>(data.size());
    events.InsertEventAt(loopStart, kInsertInFront, std::move(exclusive));
}

} // namespace zep
