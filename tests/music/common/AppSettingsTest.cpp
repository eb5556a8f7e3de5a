/*
 * Checks how the tune number advances and wraps, and which values the application flags hold
 * before anything has changed them.
 */
#include "music/common/AppSettings.h"
#include "music/common/AppFlags.h"

#include <gtest/gtest.h>

namespace zep {

static_assert(std::atomic<int32_t>::is_always_lock_free);

TEST(AppSettingsTest, TuneNumberWrapsAfterNinetyNine) {
    // The setting is shared by the whole program, so its value is put back at the end for other
    // tests.
    int32_t saved = AppSettings.TuneNumber;
    struct Case {
        int32_t before, after;
    };
    // Values from a settings file are not range-checked; anything outside 0..98 starts again at 0.
    for (Case c : {Case{0, 1}, Case{41, 42}, Case{98, 99}, Case{99, 0}, Case{150, 0}, Case{-3, 0}}) {
        StoreSetting(AppSettings.TuneNumber, c.before);
        EXPECT_EQ(AdvanceTuneNumber(), c.after) << c.before;
        EXPECT_EQ(LoadSetting(AppSettings.TuneNumber), c.after);
    }
    AppSettings.TuneNumber = saved;
}

TEST(AppSettingsTest, FlagsStartIdleInComposeMode) {
    EXPECT_EQ(AppMode.load(), kModeCompose);
    EXPECT_EQ(BatchRunFlag.load(), 0);
    EXPECT_EQ(BatchTuneCount.load(), 100);
    EXPECT_EQ(SelectedMidiDevice.load(), -1);
}

} // namespace zep
