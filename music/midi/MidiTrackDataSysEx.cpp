/*
 * Handles what a track says through system-exclusive messages, and the channel and port questions
 * tied to them: GS part messages, XG part programs, master volume, resets and display texts.
 * Stored messages begin with F0 and a length, so byte positions here count that length too.
 * Channels on port B are numbered 16 higher, which is decided by the track's instrument name and
 * not by the events themselves.
 */
#include "music/common/Messages.h"
#include "music/common/TextHelpers.h"
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/SysEx.h"
#include "music/midi/TrackMessages.h"
#include "music/midi/TrackWarnings.h"

#include <algorithm>

namespace zep {

namespace {

bool IsSysExOfKind(const MidiEvent& event, int kind) {
    return event.type == kEventSysEx && event.subType == kind;
}

// Display texts longer than a module's display still go out whole, after a warning.
constexpr size_t kDisplayTextWarnLength = 32;

int AppendDisplayText(MidiTrackData& track, int delta, std::string_view text,
                      MidiEvent (*make)(std::string_view)) {
    if (text.size() > kDisplayTextWarnLength)
        ShowMessage(kTrackError);
    MidiEvent event = make(text);
    event.delta = delta;
    return track.Append(std::move(event)) >= 0 ? 1 : 0;
}

} // namespace

void MidiTrackData::RemapChannel(int from, int to) {
    RemapChannelWith(from, to, true);
}

// Only the first instrument name is compared, and channels are matched as stored, without the port
// B offset.
void MidiTrackData::RemapChannelIfNamed(std::string_view instrumentName, int from, int to) {
    // A track without instrument name goes with the other nameless ones.
    std::string name;
    GetMetaText(kMetaInstrumentName, name);
    if (name == instrumentName)
        RemapChannelWith(from, to, false);
}

void MidiTrackData::RemapChannelWith(int from, int to, bool portBOffset) {
    bool portB = false;
    for (auto& event : events_) {
        // The port holds from the name onward: after a port B name, an event on channel 2 matches
        // a from of 18, while events in front of the name are still compared without the offset.
        if (portBOffset && event.type == kEventMeta && event.subType == kMetaInstrumentName &&
            event.NamesPortB() == 1)
            portB = true;
        bool rhythmPart = IsSysExOfKind(event, kSysExGsRhythmPart);
        if ((rhythmPart || IsSysExOfKind(event, kSysExGsPartParameter)) && event.channel == from) {
            event.channel = to;
            size_t length =
                static_cast<size_t>(std::clamp(event.dataLength, 0, static_cast<int>(event.data.size())));
            // The message's bytes hold the part as well, so changing only the channel field would
            // leave the old part in the data. The address byte is rewritten first because the
            // checksum covers it.
            if (length > 10) {
                GsPartAddress(to, event.data[7], rhythmPart ? kGsRhythmPartBase : kGsPartParameterBase);
                GsChecksum(event.data.First(length));
            }
        } else if (event.channel != kNoChannel && event.channel + (portB ? 16 : 0) == from) {
            event.channel = to;
        }
    }
}

int MidiTrackData::IsDrumChannel(int channel) const {
    if (channel == kDrumChannel)
        return 1;
    for (const auto& event : events_) {
        if (GsRhythmPartChannel(event) == channel)
            return 1;
    }
    return 0;
}

// The last master volume in the track wins, and -1 means there is none.
int MidiTrackData::GetMasterVolume() const {
    int volume = -1;
    int found = 0;
    for (const auto& event : events_) {
        if (IsSysExOfKind(event, kSysExMasterVolume)) {
            volume = event.value;
            ++found;
        }
    }
    // The count is tested first, so that a track with a single master volume doesn't use up the
    // one-time warning.
    if (found > 1 && FirstTimeWarning(TrackWarning::SeveralMasterVolumes))
        ShowMessage(kTrackSeveralMasterVolumes);
    return volume;
}

int MidiTrackData::InsertMasterVolume(int volume) {
    if (volume < 0 || volume > 127)
        ShowMessage(kTrackInternalError);
    return InsertEvent(0, kInsertInFront, MakeMasterVolumeEvent(volume)) >= 0 ? 1 : 0;
}

// Looks for the 10-byte stored form with the part in byte 6 and the program in byte 8: F0 08 43 10
// 4C 08 02 03 05 F7 gives program 5 for part 2. The last match wins; -1 means none.
int MidiTrackData::XgPartProgram(int part) const {
    static constexpr uint8_t kHead[] = {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08};
    int program = -1;
    for (const auto& event : events_) {
        const auto& d = event.data;
        // Both lengths are checked, since the event's stated length and its buffer can differ and
        // bytes up to index 9 are read below.
        if (event.type != kEventSysEx || event.dataLength < 10 || d.size() < 10)
            continue;
        if (std::equal(std::begin(kHead), std::end(kHead), d.begin()) && d[6] == part && d[7] == 0x03 &&
            d[9] == 0xF7)
            program = d[8];
    }
    return program;
}

int MidiTrackData::AppendGmSystemOn() {
    return Append(MakeSysExEvent(kGmSystemOnMessage)) >= 0 ? 1 : 0;
}

int MidiTrackData::AppendGsReset() {
    return Append(MakeSysExEvent(kGsResetMessage)) >= 0 ? 1 : 0;
}

int MidiTrackData::AppendXgSystemOn() {
    return Append(MakeSysExEvent(kXgSystemOnMessage)) >= 0 ? 1 : 0;
}

int MidiTrackData::AppendXgDisplayText(int delta, std::string_view text) {
    return AppendDisplayText(*this, delta, text, MakeXgDisplayText);
}

int MidiTrackData::AppendGsDisplayText(int delta, std::string_view text) {
    return AppendDisplayText(*this, delta, text, MakeGsDisplayText);
}

int MidiTrackData::PortChannel() const {
    int channel = GetChannel();
    // Must come before the offset is added, or a track without a channel could be reported as
    // having one.
    if (channel == kNoChannel)
        return kNoChannel;
    std::string name;
    GetMetaText(kMetaInstrumentName, name);
    return IsSc88bName(name.c_str()) == 1 ? channel + 16 : channel;
}

} // namespace zep
