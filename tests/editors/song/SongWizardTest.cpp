/*
 * Runs the song wizard on a song that has only Harmony(Main) notes and checks what it leaves in
 * memory, in the file and in CurrentStyle. The answers go into CurrentStyle through the
 * openers.onStyleDialog hook, which has to be set before RunSongWizard. A delayed harmony on
 * channel 11 stops the run, whether it is there at the start or appears during the dialog.
 * Otherwise the chords get new notes, and the chosen voices become channel programs.
 */
#include "editors/song/SongWizard.h"

#include "music/midi/MetaTypes.h"
#include "tests/editors/song/SongEditFixture.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

using NoteList = std::vector<std::pair<int64_t, int>>;

class SongWizardTest : public test::SongEditFixture {
protected:
    // Harmony(Main) notes on channel 3 under C, F, G 7, C; programs on channels 1 and 11 and the
    // volume of channel 3 beside them.
    void OpenHarmonySong() {
        // Four notes for each chord, one a beat. In the raw events below the low half of the first
        // byte is the channel: 0xC1 and 0xCB set program 24 on channels 1 and 11, and 0xB3 with 7
        // sets the volume of channel 3 to 100.
        const std::vector<int> pitches = {60, 64, 67, 72, 65, 69, 72, 77, 67, 71, 74, 77, 60, 64, 67, 72};
        Open({{0, "C "}, {384, "F "}, {768, "G 7"}, {1152, "C "}}, test::OnBeats(pitches), 3,
             {test::Bytes{0xC1, 24}, test::Bytes{0xCB, 24}, test::Bytes{0xB3, 7, 100}});
    }
    // What the user answers in the wizard.
    void WizardAnswers(int melody, int harmony) {
        // The voices are captured by value, because the hook runs after this function has
        // returned.
        openers.onStyleDialog = [melody, harmony](StyleDialog dialog) {
            if (dialog != StyleDialog::Wizard)
                return;
            CurrentStyle.partVoice[kPartMelody] = melody;
            CurrentStyle.partVoice[kPartHarmonyMain] = harmony;
            CurrentStyle.harmonyMainPattern = 1;
        };
    }
    // The Harmony(Main) notes again on the delayed channel.
    void AddDelayedHarmony() {
        // Only the copy is changed, so track 1 keeps its notes on channel 3 and the song then has
        // both.
        auto copy = std::make_unique<MidiF1TrackData>(MidiF1TrackData::FromTrack(*song->song->tracks[1]));
        for (int i = 0; i < copy->EventCount(); ++i)
            if (copy->Event(i).channel == 3)
                copy->Event(i).channel = 11;
        song->song->AddTrack(std::move(copy));
    }
    // A note on tick to belongs to the next span, so neighbouring chords never share one.
    NoteList Span(const NoteList& notes, int64_t from, int64_t to) const {
        NoteList out;
        for (const auto& n : notes)
            if (n.first >= from && n.first < to)
                out.push_back(n);
        return out;
    }
    // The first volume controller of the channel, -1 when none.
    static int Volume(const MidiF1ChordData& data, int channel) {
        // Searches track by track, so the first is the first in track order and not in time. 0 is
        // a real volume, that of a muted channel, which is why none has to be -1.
        for (int k = 0; k < data.trackCount; ++k) {
            const MidiF1TrackData& t = *data.tracks[static_cast<size_t>(k)];
            for (int i = 0; i < t.EventCount(); ++i)
                if (t.Event(i).type == kEventControlChange && t.Event(i).subType == kControlVolume &&
                    t.Event(i).channel == channel)
                    return t.Event(i).value;
        }
        return -1;
    }
};

TEST_F(SongWizardTest, ADelayedHarmonyBeforeOrAfterTheWizardRefusesAndLeavesTheSong) {
    OpenHarmonySong();
    WizardAnswers(40, 50);
    AddDelayedHarmony();
    const NoteList before = Notes(1);
    RunSongWizard(*song, openers);
    // No dialog was opened: the first check refuses before the user is asked anything.
    EXPECT_TRUE(openers.styleDialogs.empty());

    // The delay made inside the wizard is caught by the check after it.
    OpenHarmonySong();
    // The song was opened again without the delayed track, so the first check passes and only the
    // second can refuse.
    openers.onStyleDialog = [this](StyleDialog) { AddDelayedHarmony(); };
    RunSongWizard(*song, openers);
    EXPECT_EQ(openers.styleDialogs, std::vector<StyleDialog>{StyleDialog::Wizard});
    // One refusal from each run, as the list is not emptied between them.
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>(2, "Can not edit if delay is set!"));
    EXPECT_EQ(Notes(1), before);
    EXPECT_EQ(song->song->GetChannelProgram(3), 24);
}

TEST_F(SongWizardTest, TheWizardsStyleRecomposesEveryChordAndItsVoicesGoIntoTheWrittenSong) {
    OpenHarmonySong();
    WizardAnswers(40, 50);
    const NoteList before = Notes(1);
    RunSongWizard(*song, openers);
    EXPECT_TRUE(platform.messages.Texts().empty());
    const NoteList after = Notes(1);
    // Four chords of 384 ticks, the last one included. Each must have notes, since an empty chord
    // would also count as different.
    for (int64_t from = 0; from < 1536; from += 384) {
        SCOPED_TRACE(from);
        EXPECT_FALSE(Span(after, from, from + 384).empty());
        EXPECT_NE(Span(after, from, from + 384), Span(before, from, from + 384));
    }
    EditSong saved(path.string());
    // The same checks on the song in memory and on the one read from the file. The harmony voice
    // goes to channel 3 and to channel 11, its delayed channel, though no delayed notes exist.
    for (const MidiF1ChordData* data : {song->song.get(), saved.song.get()}) {
        EXPECT_EQ(data->GetChannelProgram(1), 40);
        EXPECT_EQ(data->GetChannelProgram(3), 50);
        EXPECT_EQ(data->GetChannelProgram(11), 50);
        EXPECT_EQ(Volume(*data, 3), 100);
    }
    EXPECT_EQ(saved.song->tracks[1]->NoteCount(), song->song->tracks[1]->NoteCount());
    EXPECT_EQ(CurrentStyle.partVoice[kPartMelody], 40);
    EXPECT_EQ(CurrentStyle.partVoice[kPartHarmonyMain], 50);
}

TEST_F(SongWizardTest, AnOffHarmonyMutesChannelThreeAndVoicesThatAreNoProgramWriteNone) {
    // Two answers, then what they must lead to: the messages, the volume of channel 3 and the
    // program of channel 1.
    struct Case {
        int melody;
        int harmony;
        std::vector<std::string> messages;
        int volume;
        int melodyProgram;
    };
    // Off writes volume 0 and no harmony program. 200, 300, -1 and -5 lie outside 0..127, so the
    // old program 24 and volume 100 stay, with one message for both voices together.
    const Case cases[] = {
        {40, kVoiceOff, {}, 0, 40},
        {200, 300, {"undefined error!"}, 100, 24},
        {-1, -5, {"undefined error!"}, 100, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.harmony);
        // The whole list is compared for each case, so the message of the case before must go.
        platform.messages.Clear();
        OpenHarmonySong();
        WizardAnswers(c.melody, c.harmony);
        RunSongWizard(*song, openers);
        EXPECT_EQ(platform.messages.Texts(), c.messages);
        EditSong saved(path.string());
        EXPECT_EQ(Volume(*saved.song, 3), c.volume);
        EXPECT_EQ(saved.song->GetChannelProgram(1), c.melodyProgram);
        EXPECT_EQ(saved.song->GetChannelProgram(3), 24);
        EXPECT_EQ(saved.song->GetChannelProgram(11), 24);
        // The voices are read back from the song: its programs, never a value that is no program.
        EXPECT_EQ(CurrentStyle.partVoice[kPartMelody], c.melodyProgram);
        // Also 24 after kVoiceOff: the mute lives in the volume of channel 3, while the voice
        // comes from its program.
        EXPECT_EQ(CurrentStyle.partVoice[kPartHarmonyMain], 24);
    }
}

} // namespace
} // namespace zep
