/*
 * Tests the dialog that picks a pattern and an octave for one part, and the short preview songs it
 * can play. PatternChoiceKind is set before a dialog is built and decides its title, its list and
 * the style field it edits; the list works with positions, while the style stores codes.
 * BuildPatternPreview makes a song from CurrentStyle or gives null, and PlayPreviewSong plays it
 * to its end or gives up, leaving EditorPreviewSong clear either way.
 */
#include "compose/drums/DrumsMain.h"
#include "editors/common/PatternPreview.h"
#include "editors/style/PatternChoiceDialog.h"
#include "editors/style/PatternLists.h"
#include "music/common/Random.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/playback/MusicPlayer.h"
#include "music/playback/PartListen.h"
#include "support/ComposeStateGuard.h"
#include "support/PlaybackFixture.h"
#include "support/TrackRows.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/SkinTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::TrackRow;

// The player's workers are joined before the fakes they play on go.
struct PlayerCleanup {
    // Joining comes first, so that no worker still uses the player while it is released.
    ~PlayerCleanup() {
        TheMusicPlayer().JoinWorkers();
        TheMusicPlayer().Release();
    }
};

class PatternChoiceTest : public test::StyleEditorFixture {
protected:
    PatternChoiceTest() {
        // The harmony writers draw.
        SeedRandom(7);
        // A harmony preview needs the knowledge files found through this folder.
        CurrentPlatform().programFolder = ZEP_BUILD_DIR;
        // Microseconds for a quarter note, so 100 beats a minute.
        CurrentStyle.tempo = 600000;
        CurrentStyle.partVoice[kPartBass] = 33;
        CurrentStyle.partVoice[kPartHarmonyMain] = 48;
        CurrentStyle.partVoice[kPartHarmonySub] = 24;
        CurrentStyle.bassKind = 1;           // general
        CurrentStyle.harmonyMainPattern = 1; // Slow Stroke
        CurrentStyle.harmonySubPattern = 1;
        CurrentStyle.rhythmPattern = 1; // 8BEAT
    }

    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const MessageBoxRequest& box : platform.messages.Shown())
            codes.push_back(box.code);
        return codes;
    }
    static QComboBox* List(const SkinDialog& dialog, int id) { return dialog.ControlAs<QComboBox>(id); }
    static void PressOk(PatternChoiceDialog& dialog) {
        test::ClickAt(dialog, dialog.Control(2067)->geometry().center());
    }
    static std::vector<TrackRow> Sounding(const MidiF0Data& song) {
        std::vector<TrackRow> notes;
        // Rows with note 0 or value 0 make no sound and would upset the checks on pitch.
        for (const TrackRow& row : test::TrackRows(*song.track))
            if (row.type == kEventNote && row.note > 0 && row.value > 0)
                notes.push_back(row);
        return notes;
    }

    test::ComposeStateGuard composeState;
    // Members are destroyed in reverse order of declaration, so this one goes first, while the
    // base fixture's fakes still stand. Keep it last.
    PlayerCleanup player;
};

TEST_F(PatternChoiceTest, EachKindOffersItsListAndStoresItsFieldAndOctave) {
    // The kind is also the part's index in partOctave. lastCode is what the last list entry
    // stores, which need not match its position: the 55 harmony entries end with code 47 and the
    // two sub melody entries with 7.
    const struct {
        int kind;
        const char* title;
        int count;
        const char* first;
        int32_t StyleData::*field;
        int32_t lastCode;
        bool octave, listen;
    } kinds[] = {
        {2, "Bass pattern", 21, "mono tone", &StyleData::bassKind, 21, true, true},
        {3, "Harmony pattern", 55, "Sporadic Arpegio", &StyleData::harmonyMainPattern, 47, true, true},
        {4, "Sub Melody Pattern", 2, "Same as Melody", &StyleData::obligatoKind, 7, true, false},
        {5, "Sub Drum Pattern", 2, "Same as Melody Algo.", &StyleData::subDrumKind, 1, true, false},
        {7, "Harmony pattern", 55, "Sporadic Arpegio", &StyleData::harmonySubPattern, 47, true, true},
        {9, "Rhythm pattern", 34, "8BEAT", &StyleData::rhythmPattern, 28, false, true},
    };
    for (const auto& k : kinds) {
        // An entry's index in the octave list is the octave plus 2, so -2 is the first and 1 the
        // last. The octaves are reset for each kind because the OK before may have left one at 1.
        for (int& octave : CurrentStyle.partOctave)
            octave = -2;
        const StyleData before = CurrentStyle;
        PatternChoiceKind = k.kind;
        PatternChoiceDialog dialog;
        ASSERT_TRUE(test::ShowAndWait(dialog));
        EXPECT_EQ(dialog.windowTitle(), k.title) << k.kind;
        QComboBox* patterns = List(dialog, 2064);
        QComboBox* octaves = List(dialog, 2065);
        EXPECT_EQ(patterns->count(), k.count) << k.kind;
        EXPECT_EQ(patterns->itemText(0), k.first) << k.kind;
        EXPECT_EQ(patterns->currentIndex(), dialog.Choice().Kind()->list().ChoiceOf(before.*k.field))
            << k.kind;
        EXPECT_EQ(octaves->count(), 4);
        EXPECT_EQ(octaves->isVisible(), k.octave) << k.kind;
        EXPECT_EQ(dialog.Control(2152)->isVisible(), k.octave) << k.kind;
        EXPECT_EQ(dialog.Control(1038)->isVisible(), k.listen) << k.kind;
        if (k.octave) {
            EXPECT_EQ(octaves->currentText(), "Two Octave Lower") << k.kind;
        } else {
            EXPECT_EQ(octaves->currentIndex(), -1);
        }

        patterns->setCurrentIndex(k.count - 1);
        // For the rhythm this list is hidden but set all the same, and OK has to ignore it: the
        // loop below then expects -2 in all twelve parts.
        octaves->setCurrentIndex(3); // "Octave Upper"
        PressOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << k.kind;
        EXPECT_EQ(CurrentStyle.*k.field, k.lastCode) << k.kind;
        for (int part = 0; part < 12; ++part) {
            const bool edited = k.octave && part == k.kind;
            EXPECT_EQ(CurrentStyle.partOctave[part], edited ? 1 : -2) << k.kind << " part " << part;
        }
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(PatternChoiceTest, UndefinedIsRefusedForAHarmonyPartAndNothingIsStored) {
    for (int kind : {3, 7}) {
        platform.messages.Clear();
        CurrentStyle.partOctave[kind] = -1;
        const StyleData before = CurrentStyle;
        PatternChoiceKind = kind;
        PatternChoiceDialog dialog;
        ASSERT_TRUE(test::ShowAndWait(dialog));
        // Code 28 has an entry in the list but no defined pattern, so OK reports an error. The
        // octave is not stored either; it would have become -2.
        List(dialog, 2064)->setCurrentIndex(HarmonyPatterns().ChoiceOf(28));
        EXPECT_EQ(List(dialog, 2064)->currentText(), " undefined ");
        List(dialog, 2065)->setCurrentIndex(0);
        PressOk(dialog);
        EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"General Error"}) << kind;
        EXPECT_EQ(CurrentStyle.harmonyMainPattern, before.harmonyMainPattern);
        EXPECT_EQ(CurrentStyle.harmonySubPattern, before.harmonySubPattern);
        EXPECT_EQ(CurrentStyle.partOctave[kind], -1);
    }
    // A stored code that is not in the list selects nothing, and OK keeps it.
    CurrentStyle.bassKind = 99;
    PatternChoiceKind = 2;
    PatternChoiceDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(List(dialog, 2064)->currentIndex(), -1);
    PressOk(dialog);
    EXPECT_EQ(CurrentStyle.bassKind, 99);
}

TEST_F(PatternChoiceTest, APreviewIsThePatternOnCMajorOnItsChannelAtTheStylesTempo) {
    // At 96 ticks a quarter note, 768 ticks are eight quarter notes and 384 are four. The pitch
    // classes 0, 4, 7 and 11 are C, E, G and B. The drums get an empty set, which switches that
    // check off, since their note numbers name instruments.
    const struct {
        int kind;
        int program;
        int64_t ticks;
        std::set<int> pitchClasses; // those the pattern may sound
    } previews[] = {
        {kPartBass, 33, 768, {0, 4, 7, 11}},
        {kPartHarmonyMain, 48, 768, {0, 4, 7, 11}},
        {kPartHarmonySub, 24, 768, {0, 4, 7, 11}},
        {kPartDrumsMain, DrumProgramForStyle(), 384, {}},
    };
    for (const auto& p : previews) {
        const std::shared_ptr<MidiF0Data> song = BuildPatternPreview(p.kind);
        ASSERT_TRUE(song) << p.kind;
        EXPECT_EQ(song->division, 96);
        int tempo = 0;
        ASSERT_EQ(song->track->GetTempo(tempo), 1);
        EXPECT_EQ(tempo, 600000) << p.kind;
        std::vector<int> programs;
        for (const TrackRow& row : test::TrackRows(*song->track))
            if (row.type == kEventProgramChange)
                programs.push_back(row.channel * 1000 + row.value);
        EXPECT_EQ(programs, std::vector<int>{p.kind * 1000 + p.program}) << p.kind;
        const std::vector<TrackRow> notes = Sounding(*song);
        ASSERT_FALSE(notes.empty()) << p.kind;
        for (const TrackRow& note : notes) {
            EXPECT_EQ(note.channel, p.kind);
            EXPECT_LT(note.tick, p.ticks) << p.kind;
            if (!p.pitchClasses.empty()) {
                EXPECT_TRUE(p.pitchClasses.contains(note.note % 12)) << p.kind << ": " << note.note;
            }
        }
        if (p.kind == kPartBass) {
            EXPECT_EQ(notes.front().note % 12, 0);
        }
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
    EXPECT_FALSE(BuildPatternPreview(kPartObligato));
    EXPECT_FALSE(BuildPatternPreview(kPartDrumsSub));

    // The part's octave shift moves the preview; both draw the same numbers.
    SeedRandom(7);
    const std::vector<TrackRow> normal = Sounding(*BuildPatternPreview(kPartHarmonyMain));
    CurrentStyle.partOctave[kPartHarmonyMain] = -1;
    SeedRandom(7);
    const std::vector<TrackRow> lower = Sounding(*BuildPatternPreview(kPartHarmonyMain));
    ASSERT_EQ(lower.size(), normal.size());
    for (size_t i = 0; i < normal.size(); ++i)
        EXPECT_EQ(lower[i].note, normal[i].note - 12) << i;
}

TEST_F(PatternChoiceTest, WithoutKnowledgeFilesAHarmonyPreviewSaysSoAndIsNotMade) {
    CurrentPlatform().programFolder = platform.folder.Path();
    EXPECT_FALSE(BuildPatternPreview(kPartHarmonyMain));
    EXPECT_GT(platform.messages.Count(), 0u);
    // A failed build may be handed straight to the player: null counts as not started and leaves
    // no preview set. The bass below is still built, so it does not depend on the knowledge files.
    EXPECT_EQ(PlayPreviewSong(BuildPatternPreview(kPartHarmonyMain)), PreviewEnd::NotStarted);
    EXPECT_FALSE(EditorPreviewSong.IsSet());
    EXPECT_TRUE(BuildPatternPreview(kPartBass));
}

TEST_F(PatternChoiceTest, ListenStoresTheChoiceAndPlaysItToItsEnd) {
    PatternChoiceKind = kPartHarmonyMain;
    PatternChoiceDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    List(dialog, 2064)->setCurrentIndex(HarmonyPatterns().ChoiceOf(4)); // Pops
    List(dialog, 2065)->setCurrentIndex(1);
    // The click returns only when the preview is over, so the style, the preview song and the
    // bytes sent can be checked at once without waiting.
    QTest::mouseClick(dialog.ControlAs<QPushButton>(1038), Qt::LeftButton);
    EXPECT_EQ(CurrentStyle.harmonyMainPattern, 4);
    EXPECT_EQ(CurrentStyle.partOctave[kPartHarmonyMain], -1);
    EXPECT_FALSE(EditorPreviewSong.IsSet());
    const std::vector<test::TimedBytes> played = test::PlayedAfterGmOn(platform.midiOut);
    ASSERT_FALSE(played.empty());
    EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const test::TimedBytes& m) {
        // 0xC3 is a program change on channel 3, and 0x93 below is a note on there. A note on with
        // velocity 0 ends a note, so it does not count.
        return m.bytes == std::vector<uint8_t>{0xC3, 48};
    }));
    EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const test::TimedBytes& m) {
        return m.bytes.size() == 3 && m.bytes[0] == 0x93 && m.bytes[2] > 0;
    }));
    EXPECT_TRUE(dialog.isVisible());
    PressOk(dialog);
    EXPECT_EQ(CurrentStyle.harmonyMainPattern, 4);
}

TEST_F(PatternChoiceTest, APlayerThatNeverEndsOrNeverStartsIsGivenUpOn) {
    // A note so far away that the song would still play when the wait gives up.
    auto endless = std::make_shared<MidiF0Data>(test::SongFromRows(
        kTrackStateNotes, 96,
        {test::NoteRow(0, 3, 60, 100, 96), test::NoteRow(int64_t{1} << 30, 3, 62, 100, 96)}));
    // The second note starts at tick 2^30, over eleven million quarter notes in. Giving up must
    // clear the preview song just as a normal end does.
    EXPECT_EQ(PlayPreviewSong(endless), PreviewEnd::TimedOut);
    EXPECT_FALSE(EditorPreviewSong.IsSet());

    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::NoDevice);
    EXPECT_EQ(PlayPreviewSong(BuildPatternPreview(kPartBass)), PreviewEnd::NotStarted);
    EXPECT_FALSE(EditorPreviewSong.IsSet());

    // The dialog is still there for the next preview.
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::Opened);
    // Workers left from the tries above are joined, so that the next start finds the player idle.
    TheMusicPlayer().JoinWorkers();
    EXPECT_EQ(PlayPreviewSong(BuildPatternPreview(kPartBass)), PreviewEnd::Played);
    EXPECT_FALSE(EditorPreviewSong.IsSet());
}

} // namespace
} // namespace zep
