// Later harmony types of gliding tones over bar-long blocks: "Bend" and "Whole Note High".

#include "compose/harmony/HarmonyWritersLater.h"
#include "compose/shared/HarmonyFrame.h"
#include "music/common/Chance.h"
#include "style/TuneTicks.h"

#include <algorithm>

namespace zep {

uint32_t HarmonyBendCounter = 0;

namespace {

constexpr int kVelocity = 64;
constexpr int kBlock = kBarTicks;

// Calls block(tick, length) for each bar-long block of the chord, the last one what is left.
template <class Block> void ForEachBlock(const HarmonyChord& c, Block block) {
    for (int done = 0; done < c.length; done += kBlock)
        block(c.start + done, std::min(kBlock, c.length - done));
}

} // namespace

void WriteBendChords(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        ForEachBlock(c, [&](int64_t tick, int block) {
            int off = block == kBlock && OneIn(4) ? 96 : 2;
            pen.Note(tick, t.Seventh(-12), kVelocity, block - off);
            pen.Note(tick + 2, t.Fifth(), kVelocity, block - off - 2);
            // Blocks take turns: a high bass and a late third, or the third gliding at once.
            if (HarmonyBendCounter % 2 == 0) {
                pen.Glide(tick + 4, t.Bass(24), kVelocity, block / 2, block / 40);
                int duration = block / 2 - off - 4;
                pen.Glide(tick + block / 2, t.Third(), 54, duration, duration / 20);
            } else {
                int duration = block - off - 4;
                pen.Glide(tick + 4, t.Third(), kVelocity, duration, duration / 20);
            }
            ++HarmonyBendCounter;
        });
    });
}

void WriteWholeNoteHigh(int channel, MidiTrackData& track) {
    HarmonyPen pen(channel, track);
    ForEachHarmonyChord([&](const HarmonyChord& c) {
        HarmonyTones t(c.tones);
        ForEachBlock(c, [&](int64_t tick, int block) {
            if (!OneIn(4))
                return;
            pen.Note(tick, t.Seventh(24), 21, block - 2);
            pen.Glide(tick + 2, t.Third(36), 21, block - 4, 0);
            pen.Glide(tick + 4, t.Fifth(24), 21, block - 6, (block - 6) / 20);
        });
    });
}

} // namespace zep
