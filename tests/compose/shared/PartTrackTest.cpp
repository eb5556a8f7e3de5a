/*
 * Checks the steps that build a part's MIDI track: the set-up controllers with bank and program,
 * tuning messages, notes, pitch bends and the closing of the track. Most tests run one step on an
 * empty or small track and compare the events as rows of tick, channel and values. The output
 * depends on globals such as OutputType, AppSettings, CurrentStyle and the random seed, so each
 * must be set before the step that reads it.
 */
#include "compose/shared/PartTrack.h"
#include "convert/OutputType.h"
#include "music/common/AppSettings.h"
#include "music/common/Random.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/SysEx.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace zep {
namespace {

using test::BendRow;
using test::ControlRow;
using test::EndRow;
using test::NoteRow;
using test::ProgramRow;
using test::RowsOfType;
using test::TrackRow;
using test::TrackRows;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class PartTrackTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the state guard goes while the test platform
    // still exists.
    test::TestPlatform platform;
    test::ComposeStateGuard state;
};

// The value 64 counts as neutral: SetupPartTrack leaves such a controller out unless
// StartAtSecondBar is on. Volume is written in both cases.
MixerRecord NeutralMixer(int volume = 100) {
    MixerRecord mixer{};
    mixer.volume = static_cast<uint8_t>(volume);
    mixer.chorus = mixer.reverb = mixer.brightness = mixer.attack = 64;
    mixer.decay = mixer.release = mixer.resonance = mixer.panpot = 64;
    return mixer;
}

// The bank selects and program changes of a set-up.
std::vector<TrackRow> BankAndProgram(const MidiTrackData& track) {
    std::vector<TrackRow> rows;
    for (const TrackRow& row : TrackRows(track))
        if (row.type == kEventProgramChange ||
            (row.type == kEventControlChange &&
             (row.subType == kControlBankMsb || row.subType == kControlBankLsb)))
            rows.push_back(row);
    return rows;
}

TEST_F(PartTrackTest, SetupWritesBankProgramMixerAndBendRange) {
    PartTrack track(kTrackStateNotes);
    MixerRecord mixer = NeutralMixer(100);
    mixer.reverb = 40;
    mixer.panpot = 10; // pan is the renderer's, not the set-up's
    SetupPartTrack(track, 2, 5, mixer, 24);
    // Every event lands on tick 24, the last argument. Controllers 101 and 100 select parameter 0,
    // the pitch bend range, and must come before the data entry that sets it to 12 semitones.
    EXPECT_THAT(TrackRows(track),
                ElementsAre(ControlRow(24, 2, kControlBankMsb, 0), ProgramRow(24, 2, 5),
                            ControlRow(24, 2, 7, 100), ControlRow(24, 2, 91, 40),
                            ControlRow(24, 2, kControlRpnMsb, 0), ControlRow(24, 2, kControlRpnLsb, 0),
                            ControlRow(24, 2, kControlDataEntry, 12)));

    // With the set-up bar every mixer controller is written, neutral or not, in its order.
    AppSettings.StartAtSecondBar = 1;
    PartTrack full(kTrackStateNotes);
    SetupPartTrack(full, 2, 5, NeutralMixer(), 0);
    std::vector<int> controllers;
    for (const TrackRow& row : RowsOfType(full, kEventControlChange))
        controllers.push_back(row.subType);
    // Controller 10, the pan, is missing even here. The bank select comes first and the three bend
    // range controllers last.
    EXPECT_THAT(controllers, ElementsAre(0, 7, 91, 93, 74, 71, 72, 73, 75, 101, 100, 6));
}

// A receiver applies the bank at the next program change, so the bank rows come first. Voice 5
// keeps its own number as the program. Voices from 128 up are looked up per output type: 128
// becomes program 48 in bank 64 for XG, 123 in bank 1 for GS and 53 for GM.
TEST_F(PartTrackTest, BankAndProgramFollowTheOutputType) {
    struct Case {
        int type;
        int voice;
        std::vector<TrackRow> expected;
    } cases[] = {
        {kOutputSmfXg, 5, {ControlRow(0, 3, 0, 0), ControlRow(0, 3, 32, 0), ProgramRow(0, 3, 5)}},
        {kOutputSmfGm, 5, {ControlRow(0, 3, 0, 0), ProgramRow(0, 3, 5)}},
        {kOutputSmfXg, 128, {ControlRow(0, 3, 0, 64), ControlRow(0, 3, 32, 0), ProgramRow(0, 3, 48)}},
        {kOutputSmfGs, 128, {ControlRow(0, 3, 0, 1), ControlRow(0, 3, 32, 0), ProgramRow(0, 3, 123)}},
        {kOutputSmfGm, 128, {ControlRow(0, 3, 0, 0), ProgramRow(0, 3, 53)}},
        {kOutputSmfGs, 131, {ControlRow(0, 3, 0, 10), ControlRow(0, 3, 32, 0), ProgramRow(0, 3, 112)}},
        {kOutputSmfGm, 132, {ControlRow(0, 3, 0, 0), ProgramRow(0, 3, 40)}},
        {kOutputSmfXg, 133, {ControlRow(0, 3, 0, 0), ProgramRow(0, 3, 90)}},
        {kOutputSmfGs, 133, {ControlRow(0, 3, 0, 8), ControlRow(0, 3, 32, 0), ProgramRow(0, 3, 109)}},
    };
    for (const Case& c : cases) {
        OutputType = c.type;
        PartTrack track(kTrackStateNotes);
        SetBankProgram(track, 3, c.voice);
        EXPECT_THAT(TrackRows(track), ElementsAreArray(c.expected))
            << "type " << c.type << " voice " << c.voice;
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(PartTrackTest, VoicesWithoutASoundShowMessage1089AndWriteNoProgram) {
    for (int voice : {129, 134, 135, 152, 255}) {
        PartTrack track(kTrackStateNotes);
        SetBankProgram(track, 2, voice);
        // Not even a bank select may be left behind when the voice has no sound.
        EXPECT_EQ(track.EventCount(), 0) << voice;
    }
    EXPECT_THAT(platform.messages.Texts(), ::testing::Each(std::string("Errir of music instrument.")));
    // Each() also matches an empty list, so this count is what proves that every one of the five
    // voices showed a message.
    EXPECT_EQ(platform.messages.Count(), 5u);
}

TEST_F(PartTrackTest, VoiceGroupsBecomeMembersWhereverTheyAreWritten) {
    const std::vector<int> pianoGuitar{0, 1, 2, 11, 4, 5, 6, 7, 24, 25, 26, 27, 30, 29};
    std::set<int> drawn;
    // Fixed seeds make the draws repeatable, and 200 of them are enough to reach all 14 members.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SeedRandom(seed);
        int program = ResolveVoice(138, 1);
        EXPECT_THAT(pianoGuitar, ::testing::Contains(program));
        drawn.insert(program);
    }
    // Every draw was checked to be a member, so equal sizes mean that no member was missed.
    EXPECT_EQ(drawn.size(), pianoGuitar.size());
    EXPECT_EQ(ResolveVoice(145, 1), 0);
    EXPECT_EQ(ResolveVoice(151, 1), 0);
    // An ordinary voice is returned unchanged.
    EXPECT_EQ(ResolveVoice(57, 1), 57);

    // A group that reaches the set-up unresolved (bass, Drums(Sub), Environment, the drums) still
    // becomes a General MIDI program there.
    for (int channel : {2, 5, 8, 9}) {
        // A program change carries seven bits, so 128 or more cannot be sent. A track without any
        // program row would pass this loop unnoticed; the check for no messages after it covers
        // voices that are rejected with one.
        for (int voice = kFirstVoiceGroup; voice <= kLastVoiceGroup; ++voice) {
            PartTrack track(kTrackStateNotes);
            SetupPartTrack(track, channel, voice, NeutralMixer(), 0);
            for (const TrackRow& row : RowsOfType(track, kEventProgramChange))
                EXPECT_LT(row.value, 128) << "channel " << channel << " voice " << voice;
        }
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(PartTrackTest, DrumChannelWritesAProgramOnlyWhenThereIsOne) {
    PartTrack none(kTrackStateNotes);
    // On channel 9, program 0 means that neither a bank nor a program is written; program 40 below
    // is written without a bank select.
    SetupPartTrack(none, 9, 0, NeutralMixer(), 0);
    EXPECT_TRUE(BankAndProgram(none).empty());
    PartTrack room(kTrackStateNotes);
    SetupPartTrack(room, 9, 40, NeutralMixer(), 0);
    EXPECT_THAT(BankAndProgram(room), ElementsAre(ProgramRow(0, 9, 40)));
}

// The event's buffer can be longer than its message, so only the first dataLength bytes are
// copied.
std::vector<uint8_t> DataOf(const MidiEvent& event) {
    return {event.data.begin(), event.data.begin() + event.dataLength};
}

TEST_F(PartTrackTest, ScaleTuningForXgAndGsOnly) {
    CurrentStyle.scaleCode = 7;
    OutputType = kOutputSmfXg;
    PartTrack xg(kTrackStateNotes);
    SetScaleTuning(4, xg);
    // XG takes one message per pitch class, hence twelve. The second byte, 8, counts the bytes
    // after it. The address byte is 0x41 plus the pitch class, so event 4 carries 0x45 for E, and
    // its last data byte is 64 for no change minus 14 cents.
    ASSERT_EQ(xg.EventCount(), 12);
    EXPECT_THAT(DataOf(xg.Event(0)), ElementsAre(0xF0, 8, 0x43, 0x10, 0x4C, 0x08, 4, 0x41, 64, 0xF7));
    EXPECT_THAT(DataOf(xg.Event(4)), ElementsAre(0xF0, 8, 0x43, 0x10, 0x4C, 0x08, 4, 0x45, 64 - 14, 0xF7));

    CurrentStyle.scaleCode = 8;
    OutputType = kOutputSmfGs;
    // GS part numbers do not simply follow the channel: channel 9, the drums, takes 0x10, the
    // channels below it move up by one (1 gives 0x12), and channel 10 gives 0x1A.
    for (auto [channel, part] : {std::pair{1, 0x12}, {9, 0x10}, {10, 0x1A}}) {
        PartTrack gs(kTrackStateNotes);
        SetScaleTuning(channel, gs);
        ASSERT_EQ(gs.EventCount(), 1);
        std::vector<uint8_t> data = DataOf(gs.Event(0));
        // GS puts all twelve pitch classes into one message: 9 leading bytes, 12 tunings, a
        // checksum and the end byte make 23, and the length byte counts the 21 after itself.
        ASSERT_EQ(data.size(), 23u);
        EXPECT_THAT(std::vector<uint8_t>(data.begin(), data.begin() + 9),
                    ElementsAre(0xF0, 21, 0x41, 0x10, 0x42, 0x12, 0x40, part, 0x40));
        EXPECT_EQ(data[9], 64 - 6);   // C
        // The tunings start at index 9, so E, pitch class 4, is at 13.
        EXPECT_EQ(data[13], 64 - 51); // E
        // The covered bytes and the checksum add up to a multiple of 128.
        EXPECT_EQ(std::accumulate(data.begin() + 6, data.begin() + 22, 0) % 128, 0);
        EXPECT_EQ(data[22], 0xF7);
    }

    // Nothing is written when either condition fails: scale 7 has a tuning but GM takes none, and
    // scale 3 writes none even for XG.
    for (auto [scale, type] : {std::pair{7, kOutputSmfGm}, {3, kOutputSmfXg}}) {
        CurrentStyle.scaleCode = scale;
        OutputType = type;
        PartTrack none(kTrackStateNotes);
        SetScaleTuning(1, none);
        EXPECT_EQ(none.EventCount(), 0);
    }
}

TEST_F(PartTrackTest, FineTuneDelaysTheCopyFromItsFirstNote) {
    MidiTrackData track =
        test::MakeTrack(kTrackStateNotes, {ControlRow(0, 10, 7, 100), NoteRow(96, 10, 60, 64, 90),
                                           NoteRow(192, 10, 62, 64, 90), EndRow(576)});
    // Controllers 101 and 100 select parameter 1, fine tuning. Its centre is 64 and its range 100
    // cents each way, so 56 lowers the pitch by 8 / 64 of 100, or 12.5 cents. The last argument
    // delays the notes and the end by 5 ticks: 96 becomes 101 and 576 becomes 581.
    InsertFineTuneRpn(track, 10, 5);
    EXPECT_THAT(TrackRows(track),
                ElementsAre(ControlRow(0, 10, 7, 100), ControlRow(0, 10, 101, 0), ControlRow(0, 10, 100, 1),
                            ControlRow(0, 10, 6, 56), ControlRow(0, 10, 38, 0), NoteRow(101, 10, 60, 64, 90),
                            NoteRow(197, 10, 62, 64, 90), EndRow(581)));

    MidiTrackData noNotes = test::MakeTrack(kTrackStateNotes, {ControlRow(0, 10, 7, 100), EndRow(10)});
    // With no note to delay, the track is left as it was, without the tuning controllers.
    InsertFineTuneRpn(noNotes, 10, 5);
    EXPECT_EQ(noNotes.EventCount(), 2);
}

// A sounding note outside the range becomes a silent note 0. AddNote cuts its length to 1, while
// AddClampedNote keeps it. Note 12 is already too low when it sounds but is kept with velocity 0.
// Velocity is held within 0..127, and a negative duration becomes 0.
TEST_F(PartTrackTest, NotesFollowTheRangeRules) {
    struct Case {
        int note, velocity, duration;
        TrackRow added;
        TrackRow clamped;
    } cases[] = {
        {60, 64, 93, NoteRow(0, 1, 60, 64, 93), NoteRow(0, 1, 60, 64, 93)},
        {128, 64, 50, NoteRow(0, 1, 0, 0, 1), NoteRow(0, 1, 0, 0, 50)},
        {12, 64, 50, NoteRow(0, 1, 0, 0, 1), NoteRow(0, 1, 0, 0, 50)},
        {-3, 64, 50, NoteRow(0, 1, 0, 0, 1), NoteRow(0, 1, 0, 0, 50)},
        {12, 0, 50, NoteRow(0, 1, 12, 0, 50), NoteRow(0, 1, 12, 0, 50)},
        {0, 0, 30, NoteRow(0, 1, 0, 0, 1), NoteRow(0, 1, 0, 0, 30)},
        {60, 64, -5, NoteRow(0, 1, 60, 64, 0), NoteRow(0, 1, 60, 64, 0)},
        {60, 130, 10, NoteRow(0, 1, 60, 127, 10), NoteRow(0, 1, 60, 127, 10)},
        {60, -4, 10, NoteRow(0, 1, 60, 0, 10), NoteRow(0, 1, 60, 0, 10)},
    };
    for (const Case& c : cases) {
        MidiTrackData added = MidiTrackData::WithState(kTrackStateNotes);
        added.AddNote(1, 0, c.note, c.velocity, c.duration);
        EXPECT_THAT(TrackRows(added), ElementsAre(c.added))
            << c.note << " " << c.velocity << " " << c.duration;
        MidiTrackData clamped = MidiTrackData::WithState(kTrackStateNotes);
        clamped.AddClampedNote(1, 0, c.note, c.velocity, c.duration);
        EXPECT_THAT(TrackRows(clamped), ElementsAre(c.clamped))
            << c.note << " " << c.velocity << " " << c.duration;
    }
}

TEST_F(PartTrackTest, FinishingDropsRestsAndClosesTheTrack) {
    PartTrack track(kTrackStateNotes);
    track.AddNote(1, 0, 60, 64, 93);
    // The tick passed to AddNote counts from the previous event, so this rest starts at 96 and the
    // next note at 96 + 48 = 144.
    track.AddNote(1, 96, 0, 0, 45); // a rest of 48
    track.AddNote(1, 48, 62, 64, 93);
    track.AddNote(1, 96, 0, 0, 93); // a trailing rest leaves nothing
    FinishPartTrack(track);
    // The end is measured from the start of the last sounding note, at 144, and not from the
    // trailing rest at 240.
    EXPECT_THAT(TrackRows(track), ElementsAre(NoteRow(0, 1, 60, 64, 93), NoteRow(144, 1, 62, 64, 93),
                                              EndRow(144 + kPartTrackTail)));
    // Finishing again changes nothing: the two notes and the single end event remain.
    FinishPartTrack(track);
    EXPECT_EQ(track.EventCount(), 3);
}

TEST_F(PartTrackTest, LeadInIsOneBarOfTheMeter) {
    EXPECT_EQ(LeadInTicks(), 0);
    AppSettings.StartAtSecondBar = 1;
    // At 96 ticks a quarter note, the bars hold 4, 3 and 3.5 quarters.
    for (auto [meter, ticks] : {std::pair{0, 384}, {1, 288}, {2, 336}}) {
        CurrentStyle.meter = meter;
        EXPECT_EQ(LeadInTicks(), ticks);
    }
}

// The bend functions receive no program number, so they take it from the program change in the
// track. It decides whether they write short grace notes or real pitch bends.
MidiTrackData TrackWithProgram(int channel, int program) {
    MidiTrackData track = MidiTrackData::WithState(kTrackStateNotes);
    track.AppendProgramChange(channel, program);
    return track;
}

TEST_F(PartTrackTest, BentNotesOnKeyboardAndOtherPrograms) {
    MidiTrackData piano = TrackWithProgram(1, 0);
    // Program 0 gets a grace note a semitone lower in place of a bend. It takes a third of the 12
    // ticks and the main note gives up the same time, 93 - 4 = 89, so both end where the plain
    // note would. The return value is the 4 ticks used.
    EXPECT_EQ(AddBentNoteScoop(10, 60, 64, 93, 12, 1, piano), 4);
    EXPECT_THAT(RowsOfType(piano, kEventNote),
                ElementsAre(NoteRow(10, 1, 59, 64, 4), NoteRow(14, 1, 60, 64, 89)));
    MidiTrackData shortBend = TrackWithProgram(1, 0);
    // Here the bend of 7 ticks is dropped and the plain note keeps its full length.
    EXPECT_EQ(AddBentNoteRise(0, 60, 64, 93, 7, 1, shortBend), 0);
    EXPECT_THAT(RowsOfType(shortBend, kEventNote), ElementsAre(NoteRow(0, 1, 60, 64, 93)));

    MidiTrackData scoop = TrackWithProgram(1, 56);
    // With the bend range of 12 semitones, a semitone is about 8192 / 12 = 683 steps. The start at
    // 58 * 128 + 68 = 7492 is 700 below the centre of 8192, so the note begins roughly a semitone
    // flat and arrives after 10 ticks.
    EXPECT_EQ(AddBentNoteScoop(0, 60, 64, 93, 10, 1, scoop), 10);
    EXPECT_THAT(RowsOfType(scoop, kEventPitchBend),
                ElementsAre(BendRow(0, 1, 58, 68), BendRow(10, 1, 64, 0)));
    MidiTrackData glide = TrackWithProgram(1, 56);
    // The length of 6 is the gap between bends, and five gaps give the returned 30. The pitch
    // overshoots to 65 before it settles at 64.
    EXPECT_EQ(AddBentNoteGlide(0, 60, 64, 93, 6, 1, glide), 30);
    EXPECT_THAT(RowsOfType(glide, kEventPitchBend),
                ElementsAre(BendRow(0, 1, 60, 68), BendRow(6, 1, 62, 0), BendRow(12, 1, 63, 0),
                            BendRow(18, 1, 64, 0), BendRow(24, 1, 65, 0), BendRow(30, 1, 64, 0)));
    MidiTrackData rise = TrackWithProgram(1, 56);
    EXPECT_EQ(AddBentNoteRise(0, 60, 64, 93, 0, 1, rise), 0);
    // Both bends share tick 0, so their order matters: the centre must come last or the channel
    // stays bent.
    EXPECT_THAT(RowsOfType(rise, kEventPitchBend), ElementsAre(BendRow(0, 1, 68, 0), BendRow(0, 1, 64, 0)));
    MidiTrackData still = TrackWithProgram(1, 56);
    EXPECT_EQ(AddBentNoteGlide(0, 60, 64, 93, 0, 1, still), 0);
    EXPECT_TRUE(RowsOfType(still, kEventPitchBend).empty());

    MidiTrackData low = TrackWithProgram(1, 56);
    // Note 11 is below the range, so it turns into the silent note of length 1 that AddNote
    // writes, and no time is reported as used.
    EXPECT_EQ(AddBentNoteRise(7, 11, 64, 93, 10, 1, low), 0);
    EXPECT_THAT(RowsOfType(low, kEventNote), ElementsAre(NoteRow(7, 1, 0, 0, 1)));
}

} // namespace
} // namespace zep
