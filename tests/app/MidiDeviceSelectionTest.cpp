/*
 * Checks how the MIDI outputs of the platform become a list of names and ids, and how the
 * selection dialog turns list positions into stored settings. A scripted device list feeds both:
 * the first test reads the list directly, the others call SelectMidiDevice and work its two combo
 * boxes from a callback while the dialog is open. The selected device and the MIDI type are
 * globals, so each case sets them before the call and compares them after it.
 */
#include "app/MidiDeviceSelection.h"
#include "music/common/AppFlags.h"
#include "skin/ListChoiceDialog.h"
#include "skin/SkinBitmaps.h"
#include "tests/app/SettingsFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using E = MidiOutNameError;

class MidiDeviceSelectionTest : public test::SettingsFixture {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    // These two globals outlive the fixture; they are put back so that a later test does not start
    // with the device or type chosen here.
    ~MidiDeviceSelectionTest() override {
        SelectedMidiDevice = kMidiMapperDevice;
        ComposeMidiType = 0;
    }
};

TEST_F(MidiDeviceSelectionTest, TheListBeginsWithTheMapperAndEndsBeforeAPortWithoutAName) {
    struct Case {
        const char* name;
        std::vector<MidiOutDeviceInfo> devices;
        std::vector<std::string> names;
        std::vector<int> ids;
        const char* message;
    };
    // Names and ids run in parallel, and the first entry is the mapper with id -1 whatever the
    // platform calls that device, even when it reports none. A port above 0 that has an error ends
    // the list and its error picks the message: with a bad id at 1, Port A stays and Port C is
    // never reached. Port 0 is the exception: it gets a made-up name, the list goes on to Port B,
    // and no message appears.
    const Case cases[] = {
        {"synthesizer and two ports",
         {{-1, "Synth"}, {0, "Port A"}, {1, "Port B"}},
         {"MIDI MAPPER", "Port A", "Port B"},
         {-1, 0, 1},
         nullptr},
        {"nothing", {}, {"MIDI MAPPER"}, {-1}, nullptr},
        {"bad id at 1",
         {{0, "Port A"}, {1, "", E::BadDeviceId}, {2, "Port C"}},
         {"MIDI MAPPER", "Port A"},
         {-1, 0},
         "指定されたデバイス識別子は範囲外です。"},
        {"no driver at 2",
         {{0, "Port A"}, {1, "Port B"}, {2, "", E::NoDriver}},
         {"MIDI MAPPER", "Port A", "Port B"},
         {-1, 0, 1},
         "ドライバがインストールされていません。"},
        {"no memory at 1",
         {{0, "A"}, {1, "", E::NoMemory}},
         {"MIDI MAPPER", "A"},
         {-1, 0},
         "システムはマッパー文字列記述をロードできません。"},
        {"bad parameter at 1",
         {{0, "A"}, {1, "", E::InvalidParameter}},
         {"MIDI MAPPER", "A"},
         {-1, 0},
         "指定されたポインタまたは構造体は無効です。"},
        {"other error at 1",
         {{0, "A"}, {1, "", E::Other}},
         {"MIDI MAPPER", "A"},
         {-1, 0},
         "デバイスの情報を取得できません。"},
        {"port 0 without a name is listed, unreported",
         {{0, "", E::NoDriver}, {1, "Port B"}},
         {"MIDI MAPPER", "MIDI device 0", "Port B"},
         {-1, 0, 1},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one platform, so a message left from the case before would be counted in
        // this one.
        platform.messages.Clear();
        platform.midiOut.SetDevices(c.devices);
        MidiDeviceList list = ListMidiOutputDevices();
        EXPECT_EQ(list.names, c.names);
        EXPECT_EQ(list.ids, c.ids);
        if (c.message)
            EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{c.message});
        else
            EXPECT_EQ(platform.messages.Count(), 0u);
    }
}

TEST_F(MidiDeviceSelectionTest, TheChoicesSetTheDeviceAndTheTypeOnlyWhenATypeIsChosen) {
    platform.midiOut.SetDevices({{-1, "Synth"}, {0, "Port A"}, {1, "Port B"}});
    struct Case {
        const char* name;
        int32_t type, device;       // before
        int shownType, shownDevice; // the positions the lists open at
        int chooseType, chooseDevice;
        int32_t storedType, storedDevice;
    };
    // The type list runs opposite to the stored number, position = 2 - type: type 1 opens at 1,
    // and choosing position 2 stores 0. The device list is shifted by one for the mapper, position
    // = id + 1: port 0 opens at 1, and choosing position 2 stores port 1. Position -1 means no
    // entry is selected; the stored type then stays as it was, even an unknown one such as 7,
    // while the device is still taken.
    const Case cases[] = {
        {"GS on port A to XG on port B", 1, 0, 1, 1, 2, 2, 0, 1},
        {"GM on the mapper", 0, 1, 2, 2, 0, 0, 2, -1},
        {"no type chosen keeps the type", 1, -1, 1, 0, -1, 1, 1, 0},
        {"a type outside the list opens with none", 7, -1, -1, 0, -1, 0, 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings.MidiType = c.type;
        ComposeMidiType = c.type;
        SelectedMidiDevice = c.device;
        bool opened = false;
        test::WhenModalOpens([&](QWidget& dialog) {
            opened = true;
            EXPECT_EQ(dialog.windowTitle(), "Device Selection");
            auto* types = dialog.findChild<QComboBox*>(QStringLiteral("2064"));
            // The boxes are found by object name, so these numbers must match the names the dialog
            // gives its two lists.
            auto* devices = dialog.findChild<QComboBox*>(QStringLiteral("2065"));
            ASSERT_EQ(types->count(), 3);
            EXPECT_EQ(types->itemText(0), "MIDI GM (.mid)");
            EXPECT_EQ(types->itemText(2), "MIDI XG (.mid)");
            ASSERT_EQ(devices->count(), 3);
            EXPECT_EQ(devices->itemText(0), "MIDI MAPPER");
            EXPECT_EQ(types->currentIndex(), c.shownType);
            EXPECT_EQ(devices->currentIndex(), c.shownDevice);
            types->setCurrentIndex(c.chooseType);
            devices->setCurrentIndex(c.chooseDevice);
            test::ClickAt(dialog, {322, 117});
        });
        SelectMidiDevice(nullptr);
        EXPECT_TRUE(opened);
        // The type is kept in two places, the settings and the flag for composing, and both must
        // follow the choice.
        EXPECT_EQ(AppSettings.MidiType, c.storedType);
        EXPECT_EQ(ComposeMidiType.load(), c.storedType);
        EXPECT_EQ(SelectedMidiDevice.load(), c.storedDevice);
    }
}

TEST_F(MidiDeviceSelectionTest, AListOfTheSynthesizerAloneSaysWhyAndHowToGetAPort) {
    const struct {
        std::vector<MidiOutDeviceInfo> devices;
        const char* says;
    } cases[] = {
        {{{-1, "Synth"}}, "The ALSA sequencer has no port to play to"},
        {{{-1, "Synth"}, {0, "Port A"}}, "the other entries are the ports of the ALSA sequencer"},
    };
    for (const auto& c : cases) {
        platform.midiOut.SetDevices(c.devices);
        // Copied out while the dialog is open, since the box belongs to it and is not reachable
        // from here once the call has returned.
        QString tip;
        test::WhenModalOpens([&](QWidget& dialog) {
            tip = dialog.findChild<QComboBox*>(QStringLiteral("2065"))->toolTip();
            test::ClickAt(dialog, {322, 117});
        });
        SelectMidiDevice(nullptr);
        // Both device lists share this opening; only the later part of the tip depends on whether
        // a port stands beside the synthesizer.
        EXPECT_TRUE(tip.startsWith("MIDI MAPPER is the built-in software synthesizer")) << tip.toStdString();
        EXPECT_TRUE(tip.contains(c.says)) << tip.toStdString();
    }
}

} // namespace
} // namespace zep
