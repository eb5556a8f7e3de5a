/*
 * Clicks through the settings dialogs as a user would, then checks the shared AppSettings block,
 * the bitmaps on the keys and, at the end, the settings file. Toggle keys change only their look
 * until OK writes the flags, while number, text and folder keys store their value as soon as their
 * own dialog is accepted. A dialog is built after AppSettings has its starting values, and a
 * handler for a nested modal dialog is queued before the click that opens it. That click returns
 * only once the handler has closed the nested dialog.
 */
#include "app/SettingDialogs.h"
#include "app/ComposerApp.h"
#include "app/ConversionAlgorithmDialog.h"
#include "app/FolderSetting.h"
#include "app/TimerSetDialog.h"
#include "music/common/AppFlags.h"
#include "skin/NumberPairDialog.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinControl.h"
#include "tests/app/SettingsFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zep {
namespace {

using S = AppSettingsBlock;

// The middles of the OK key and of the four key places.
constexpr QPoint kOk{322, 117};
constexpr QPoint kA{84, 55};
constexpr QPoint kB{233, 56};
constexpr QPoint kC{83, 105};
constexpr QPoint kD{233, 107};
// The convert dialog's lower keys sit slightly off the common places: C is at 84 across instead of
// 83, and D at 105 down instead of 107.
constexpr QPoint kConvertC{84, 105};
constexpr QPoint kConvertD{233, 105};

// Returns the base pointer so that every dialog type fits the same plain function pointer in the
// case tables. Nothing is built until a loop calls it, which lets the loop set AppSettings first.
template <class Dialog> std::unique_ptr<SettingDialog> Make() {
    return std::make_unique<Dialog>();
}

// Compares the bitmap the key's placeholder shows now with the button's pressed bitmap. A
// placeholder that is null or no SkinControl counts as not pressed.
bool ShownPressed(const SkinDialog& dialog, int index) {
    const auto* control = qobject_cast<const SkinControl*>(dialog.Button(index).placeholder);
    return control && control->Shown() == dialog.Button(index).pressedBitmap;
}

class SettingDialogsTest : public test::SettingsFixture {
protected:
    // Runs once before the first test of the suite, so all its tests share the loaded bitmaps.
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    // Runs after each test, since every test gets its own fixture object. These two globals live
    // outside AppSettings and are put back here so that no test passes a changed value to the
    // next.
    ~SettingDialogsTest() override {
        SelectedMidiDevice = kMidiMapperDevice;
        ComposeMidiType = 0;
    }
};

// Runs each dialog twice, once with its flags at 0 and once at 1, so both directions of a toggle
// are covered.
TEST_F(SettingDialogsTest, EveryToggleKeyFlipsItsFlagAndOnlyOkWritesIt) {
    struct Key {
        int index;
        QPoint at;
        // A member pointer lets one loop preset and check different fields of AppSettings.
        int32_t S::*field;
    };
    struct Case {
        const char* name;
        std::unique_ptr<SettingDialog> (*make)();
        std::vector<Key> keys;
    };
    // Keys that do more than flip a flag are left out here and have tests of their own: ringtone C
    // and random style A ask for a number, ringtone D opens a dialog, and convert D also edits a
    // text.
    const Case cases[] = {
        {"display",
         Make<DisplaySettingDialog>,
         {{1, kA, &S::ChordWriteOn}, {2, kB, &S::PopupGuide}, {3, kC, &S::SoundGenerator}}},
        {"compose mode",
         Make<ComposeModeSettingDialog>,
         {{1, kA, &S::StartAtSecondBar}, {2, kB, &S::DontPlay}, {3, kC, &S::UseUndefinedVoices}}},
        {"convert",
         Make<ConvertSettingDialog>,
         {{1, kA, &S::UseOriginalMelody}, {2, kB, &S::SaveToOutputFolder}, {3, kConvertC, &S::AdjustVoice}}},
        {"ringtone",
         Make<RingtoneSettingDialog>,
         {{1, kA, &S::ShowCopyrightDialog}, {2, kB, &S::UseLoopMarker}}},
        {"random style", Make<RandomStyleSettingDialog>, {{2, kB, &S::SaveRandomStyle}}},
        {"conversion algorithm",
         Make<ConversionAlgorithmDialog>,
         {{1, kA, &S::ConvertPitchBend},
          {2, kB, &S::PackDrum},
          {3, kC, &S::OmitSameTone},
          {4, kD, &S::EnhanceRhythm}}},
    };
    for (const Case& c : cases) {
        for (int32_t before : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (before ? " from on" : " from off"));
            for (const Key& key : c.keys)
                AppSettings.*key.field = before;
            std::unique_ptr<SettingDialog> dialog = c.make();
            ASSERT_TRUE(test::ShowAndWait(*dialog));
            for (const Key& key : c.keys) {
                // Starting from 0, the key shows released, then pressed after the click, while the
                // field still reads 0.
                EXPECT_EQ(ShownPressed(*dialog, key.index), before == 1) << key.index;
                test::ClickAt(*dialog, key.at);
                EXPECT_EQ(ShownPressed(*dialog, key.index), before == 0) << key.index;
                EXPECT_EQ(AppSettings.*key.field, before) << key.index;
            }
            test::ClickAt(*dialog, kOk);
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            // Checked only after OK, and for all keys together: 1 - before turns 0 into 1 and 1
            // into 0.
            for (const Key& key : c.keys)
                EXPECT_EQ(AppSettings.*key.field, 1 - before) << key.index;
        }
    }
}

TEST_F(SettingDialogsTest, ComposeModeWritesItsFlagsBackUnchangedAndItsLastKeyIsBoundToNothing) {
    // The mix of 1, 0 and 1 makes a flag written back to its neighbour's field show up as a
    // difference.
    AppSettings.StartAtSecondBar = 1;
    AppSettings.DontPlay = 0;
    AppSettings.UseUndefinedVoices = 1;
    const AppSettingsBlock before = AppSettings;
    ComposeModeSettingDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Compose Mode Setting");
    test::SaveArtifact(dialog, "compose-mode-setting.png");
    EXPECT_EQ(std::string(dialog.Button(4).caption), "Undefined");
    test::ClickAt(dialog, kD);
    EXPECT_FALSE(ShownPressed(dialog, 4));
    test::ClickAt(dialog, kOk);
    // Compares the whole block, so a changed value in a field that this dialog does not own fails
    // the test too.
    EXPECT_EQ(std::memcmp(&before, &AppSettings, sizeof before), 0);
}

TEST_F(SettingDialogsTest, NumberKeysAskWithinTheirRangeAndStoreAtOnce) {
    struct Case {
        const char* name;
        std::unique_ptr<SettingDialog> (*make)();
        QPoint at;
        int32_t S::*field;
        int minValue, maxValue, preset, chosen;
        const char* title;
    };
    const Case cases[] = {
        {"warning size", Make<RingtoneSettingDialog>, kC, &S::WarningSize, 1000, 30000, 5500, 12000,
         "Warnig file size"},
        {"random style bars", Make<RandomStyleSettingDialog>, kA, &S::RandomStyleBars, 16, 96, 24, 40,
         "Tune Length of Random Sytle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings.*c.field = c.preset;
        std::unique_ptr<SettingDialog> dialog = c.make();
        ASSERT_TRUE(test::ShowAndWait(*dialog));
        // The checks on the nested dialog sit in a callback, and a failed ASSERT there leaves only
        // the callback. This flag proves that it ran through to the click on OK.
        bool asked = false;
        test::WhenModalOpens([&](QWidget& window) {
            auto* ask = dynamic_cast<NumberPairDialog*>(&window);
            ASSERT_NE(ask, nullptr);
            EXPECT_EQ(ask->windowTitle(), c.title);
            // Spin box 2150 holds the number asked for. The dialog can ask for two, so its second
            // box, 2152, has to stay hidden when only one is wanted.
            auto* spin = ask->ControlAs<QSpinBox>(2150);
            EXPECT_EQ(spin->minimum(), c.minValue);
            EXPECT_EQ(spin->maximum(), c.maxValue);
            EXPECT_EQ(spin->value(), c.preset);
            EXPECT_FALSE(ask->ControlAs<QSpinBox>(2152)->isVisible());
            spin->setValue(c.chosen);
            asked = true;
            test::ClickAt(*ask, kOk);
        });
        test::ClickAt(*dialog, c.at);
        EXPECT_TRUE(asked);
        // The number is in AppSettings before the outer dialog's OK, which must then leave it
        // alone: for the warning size, 5500 has already become 12000.
        EXPECT_EQ(AppSettings.*c.field, c.chosen);
        test::ClickAt(*dialog, kOk);
        EXPECT_EQ(AppSettings.*c.field, c.chosen);
    }
}

// A key pressed twice is as it was; Esc only beeps, so nothing toggled is written until OK.
TEST_F(SettingDialogsTest, ConversionAlgorithmWritesOnlyWhatOkFindsToggled) {
    AppSettings.ConvertPitchBend = 1;
    AppSettings.PackDrum = 0;
    ConversionAlgorithmDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    // Two presses cancel out and leave PackDrum at 0, while the single press on kA takes
    // ConvertPitchBend from 1 to 0 once OK is clicked.
    test::ClickAt(dialog, kB);
    test::ClickAt(dialog, kB);
    test::ClickAt(dialog, kA);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(platform.messages.BeepCount(), 1);
    EXPECT_EQ(AppSettings.ConvertPitchBend, 1);
    test::ClickAt(dialog, kOk);
    EXPECT_EQ(AppSettings.ConvertPitchBend, 0);
    EXPECT_EQ(AppSettings.PackDrum, 0);
}

TEST_F(SettingDialogsTest, AlgorithmKeyShowsPressedWhileItsDialogRuns) {
    AppSettings.ConvertPitchBend = 1;
    RingtoneSettingDialog ringtone;
    ASSERT_TRUE(test::ShowAndWait(ringtone));
    bool opened = false;
    test::WhenModalOpens([&](QWidget& algorithm) {
        opened = true;
        EXPECT_EQ(algorithm.windowTitle(), "Conversion Algorithm");
        // Looks at the outer dialog from inside the nested one, the only time its key 4 should
        // show pressed.
        EXPECT_TRUE(ShownPressed(ringtone, 4));
        test::ClickAt(algorithm, kA);
        test::ClickAt(algorithm, kOk);
    });
    test::ClickAt(ringtone, kD);
    EXPECT_TRUE(opened);
    // The nested dialog's own OK wrote this flag, so it is 0 before the ringtone dialog is
    // accepted. Key 4 itself must not count as toggled afterwards.
    EXPECT_EQ(AppSettings.ConvertPitchBend, 0);
    EXPECT_EQ(ringtone.Toggled(4), 0);
    EXPECT_FALSE(ShownPressed(ringtone, 4));
    test::ClickAt(ringtone, kOk);
}

// Three clicks on the same key take the pending switch from off to on, off and on again. The text
// is stored at each switching on, but WatermarkOn stays 0 until OK writes 1.
TEST_F(SettingDialogsTest, SwitchingTheWatermarkOnEditsItsTextAndSwitchingItOffDoesNot) {
    SetFixedText(AppSettings.WatermarkText, "Old mark");
    AppSettings.WatermarkOn = 0;
    ConvertSettingDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    // Queues a handler for the next text dialog and returns its timer. The QPointer turns null
    // when that timer is deleted, which tells whether the handler ran. The arguments are captured
    // by value because the handler runs after editTo has returned.
    auto editTo = [&](const char* expectShown, const char* text) {
        return test::WhenModalOpens([=](QWidget& window) {
            EXPECT_EQ(window.windowTitle(), "Tune Name");
            auto* edit = window.findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), QString::fromUtf8(expectShown));
            edit->setText(QString::fromUtf8(text));
            test::ClickAt(window, kOk);
        });
    };
    QPointer<QTimer> watch = editTo("Old mark", "A watermark far too long to keep");
    test::ClickAt(dialog, kConvertD);
    EXPECT_TRUE(watch.isNull());
    // The text dialog keeps names of 19 bytes, cut between characters.
    EXPECT_EQ(AppSettings.WatermarkTextView(), "A watermark far too");

    watch = editTo("", "unused");
    test::ClickAt(dialog, kConvertD);
    // Gives a text dialog opened by mistake time to reach the handler. The timer must still be
    // waiting afterwards.
    QTest::qWait(50);
    EXPECT_FALSE(watch.isNull()) << "switching off opened the text dialog";
    // A handler left waiting would catch the dialog of the next click and check it against the
    // wrong text.
    if (watch)
        watch->deleteLater();

    watch = editTo("A watermark far too", "ウォーターマーク入り");
    test::ClickAt(dialog, kConvertD);
    EXPECT_TRUE(watch.isNull());
    // Each of these characters takes 3 bytes in UTF-8, so six make 18 and a seventh would make 21,
    // over the limit of 19.
    EXPECT_EQ(AppSettings.WatermarkTextView(), "ウォーターマ");
    EXPECT_EQ(AppSettings.WatermarkOn, 0);
    test::ClickAt(dialog, kOk);
    EXPECT_EQ(AppSettings.WatermarkOn, 1);
}

// Opens the Common Setting dialog and from it, click by click, the dialogs it leads to, closing each
// with OK on the way back; the titles of the dialogs opened.
std::vector<QString> Follow(const std::vector<QPoint>& clicks) {
    std::vector<QString> titles;
    // Calls itself once per dialog. For the clicks kD, kD, kD it visits depths 0 to 3; at depth 3
    // no click is left, so it only presses OK, and the outer dialogs then close from the inside
    // out.
    std::function<void(QWidget&, size_t)> visit = [&](QWidget& dialog, size_t depth) {
        titles.push_back(dialog.windowTitle());
        if (depth < clicks.size()) {
            test::WhenModalOpens([&, depth](QWidget& next) { visit(next, depth + 1); });
            test::ClickAt(dialog, clicks[depth]);
        }
        test::ClickAt(dialog, kOk);
    };
    // Queued first because OpenCommonSettings does not return until its dialog is closed.
    test::WhenModalOpens([&](QWidget& common) { visit(common, 0); });
    OpenCommonSettings(nullptr);
    return titles;
}

TEST_F(SettingDialogsTest, TheCommonSettingKeysLeadToEverySettingsDialog) {
    struct Case {
        std::vector<QPoint> clicks;
        const char* last;
    };
    const Case cases[] = {
        {{kA}, "Holder Selection"},
        {{kB}, "Device Selection"},
        {{kC}, "Display Setting"},
        {{kD}, "Function Setting"},
        {{kD, kA}, "Compose Mode Setting"},
        {{kD, kB}, "Random Style Setting"},
        {{kD, kC}, "Convert Setting"},
        {{kD, kD}, "Ringtone Setting"},
        {{kD, kD, kD}, "Conversion Algorithm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        std::vector<QString> titles = Follow(c.clicks);
        // The Common Setting dialog adds one title to those the clicks open. Stopping on a wrong
        // count also keeps front and back off an empty vector.
        ASSERT_EQ(titles.size(), c.clicks.size() + 1);
        EXPECT_EQ(titles.front(), "Common Setting");
        EXPECT_EQ(titles.back(), c.last);
    }
}

TEST_F(SettingDialogsTest, AChosenFolderGetsOneSeparatorAndOneTooLongIsRefused) {
    // This path has 254 characters. With a separator it has 255, the most that is accepted for a
    // field of 256 bytes; adding "b" makes 255 before the separator, which is refused with a
    // message. An empty choice is refused silently.
    const std::string longest = "/" + std::string(253, 'a');
    struct Case {
        std::string chosen;
        std::string stored; // empty: the field keeps its text
        bool message;
    };
    const Case cases[] = {
        {"/music/styles", "/music/styles/", false},
        {"/music/styles/", "/music/styles/", false},
        {"/", "/", false},
        {"", "", false},
        {longest, longest + "/", false},
        {longest + "/", longest + "/", false},
        {longest + "b", "", true},
    };
    for (const Case& c : cases) {
        // Traces the length, since the long paths would be unreadable in a failure report.
        SCOPED_TRACE(c.chosen.size());
        platform.messages.Clear();
        char field[256];
        SetFixedText(field, "/old/");
        EXPECT_EQ(StoreFolderSetting(field, c.chosen), !c.stored.empty());
        EXPECT_EQ(FixedTextView(field), c.stored.empty() ? "/old/" : c.stored);
        EXPECT_EQ(platform.messages.Count(), c.message ? 1u : 0u);
    }
}

TEST_F(SettingDialogsTest, FolderKeysBrowseFromAndSetTheFolderTheirCaptionsName) {
    SetFixedText(AppSettings.StyleFolder, "/styles/");
    SetFixedText(AppSettings.OutputFolder, "/output/");
    SetFixedText(AppSettings.WorkFolder, "/work/");
    FolderSettingsDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(std::string(dialog.Button(1).caption), "Output Folder");
    EXPECT_EQ(std::string(dialog.Button(2).caption), "Style Folder");
    // The answer is scripted before each click, because the click itself opens the folder dialog
    // and uses it up.
    platform.dialogs.ScriptChoice("/new/a");
    test::ClickAt(dialog, kA);
    platform.dialogs.ScriptChoice("/new/b");
    test::ClickAt(dialog, kB);
    platform.dialogs.ScriptCancel();
    test::ClickAt(dialog, kC);
    // Both chosen folders are stored before OK, each with its separator added, and the cancelled
    // third request leaves its folder as it was.
    EXPECT_EQ(AppSettings.OutputFolderPath(), "/new/a/");
    EXPECT_EQ(AppSettings.StyleFolderPath(), "/new/b/");
    EXPECT_EQ(AppSettings.WorkFolderPath(), "/work/");
    const auto asked = platform.dialogs.Requests();
    ASSERT_EQ(asked.size(), 3u);
    // Each request starts from the folder its key sets. Output comes first and style second,
    // matching the captions, so a swapped pair would fail here.
    EXPECT_EQ(asked[0].request.initialPath, "/output/");
    EXPECT_EQ(asked[1].request.initialPath, "/styles/");
    EXPECT_EQ(asked[2].request.initialPath, "/work/");
    EXPECT_EQ(asked[0].request.title, "Select a Folder!");
    test::ClickAt(dialog, kOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

class SettingsAtShutdownTest : public test::SettingsFixture {
protected:
    // Points the user's native settings at the fixture's own folder before the test creates the
    // app. The base fixture is built first, so platform.folder already exists.
    SettingsAtShutdownTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(platform.folder.Path().string()));
    }
};

TEST_F(SettingsAtShutdownTest, TheSettingsFileWrittenAtShutdownHoldsWhatTheDialogsSet) {
    {
        // The outer block destroys the app before the file is read, and the inner one destroys the
        // dialogs before Shutdown.
        ComposerApp app({platform.folder / "ZEPInstance", false, false});
        ASSERT_TRUE(app.InitInstance({}));
        {
            DisplaySettingDialog display;
            ASSERT_TRUE(test::ShowAndWait(display));
            // One click on each of three flags that start on leaves them at 0 in the file.
            for (QPoint key : {kA, kB, kC})
                test::ClickAt(display, key);
            test::ClickAt(display, kOk);

            RingtoneSettingDialog ringtone;
            ASSERT_TRUE(test::ShowAndWait(ringtone));
            test::WhenModalOpens([](QWidget& ask) {
                ask.findChild<QSpinBox*>(QStringLiteral("2150"))->setValue(20000);
                test::ClickAt(ask, kOk);
            });
            test::ClickAt(ringtone, kC);
            test::ClickAt(ringtone, kOk);

            TimerSetDialog timer;
            ASSERT_TRUE(test::ShowAndWait(timer));
            test::WhenModalOpens([](QWidget& ask) {
                // The timer asks for a pair of numbers, so both spin boxes are filled in here.
                ask.findChild<QSpinBox*>(QStringLiteral("2150"))->setValue(23);
                ask.findChild<QSpinBox*>(QStringLiteral("2152"))->setValue(59);
                test::ClickAt(ask, kOk);
            });
            test::ClickAt(timer, kA);
            test::ClickAt(timer, kOk);
        }
        app.Shutdown();
    }
    const std::vector<uint8_t> file = test::FileBytes(SettingsPath());
    // Stops on a file of the wrong size before any word is read at a fixed byte offset.
    ASSERT_EQ(file.size(), 3132u);
    const std::pair<size_t, int32_t> words[] = {
        {0x008, 0},     {0x320, 0},  {0x328, 0},  // the display flags, on by default
        {0x434, 20000}, {0x444, 23}, {0x448, 59}, // warning size and timer start
        {0x454, 1},                               // setting a time switched the timer on
    };
    for (const auto& [offset, value] : words)
        EXPECT_EQ(test::WordAt(file, offset), value) << "at " << offset;
}

} // namespace
} // namespace zep
