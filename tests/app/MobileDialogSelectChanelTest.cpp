#include "app/MobileDialogSelectChanel.h"

#include "app/AppConversionUi.h"
#include "convert/ConversionUi.h"
#include "convert/mobile/MobileData.h"
#include "music/common/AppSettings.h"
#include "music/playback/MusicPlayer.h"
#include "platform/SteadyOneShotTimer.h"
#include "skin/CaptionFit.h"
#include "skin/SkinBitmaps.h"
#include "support/PlaybackFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace zep {
namespace {

constexpr int kQuarter = 96;
constexpr int kQuickTempo = 100000;
constexpr QPoint kOk{547, 411}, kListen{100, 412}, kAdjust{261, 411};

// A melody voice of quarter notes with its program and volume; a drum voice of its key.
MobileChanelData* AddVoice(MobileData& song, int kind, int program, int notes) {
    MobileChanelData* voice = song.AddChannel(song.ChannelCount(), kind);
    voice->AppendMeta(0, kMobileProgramChange, program);
    voice->AppendMeta(0, kMobileVolume, 100);
    for (int i = 0; i < notes; ++i)
        voice->AppendNote(i == 0 ? 0 : kQuarter, kind == kMobileChannelDrum ? program : 72 + i % 4, kQuarter,
                          100);
    return voice;
}

// The width the digits of a spin box have: its line edit less the 2 pixels the line edit keeps clear
// on either side of its text.
int TextWidth(const QSpinBox& box) {
    const auto* edit = box.findChild<QLineEdit*>();
    return edit ? edit->width() - 2 * 2 : 0;
}

QRect EditField(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
}

class MobileDialogSelectChanelTest : public test::PlaybackTest {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    MobileDialogSelectChanelTest() {
        AppSettings.UseLoopMarker = 0;
        song.resolution = kQuarter;
        song.timeSignature = kMobileDefaultTimeSignature;
    }
    ~MobileDialogSelectChanelTest() override {
        AppSettings = saved;
        UninstallAppConversionUi();
    }

    static std::string Caption(const MobileDialogSelectChanel& dialog, int key) {
        return dialog.Button(key).caption;
    }

    decltype(AppSettings) saved = AppSettings;
    MobileData song;
};

TEST_F(MobileDialogSelectChanelTest, ShowsTheVoicesInThreeColumnsAndTakesTheChoiceOnOk) {
    // Forty measures of a melody, a drum voice and four more melodies for a four-voice model.
    AddVoice(song, kMobileChannelMelody, 0, 160);
    AddVoice(song, kMobileChannelDrum, 38, 8);
    for (int v = 0; v < 4; ++v)
        AddVoice(song, kMobileChannelMelody, 40 + v, 8);
    song.LimitChannels(4, 1);
    MobileDialogSelectChanel dialog({&song, nullptr, 1, 0, 4});
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Voice Selection");
    EXPECT_EQ(dialog.size(), QSize(644, 464));
    // Without loop markers a long song opens on its first 32 measures.
    EXPECT_EQ((std::pair{dialog.StartBox()->value(), dialog.EndBox()->value()}), (std::pair{1, 32}));
    EXPECT_EQ(dialog.EndBox()->maximum(), 40);
    EXPECT_EQ(dialog.ControlAs<QLabel>(1169)->text(), "Start");
    // Row 14 is the second column's second line.
    EXPECT_EQ(dialog.CheckBox(13)->pos(), QPoint(209 + 8, 27 + 59));
    EXPECT_EQ(dialog.CheckBox(13)->text(), "14");
    EXPECT_EQ(dialog.VoiceBox(13)->pos(), QPoint(209 + 49, 27 + 59));
    // Nothing is cut: each number beside its check, each row clear of the column before it.
    for (int r = 0; r < kVoiceRows; ++r) {
        EXPECT_LE(dialog.CheckBox(r)->sizeHint().width(), dialog.CheckBox(r)->width()) << r;
        EXPECT_LE(QFontMetrics(dialog.VolumeBox(r)->font()).horizontalAdvance("127"),
                  TextWidth(*dialog.VolumeBox(r)))
            << r;
        EXPECT_LE(dialog.VolumeBox(r)->geometry().right(), dialog.width()) << r;
        if (r >= 12) {
            EXPECT_GE(dialog.CheckBox(r)->x(), dialog.VolumeBox(r - 12)->geometry().right()) << r;
        }
    }
    EXPECT_EQ(dialog.CheckBox(35)->text(), "36");
    // Every name of both lists shows whole.
    for (int r : {0, 1})
        for (int i = 0; i < dialog.VoiceBox(r)->count(); ++i)
            EXPECT_LE(CaptionWidth(dialog.VoiceBox(r)->font(), dialog.VoiceBox(r)->itemText(i)),
                      EditField(*dialog.VoiceBox(r)).width())
                << dialog.VoiceBox(r)->itemText(i).toStdString();
    EXPECT_EQ(dialog.VoiceBox(0)->count(), 128);
    EXPECT_EQ(dialog.VoiceBox(0)->currentText(), "Acoustic Grand Piano");
    EXPECT_EQ(dialog.VoiceBox(1)->count(), 47);
    EXPECT_EQ(dialog.VoiceBox(1)->currentText(), "Acoustic snare drum");
    EXPECT_FALSE(dialog.CheckBox(1)->isEnabled());
    EXPECT_FALSE(dialog.CheckBox(6)->isEnabled());
    EXPECT_EQ(dialog.VolumeBox(0)->value(), 100);
    EXPECT_EQ(Caption(dialog, 1), "試聴");
    EXPECT_EQ(Caption(dialog, 2), "自動調整");
    test::SaveArtifact(dialog, "voice_selection_dialog.png");

    // A fifth melody checked: OK refuses and the dialog stays.
    dialog.CheckBox(5)->setChecked(true);
    test::ClickAt(dialog, kOk);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{kTooManyVoicesChecked});

    dialog.CheckBox(0)->setChecked(false);
    dialog.VoiceBox(0)->setCurrentIndex(73);
    dialog.VolumeBox(0)->setValue(55);
    dialog.StartBox()->setValue(3);
    dialog.EndBox()->setValue(4);
    test::ClickAt(dialog, kOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(song.Channel(0).used, 0);
    EXPECT_EQ(song.Channel(5).used, 1);
    EXPECT_EQ(song.Channel(0).FindMeta(kMobileProgramChange), 73);
    EXPECT_EQ(song.Channel(0).FindMeta(kMobileVolume), 55);
    EXPECT_EQ(dialog.Range().startTick, 768);
    EXPECT_EQ(dialog.Range().endTick, 1536);
}

TEST_F(MobileDialogSelectChanelTest, TheListenKeysCaptionFollowsThePreviewAndAdjustmentAddsARow) {
    // The previews play in real time here, so that one lasts until the key stops it however long
    // the events of the test take.
    SystemClock clock;
    SteadyOneShotTimer timer;
    RecordingMidiOutFactory port{clock};
    Platform realTime = CurrentPlatform();
    realTime.clock = &clock;
    realTime.timer = &timer;
    realTime.midiOut = &port;
    ScopedPlatform scope(realTime);

    AddVoice(song, kMobileChannelMelody, 5, 200);
    MobileDialogSelectChanel dialog({&song, nullptr, 0, 0, 16});
    ASSERT_TRUE(test::ShowAndWait(dialog));

    // Nothing checked: nothing plays.
    dialog.CheckBox(0)->setChecked(false);
    test::ClickAt(dialog, kListen);
    EXPECT_FALSE(dialog.Model().Listening());
    EXPECT_EQ(Caption(dialog, 1), "試聴");
    EXPECT_TRUE(port.Messages().empty());

    // Stopped by the key, the preview says "Listen".
    dialog.CheckBox(0)->setChecked(true);
    test::ClickAt(dialog, kListen);
    EXPECT_EQ(Caption(dialog, 1), "Stop");
    ASSERT_TRUE(dialog.Model().Listening());
    test::ClickAt(dialog, kListen);
    EXPECT_EQ(Caption(dialog, 1), "Listen");
    EXPECT_FALSE(dialog.Model().Listening());

    // A preview of one measure ends by itself: its end reaches the caption through the interface
    // thread.
    port.Clear();
    song.tempo = kQuickTempo;
    dialog.EndBox()->setValue(1);
    test::ClickAt(dialog, kListen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Caption(dialog, 1) == "試聴"; }, 20000));
    EXPECT_FALSE(dialog.Model().Listening());
    EXPECT_FALSE(port.Messages().empty());
    TheMusicPlayer().JoinWorkers();

    // The melody doubled on the next row with the first program of its group, at 90 %.
    test::ClickAt(dialog, kAdjust);
    ASSERT_EQ(song.ChannelCount(), 2);
    EXPECT_TRUE(dialog.VoiceBox(1)->isEnabled());
    EXPECT_EQ(dialog.VoiceBox(1)->currentIndex(), 0);
    EXPECT_EQ(dialog.VolumeBox(0)->value(), 127);
    EXPECT_EQ(dialog.VolumeBox(1)->value(), 114);
    EXPECT_TRUE(dialog.CheckBox(1)->isChecked());
    test::ClickAt(dialog, kOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MobileDialogSelectChanelTest, AConversionOnAWorkerThreadAsksOnTheInterfaceThread) {
    AddVoice(song, kMobileChannelMelody, 0, 8);
    InstallAppConversionUi();
    test::WhenModalOpens([](QWidget& top) {
        auto& dialog = dynamic_cast<MobileDialogSelectChanel&>(top);
        dialog.EndBox()->setValue(1);
        test::ClickAt(dialog, kOk);
    });
    std::atomic<bool> done{false};
    VoiceRange range;
    std::thread worker([&] {
        range = CurrentConversionUi()->SelectVoices({&song, nullptr, 0, 0, 16});
        done = true;
    });
    const bool answered = QTest::qWaitFor([&] { return done.load(); }, 20000);
    worker.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(range.startTick, 0);
    EXPECT_EQ(range.endTick, 4 * kQuarter);
}

} // namespace
} // namespace zep
