/*
 * Turns the analysis of a song into editable role choices and a bar range, and writes the checked
 * result back. The constructor fills the public fields, the dialog changes them, and Accept stores
 * the roles in the analyzer before checking them and the range. Listening runs beside this through
 * the shared PlayingFlag and the last pressed channel. The analyzer and the song are held by
 * reference, so both must outlive the object.
 */
#include "style/ChannelRoleChoice.h"

#include "music/common/AppFlags.h"
#include "music/common/Messages.h"
#include "music/midi/MidiEvent.h"
#include "music/midi/MidiF0Data.h"
#include "music/playback/PartListen.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "platform/Platform.h"

#include <algorithm>

namespace zep {

namespace {

constexpr const char* kRoleItemTexts[kRoleItemCount] = {"Not used", "Undefined", "Melody",    "Harmony",
                                                        "Bass",     "Drums",     "Sub Melody"};
// Indexed by item like the texts above, so both must keep the order of RoleItem. The first two
// items store the same role, which is why ItemOfRole can only answer "Undefined" for it.
constexpr int kItemRoles[kRoleItemCount] = {kRoleNone, kRoleNone,  kRoleMelody,   kRoleChord,
                                            kRoleBass, kRoleDrums, kRoleSubMelody};
constexpr int kRingtoneExtraBars = 16;
constexpr int kSwitchPauseMs = 600;
constexpr char kListen[] = "Listen";
constexpr char kStop[] = "STOP";
constexpr char kEndBeforeStart[] = "The end bar is before the start bar!";

} // namespace

std::span<const char* const> RoleItemTexts() {
    return kRoleItemTexts;
}

int RoleOfItem(int item) {
    return item >= 0 && item < kRoleItemCount ? kItemRoles[item] : kRoleNone;
}

int ItemOfRole(int role) {
    switch (role) {
    case kRoleMelody:
        return kRoleItemMelody;
    case kRoleChord:
        return kRoleItemHarmony;
    case kRoleBass:
        return kRoleItemBass;
    case kRoleDrums:
        return kRoleItemDrums;
    case kRoleSubMelody:
        return kRoleItemSubMelody;
    default:
        return kRoleItemUndefined;
    }
}

ChannelRoleChoice::ChannelRoleChoice(ChannelRoleAnalyzer& analyzer, const MidiF0Data& song, int division,
                                     bool ringtone)
    : analyzer_(analyzer), song_(song) {
    for (int k = 0; k < 16; ++k) {
        enabled[k] = analyzer.used[k] == 1;
        items[k] = enabled[k] ? ItemOfRole(analyzer.role[k]) : kRoleItemNone;
        usedCount += enabled[k] ? 1 : 0;
    }
    if (enabled[kDrumChannel])
        items[kDrumChannel] = kRoleItemDrums;
    lastBar = std::max(analyzer.bars, 1);
    if (ringtone) {
        // A bar is taken as four quarter notes. With division 480 it is 1920 ticks, so a first
        // note at tick 4000 gives 4000 / 1920 + 1 = bar 3 and the range 3 to 19, if the song is
        // that long.
        int64_t bar = 4 * static_cast<int64_t>(std::max(division, 1));
        int64_t first = std::max<int64_t>(song.FirstNoteTick(), 0) / bar + 1;
        startBar = static_cast<int>(std::min<int64_t>(first, lastBar));
        endBar = std::min(startBar + kRingtoneExtraBars, lastBar);
    } else {
        startBar = 1;
        endBar = lastBar;
    }
}

int ChannelRoleChoice::Accept() {
    int melodies = 0;
    int harmonies = 0;
    int basses = 0;
    for (int k = 0; k < 16; ++k) {
        int role = RoleOfItem(items[k]);
        analyzer_.role[k] = role;
        melodies += role == kRoleMelody ? 1 : 0;
        harmonies += role == kRoleChord ? 1 : 0;
        basses += role == kRoleBass ? 1 : 0;
    }
    if (melodies == 0)
        return ShowNumberedError(77), 77;
    if (melodies > 1)
        return ShowNumberedError(79), 79;
    // A melody alone passes only when it is the sole used channel; otherwise a bass, a harmony or
    // some role on the drum channel is required.
    if (basses == 0 && harmonies == 0 && usedCount > 1 && analyzer_.role[kDrumChannel] == kRoleNone)
        return ShowNumberedError(78), 78;
    if (endBar < startBar) {
        ShowMessage(kEndBeforeStart);
        return kRangeRefused;
    }
    // Reached only after every check has passed, so a refused OK leaves the part playing.
    StopListening();
    // The range is stored as a start counted from 0 and a length: bars 3 to 19 become 2 and 17.
    CurrentSourceRange = {startBar - 1, endBar - startBar + 1};
    return 0;
}

std::vector<std::pair<int, std::string>> ChannelRoleChoice::PressListen(int channel) {
    std::vector<std::pair<int, std::string>> captions;
    if (channel < 0 || channel >= 16)
        return captions;
    bool start = true;
    if (PlayingFlag.load() == 1) {
        if (lastPressed_ >= 0)
            captions.emplace_back(lastPressed_, kListen);
        StopPartListen();
        CurrentPlatform().clock->SleepMs(kSwitchPauseMs);
        // Pressing the playing channel again only stops it. With channel 2 playing, a press on 5
        // returns "Listen" for 2, then "STOP" for 5.
        start = channel != lastPressed_;
    }
    if (start) {
        captions.emplace_back(channel, kStop);
        StartPartListen(channel, song_);
    }
    lastPressed_ = channel;
    return captions;
}

void ChannelRoleChoice::StopListening() {
    if (PlayingFlag.load() == 1)
        StopPartListen();
    PlayingFlag = 0;
}

} // namespace zep
