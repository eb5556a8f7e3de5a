// Every built-in style composes, for two seeds, exactly the tune stored under tests/data/golden/, so
// that any change in what the composer writes is seen. ZEP_UPDATE_GOLDEN=1 writes the stored tunes
// anew from the code as it is (look at what changed before committing them).
#include "style/builtin/BuiltinStyles.h"
#include "support/ComposeStateGuard.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zep {
namespace {

constexpr uint32_t kGoldenSeeds[] = {1, 2};

std::filesystem::path GoldenFolder() {
    return std::filesystem::path(ZEP_TEST_DATA_DIR) / "golden";
}

std::string GoldenName(int group, int slot, uint32_t seed) {
    char name[32];
    std::snprintf(name, sizeof name, "g%d-s%02d-seed%u.mid", group, slot, seed);
    return name;
}

bool UpdatingGolden() {
    const char* update = std::getenv("ZEP_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Index of the first byte where the two differ, or the shorter length.
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

class GoldenTunesTest : public test::BuiltinStyleTuneFixture, public ::testing::WithParamInterface<int> {
protected:
    // Each tune starts from the same fresh composer memories, whatever was composed before it.
    void CheckTune(const StyleData& entry, int group, int slot, uint32_t seed) {
        const std::string name = GoldenName(group, slot, seed);
        SCOPED_TRACE(name + " " + std::string(entry.StyleName()));
        std::vector<uint8_t> tune;
        {
            test::ComposeStateGuard fresh;
            SetCurrentStyle(entry);
            ASSERT_EQ(Compose(seed), 1);
            tune.assign(smf.begin(), smf.begin() + length);
        }
        const std::filesystem::path path = GoldenFolder() / name;
        if (UpdatingGolden()) {
            std::filesystem::create_directories(GoldenFolder());
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(tune.data()), static_cast<std::streamsize>(tune.size()));
            return;
        }
        const std::vector<uint8_t> stored = ReadAll(path);
        ASSERT_FALSE(stored.empty()) << "no stored tune " << path;
        EXPECT_EQ(tune.size(), stored.size());
        EXPECT_TRUE(tune == stored) << "first difference at byte " << FirstDifference(tune, stored);
    }
};

// An event as it plays and reads: every field, and its data up to the last byte that is not 0.
struct EventAsRead {
    int type, delta, note, duration, velocity, subType, value, dataLength, channel;
    size_t dataSize;
    std::vector<uint8_t> data;
    bool operator==(const EventAsRead&) const = default;
};

std::vector<EventAsRead> EventsAsRead(const MidiF0Data& song) {
    std::vector<EventAsRead> events;
    for (int i = 0; song.track && i < song.track->EventCount(); ++i) {
        const MidiEvent& e = song.track->Event(i);
        std::span<const uint8_t> held = e.data.Held();
        while (!held.empty() && held.back() == 0)
            held = held.first(held.size() - 1);
        events.push_back({e.type, e.delta, e.note, e.duration, e.velocity, e.subType, e.value, e.dataLength,
                          e.channel, e.data.size(), std::vector<uint8_t>(held.begin(), held.end())});
    }
    return events;
}

// The player is handed the song the composer built, not one read from its bytes: it must be the
// same to the last byte, or the tune would sound otherwise than its file.
TEST_P(GoldenTunesTest, EveryStyleOfTheGroupHandsThePlayerWhatItsFileReads) {
    const int group = GetParam();
    const int count = static_cast<int>(BuiltinStyleDefinitions(group).size());
    for (int slot = 1; slot <= count; ++slot) {
        const StyleData& entry = *StyleTableEntry(group, slot);
        SCOPED_TRACE(GoldenName(group, slot, 1) + " " + std::string(entry.StyleName()));
        test::ComposeStateGuard fresh;
        SetCurrentStyle(entry);
        MidiF0Data played;
        ASSERT_EQ(Compose(1, &played), 1);
        MidiF0Data read =
            MidiF0Data::FromBytes(std::span<const uint8_t>(smf.data(), static_cast<size_t>(length)));
        ASSERT_EQ(read.NotesToOnOff(), 1);
        EXPECT_EQ(played.state, kTrackStateOnOff);
        EXPECT_EQ(played.division, read.division);
        EXPECT_EQ(played.timeSignatureCode, read.timeSignatureCode);
        EXPECT_TRUE(EventsAsRead(played) == EventsAsRead(read));
    }
}

TEST_P(GoldenTunesTest, EveryStyleOfTheGroupComposesItsStoredTunes) {
    const int group = GetParam();
    const int count = static_cast<int>(BuiltinStyleDefinitions(group).size());
    ASSERT_GT(count, 0);
    for (int slot = 1; slot <= count; ++slot) {
        for (uint32_t seed : kGoldenSeeds)
            CheckTune(*StyleTableEntry(group, slot), group, slot, seed);
    }
    if (group == 7) {
        DefineCountrySide(7, 0);
        for (uint32_t seed : kGoldenSeeds)
            CheckTune(*StyleTableEntry(7, 0), 7, 0, seed);
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, GoldenTunesTest, ::testing::Range(0, kStyleGroups));

} // namespace
} // namespace zep
