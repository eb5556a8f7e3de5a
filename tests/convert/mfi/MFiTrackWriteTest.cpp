/*
 * Checks the bytes that MFiTrack and MFiData write for each model. Rows are made into a track,
 * PrepareForWriting adapts them to the model, and encoding yields the image, which is compared as
 * hex together with the messages raised. The later tests go through MFiData or look at the
 * prepared events, because they concern how channels spread over tracks, the voice exclusive, and
 * the remapping of channels.
 */
#include "convert/mfi/MFiData.h"
#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiTrack.h"
#include "support/TestPlatform.h"
#include "tests/convert/mfi/MFiSongs.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::ListOf;
using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;

class MFiTrackWriteTest : public ::testing::Test {
protected:
    test::TestPlatform platform;

    // PrepareForWriting has to run before the encoding, as it changes the events that are then
    // encoded. The returned hex leaves out the chunk head and the closing event, so both are
    // checked here.
    std::string Written(const std::vector<TrackRow>& rows, MFiModel model, int trackIndex) {
        MFiTrack track(ListOf(rows), trackIndex, model);
        track.PrepareForWriting();
        std::string events = test::EncodedEvents(track);
        // Every chunk ends with the end of track.
        std::span<const uint8_t> image = track.Image();
        EXPECT_EQ(test::HexOf(image.last(4)), "00 FF DF 00");
        EXPECT_EQ(test::HexOf(image.first(4)), "74 72 61 63");
        return events;
    }
};

// Each event starts with a delta of one byte, so a gap above 255 ticks needs filler events, FF DE
// 00. The 600-tick rest is 255 + 255 + 90. The long note also needs its pieces to overlap by a
// tick, at 0, 254 and 508, so that a reader can join them again. Rows that a model cannot express
// turn into the same filler, which keeps the timing of what follows.
TEST_F(MFiTrackWriteTest, EventsAreCodedAsTheLayoutsSay) {
    struct Case {
        const char* what;
        std::vector<TrackRow> rows;
        MFiModel model;
        // Track 0 gets loop points without any markers, while track 1 gets none, so cases about
        // other events use track 1 to keep the expected hex short.
        int trackIndex;
        std::string events;
        std::vector<std::string> messages;
    };
    // Shared by two cases: 200,000 us is 300 beats per minute, and 0 us has no finite rate. Both
    // are written as FF, while 500,000 us is 120 beats, written 78.
    const std::string tempoNotice = "255以上のテンポが設定されていましたので、255に修正しました。";
    // Melody pitches 45 to 108 fit codes 0 to 63 with octave code 0. Note 119 needs octave code 1:
    // 119 - 12 - 45 = 62, which with channel 1 in the top bits makes 7E. Its velocity 101 is
    // halved to 50, so the last byte is 50 * 4 + 1, or C9. Notes out of range move by whole
    // octaves: 20 is written as 56 (code 0B) and 130 as 106 (code 3D). Model 1 has no last byte,
    // so note 110 keeps code 53 and loses its octave.
    const std::vector<Case> cases = {
        {"a 600-tick note: 255, 255 and 92 ticks at 0, 254 and 508 (rests of NOPs between)",
         {MobileNoteRow(0, 60, 100, 600, 0), MobileMetaRow(600, kMobileEndOfTrack, 0)},
         kMFiDocomo16Voice,
         1,
         "00 0F FF C8 FE 0F FF C8 01 FF DE 00 FD 0F 5C C8 02 FF DE 00",
         {}},
        {"a 600-tick rest: NOP 255, NOP 255, then delta 90",
         {MobileNoteRow(0, 60, 100, 10, 0), MobileMetaRow(600, kMobileVolume, 100, 0),
          MobileMetaRow(600, kMobileEndOfTrack, 0)},
         kMFiDocomo16Voice,
         1,
         "00 0F 0A C8 FF FF DE 00 FF FF DE 00 5A FF E2 32",
         {}},
        {"200,000 us is above 255 beats",
         {MobileMetaRow(0, kMobileTempo, 200000)},
         kMFiDocomo16Voice,
         1,
         "00 FF C4 FF",
         {tempoNotice}},
        {"500,000 us", {MobileMetaRow(0, kMobileTempo, 500000)}, kMFiDocomo16Voice, 1, "00 FF C4 78", {}},
        {"a tempo of 0 us is clamped, not divided by",
         {MobileMetaRow(0, kMobileTempo, 0)},
         kMFiDocomo16Voice,
         1,
         "00 FF C4 FF",
         {tempoNotice}},
        {"loop points of track 0",
         {MobileNoteRow(0, 60, 100, 96, 0), MobileMetaRow(96, kMobileEndOfTrack, 0)},
         kMFiDocomo16Voice,
         0,
         "00 FF D0 00 00 0F 60 C8 60 FF D0 01",
         {}},
        {"loop points of model 7",
         {MobileNoteRow(0, 60, 100, 96, 0), MobileMetaRow(96, kMobileEndOfTrack, 0)},
         kMFiDocomo32VoiceF,
         0,
         "00 FF DD 7C 00 0F 60 C8 60 FF DD 7D",
         {}},
        {"loop points of model 1, two-byte notes",
         {MobileNoteRow(0, 60, 100, 96, 0), MobileMetaRow(96, kMobileEndOfTrack, 0)},
         kMFiDocomo4Voice,
         0,
         "00 FF D0 00 00 0F 60 60 FF DF 00",
         {}},
        {"no loop points in track 1",
         {MobileNoteRow(0, 60, 100, 96, 0), MobileMetaRow(96, kMobileEndOfTrack, 0)},
         kMFiDocomo16Voice,
         1,
         "00 0F 60 C8",
         {}},
        {"two markers become the loop points",
         {MobileMetaRow(0, kMobileLoopMarker, 0), MobileNoteRow(0, 60, 100, 96, 0),
          MobileMetaRow(96, kMobileLoopMarker, 1), MobileMetaRow(96, kMobileEndOfTrack, 0)},
         kMFiDocomo16Voice,
         2,
         "00 FF D0 00 00 0F 60 C8 60 FF D0 01",
         {}},
        {"model 5 tracks 1-3 have no loop points",
         {MobileMetaRow(0, kMobileLoopMarker, 0), MobileNoteRow(0, 60, 100, 96, 0),
          MobileMetaRow(96, kMobileLoopMarker, 1), MobileMetaRow(96, kMobileEndOfTrack, 0)},
         kMFiDocomo16VoiceF,
         1,
         "00 FF DE 00 00 0F 60 C8 60 FF DE 00",
         {}},
        {"no end: the loop closes after the last note",
         {MobileNoteRow(0, 60, 100, 50, 0)},
         kMFiDocomo16Voice,
         0,
         "00 FF D0 00 00 0F 32 C8 32 FF D0 01",
         {}},
        {"note 45 is code 0, octave 0; 21 and 119 take the octave codes 2 and 1",
         {MobileNoteRow(0, 45, 100, 96, 0), MobileNoteRow(96, 21, 100, 96, 0),
          MobileNoteRow(192, 119, 101, 96, 1)},
         kMFiDocomo16Voice,
         1,
         "00 00 60 C8 60 00 60 CA 60 7E 60 C9",
         {}},
        {"note 20 and 130 are out of range: one message for the track",
         {MobileNoteRow(0, 20, 100, 96, 0), MobileNoteRow(96, 130, 100, 96, 0)},
         kMFiDocomo16Voice,
         1,
         "00 0B 60 C8 60 3D 60 C8",
         {"音域が範囲内にありません。範囲内に調整しました。"}},
        {"model 1 note 110: code 53, the octave dropped",
         {MobileNoteRow(0, 110, 100, 96, 0)},
         kMFiDocomo4Voice,
         1,
         "00 35 60",
         {}},
        {"a drum channel of model 4: code = note - 35",
         {MobileMetaRow(0, kMobileKindMark, 1, 1), MobileNoteRow(0, 36, 100, 12, 1)},
         kMFiDocomo16Voice,
         1,
         "00 FF BA 09 00 41 0C C8",
         {}},
        {"a drum channel of a four-track cmid file",
         {MobileMetaRow(0, kMobileKindMark, 1, 1), MobileNoteRow(0, 36, 100, 12, 1),
          MobileNoteRow(12, 50, 100, 12, 1)},
         kMFiPmdFourTracks,
         1,
         "00 FF E5 49 00 43 0C CB 0C 45 0C C8",
         {}},
        {"a drum on model 1 cannot be written",
         {MobileMetaRow(0, kMobileDrumMark, kMobileDrumMarkValue, 0), MobileNoteRow(0, 36, 100, 12, 0)},
         kMFiDocomo4Voice,
         1,
         "00 FF DE 00 00 FF DE 00",
         {"MFiTrackでエラーが発生しました。", "ドラムが不正です。"}},
        {"pitch bends of models 9 and 8 are dropped once",
         {MobileMetaRow(0, kMobilePitchBend, 64, 0), MobileMetaRow(0, kMobilePitchBend, 70, 0)},
         kMFiDocomo16VoicePcm,
         1,
         "00 FF DE 00 00 FF DE 00",
         {"16ボイスの機種ではピッチベンドは使用できませんので一部のデータを無効にしました。"}},
        {"pitch bend and its range on model 6",
         {MobileMetaRow(0, kMobileBendRange, 2, 1), MobileMetaRow(0, kMobilePitchBend, 64, 1),
          MobileMetaRow(0, kMobilePan, 127, 1)},
         kMFiDocomo32Voice,
         1,
         "00 FF E7 42 00 FF E4 60 00 FF E3 7F",
         {}},
        {"program 100 takes the second bank",
         {MobileMetaRow(0, kMobileProgramChange, 100, 2)},
         kMFiDocomo16Voice,
         1,
         "00 FF E1 83 00 FF E0 A4",
         {}},
    };
    // The cases share one message list, so it is emptied before each. The messages are compared in
    // full and in order, which also proves that two dropped pitch bends raise one text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.Clear();
        EXPECT_EQ(Written(c.rows, c.model, c.trackIndex), c.events);
        EXPECT_EQ(platform.messages.Texts(), c.messages);
    }
}

// A track holds four channels, so the three empty voices push the last one to channel 4, in the
// second track. The first track has two bad notes and the second has one; a count of 2 therefore
// means one message per track, neither one per note nor one per file.
TEST_F(MFiTrackWriteTest, TheRangeMessageComesOncePerTrack) {
    MobileData song =
        test::MobileSongOf({{MobileNoteRow(0, 20, 100, 96), MobileNoteRow(96, 10, 100, 96),
                             MobileMetaRow(192, kMobileEndOfTrack, 0)},
                            {},
                            {},
                            {},
                            {MobileNoteRow(0, 20, 100, 96), MobileMetaRow(96, kMobileEndOfTrack, 0)}});
    MFiData file;
    file.FromMobileData(song, kMFiDocomo16Voice);
    // The notes are encoded here, so the messages can only be complete after this call.
    file.Serialize();
    std::vector<std::string> texts = platform.messages.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "音域が範囲内にありません。範囲内に調整しました。"), 2);
}

// The length 00 29 is 41: one leading byte and four blocks of ten, one for each channel of the
// track. A block starts with the channel in its top three bits, so 01, 21, 41 and 61 are channels
// 0 to 3. Silent channels still get a block.
TEST_F(MFiTrackWriteTest, TheN502iGetsItsVoiceExclusiveRightBeforeTheLoopStart) {
    MobileData song =
        test::MobileSongOf({{MobileMetaRow(0, kMobileProgramChange, 0), MobileNoteRow(0, 60, 100, 96),
                             MobileMetaRow(96, kMobileEndOfTrack, 0)},
                            {MobileMetaRow(0, kMobileProgramChange, 1), MobileNoteRow(0, 64, 100, 96),
                             MobileMetaRow(96, kMobileEndOfTrack, 0)}});
    MFiData file;
    file.FromMobileData(song, kMFiN502i);
    file.Serialize();
    std::string image = test::HexOf(file.Image());
    const std::string exclusive = "00 FF F0 00 29 01 "
                                  "01 21 7B 8C A0 31 57 8C 00 01 " // channel 0, program 0
                                  "21 61 7B 89 80 31 57 8C 00 01 " // channel 1, program 1
                                  "41 21 7B 8C A0 31 57 8C 00 01 " // channels 2 and 3 play nothing: program 0
                                  "61 21 7B 8C A0 31 57 8C 00 01";
    // Five bytes of delta, status and length come before the 41 counted ones. This guards the
    // expected text itself against a slip.
    EXPECT_EQ(test::HexBytes(exclusive).size(), 46u);
    // Searching for the exclusive joined to the loop start proves that no event stands between
    // them.
    EXPECT_NE(image.find(exclusive + " 00 FF D0 00"), std::string::npos) << image;
    // Byte 12 follows the 4-byte magic, the 4-byte length, the 2-byte header length and two more
    // bytes.
    EXPECT_EQ(file.header->Image()[12], 1); // written as model 1
}

// An event has two bits for its part, so only four parts exist for the five channels used here.
// The melody on 9 moves to 3, the drums on 3 make room by moving to 4, and part 0 then serves both
// channel 0 and the drums.
TEST_F(MFiTrackWriteTest, PmdMovesAMelodyOffChannel9AndAnnouncesTheDrums) {
    // Melody on 0, 1, 2 and 9, drums on 3.
    MFiTrack track(ListOf({MobileMetaRow(0, kMobileKindMark, 1, 3), MobileNoteRow(0, 60, 100, 48, 0),
                           MobileNoteRow(0, 62, 100, 48, 1), MobileNoteRow(0, 64, 100, 48, 2),
                           MobileNoteRow(0, 67, 100, 48, 9), MobileNoteRow(0, 36, 100, 48, 3)}),
                   1, kMFiPmd16Voice);
    track.PrepareForWriting();
    std::string events = test::EncodedEvents(track);
    // The rows show the moved channels but not the E5 switches: the three of them exist only in
    // the encoded bytes. The kind mark stays as a row and is written as a filler event.
    EXPECT_EQ(
        test::ListRows(track.events),
        (std::vector<TrackRow>{MobileMetaRow(0, kMobileKindMark, 1, 4), MobileNoteRow(0, 60, 100, 48, 0),
                               MobileNoteRow(0, 62, 100, 48, 1), MobileNoteRow(0, 64, 100, 48, 2),
                               MobileNoteRow(0, 67, 100, 48, 3), MobileNoteRow(0, 36, 100, 48, 4)}));
    // Part 0 must be switched back before the note of channel 0 and to the drums again before the
    // drum note, or either would sound on the wrong channel. The other parts need no switch: 51,
    // 93 and D6 are parts 1, 2 and 3 with codes 17, 19 and 22, hence notes 62, 64 and 67.
    EXPECT_EQ(events, "00 FF E5 09 00 FF DE 00 " // part 0 plays the drums
                      "00 FF E5 00 00 0F 30 C8 " // part 0 back to channel 0
                      "00 51 30 C8 00 93 30 C8 00 D6 30 C8 "
                      "00 FF E5 09 00 03 30 CB"); // drum 36 on part 0
    EXPECT_TRUE(platform.messages.Texts().empty());
}

} // namespace
} // namespace zep
