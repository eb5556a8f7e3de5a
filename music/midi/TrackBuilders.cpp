/*
 * Turns musical values into events and puts them into the track, at its end or at a given index or
 * tick. The helpers above the methods fill in one event each, and the methods pass it to Append,
 * InsertEvent or InsertAtTick. Groups that belong together ask CheckRoom for all their events
 * beforehand, so that a full track never receives half a group. Most methods return 1 for success
 * and 0 for failure, while those going through InsertAtTick pass its result on.
 */
#include "music/common/Messages.h"
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/TrackMessages.h"

#include <array>

namespace zep {

namespace {

// Texts this long are still stored whole, after a warning.
constexpr size_t kMetaWarnLength = 128;

MidiEvent ChannelEvent(int type, int channel, int delta) {
    MidiEvent event;
    event.type = type;
    event.channel = channel;
    event.delta = delta;
    return event;
}

MidiEvent ProgramEvent(int channel, int program) {
    MidiEvent event = ChannelEvent(kEventProgramChange, channel, 0);
    event.value = program;
    return event;
}

MidiEvent MetaEvent(int metaType, int delta, std::string_view bytes) {
    MidiEvent event;
    event.type = kEventMeta;
    event.subType = metaType;
    event.delta = delta;
    SetEventData(event, bytes);
    return event;
}

MidiEvent TempoEvent(int microseconds) {
    MidiEvent event;
    event.SetTempo(microseconds);
    return event;
}

void WarnIfLong(std::string_view text) {
    if (text.size() >= kMetaWarnLength)
        ShowMessage(kTrackError);
}

} // namespace

int MidiTrackData::AppendNote(int channel, int delta, int note, int velocity, int duration) {
    MidiEvent event = ChannelEvent(kEventNote, channel, delta);
    event.note = note;
    event.velocity = velocity;
    event.duration = duration;
    return Append(std::move(event)) >= 0 ? 1 : 0;
}

int MidiTrackData::AppendProgramChange(int channel, int program) {
    return Append(ProgramEvent(channel, program)) >= 0 ? 1 : 0;
}

int MidiTrackData::AppendControlChange(int channel, int controller, int value) {
    return Append(MidiEvent::ControlChange(channel, controller, value)) >= 0 ? 1 : 0;
}

// The bank must come before the program, since a synthesizer applies a bank selection only at the
// next program change.
int MidiTrackData::AppendBankProgram(int channel, int bankMsb, int bankLsb, int program) {
    if (!CheckRoom(3))
        return 0;
    Append(MidiEvent::ControlChange(channel, kControlBankMsb, bankMsb));
    Append(MidiEvent::ControlChange(channel, kControlBankLsb, bankLsb));
    Append(ProgramEvent(channel, program));
    return 1;
}

int MidiTrackData::AppendBankMsbProgram(int channel, int bankMsb, int program) {
    if (!CheckRoom(2))
        return 0;
    Append(MidiEvent::ControlChange(channel, kControlBankMsb, bankMsb));
    Append(ProgramEvent(channel, program));
    return 1;
}

// Selects registered parameter 0, the pitch bend range, with two controllers and then enters the
// semitones. The order matters because data entry acts on the parameter selected last. The delta
// goes on the first event alone, which keeps the three together in time.
int MidiTrackData::AppendPitchBendRange(int delta, int channel, int semitones) {
    if (!CheckRoom(3))
        return 0;
    Append(MidiEvent::ControlChange(channel, kControlRpnMsb, 0, delta));
    Append(MidiEvent::ControlChange(channel, kControlRpnLsb, 0));
    Append(MidiEvent::ControlChange(channel, kControlDataEntry, semitones));
    return 1;
}

// The program change goes in front of the first event of the channel, so it takes effect before
// anything the channel plays. A channel without events gets none, and the result is 0. A channel
// above 15 shows the error, but the search still runs.
int MidiTrackData::InsertProgramChange(int channel, int program) {
    if (channel > 15)
        ShowMessage(kTrackError);
    for (int i = 0; i < EventCount(); ++i) {
        if (events_[i].channel == channel)
            return InsertEvent(i, kInsertInFront, ProgramEvent(channel, program)) >= 0 ? 1 : 0;
    }
    return 0;
}

// A tempo out of range is replaced by the default after the message, so an event is still
// appended.
int MidiTrackData::AppendTempo(int microseconds) {
    if (microseconds <= 0 || microseconds > kLargestTempo) {
        ShowMessage(kTrackTempoWrong);
        microseconds = kSmfDefaultTempo;
    }
    return AppendTempoUnchecked(microseconds);
}

// Takes the tempo as given, without the range test of AppendTempo; InsertTempo does the same.
int MidiTrackData::AppendTempoUnchecked(int microseconds) {
    return Append(TempoEvent(microseconds)) >= 0 ? 1 : 0;
}

int MidiTrackData::InsertTempo(int index, int microseconds) {
    return InsertEvent(index, kInsertInFront, TempoEvent(microseconds)) >= 0 ? 1 : 0;
}

// The denominator is given as a power of two: 6/8 is numerator 6 and power 3, since 2 to the third
// is 8. Only the low byte of each number is kept.
int MidiTrackData::AppendTimeSignature(int numerator, int denominatorPower) {
    // 18 MIDI clocks per click and 8 thirty-seconds per quarter; value stays 0 until read back.
    std::array<uint8_t, 4> bytes{static_cast<uint8_t>(numerator), static_cast<uint8_t>(denominatorPower), 18,
                                 8};
    return AppendMeta(0, kMetaTimeSignature, bytes);
}

int MidiTrackData::AppendKeySignature(int delta, int key) {
    // Sharps (positive) or flats of the major key on each pitch class, C first.
    static constexpr std::array<int8_t, 12> kSharps{0, 7, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    if (key < 0 || key >= 12) {
        ShowMessage(kTrackError);
        return 0;
    }
    // Flats are stored as a negative byte in two's complement: key 3, E flat, has -3 and gives
    // 0xFD. The second byte, 0, marks a major key.
    std::array<uint8_t, 2> bytes{static_cast<uint8_t>(kSharps[key]), 0};
    return AppendMeta(delta, kMetaKeySignature, bytes);
}

int MidiTrackData::AppendMeta(int delta, int metaType, std::span<const uint8_t> bytes) {
    // Asked before the length warning, so a full track does not also complain about a text it will
    // not store.
    if (!CheckRoom(1))
        return 0;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    WarnIfLong(text);
    return Append(MetaEvent(metaType, delta, text)) >= 0 ? 1 : 0;
}

int MidiTrackData::AppendMarker(int delta, std::string_view text) {
    return AppendMeta(delta, kMetaMarker,
                      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Goes in at index 0, ahead of every event already there, whereas InsertMetaTextAtStart asks for a
// place behind at tick 0 and gives no length warning.
int MidiTrackData::PrependMetaText(int metaType, std::string_view text) {
    WarnIfLong(text);
    return InsertEvent(0, kInsertInFront, MetaEvent(metaType, 0, text)) >= 0 ? 1 : 0;
}

int MidiTrackData::InsertMetaTextAtStart(int metaType, std::string_view text) {
    return InsertAtTick(0, MetaEvent(metaType, 0, text), kInsertBehind);
}

int MidiTrackData::InsertMetaTextAtTick(int64_t tick, int metaType, std::string_view text) {
    WarnIfLong(text);
    return InsertAtTick(tick, MetaEvent(metaType, 0, text), kInsertBehind);
}

} // namespace zep
