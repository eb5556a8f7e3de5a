#include "convert/RingtoneInput.h"

#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "convert/mfi/MFi16VoiceData.h"
#include "convert/mfi/MFiData.h"
#include "convert/mfm/MFMData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafEventCodes.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "convert/smaf/SmafSingleTrackSequence.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "music/midi/MidiF1Data.h"
#include "support/HexBytes.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"
#include "tests/convert/mfi/MFiSongs.h"
#include "tests/convert/mobile/MobileRows.h"
#include "tests/convert/smaf/SmafSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace zep {
namespace {

namespace fs = std::filesystem;
using test::TrackRow;

constexpr int kTicks = 96;
constexpr int kChangedTempo = 400000;
constexpr int64_t kChangeTick = 12 * kTicks;

// A song of four bars: a melody with pitch bends, a bass, two-note chords and drums, the tempo
// 500,000 us a quarter until the last bar, 400,000 there.
MidiF1Data FixtureSong() {
    std::vector<TrackRow> conductor = {test::MetaRow(0, kMetaTempo, kSmfDefaultTempo),
                                       test::MetaRow(kChangeTick, kMetaTempo, kChangedTempo)};
    std::vector<TrackRow> melody = {test::ProgramRow(0, 0, 73), test::ControlRow(0, 0, kControlVolume, 110)};
    std::vector<TrackRow> bass = {test::ProgramRow(0, 1, 33)};
    std::vector<TrackRow> chords = {test::ProgramRow(0, 2, 0)};
    std::vector<TrackRow> drums;
    for (int beat = 0; beat < 16; ++beat) {
        const int64_t at = int64_t{beat} * kTicks;
        melody.push_back(test::NoteRow(at, 0, 72 + beat % 8, 100, kTicks - 8));
        if (beat == 5)
            melody.push_back(test::BendRow(at + 24, 0, 80, 0));
        if (beat == 6)
            melody.push_back(test::BendRow(at + 24, 0, 64, 0));
        if (beat % 2 == 0)
            bass.push_back(test::NoteRow(at, 1, 36 + beat % 5, 90, 2 * kTicks - 10));
        if (beat % 4 == 0) {
            chords.push_back(test::NoteRow(at, 2, 60, 70, 4 * kTicks - 12));
            chords.push_back(test::NoteRow(at, 2, 64, 70, 4 * kTicks - 12));
        }
        drums.push_back(test::NoteRow(at, 9, beat % 2 == 0 ? 36 : 38, 100, 24));
        drums.push_back(test::NoteRow(at + kTicks / 2, 9, 42, 80, 12));
    }
    for (auto* rows : {&melody, &bass, &chords, &drums})
        rows->push_back(test::EndRow(16 * kTicks));
    conductor.push_back(test::EndRow(16 * kTicks));
    return test::SongOf({conductor, melody, bass, chords, drums}, kTicks);
}

// Three voices of sixteen eighths, high to low, each with its own program, volume and pan and a
// velocity of its own for every note; the second one's volume falls in its second bar.
MidiF1Data MixedSong() {
    constexpr int kEighth = kTicks / 2;
    std::vector<std::vector<TrackRow>> tracks = {
        {test::MetaRow(0, kMetaTempo, kSmfDefaultTempo), test::EndRow(16 * kEighth)}};
    for (int channel = 0; channel < 3; ++channel) {
        std::vector<TrackRow> rows = {test::ProgramRow(0, channel, 8 * channel),
                                      test::ControlRow(0, channel, kControlVolume, 110 - 20 * channel),
                                      test::ControlRow(0, channel, kControlPan, 24 + 40 * channel)};
        for (int step = 0; step < 16; ++step) {
            const int64_t at = int64_t{step} * kEighth;
            if (channel == 1 && step == 8)
                rows.push_back(test::ControlRow(at, channel, kControlVolume, 50));
            rows.push_back(
                test::NoteRow(at, channel, 76 - 8 * channel + step % 5, 10 + 2 * (3 * step + channel), 40));
        }
        rows.push_back(test::EndRow(16 * kEighth));
        tracks.push_back(rows);
    }
    return test::SongOf(tracks, kTicks);
}

// One note as the comparisons see it: channel, key, onset and length at 96 ticks a quarter, velocity.
using Note = std::tuple<int, int, int64_t, int, int>;
// One pitch bend: channel, tick at 96 a quarter, most significant part.
using Bend = std::tuple<int, int64_t, int>;

struct SongTimes {
    std::vector<Note> notes;
    std::vector<Bend> bends;
    std::vector<std::pair<int64_t, int>> tempos;
};

void SortSong(SongTimes& song) {
    std::sort(song.notes.begin(), song.notes.end());
    std::sort(song.bends.begin(), song.bends.end());
    std::sort(song.tempos.begin(), song.tempos.end());
    song.tempos.erase(std::unique(song.tempos.begin(), song.tempos.end()), song.tempos.end());
}

bool IsDrumVoice(const MobileChanelData& voice) {
    if (voice.kind == kMobileChannelDrum)
        return true;
    for (int i = 0; i < voice.EventCount(); ++i) {
        if (IsMobileMeta(voice.Event(i), kMobileKindMark) && voice.Event(i).value == 1)
            return true;
    }
    return false;
}

// What the reader gave: a drum voice's notes on 9, a melody voice's on its index.
SongTimes TimesOfMobileSong(const MobileData& song) {
    SongTimes times;
    const int resolution = song.resolution > 0 ? song.resolution : kTicks;
    auto at96 = [&](int64_t ticks) { return ticks * kTicks / resolution; };
    for (int k = 0; k < song.ChannelCount(); ++k) {
        const MobileChanelData& voice = song.Channel(k);
        const int channel = IsDrumVoice(voice) ? kDrumChannel : voice.index;
        int64_t tick = 0;
        for (int i = 0; i < voice.EventCount(); ++i) {
            const MusicEvent& event = voice.Event(i);
            tick += event.delta;
            if (event.type == kEventNote)
                times.notes.emplace_back(channel, event.note, at96(tick),
                                         static_cast<int>(at96(event.duration)), event.velocity);
            else if (IsMobileMeta(event, kMobilePitchBend))
                times.bends.emplace_back(channel, at96(tick), event.value);
            else if (IsMobileMeta(event, kMobileTempo))
                times.tempos.emplace_back(at96(tick), event.value);
        }
    }
    SortSong(times);
    return times;
}

SongTimes TimesOfMidiFile(const fs::path& path) {
    MidiF1Data song = MidiF1Data::FromFile(path.string());
    SongTimes times;
    EXPECT_EQ(song.state, kTrackStateNotes);
    EXPECT_GT(song.division, 0);
    if (song.division <= 0)
        return times;
    auto at96 = [&](int64_t ticks) { return ticks * kTicks / song.division; };
    for (int t = 0; t < song.trackCount; ++t) {
        for (const TrackRow& row : test::TrackRows(*song.tracks[t])) {
            if (row.type == kEventNote)
                times.notes.emplace_back(row.channel, row.note, at96(row.tick),
                                         static_cast<int>(at96(row.duration)), row.value);
            else if (row.type == kEventPitchBend)
                times.bends.emplace_back(row.channel, at96(row.tick), row.value);
            else if (row.type == kEventMeta && row.subType == kMetaTempo)
                times.tempos.emplace_back(at96(row.tick), row.value);
        }
    }
    SortSong(times);
    return times;
}

// The reader each type's preview plays the file with; for SMAF the estimate of the tempo that the
// conversion takes too.
enum class Reader { Mfi, Mfi16Voice, Smaf, SmafSingleTrack, Mfm };

MobileData ReadWithOwnReader(Reader reader, MFiModel model, const fs::path& path) {
    const test::Bytes bytes = test::ReadBytes(path);
    MobileData song;
    switch (reader) {
    case Reader::Mfi: {
        MFiData file;
        file.FromBytes(bytes);
        file.ToMobileData(song);
        break;
    }
    case Reader::Mfi16Voice: {
        MFi16VoiceData file;
        EXPECT_EQ(file.FromFile(path.string(), model), 1);
        MultiMobileTrackData many;
        file.ToMobileData(many);
        song = MobileData(many);
        break;
    }
    case Reader::Smaf:
    case Reader::SmafSingleTrack: {
        SmafSingleTrackData single;
        SmafData four;
        if (reader == Reader::SmafSingleTrack) {
            EXPECT_EQ(IsSingleTrackSmaf(bytes), 1);
            EXPECT_EQ(single.FromBytes(bytes), 1);
            single.ToSmafData(four);
        } else {
            EXPECT_EQ(four.FromBytes(bytes), 1);
        }
        for (int t = 0; four.file && t < four.file->trackCount; ++t)
            four.file->tracks[t]->ChangeTimebase(kSmafTimebase5Ms);
        EXPECT_EQ(four.ToMobileData(song), 1);
        break;
    }
    case Reader::Mfm: {
        MFMData file;
        file.FromBytes(bytes);
        file.ToMobileData(song);
        break;
    }
    }
    return song;
}

class RingtoneInputTest : public ::testing::Test {
protected:
    RingtoneInputTest() {
        fs::create_directories(work);
        SetFixedText(AppSettings.WorkFolder, work.string() + "/");
        SetFixedText(AppSettings.OutputFolder, folder.Path().string() + "/");
        AppSettings.ConvertPitchBend = 0;
        AppSettings.Make16ChannelFirst = 0;
        AppSettings.UseLoopMarker = 0;
        AppSettings.ShowCopyrightDialog = 0;
        AppSettings.WarningSize = 1 << 20;
    }
    ~RingtoneInputTest() override {
        OutputType = savedType;
        AppSettings = savedSettings;
        SetOutputFilePath("");
    }

    // The song converted by the program to the type, as Convert does it with "Adjust Voice" on.
    fs::path Ringtone(int32_t type, const std::string& name, MidiF1Data song = FixtureSong()) {
        const fs::path source = folder / "song.mid";
        EXPECT_EQ(song.SaveToFile(source.string()), 1);
        const fs::path output = folder / name;
        OutputType = type;
        SetOutputFilePath(output.string());
        std::string path = source.string();
        EXPECT_EQ(ConvertToOutputType(path, 1), 1) << ::testing::PrintToString(platform.messages.Texts());
        return output;
    }

    test::TestPlatform platform;
    test::TempFolder folder;
    fs::path work = folder / "work";
    fs::path temp = work / "temp.mid";
    int32_t savedType = OutputType.load();
    AppSettingsBlock savedSettings = AppSettings;
};

// Every ringtone type the program writes comes back as the song its own reader reads: each note on
// its channel (drums on 9) at its tick with its key, length and velocity, the pitch bends and the
// tempos where they were, the tempo within 0.5 %, and no box.
TEST_F(RingtoneInputTest, EveryRingtoneTypeComesBackAsTheSongItsReaderReads) {
    const struct Case {
        int32_t type;
        const char* name;
        Reader reader;
        MFiModel model;
    } cases[] = {
        {9, "mfi4.mld", Reader::Mfi, kMFiDocomo4Voice},
        {11, "n502i.mld", Reader::Mfi, kMFiN502i},
        {3, "mfi16.mld", Reader::Mfi, kMFiDocomo16Voice},
        {13, "mfi16f.mld", Reader::Mfi, kMFiDocomo16VoiceF},
        {24, "mfi16pcm.mld", Reader::Mfi16Voice, kMFiDocomo16VoicePcm},
        {14, "mfi32.mld", Reader::Mfi16Voice, kMFiDocomo32Voice},
        {15, "mfi32f.mld", Reader::Mfi16Voice, kMFiDocomo32VoiceF},
        {16, "mfi32p211.mld", Reader::Mfi16Voice, kMFiDocomo32VoiceP211},
        {18, "mfi64.mld", Reader::Mfi16Voice, kMFiDocomo64Voice},
        {5, "au.pmd", Reader::Mfi, kMFiPmd16Voice},
        {7, "smaf4.mmf", Reader::Smaf, 0},
        {4, "smaf16.mmf", Reader::Smaf, 0},
        {6, "smaf16au.mmf", Reader::Smaf, 0},
        {17, "smaf40.mmf", Reader::SmafSingleTrack, 0},
        {19, "smaf40au.mmf", Reader::SmafSingleTrack, 0},
        {20, "song.mfm", Reader::Mfm, 0},
    };
    // ZEP_KEEP_RINGTONE_MIDI names a folder that keeps each result for other readers to check.
    const char* keep = std::getenv("ZEP_KEEP_RINGTONE_MIDI");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path ringtone = Ringtone(c.type, c.name);
        const SongTimes expected = TimesOfMobileSong(ReadWithOwnReader(c.reader, c.model, ringtone));
        platform.messages.Clear();
        ASSERT_EQ(RingtoneFileToMidi(ringtone.string(), temp.string()), 1)
            << ::testing::PrintToString(platform.messages.Texts());
        EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{});
        const SongTimes read = TimesOfMidiFile(temp);
        ASSERT_FALSE(expected.notes.empty());
        EXPECT_EQ(read.notes, expected.notes);
        EXPECT_EQ(read.bends, expected.bends);
        // The 4-voice types keep the four melodic voices the automatic choice prefers.
        if (OutputTypePolyphony(c.type) > 4) {
            EXPECT_TRUE(std::any_of(read.notes.begin(), read.notes.end(),
                                    [](const Note& note) { return std::get<0>(note) == kDrumChannel; }));
        }
        for (const Note& note : read.notes)
            EXPECT_LT(std::get<0>(note), 16);
        ASSERT_FALSE(read.tempos.empty());
        EXPECT_EQ(read.tempos.front().first, 0);
        EXPECT_NEAR(read.tempos.front().second, kSmfDefaultTempo, kSmfDefaultTempo * 0.005);
        if (c.reader != Reader::Smaf && c.reader != Reader::SmafSingleTrack) {
            EXPECT_EQ(read.tempos, expected.tempos);
        }
        if (keep) {
            fs::copy_file(ringtone, fs::path(keep) / c.name, fs::copy_options::overwrite_existing);
            fs::copy_file(temp, fs::path(keep) / (std::string(c.name) + ".mid"),
                          fs::copy_options::overwrite_existing);
        }
    }
}

// What a ringtone keeps of a mix: its notes with their velocities and its volume and pan controllers,
// each at its tick at 96 a quarter. A format may give the voices other channels: a voice is named by
// the key of its first note.
struct Mix {
    std::vector<std::tuple<int, int, int64_t, int>> notes;       // voice, key, tick, velocity
    std::vector<std::tuple<int, int, int64_t, int>> controllers; // voice, controller, tick, value

    bool operator==(const Mix&) const = default;
};

void PrintTo(const Mix& mix, std::ostream* out) {
    *out << "notes " << ::testing::PrintToString(mix.notes) << " controllers "
         << ::testing::PrintToString(mix.controllers);
}

Mix MixOfSong(const MidiF1Data& song) {
    std::vector<TrackRow> rows;
    for (int t = 0; t < song.trackCount; ++t) {
        const std::vector<TrackRow> track = test::TrackRows(*song.tracks[t]);
        rows.insert(rows.end(), track.begin(), track.end());
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TrackRow& a, const TrackRow& b) { return a.tick < b.tick; });
    std::array<int, kPlayerChannels> voice;
    voice.fill(-1);
    for (const TrackRow& row : rows) {
        if (row.type == kEventNote && voice[static_cast<size_t>(row.channel)] == -1)
            voice[static_cast<size_t>(row.channel)] = row.note;
    }
    Mix mix;
    auto at96 = [&](int64_t ticks) { return ticks * kTicks / song.division; };
    for (const TrackRow& row : rows) {
        if (row.type == kEventNote)
            mix.notes.emplace_back(voice[static_cast<size_t>(row.channel)], row.note, at96(row.tick),
                                   row.value);
        else if (row.type == kEventControlChange &&
                 (row.subType == kControlVolume || row.subType == kControlPan))
            mix.controllers.emplace_back(voice[static_cast<size_t>(row.channel)], row.subType, at96(row.tick),
                                         row.value);
    }
    std::sort(mix.notes.begin(), mix.notes.end());
    std::sort(mix.controllers.begin(), mix.controllers.end());
    return mix;
}

// Read back, a ringtone gives every velocity, volume and pan its file holds, each at its tick. The
// notes of the 4-voice MFi and the 4- and 16-voice SMAF formats hold no velocity; of the types here,
// only the 40-voice SMAF, the 32-voice MFi and the MFM ones hold pans.
TEST_F(RingtoneInputTest, VelocitiesVolumesAndPansComeBackWhereTheFileHoldsThem) {
    const Mix mixed = MixOfSong(MixedSong());
    const struct Case {
        int32_t type;
        const char* name;
        int velocity; // of every note, 0 for the song's own
        bool pans;
    } cases[] = {
        {17, "smaf40.mmf", 0, true}, {19, "smaf40au.mmf", 0, true}, {4, "smaf16.mmf", 64, false},
        {7, "smaf4.mmf", 64, false}, {3, "mfi16.mld", 0, false},    {5, "au.pmd", 0, false},
        {14, "mfi32.mld", 0, true},  {20, "song.mfm", 0, true},     {9, "mfi4.mld", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path ringtone = Ringtone(c.type, c.name, MixedSong());
        platform.messages.Clear();
        ASSERT_EQ(RingtoneFileToMidi(ringtone.string(), temp.string()), 1)
            << ::testing::PrintToString(platform.messages.Texts());
        EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{});
        Mix expected = mixed;
        for (auto& note : expected.notes) {
            if (c.velocity != 0)
                std::get<3>(note) = c.velocity;
        }
        std::erase_if(expected.controllers, [&](const auto& controller) {
            return !c.pans && std::get<1>(controller) == kControlPan;
        });
        EXPECT_EQ(MixOfSong(MidiF1Data::FromFile(temp.string())), expected);
    }
}

// Whatever the bytes under a ringtone's extension, the reader's message or the program's one and
// nothing under the output path, even where a file of an earlier conversion lay; or a file that reads.
TEST_F(RingtoneInputTest, DamagedAndRandomBytesGiveAMessageAndNoStaleFile) {
    const test::Bytes mfi = test::ReadBytes(Ringtone(3, "good.mld"));
    const test::Bytes smaf = test::ReadBytes(Ringtone(4, "good.mmf"));
    const test::Bytes single = test::ReadBytes(Ringtone(17, "single.mmf"));
    const test::Bytes mfm = test::ReadBytes(Ringtone(20, "good.mfm"));
    std::mt19937 random(50);
    auto randomBytes = [&](size_t n) {
        test::Bytes bytes(n);
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random() & 0xFF);
        return bytes;
    };
    auto flipped = [&](test::Bytes bytes, int flips) {
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        return bytes;
    };
    auto cut = [](const test::Bytes& bytes, size_t n) {
        return test::Bytes(bytes.begin(), bytes.begin() + n);
    };
    const struct Case {
        const char* name;
        test::Bytes bytes;
        bool mayRead; // damage that can leave a readable song
    } cases[] = {
        {"empty.mld", {}, false},
        {"empty.mmf", {}, false},
        {"empty.mfm", {}, false},
        {"empty.pmd", {}, false},
        {"head.mld", cut(mfi, 13), false},
        {"head.mmf", cut(smaf, 16), false},
        {"head.mfm", cut(mfm, 8), false},
        {"half.mld", cut(mfi, mfi.size() / 2), true},
        {"half.mmf", cut(smaf, smaf.size() / 2), true},
        {"half-single.mmf", cut(single, single.size() / 2), true},
        {"half.mfm", cut(mfm, mfm.size() / 2), true},
        {"flipped.mld", flipped(mfi, 20), true},
        {"flipped.mmf", flipped(smaf, 20), true},
        {"flipped-single.mmf", flipped(single, 20), true},
        {"flipped.mfm", flipped(mfm, 20), true},
        {"random.mld", randomBytes(3000), false},
        {"random.pmd", randomBytes(3000), false},
        {"random.mmf", randomBytes(3000), false},
        {"random.mfm", randomBytes(3000), true},
        {"smaf-as.mld", smaf, false},
        {"mfi-as.mmf", mfi, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path input = folder / c.name;
        test::WriteBytes(input, c.bytes);
        test::WriteBytes(temp, test::Bytes{'s', 't', 'a', 'l', 'e'});
        platform.messages.Clear();
        const int result = RingtoneFileToMidi(input.string(), temp.string());
        if (result == 1) {
            EXPECT_TRUE(c.mayRead);
            EXPECT_FALSE(TimesOfMidiFile(temp).notes.empty());
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_GE(platform.messages.Count(), 1u);
        // One reading tells each thing once.
        std::vector<std::string> texts = platform.messages.Texts();
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());
    }
}

// A file that holds no notes gets exactly one box: the reader's, when it said why, else the
// program's own. The readers refuse bytes of no notes themselves, with the program's text.
TEST_F(RingtoneInputTest, AFileOfNoNotesGetsExactlyOneMessage) {
    using test::HexBytes;
    const std::string vers = test::InfoChunk("vers", "0200");
    const test::Bytes emptyTrack = test::TrackChunk("");
    const test::Bytes contentsInfo = test::SmafChunk("CNT", 'I', HexBytes("00 00 00 00 00 53 54 3A 2C"));
    const struct Case {
        const char* name;
        test::Bytes bytes;
        int code;
        const char* text;
    } cases[] = {
        {"empty.mld", {}, 0, "MFiHeaderでエラーが発生しました。"},
        {"empty.pmd", {}, 0, "MFiHeaderでエラーが発生しました。"},
        {"empty.mmf", {}, 0, "SMAFファイルではありません。"},
        {"empty.mfm", {}, 0, "MFMHeaderではありません。"},
        // The header and its version promise tracks, and no chunk follows.
        {"header.mld", test::FileBytes("melo", 4, vers, {}), 0, "トラックIDが異常です。"},
        {"header.pmd", test::FileBytes("cmid", 1, vers, {}), 0, "MFiTrackでエラーが発生しました。"},
        // "MMMD" around the contents info alone.
        {"header.mmf", test::SmafFileOfChunks(contentsInfo), 0, "スコアトラックチャンクがありません。"},
        {"header.mfm",
         HexBytes("6D 66 6D 70"  // "mfmp"
                  " 00 00 00 06" // 6 bytes follow
                  " 01 00 00 04" // version
                  " 00 00"),     // no info chunks
         0, "General Error"},
        // Every track there, and none holds a note.
        {"silent.mld", test::FileBytes("melo", 4, vers, {emptyTrack, emptyTrack, emptyTrack, emptyTrack}),
         1004, "This Format is not supported!"},
        {"silent.pmd", test::FileBytes("cmid", 1, vers, {emptyTrack}), 1004, "This Format is not supported!"},
        // A score track whose sequence is its end alone.
        {"silent.mmf",
         test::SmafFileOfChunks(test::Joined(
             {contentsInfo,
              test::SmafChunk("MTR", 0,
                              test::Joined({HexBytes("00 00 03 03 AA AA"),
                                            test::SmafChunk("Mts", 'q', HexBytes("00 00 00 00"))}))})),
         1004, "This Format is not supported!"},
        // The contents info of a 40-voice file alone.
        {"single.mmf", test::SmafFileOfChunks(test::SmafChunk("CNT", 'I', HexBytes("01 32 01 00 00"))), 1004,
         "This Format is not supported!"},
        {"silent.mfm",
         test::Join({HexBytes("6D 66 6D 70 00 00 00 36 01 00 00 04 00 00"), // 54 bytes follow
                     HexBytes("74 72 61 63 00 00 00 04 00 FF B1 00"),       // "trac": end of track
                     HexBytes("74 72 61 63 00 00 00 04 00 FF B1 00"),
                     HexBytes("74 72 61 63 00 00 00 04 00 FF B1 00"),
                     HexBytes("74 72 61 63 00 00 00 04 00 FF B1 00")}),
         1004, "This Format is not supported!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path input = folder / c.name;
        test::WriteBytes(input, c.bytes);
        platform.messages.Clear();
        EXPECT_EQ(RingtoneFileToMidi(input.string(), temp.string()), 0);
        const std::vector<MessageBoxRequest> shown = platform.messages.Shown();
        EXPECT_EQ(shown.size(), 1u) << ::testing::PrintToString(platform.messages.Texts());
        if (shown.empty())
            continue;
        EXPECT_EQ(shown[0].code, c.code);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_FALSE(fs::exists(temp));
    }
}

TEST_F(RingtoneInputTest, AMissingFileOrAnotherExtensionIsToldAndWritesNothing) {
    const test::Bytes mfi = test::ReadBytes(Ringtone(9, "good.mld"));
    test::WriteBytes(folder / "song.mid", mfi);
    const struct {
        fs::path input;
        const char* text;
    } cases[] = {{folder / "gone.mmf", "Cant open file!"},
                 {folder / "song.mid", "This Format is not supported!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.string());
        platform.messages.Clear();
        EXPECT_EQ(RingtoneFileToMidi(c.input.string(), temp.string()), 0);
        ASSERT_GE(platform.messages.Count(), 1u);
        EXPECT_EQ(platform.messages.Texts()[0], c.text);
        EXPECT_FALSE(fs::exists(temp));
    }
    // A type's own extension decides ("pmd" is MFi though its "m" is SMAF's letter); another one is
    // read by its second-to-last letter. MA1 files and the melody mails' text are no input.
    const struct {
        const char* path;
        RingtoneInputKind kind;
    } kinds[] = {{"a/ring.MMF", RingtoneInputKind::Smaf},   {"tone.pmd", RingtoneInputKind::MfiOrPmd},
                 {"TONE.PMD", RingtoneInputKind::MfiOrPmd}, {"tone.MLD", RingtoneInputKind::MfiOrPmd},
                 {"song.mfm", RingtoneInputKind::Mfm},      {"ring.xlz", RingtoneInputKind::MfiOrPmd},
                 {"ring.amf", RingtoneInputKind::Smaf},     {"ring.AFX", RingtoneInputKind::Mfm},
                 {"tone.ma1", RingtoneInputKind::None},     {"voice.wav", RingtoneInputKind::None},
                 {"song.txt", RingtoneInputKind::None},     {"song.mid", RingtoneInputKind::None}};
    for (const auto& c : kinds)
        EXPECT_EQ(RingtoneInputKindOfPath(c.path), c.kind) << c.path;
}

} // namespace
} // namespace zep
