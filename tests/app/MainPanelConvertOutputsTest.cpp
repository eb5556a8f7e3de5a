#include "app/MainPanelDialog.h"

#include "music/common/MailText.h"
#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/SmfBytes.h"
#include "tests/app/PanelFixture.h"
#include "tests/skin/ModalSupport.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

namespace fs = std::filesystem;

// Four notes in a format-0 file.
test::Bytes FourNoteSmf() {
    test::Bytes events;
    for (uint8_t key : {60, 64, 67, 72})
        events.insert(events.end(), {0x00, 0x90, key, 100, 0x60, 0x80, key, 0});
    events.insert(events.end(), test::kEndEvent.begin(), test::kEndEvent.end());
    return test::Join({test::SmfHeaderBytes(0, 1, 96), test::TrackChunk(events)});
}

class MainPanelConvertOutputsTest : public test::PanelFixture {
protected:
    MainPanelConvertOutputsTest() {
        fs::create_directories(platform.folder / "in");
        test::WriteBytes(Input(), FourNoteSmf());
    }
    fs::path Input() const { return platform.folder / "in" / "song.mid"; }

    void OpenInConvertMode(MainPanelDialog& panel) {
        ASSERT_TRUE(test::ShowAndWait(panel));
        test::ClickAt(panel, kMode);
        test::ClickAt(panel, kMode);
        ASSERT_EQ(AppMode.load(), kModeConvert);
    }

    int NotesPlayed() const {
        int notes = 0;
        for (const auto& message : platform.midiOut.Messages())
            notes += message.bytes.size() == 3 && (message.bytes[0] & 0xF0) == 0x90 && message.bytes[2] > 0;
        return notes;
    }
};

// A melody mail, of the file as it is or of a tune composed anew in a style, is the text of the MFi
// file written beside it in the output folder, and Play plays that MFi file.
TEST_F(MainPanelConvertOutputsTest, AMelodyMailIsConvertedAndPlayPlaysItsRingtone) {
    CurrentPlatform().programFolder = ZEP_BUILD_DIR;
    InitStyleTable();
    AppSettings.AdjustVoice = 1;
    AppSettings.WarningSize = 1 << 20;
    const fs::path mmail = platform.folder / "mmail.mld";
    const struct {
        bool inStyle;
        int filterIndex;
        int32_t type;
        uint8_t tracks; // of the MFi model behind the type
    } cases[] = {{false, 20, 10, 4}, {false, 21, 12, 1}, {true, 20, 10, 4}, {true, 21, 12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.inStyle ? "in a style, " : "as it is, ") << c.type);
        ResetStyleSelections();
        if (c.inStyle) {
            ConvertStyleSelection.fill(0);
            ConvertStyleSelection[1] = 1;
        }
        platform.messages.Clear();
        platform.midiOut.Clear();
        fs::remove(mmail);
        const fs::path text = platform.folder / "mail.txt";
        MainPanelDialog panel;
        OpenInConvertMode(panel);
        platform.dialogs.ScriptChoice(Input().string());
        platform.dialogs.ScriptChoice(text.string(), c.filterIndex);
        SeedRandom(7);
        test::ClickAt(panel, kConvert);
        EXPECT_EQ(OutputType.load(), c.type);
        const test::Bytes mfi = test::ReadBytes(mmail);
        ASSERT_GT(mfi.size(), 13u);
        EXPECT_EQ(std::string(mfi.begin(), mfi.begin() + 4), "melo");
        EXPECT_EQ(mfi[12], c.tracks);
        const test::Bytes written = test::ReadBytes(text);
        EXPECT_EQ(std::string(written.begin(), written.end()), EncodeBase64ForMail(mfi));

        EXPECT_EQ(panel.LastOutputPath(), mmail.string());
        EXPECT_TRUE(WaitUntil([] { return PlayingFlag.load() == 0; }, 120));
        EXPECT_GE(NotesPlayed(), 4);
        // What may be said: a long text, and the drums a 4-voice phone cannot play.
        for (const std::string& said : platform.messages.Texts())
            EXPECT_TRUE(said == NumberedErrorText(1039) || said == "ドラムが不正です。") << said;
    }
}

// The save dialog proposes the input's name in the output folder when the setting says so, else
// beside the input.
TEST_F(MainPanelConvertOutputsTest, TheSaveDialogProposesTheFolderTheSettingNames) {
    const struct {
        int saveToOutputFolder;
        fs::path proposed;
    } cases[] = {{0, platform.folder / "in" / "song"}, {1, platform.folder / "song"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saveToOutputFolder);
        AppSettings.SaveToOutputFolder = c.saveToOutputFolder;
        MainPanelDialog panel;
        OpenInConvertMode(panel);
        const size_t before = platform.dialogs.Requests().size();
        platform.dialogs.ScriptChoice(Input().string());
        platform.dialogs.ScriptCancel();
        test::ClickAt(panel, kConvert);
        const auto asked = platform.dialogs.Requests();
        ASSERT_EQ(asked.size(), before + 2);
        EXPECT_EQ(asked.back().kind, ScriptedFileDialogs::Kind::Save);
        EXPECT_EQ(asked.back().request.initialPath, c.proposed.string());
    }
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
}

} // namespace
} // namespace zep
