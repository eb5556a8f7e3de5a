#include "app/MainPanelDialog.h"

#include "app/AppConversionUi.h"
#include "app/CRingVoiceSelectionDlg.h"
#include "app/CopyrightDialog.h"
#include "app/MelodyMailTextDialog.h"
#include "convert/audio/AudioExport.h"
#include "convert/mfi/MFiData.h"
#include "convert/mfi/MFiInfo.h"
#include "convert/mobile/MobileData.h"
#include "convert/mobile/MobileEvents.h"
#include "music/common/PathHelpers.h"
#include "music/common/ProgressStars.h"
#include "music/midi/MidiF0Data.h"
#include "platform/AtomicFile.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/SmfBytes.h"
#include "support/WaveBytes.h"
#include "tests/app/PanelDrag.h"
#include "tests/app/PanelFixture.h"
#include "tests/skin/ModalSupport.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace zep {
namespace {

// One note in a format-0 file.
test::Bytes OneNoteSmf() {
    return test::Join(
        {test::SmfHeaderBytes(0, 1, 480),
         test::TrackChunk({0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00})});
}

bool ReadsAsSmf(const std::filesystem::path& path) {
    MidiF0Data song = MidiF0Data::FromFile(path.string());
    return song.state == kTrackStateNotes && song.track != nullptr;
}

// Confirms the family dialog on the family given; -1 presses Esc in it.
std::function<void(QWidget&)> ChooseFamily(int family) {
    return [family](QWidget& window) {
        auto& dialog = dynamic_cast<CRingVoiceSelectionDlg&>(window);
        if (family < 0) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return;
        }
        dialog.FamilyBox()->setCurrentIndex(family);
        dialog.OkButton()->click();
    };
}

// What the audio export's availability was, put back at the end of the scope.
struct KeepAudioExportAvailability {
    int32_t was = AudioExportAvailable.load();
    ~KeepAudioExportAvailability() { AudioExportAvailable = was; }
};

class MainPanelConvertTest : public test::PanelFixture {
protected:
    bool PlayedNote(int key) const {
        for (const auto& message : platform.midiOut.Messages())
            if (message.bytes.size() == 3 && (message.bytes[0] & 0xF0) == 0x90 && message.bytes[1] == key &&
                message.bytes[2] > 0)
                return true;
        return false;
    }

    MainPanelConvertTest() { test::WriteBytes(Input(), OneNoteSmf()); }
    std::filesystem::path Input() const { return platform.folder / "song.mid"; }

    // The panel on screen in Convert mode.
    void OpenInConvertMode(MainPanelDialog& panel) {
        ASSERT_TRUE(test::ShowAndWait(panel));
        test::ClickAt(panel, kMode);
        test::ClickAt(panel, kMode);
        ASSERT_EQ(AppMode.load(), kModeConvert);
    }

    // Converts the file to the output of the save dialog's type at the filter index on a panel in
    // Convert mode; answer acts on the dialog the conversion opens and closes it. False when none
    // opened.
    bool ConvertAnswering(const std::filesystem::path& input, const std::filesystem::path& output,
                          int filterIndex, const std::function<void(QWidget&)>& answer) {
        MainPanelDialog panel;
        OpenInConvertMode(panel);
        platform.dialogs.ScriptChoice(input.string());
        platform.dialogs.ScriptChoice(output.string(), filterIndex);
        bool opened = false;
        test::WhenModalOpens([&](QWidget& window) {
            opened = true;
            answer(window);
        });
        test::ClickAt(panel, kConvert);
        return opened;
    }
};

TEST_F(MainPanelConvertTest, ConvertsAMidiFileToEachStandardMidiFileTypeAndPlaysIt) {
    for (int type : {kOutputSmfXg, kOutputSmfGs, kOutputSmfGm}) {
        SCOPED_TRACE(type);
        AppSettings.MidiType = type;
        AppSettings.FormatConvertFilterIndex = 1;
        MainPanelDialog panel;
        OpenInConvertMode(panel);
        const auto output = platform.folder / ("out" + std::to_string(type) + ".mid");
        platform.dialogs.ScriptChoice(Input().string());
        platform.dialogs.ScriptChoice(output.string(), 1);
        test::ClickAt(panel, kConvert);
        EXPECT_TRUE(ReadsAsSmf(output));
        EXPECT_EQ(OutputType.load(), type);
        EXPECT_EQ(panel.LastOutputPath(), output.string());
        EXPECT_EQ(panel.Display().Snapshot().detail, output.filename().string() + " is now playing.");
        // The preview played the note and ended by itself.
        EXPECT_TRUE(WaitUntil([] { return PlayingFlag.load() == 0; }));
        EXPECT_TRUE(PlayedNote(60));
        // Play while a preview counts as playing stops it, even when its end took the song first.
        PlayingFlag = 1;
        test::ClickAt(panel, kPlay);
        EXPECT_EQ(PlayingFlag.load(), 0);
        EXPECT_EQ(panel.Display().Snapshot().detail, "");
        EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
    }
    const auto asked = platform.dialogs.Requests();
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[0].kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_EQ(
        asked[0].request.filter,
        "SMF files|*.mid|MFi files|*.mld|SMAF files|*.mmf|MFM files|*.mfm|PMD files|*.pmd|WAV files|*.wav|");
    EXPECT_EQ(asked[1].kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(asked[1].request.initialPath, (platform.folder / "song").string());
    EXPECT_EQ(asked[1].request.defaultExtension, "mid");
}

TEST_F(MainPanelConvertTest, AnOutputNamingTheInputBecomesConv) {
    const std::string folder = platform.folder.Path().string();
    std::filesystem::create_directory(platform.folder / "sub");
    std::filesystem::create_symlink(Input(), platform.folder / "link.mid");
    const struct {
        std::string chosen, written;
        bool same;
    } cases[] = {
        {folder + "/./song.mid", folder + "/./song_conv.mid", true},
        {folder + "/sub/../song.mid", folder + "/sub/../song_conv.mid", true},
        {folder + "/link.mid", folder + "/link_conv.mid", true},
        // Names that differ in case only are two files.
        {folder + "/SONG.MID", folder + "/SONG.MID", false},
        {folder + "/song.MID", folder + "/song.MID", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        platform.messages.Clear();
        MainPanelDialog panel;
        OpenInConvertMode(panel);
        platform.dialogs.ScriptChoice(Input().string());
        platform.dialogs.ScriptChoice(c.chosen, 1);
        test::ClickAt(panel, kConvert);
        EXPECT_EQ(Codes(), c.same ? std::vector<int>{1052} : std::vector<int>{});
        EXPECT_TRUE(ReadsAsSmf(c.written));
        EXPECT_EQ(panel.LastOutputPath(), c.written);
        EXPECT_EQ(test::ReadBytes(Input()), OneNoteSmf());
        EXPECT_TRUE(WaitUntil([] { return PlayingFlag.load() == 0; }, 30));
    }
}

// A ringtone converted onto its own name is renamed with the extension of its type and holds it.
TEST_F(MainPanelConvertTest, ARingtoneConvertedOntoItsOwnNameKeepsItsExtension) {
    AppSettings.AdjustVoice = 1;
    AppSettings.WarningSize = 1 << 20;
    const struct {
        const char* name;
        int filterIndex;
        const char* renamed;
        const char* magic;
    } cases[] = {
        {"tone.mld", 4, "tone_conv.mld", "melo"},
        {"tone.mmf", 11, "tone_conv.mmf", "MMMD"},
        {"tone.pmd", 13, "tone_conv.pmd", "cmid"},
        {"TONE.MFM", 15, "TONE_conv.mfm", "mfmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ringtone = platform.folder / c.name;
        const auto renamed = platform.folder / c.renamed;
        auto convertTo = [&](const std::filesystem::path& from) {
            platform.messages.Clear();
            MainPanelDialog panel;
            OpenInConvertMode(panel);
            platform.dialogs.ScriptChoice(from.string());
            platform.dialogs.ScriptChoice(ringtone.string(), c.filterIndex);
            test::ClickAt(panel, kConvert);
            EXPECT_TRUE(WaitUntil([] { return PlayingFlag.load() == 0; }, 30));
        };
        convertTo(Input());
        const test::Bytes original = test::ReadBytes(ringtone);
        convertTo(ringtone);
        EXPECT_EQ(Codes(), std::vector<int>{1052}) << LastText();
        EXPECT_EQ(test::ReadBytes(ringtone), original);
        const test::Bytes written = test::ReadBytes(renamed);
        ASSERT_GE(written.size(), 4u);
        EXPECT_EQ(std::string(written.begin(), written.begin() + 4), c.magic);
        EXPECT_FALSE(std::filesystem::exists(platform.folder / (ringtone.stem().string() + "_conv.mid")));
    }
}

TEST_F(MainPanelConvertTest, AnyOtherExtensionIsReadAsAStandardMidiFile) {
    const auto input = platform.folder / "song.txt";
    const auto output = platform.folder / "from-text.mid";
    test::WriteBytes(input, OneNoteSmf());
    MainPanelDialog panel;
    OpenInConvertMode(panel);
    platform.dialogs.ScriptChoice(input.string());
    platform.dialogs.ScriptChoice(output.string(), 1);
    test::ClickAt(panel, kConvert);
    EXPECT_TRUE(ReadsAsSmf(output));
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
}

TEST_F(MainPanelConvertTest, RefusalsSayWhyAndWriteNothing) {
    test::WriteBytes(platform.folder / "ring.MMF", {1, 2, 3});
    test::WriteBytes(platform.folder / "tone.pmd", {1, 2, 3});
    test::WriteBytes(platform.folder / "voice.wav", {1, 2, 3});
    const struct {
        const char* name;
        std::function<void(test::TestPlatform&)> prepare;
        const char* expected; // in the text of the last box, empty for no box
    } cases[] = {
        {"no style", [](test::TestPlatform&) { ConvertStyleSelection.fill(0); },
         "Only one music style can be selected for convert."},
        {"two styles", [](test::TestPlatform&) { ConvertStyleSelection[1] = 1; },
         "Only one music style can be selected for convert."},
        {"open cancelled", [](test::TestPlatform& p) { p.dialogs.ScriptCancel(); }, ""},
        {"missing input",
         [](test::TestPlatform& p) { p.dialogs.ScriptChoice((p.folder / "gone.mid").string()); }, "gone.mid"},
        // Ringtones the readers refuse: their message, and the panel goes on without a save dialog.
        {"SMAF input of three bytes",
         [](test::TestPlatform& p) {
             // A temp.mid of an earlier conversion must not pass for this file.
             test::WriteBytes(FolderPrefix(AppSettings.WorkFolderPath()) + "temp.mid", OneNoteSmf());
             p.dialogs.ScriptChoice((p.folder / "ring.MMF").string());
         },
         "SMAFファイルではありません。"},
        {"PMD input of three bytes",
         [](test::TestPlatform& p) { p.dialogs.ScriptChoice((p.folder / "tone.pmd").string()); },
         "MFiHeaderでエラーが発生しました。"},
        {"WAVE input to another type than MLD",
         [](test::TestPlatform& p) {
             p.dialogs.ScriptChoice((p.folder / "voice.wav").string());
             p.dialogs.ScriptChoice((p.folder / "voice.mid").string(), 1);
         },
         "WAVから着うたへの変換は、MLD(着うた)しか選べません。"},
        {"WAVE input with a style",
         [](test::TestPlatform& p) {
             ConvertStyleSelection.fill(0);
             ConvertStyleSelection[1] = 1;
             p.dialogs.ScriptChoice((p.folder / "voice.wav").string());
             p.dialogs.ScriptChoice((p.folder / "song.mld").string(), 23);
         },
         "Cant convert wav to mld!"},
        {"MIDI input to a wave ringtone",
         [](test::TestPlatform& p) {
             p.dialogs.ScriptChoice((p.folder / "song.mid").string());
             p.dialogs.ScriptChoice((p.folder / "song.mld").string(), 23);
         },
         "着うたへの変換は、WAVを読み込んでください。"},
        // The WAVE file itself is read, for the family chosen: these bytes are no RIFF file.
        {"WAVE input of three bytes",
         [](test::TestPlatform& p) {
             p.dialogs.ScriptChoice((p.folder / "voice.wav").string());
             p.dialogs.ScriptChoice((p.folder / "song.mld").string(), 23);
             test::WhenModalOpens(ChooseFamily(1));
         },
         "RIFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStyleSelections();
        platform.messages.Clear();
        MainPanelDialog panel;
        OpenInConvertMode(panel);
        c.prepare(platform);
        test::ClickAt(panel, kConvert);
        if (*c.expected)
            EXPECT_NE(LastText().find(c.expected), std::string::npos) << LastText();
        else
            EXPECT_EQ(platform.messages.Count(), 0u);
        EXPECT_EQ(panel.LastOutputPath(), "");
        EXPECT_FALSE(std::filesystem::exists(platform.folder / "song.mld"));
        EXPECT_FALSE(std::filesystem::exists(FolderPrefix(AppSettings.WorkFolderPath()) + "temp.mid"));
        test::ClickAt(panel, kPlay);
        EXPECT_EQ(Codes().back(), 1042);
    }
}

// A WAVE file becomes a wave ringtone beside it for the family the dialog confirms; Esc in the
// dialog chooses none, and nothing is made or said.
TEST_F(MainPanelConvertTest, AWaveFileBecomesARingtoneForTheFamilyChosenInItsDialog) {
    const auto wave = platform.folder / "voice.wav";
    test::WriteBytes(wave, test::WaveFileBytes({}, std::vector<int16_t>(800, 1000)));
    const struct {
        int family; // -1 for Esc
        const char* written;
    } cases[] = {{2, "voice_n2.mld"}, {10, "voice_sh2.mld"}, {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        platform.messages.Clear();
        EXPECT_TRUE(ConvertAnswering(wave, platform.folder / "voice.mld", 23, ChooseFamily(c.family)));
        if (c.written) {
            EXPECT_TRUE(std::filesystem::remove(platform.folder / c.written));
            EXPECT_EQ(LastText(), "変換を行いました。再生はできません。");
        } else {
            EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
        }
        for (const auto& entry : std::filesystem::directory_iterator(platform.folder.Path()))
            EXPECT_NE(entry.path().extension(), ".mld") << entry.path();
    }
}

// The DOCOMO 16-voice type of the save dialog: the MIDI file as it is, and a tune composed anew in
// the selected style, both written as MFi files that read back.
TEST_F(MainPanelConvertTest, ConvertsToAnMfiRingtoneAsItIsAndComposedInAStyle) {
    CurrentPlatform().programFolder = ZEP_BUILD_DIR;
    InitStyleTable();
    AppSettings.AdjustVoice = 1;
    AppSettings.WarningSize = 1 << 20;
    for (bool inStyle : {false, true}) {
        SCOPED_TRACE(inStyle);
        ResetStyleSelections();
        if (inStyle) {
            ConvertStyleSelection.fill(0);
            ConvertStyleSelection[1] = 1;
        }
        platform.messages.Clear();
        const auto output = platform.folder / (inStyle ? "styled.mld" : "plain.mld");
        MainPanelDialog panel;
        OpenInConvertMode(panel);
        platform.dialogs.ScriptChoice(Input().string());
        platform.dialogs.ScriptChoice(output.string(), 4);
        test::ClickAt(panel, kConvert);
        EXPECT_EQ(OutputType.load(), 3);
        EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(output); }, 120));
        MFiData file;
        ASSERT_EQ(file.FromFile(output.string(), kMFiDocomo16Voice), 1);
        MobileData song;
        file.ToMobileData(song);
        int notes = 0;
        for (int i = 0; i < song.ChannelCount(); ++i)
            for (int e = 0; e < song.Channel(i).EventCount(); ++e)
                notes += IsMobileNote(song.Channel(i).Event(e)) ? 1 : 0;
        if (inStyle)
            EXPECT_GT(notes, 1);
        else
            EXPECT_EQ(notes, 1);
        EXPECT_EQ(panel.LastOutputPath(), output.string());
    }
}

// A ringtone is read into temp.mid in the work folder, which goes on to the type of the save dialog:
// the program's own MFi file to SMAF, that SMAF file to a Standard MIDI File for GS, and Play plays
// each result.
TEST_F(MainPanelConvertTest, ARingtoneGoesOnToAnotherTypeAndPlays) {
    AppSettings.AdjustVoice = 1;
    AppSettings.WarningSize = 1 << 20;
    AppSettings.MidiType = kOutputSmfGs;
    const auto mld = platform.folder / "tone.mld";
    const auto mmf = platform.folder / "tone.mmf";
    const auto gs = platform.folder / "tone-gs.mid";
    const std::string temp = FolderPrefix(AppSettings.WorkFolderPath()) + "temp.mid";
    const struct {
        std::filesystem::path from, to;
        int filterIndex;
        int32_t type;
    } steps[] = {{Input(), mld, 4, 3}, {mld, mmf, 11, 4}, {mmf, gs, 1, kOutputSmfGs}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.to.string());
        platform.midiOut.Clear();
        MainPanelDialog panel;
        OpenInConvertMode(panel);
        platform.dialogs.ScriptChoice(step.from.string());
        platform.dialogs.ScriptChoice(step.to.string(), step.filterIndex);
        test::ClickAt(panel, kConvert);
        EXPECT_EQ(OutputType.load(), step.type);
        EXPECT_TRUE(std::filesystem::exists(step.to));
        EXPECT_EQ(std::filesystem::exists(temp), step.from != Input());
        EXPECT_EQ(panel.Display().Snapshot().detail, step.to.filename().string() + " is now playing.");
        EXPECT_TRUE(WaitUntil([] { return PlayingFlag.load() == 0; }, 30));
        EXPECT_TRUE(PlayedNote(60));
        EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
        test::SaveArtifact(panel, "main-panel-convert-to-" + step.to.filename().string() + ".png");
    }
    // The save dialog offered the ringtone's own name.
    EXPECT_EQ(platform.dialogs.Requests()[3].request.initialPath, (platform.folder / "tone").string());
    EXPECT_TRUE(ReadsAsSmf(gs));
}

// With the interface's dialogs installed, a ringtone is written with the title and copyright the
// Copyright Information dialog confirms, and a melody mail's text is shown to be copied.
TEST_F(MainPanelConvertTest, TheConversionsAskTheCopyrightAndShowTheMelodyMailText) {
    struct Installed {
        Installed() { InstallAppConversionUi(); }
        ~Installed() { UninstallAppConversionUi(); }
    } installed;
    AppSettings.AdjustVoice = 1;
    AppSettings.WarningSize = 1 << 20;
    AppSettings.ShowCopyrightDialog = 1;
    SetFixedText(AppSettings.UserName, "ZEP User");
    const auto ringtone = platform.folder / "ring.mld";
    EXPECT_TRUE(ConvertAnswering(Input(), ringtone, 4, [](QWidget& window) {
        auto& dialog = dynamic_cast<CopyrightDialog&>(window);
        dialog.ControlAs<QLineEdit>(2143)->setText("着信");
        test::ClickAt(dialog, {322, 251});
    }));
    MFiData file;
    ASSERT_EQ(file.FromFile(ringtone.string(), kMFiDocomo16Voice), 1);
    ASSERT_NE(file.info->Chunk("titl"), nullptr);
    ASSERT_NE(file.info->Chunk("copy"), nullptr);
    EXPECT_EQ(file.info->Chunk("titl")->Bytes(), "\x92\x85\x90\x4D");
    EXPECT_EQ(file.info->Chunk("copy")->Bytes(), "ZEP User(ZEP User)");

    AppSettings.ShowCopyrightDialog = 0;
    platform.messages.Clear();
    QGuiApplication::clipboard()->clear();
    const auto mail = platform.folder / "mail.txt";
    EXPECT_TRUE(ConvertAnswering(Input(), mail, 20, [](QWidget& window) {
        test::ClickAt(dynamic_cast<MelodyMailTextDialog&>(window), {322, 117});
    }));
    const std::vector<uint8_t> text = test::FileBytes(mail);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), std::string(text.begin(), text.end()));
    EXPECT_EQ(std::string(text.begin(), text.begin() + std::min<size_t>(7, text.size())), "--B:M\r\n");
    EXPECT_EQ(Codes().front(), 1087);
}

TEST_F(MainPanelConvertTest, ASinglePathOnTheCommandLineIsConvertedAtStart) {
    const auto output = platform.folder / "from-command-line.mid";
    CommandLineArgs = {Input().string()};
    platform.dialogs.ScriptChoice(output.string(), 1);
    MainPanelDialog panel;
    ASSERT_TRUE(test::ShowAndWait(panel));
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(output); }));
    EXPECT_EQ(AppMode.load(), kModeConvert);
    EXPECT_TRUE(ReadsAsSmf(output));

    CommandLineArgs = {Input().string(), Input().string()};
    MainPanelDialog second;
    ASSERT_TRUE(test::ShowAndWait(second));
    EXPECT_TRUE(WaitUntil([&] { return platform.messages.Count() > 0; }));
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"undefined error!"});
    EXPECT_EQ(platform.dialogs.Requests().size(), 1u);
}

TEST_F(MainPanelConvertTest, ADroppedMidiFileIsConvertedInConvertMode) {
    MainPanelDialog panel;
    OpenInConvertMode(panel);
    const auto output = platform.folder / "dropped.mid";
    platform.dialogs.ScriptChoice(output.string(), 1);
    // A copy at each step, though the source proposes a move: the panel only reads the file.
    test::PanelDrag drag(panel, Input());
    EXPECT_EQ(drag.Enter(), Qt::CopyAction);
    EXPECT_EQ(drag.Move(), Qt::CopyAction);
    EXPECT_EQ(drag.Drop(), Qt::CopyAction);
    EXPECT_TRUE(ReadsAsSmf(output));
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
}

// What comes while the panel waits for a WAVE export that it converts: a drag is refused and the
// drag source is told so; an end that a run refuses (1080) is not taken later by another key; Power
// while the files are committed ends the panel without the new file's preview.
TEST_F(MainPanelConvertTest, WhatComesDuringAWaveExportIsRefusedOrEndsWithoutAPreview) {
    KeepAudioExportAvailability keep;
    DetectAudioExport({});
    if (AudioExportAvailable.load() == 0)
        GTEST_SKIP() << "no soundfont for the export";
    // Ten minutes of one note a beat: still rendering when the stars first show.
    test::Bytes events;
    for (int beat = 0; beat < 1200; ++beat)
        events.insert(events.end(), {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0});
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    const auto longSong = platform.folder / "long.mid";
    test::WriteBytes(longSong, test::Join({test::SmfHeaderBytes(0, 1, 96), test::TrackChunk(events)}));
    const auto output = platform.folder / "song.wav";
    const test::Bytes old = test::TextBytes("an older file");
    struct Case {
        const char* name;
        // When it comes: as the first file is committed, else while the song renders.
        bool atCommit;
        std::function<void(MainPanelDialog&)> during;
        // Once the conversion's handler is over.
        std::function<void(MainPanelDialog&)> after;
        bool ends;
        std::vector<int> codes;
        int beeps;
    };
    const Case cases[] = {
        {"a drop",
         false,
         [&](MainPanelDialog& panel) {
             const size_t asked = platform.dialogs.Requests().size();
             // Refused as it comes, the drag is let go over the panel, which beeps.
             test::PanelDrag drag(panel, Input());
             EXPECT_EQ(drag.Enter(), Qt::IgnoreAction);
             EXPECT_EQ(drag.Move(), Qt::IgnoreAction);
             drag.Leave(true);
             EXPECT_EQ(platform.dialogs.Requests().size(), asked);
             // The test ends the export here, as a stop of the run would.
             StopRequestFlag = 1;
         },
         {},
         false,
         {},
         1},
        {"Power refused by a run that will not stop, then Mode",
         false,
         [](MainPanelDialog& panel) {
             ComposingFlag = 1;
             test::ClickAt(panel, kPower);
         },
         [](MainPanelDialog& panel) {
             ComposingFlag = 0;
             StopRequestFlag = 0;
             test::ClickAt(panel, kMode);
             EXPECT_EQ(AppMode.load(), kModeCompose);
         },
         false,
         {1080},
         0},
        {"Power as the files are committed",
         true,
         [](MainPanelDialog& panel) { test::ClickAt(panel, kPower); },
         {},
         true,
         {},
         0},
    };
    struct StopWatchingFlushes {
        ~StopWatchingFlushes() { WatchFolderFlushes({}); }
    } stopWatching;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages.Clear();
        test::WriteBytes(output, old);
        ClearProgressStars();
        MainPanelDialog panel;
        OpenInConvertMode(panel);
        QSignalSpy ended(&panel, &MainPanelDialog::powerPressed);
        platform.dialogs.ScriptChoice((c.atCommit ? Input() : longSong).string());
        platform.dialogs.ScriptChoice(output.string(), 2); // WAVE
        std::atomic<bool> done{false};
        QTimer watch;
        if (c.atCommit) {
            // The export's thread waits at its first commit until the panel's thread has taken it.
            WatchFolderFlushes([&](const std::filesystem::path&, int error) {
                if (QThread::currentThread() != panel.thread() && !done.exchange(true)) {
                    std::atomic<bool> taken{false};
                    QMetaObject::invokeMethod(
                        &panel,
                        [&] {
                            c.during(panel);
                            taken = true;
                        },
                        Qt::QueuedConnection);
                    for (int wait = 0; wait < 2000 && !taken.load(); ++wait)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    EXPECT_TRUE(taken.load());
                }
                return error;
            });
        } else {
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (!ProgressStarText().empty() && !done.exchange(true))
                    c.during(panel);
            });
            watch.start(5);
        }
        test::ClickAt(panel, kConvert);
        watch.stop();
        WatchFolderFlushes({});
        ASSERT_TRUE(done.load()) << "the export ended before anything came";
        if (c.after)
            c.after(panel);
        QCoreApplication::processEvents();
        EXPECT_EQ(ended.count(), c.ends ? 1 : 0);
        EXPECT_EQ(panel.isVisible(), !c.ends);
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(platform.messages.BeepCount(), c.beeps);
        EXPECT_EQ(platform.pcmOut.OpenCount(), 0) << "the new file was previewed";
        EXPECT_EQ(PlayingFlag.load(), 0);
        // Committed, the new file is in place; stopped, the old one stays.
        EXPECT_EQ(test::FileBytes(output) == old, !c.atCommit);
        StopRequestFlag = 0;
        ProgramEndFlag = 0;
    }
}

} // namespace
} // namespace zep

namespace zep {
namespace {

// An open dialog during which the menu commands arrive.
class MenuDuringOpenDialog : public NoFileDialogs {
public:
    std::function<void()> during;
    FileDialogAnswer AskOpenFile(const FileDialogRequest&) override {
        during();
        return {};
    }
};

TEST_F(MainPanelConvertTest, QuitAndHideOnlyBeepWhileAHandlersDialogIsOpenButShowWorks) {
    KeepAudioExportAvailability keep;
    DetectAudioExport({});
    const bool exportable = AudioExportAvailable.load() == 1;
    // Before any export, and after one: what lets Quit through while an export runs is gone with it.
    for (const bool afterExport : {false, true}) {
        SCOPED_TRACE(afterExport ? "after an export" : "before any export");
        MainPanelDialog panel;
        OpenInConvertMode(panel);
        if (afterExport) {
            if (!exportable)
                GTEST_SKIP() << "no soundfont for the export";
            const auto wave = platform.folder / "song.wav";
            platform.dialogs.ScriptChoice(Input().string());
            platform.dialogs.ScriptChoice(wave.string(), 2); // WAVE
            test::ClickAt(panel, kConvert);
            ASSERT_GT(test::FileBytes(wave).size(), 44u) << LastText();
            ASSERT_TRUE(WaitUntil([] { return PlayingFlag.load() == 0; }));
        }
        platform.messages.Clear();
        MenuDuringOpenDialog dialogs;
        dialogs.during = [&] {
            panel.OnCmdMsg(32800);
            panel.OnCmdMsg(kCommandHidePanel);
            EXPECT_TRUE(panel.isVisible());
            panel.OnCmdMsg(32802);
        };
        Platform withDialogs = CurrentPlatform();
        withDialogs.dialogs = &dialogs;
        ScopedPlatform scope(withDialogs);
        QSignalSpy ended(&panel, &MainPanelDialog::powerPressed);
        test::ClickAt(panel, kConvert);
        QCoreApplication::processEvents();
        EXPECT_EQ(platform.messages.BeepCount(), 2);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(ended.count(), 0);
        EXPECT_EQ(StopRequestFlag.load(), 0);
        EXPECT_EQ(platform.messages.Count(), 0u);
    }
}

} // namespace
} // namespace zep
