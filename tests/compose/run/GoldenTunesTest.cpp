// Every built-in style composes, for two seeds, exactly the tune stored under tests/data/golden/, so
// that any change in what the composer writes is seen. The stored tunes are the files written to the
// output folder. ZEP_UPDATE_GOLDEN=1 writes them anew from the code as it is (look at what changed
// before committing them).
#include "style/builtin/BuiltinStyles.h"
#include "support/ComposeStateGuard.h"
#include "support/HexBytes.h"
#include "support/SmfBytes.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// One event of a file as a reader of it would name it, at its absolute tick.
struct ListedEvent {
    int64_t tick = 0;
    std::string text;
    bool operator==(const ListedEvent&) const = default;
};

// A Standard MIDI File taken apart straight from its bytes, independently of our reader, so that a
// difference reads as music and not as an offset. Bytes it cannot take apart end the track with a
// note saying where.
struct SmfListing {
    std::string header;
    std::vector<std::vector<ListedEvent>> tracks;
};

class ListingReader {
public:
    explicit ListingReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    SmfListing List() {
        SmfListing listing;
        if (bytes_.size() < 14 || !ChunkIs(0, "MThd")) {
            listing.header = "not a Standard MIDI File";
            return listing;
        }
        listing.header = "format " + std::to_string(Word(8)) + ", " + std::to_string(Word(10)) + " tracks, " +
                         std::to_string(Word(12)) + " ticks a quarter";
        size_t at = 8 + Long(4);
        while (at + 8 <= bytes_.size()) {
            size_t end = std::min<size_t>(bytes_.size(), at + 8 + Long(at + 4));
            if (ChunkIs(at, "MTrk")) {
                pos_ = at + 8;
                listing.tracks.push_back(TrackEvents(end));
            }
            at = end;
        }
        return listing;
    }

private:
    bool ChunkIs(size_t at, const char* id) const { return std::equal(id, id + 4, bytes_.begin() + at); }
    uint32_t Word(size_t at) const { return bytes_[at] << 8 | bytes_[at + 1]; }
    size_t Long(size_t at) const {
        return at + 4 > bytes_.size() ? bytes_.size() : size_t{Word(at)} << 16 | Word(at + 2);
    }

    bool Number(size_t end, uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4 && pos_ < end; ++i) {
            uint8_t byte = bytes_[pos_++];
            value = value << 7 | (byte & 0x7F);
            if (byte < 0x80)
                return true;
        }
        return false;
    }

    std::vector<ListedEvent> TrackEvents(size_t end) {
        std::vector<ListedEvent> events;
        int64_t tick = 0;
        int running = 0;
        while (pos_ < end) {
            uint32_t delta = 0;
            size_t start = pos_;
            if (!Number(end, delta) || pos_ >= end) {
                events.push_back({tick, "unreadable time at byte " + std::to_string(start)});
                break;
            }
            tick += delta;
            int status = bytes_[pos_] >= 0x80 ? bytes_[pos_++] : running;
            std::string text = status == 0 ? "" : Event(status, end);
            if (text.empty()) {
                events.push_back({tick, "unreadable event at byte " + std::to_string(start)});
                break;
            }
            if (status < 0xF0)
                running = status;
            events.push_back({tick, text});
        }
        return events;
    }

    // The event behind its status byte, or "" when its bytes run past the track.
    std::string Event(int status, size_t end) {
        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            int type = status == 0xFF && pos_ < end ? bytes_[pos_++] : -1;
            uint32_t length = 0;
            if ((status == 0xFF && type < 0) || !Number(end, length) || pos_ + length > end)
                return "";
            std::vector<uint8_t> data(bytes_.begin() + pos_, bytes_.begin() + pos_ + length);
            pos_ += length;
            if (status != 0xFF)
                return "sysex " + test::HexOf(data);
            char name[16];
            std::snprintf(name, sizeof name, "meta %02X ", type);
            if (type >= 0x01 && type <= 0x0F)
                return name + ("\"" + std::string(data.begin(), data.end()) + "\"");
            return data.empty() ? std::string(name, 7) : name + test::HexOf(data);
        }
        if (status >= 0xF0)
            return "";
        int count = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        if (pos_ + count > end)
            return "";
        int a = bytes_[pos_];
        int b = count == 2 ? bytes_[pos_ + 1] : 0;
        pos_ += count;
        std::string channel = "channel " + std::to_string(status & 0x0F) + " ";
        switch (status & 0xF0) {
        case 0x80:
            return "note off " + channel + "key " + std::to_string(a) + " velocity " + std::to_string(b);
        case 0x90:
            return "note on " + channel + "key " + std::to_string(a) + " velocity " + std::to_string(b);
        case 0xA0:
            return "key pressure " + channel + "key " + std::to_string(a) + " value " + std::to_string(b);
        case 0xB0:
            return "control " + channel + "controller " + std::to_string(a) + " value " + std::to_string(b);
        case 0xC0:
            return "program " + channel + std::to_string(a);
        case 0xD0:
            return "channel pressure " + channel + std::to_string(a);
        default:
            return "pitch bend " + channel + std::to_string(a | b << 7);
        }
    }

    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

std::string Described(const std::vector<ListedEvent>& events, size_t i) {
    return i < events.size() ? "tick " + std::to_string(events[i].tick) + ": " + events[i].text
                             : "no event (the track has ended)";
}

// The first event in which the composed file differs from the stored one, as text.
std::string FirstDifferingEvent(const std::vector<uint8_t>& composed, const std::vector<uint8_t>& stored) {
    const SmfListing now = ListingReader(composed).List();
    const SmfListing was = ListingReader(stored).List();
    if (now.header != was.header)
        return "header: stored " + was.header + ", composed " + now.header;
    for (size_t t = 0; t < std::max(now.tracks.size(), was.tracks.size()); ++t) {
        static const std::vector<ListedEvent> kNone;
        const auto& a = t < now.tracks.size() ? now.tracks[t] : kNone;
        const auto& b = t < was.tracks.size() ? was.tracks[t] : kNone;
        auto differ = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        if (differ.first == a.end() && differ.second == b.end())
            continue;
        size_t i = static_cast<size_t>(differ.first - a.begin());
        std::string report = "first differing event, track " + std::to_string(t) + " event " +
                             std::to_string(i) + "\n  stored:   " + Described(b, i) +
                             "\n  composed: " + Described(a, i);
        if (i > 0)
            report += "\n  last alike: " + Described(a, i - 1);
        return report;
    }
    return "the events are alike; the chunks around them differ";
}

// A failing comparison must say what changed in musical terms, wherever the files part.
TEST(GoldenTuneDifferenceTest, NamesTheFirstDifferingEventByTrackAndTick) {
    using test::Join;
    using test::TrackChunk;
    const test::Bytes conductor = TrackChunk(Join({test::kFullVolumeEvent, test::kEndEvent}));
    auto song = [&](test::Bytes notes) {
        return Join({test::SmfHeaderBytes(1, 2, 96), conductor, TrackChunk(Join({notes, test::kEndEvent}))});
    };
    // Two notes, the second in running status and ended by velocity 0.
    const test::Bytes stored =
        song({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40, 0x00, 0x90, 0x40, 0x64, 0x60, 0x40, 0x00});
    EXPECT_EQ(FirstDifferingEvent(song({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40, 0x00, 0x90, 0x41,
                                        0x64, 0x60, 0x41, 0x00}),
                                  stored),
              "first differing event, track 1 event 2\n"
              "  stored:   tick 96: note on channel 0 key 64 velocity 100\n"
              "  composed: tick 96: note on channel 0 key 65 velocity 100\n"
              "  last alike: tick 96: note off channel 0 key 60 velocity 64");
    EXPECT_EQ(FirstDifferingEvent(song({0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40}), stored),
              "first differing event, track 1 event 2\n"
              "  stored:   tick 96: note on channel 0 key 64 velocity 100\n"
              "  composed: tick 96: meta 2F\n"
              "  last alike: tick 96: note off channel 0 key 60 velocity 64");
    EXPECT_EQ(
        FirstDifferingEvent(Join({test::SmfHeaderBytes(0, 1, 96), conductor}), stored),
        "header: stored format 1, 2 tracks, 96 ticks a quarter, composed format 0, 1 tracks, 96 ticks a "
        "quarter");
    // Bytes cut inside an event end the track with where they could not be read.
    test::Bytes cut = stored;
    cut.resize(cut.size() - 5);
    EXPECT_EQ(FirstDifferingEvent(cut, stored),
              "first differing event, track 1 event 3\n"
              "  stored:   tick 192: note on channel 0 key 64 velocity 0\n"
              "  composed: tick 192: unreadable event at byte 56\n"
              "  last alike: tick 96: note on channel 0 key 64 velocity 100");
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
            tune = test::ReadBytes(TunePath());
        }
        ASSERT_FALSE(tune.empty()) << "no tune written " << TunePath();
        const std::filesystem::path path = GoldenFolder() / name;
        if (UpdatingGolden()) {
            std::filesystem::create_directories(GoldenFolder());
            test::WriteBytes(path, tune);
            return;
        }
        const std::vector<uint8_t> stored = test::ReadBytes(path);
        ASSERT_FALSE(stored.empty()) << "no stored tune " << path;
        EXPECT_EQ(tune.size(), stored.size());
        EXPECT_TRUE(tune == stored) << FirstDifferingEvent(tune, stored);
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
