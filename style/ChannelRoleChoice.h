#pragma once

#include "style/StyleSources.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zep {

class ChannelRoleAnalyzer;
class MidiF0Data;

// The items of a channel's role list, in list order.
enum RoleItem : int {
    kRoleItemNone = -1, // a channel without notes: nothing chosen
    kRoleItemNotUsed = 0,
    kRoleItemUndefined,
    kRoleItemMelody,
    kRoleItemHarmony,
    kRoleItemBass,
    kRoleItemDrums,
    kRoleItemSubMelody,
};
inline constexpr int kRoleItemCount = 7;

std::span<const char* const> RoleItemTexts();
// The role an item stores; 0 for "Not used", "Undefined" and no item.
int RoleOfItem(int item);
// The item an analysed role opens with; "Undefined" for a role the list does not name.
int ItemOfRole(int role);

// What OK answers when it refuses an end bar before the start bar.
inline constexpr int kRangeRefused = -1;

// The logic of the Channel Role dialog: the role chosen for each channel, the bar range, the
// checks of OK and the listen buttons. The dialog shows it and hands it the user's choices.
class ChannelRoleChoice {
public:
    // Opens on the analysis: the roles found for the used channels (channel 10 always "Drums"),
    // and the whole song as range, or for a ringtone output 17 bars from the first note's bar.
    ChannelRoleChoice(ChannelRoleAnalyzer& analyzer, const MidiF0Data& song, int division, bool ringtone);

    // The checks of OK. The roles are written into the analyzer first, so a refused choice stays
    // there until the next OK. 0 when accepted, with the range made current; otherwise the message
    // shown (77, 78, 79) or kRangeRefused.
    int Accept();

    // A press of channel k's listen button: stops what plays and, unless it was this channel,
    // plays it. The captions to set, channel by channel, in order.
    std::vector<std::pair<int, std::string>> PressListen(int channel);
    // Stops the part playing, as OK does.
    void StopListening();
    // The channel whose button was pressed last; -1 before the first press.
    int LastPressed() const { return lastPressed_; }

    std::array<int, 16> items{};
    std::array<bool, 16> enabled{};
    int usedCount = 0;
    // The spins' range and positions, bars counted from 1.
    int firstBar = 1;
    int lastBar = 1;
    int startBar = 1;
    int endBar = 1;

private:
    ChannelRoleAnalyzer& analyzer_;
    const MidiF0Data& song_;
    int lastPressed_ = -1;
};

} // namespace zep
