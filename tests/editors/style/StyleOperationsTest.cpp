/*
 * Checks the operations that work on CurrentStyle as a whole: copy and paste through
 * StyleClipboard, mixing, saving, loading, extracting from a MIDI file, and the dialog whose
 * buttons run some of them. The file dialogs are scripted, so ScriptChoice or ScriptCancel has to
 * come before the operation that asks. Whole records are compared with copies taken earlier. The
 * clipboard and the last extracted file are global and outlive a test, so the fixture puts the one
 * back and forgets the other.
 */
#include "editors/style/StyleOperations.h"
#include "editors/style/StyleOperationDialog.h"
#include "music/midi/MidiF1Data.h"
#include "skin/SkinBitmaps.h"
#include "style/StyleFiles.h"
#include "support/SongRows.h"
#include "tests/app/SettingsFixture.h"
#include "tests/compose/TuneFixture.h"
#include "tests/editors/ScriptedOpeners.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/SkinTestSupport.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zep {
namespace {

// Compares every byte of the record, so a difference in any field counts, even one the test does
// not name.
bool SameRecord(const StyleData& a, const StyleData& b) {
    return std::memcmp(&a, &b, sizeof(StyleData)) == 0;
}

class StyleOperationsTest : public test::BuiltinStyleTuneFixture {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    // The first extraction of a test must open without an initial path, hence the forgetting. The
    // clipboard is kept for the destructor to put back, because the paste test needs it as it was
    // before any Copy.
    StyleOperationsTest() : clipboard_(std::make_unique<StyleData>(StyleClipboard)) { ForgetExtractedFile(); }
    ~StyleOperationsTest() override {
        StyleClipboard = *clipboard_;
        ForgetExtractedFile();
    }

    // Lists the codes in the order shown. A message may carry code 0, so only an empty list means
    // that nothing was said.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const auto& shown : platform.messages.Shown())
            codes.push_back(shown.code);
        return codes;
    }
    std::string PathOf(const std::string& name) const { return (platform.folder / name).string(); }

    test::StyleTableGuard tableGuard;
    test::ScriptedOpeners openers;

private:
    std::unique_ptr<StyleData> clipboard_;
};

TEST_F(StyleOperationsTest, PasteGivesBackTheCopyAndStartsFromTheFirstBuiltinStyle) {
    // From the start of a run until the first Copy the clipboard holds group 0, slot 1.
    OnPaste();
    EXPECT_TRUE(SameRecord(CurrentStyle, *StyleTableEntry(0, 1)));

    SetCurrentStyle(*StyleTableEntry(2, 3));
    // A copy apart from the clipboard, so the paste is held against something the operations do
    // not touch.
    const auto copied = std::make_unique<StyleData>(CurrentStyle);
    OnCopy();
    SetCurrentStyle(*StyleTableEntry(4, 2));
    // Another style with a changed tempo lies in the way now, and the paste has to replace all of
    // it.
    CurrentStyle.tempo = 300000;
    OnPaste();
    EXPECT_TRUE(SameRecord(CurrentStyle, *copied));

    OnMix();
    EXPECT_EQ(CurrentStyle.StyleName(), "Mixed Style");
}

TEST_F(StyleOperationsTest, SaveAndLoadRoundTripTheRecordWithItsNameInBothFields) {
    SetCurrentStyle(*StyleTableEntry(1, 2));
    CurrentStyle.SetStyleName("Round Trip");
    const std::string path = PathOf("round.dat");
    platform.dialogs.ScriptChoice(path);
    OnSaveParam();
    const std::vector<uint8_t> bytes = test::FileBytes(path);
    ASSERT_EQ(bytes.size(), kStyleFileBytes);
    EXPECT_EQ(test::WordAt(bytes, 0x170), 688);
    // The file carries the name twice, the second time 0x190 - 0x178 = 24 bytes further on.
    EXPECT_EQ(test::TextAt(bytes, 0x178), "Round Trip");
    EXPECT_EQ(test::TextAt(bytes, 0x190), "Round Trip");
    // The expected record is taken from the leading bytes of the file and not from CurrentStyle,
    // which holds loading to exactly what was written. The size check above comes first because
    // sizeof(StyleData) bytes are read from the buffer here.
    const auto saved = std::make_unique<StyleData>();
    std::memcpy(saved.get(), bytes.data(), sizeof(StyleData));

    // A different style is put in first; otherwise a load that did nothing would pass as well.
    SetCurrentStyle(*StyleTableEntry(3, 1));
    platform.dialogs.ScriptChoice(path);
    OnLoadParam();
    EXPECT_TRUE(SameRecord(CurrentStyle, *saved));
    const auto asked = platform.dialogs.Requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(asked[0].request.filter, "Style files|*.dat|");
    EXPECT_EQ(asked[0].request.defaultExtension, "dat");
    EXPECT_EQ(asked[1].kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(StyleOperationsTest, AFileThatCannotBeLoadedLeavesTheStyleAsItWas) {
    SetCurrentStyle(*StyleTableEntry(1, 3));
    const auto before = std::make_unique<StyleData>(CurrentStyle);
    // No layout is known for this length, and the file is missing altogether.
    test::WriteBytes(PathOf("odd.dat"), std::vector<uint8_t>(22000, 0x41));
    platform.dialogs.ScriptChoice(PathOf("odd.dat"));
    OnLoadParam();
    platform.dialogs.ScriptChoice(PathOf("missing.dat"));
    OnLoadParam();
    EXPECT_TRUE(SameRecord(CurrentStyle, *before));
    // One message with code 0 for each of the two files.
    EXPECT_EQ(Codes(), (std::vector<int>{0, 0}));

    // A plain cancel says nothing and saves nothing; a failed dialog reports its code.
    platform.messages.Clear();
    platform.dialogs.ScriptCancel();
    OnSaveParam();
    EXPECT_TRUE(platform.messages.Shown().empty());
    platform.dialogs.ScriptCancel(0x3002);
    OnLoadParam();
    EXPECT_EQ(platform.messages.Shown().size(), 1u);
    EXPECT_TRUE(SameRecord(CurrentStyle, *before));
}

TEST_F(StyleOperationsTest, ExtractingFromAComposedTuneGivesAStyleThatComposes) {
    SetCurrentStyle(*StyleTableEntry(0, 2));
    ASSERT_EQ(Compose(5), 1);
    const std::string source = PathOf("composed.mid");
    // Copied aside, since the tune at TunePath is removed and composed again further down.
    std::filesystem::copy_file(TunePath(), source);

    const int32_t composedTempo = CurrentStyle.tempo;
    SetCurrentStyle(*StyleTableEntry(5, 1));
    // Moved 100000 away from the composed tempo, so the two can only agree again if the extraction
    // sets it.
    CurrentStyle.tempo = composedTempo + 100000;
    platform.dialogs.ScriptChoice(source);
    OnExtract();
    EXPECT_EQ(CurrentStyle.StyleName(), "Extracted Style");
    EXPECT_EQ(CurrentStyle.Description(), "Extracted style from external midi file is defined.");
    EXPECT_EQ(LastExtractedFile(), source);
    // The tempo comes from the file.
    EXPECT_EQ(CurrentStyle.tempo, composedTempo);
    // With the old tune gone, the notes read below can only come from the second Compose.
    std::filesystem::remove(TunePath());
    ASSERT_EQ(Compose(6), 1);
    const MidiF1Data tune = MidiF1Data::FromFile(TunePath().string());
    EXPECT_FALSE(test::NotesByChannel(tune).empty());

    // The second extraction opens on the file chosen the first time.
    platform.dialogs.ScriptCancel();
    OnExtract();
    const auto asked = platform.dialogs.Requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].request.initialPath, "");
    EXPECT_EQ(asked[0].request.filter, "midi files|*.mid|");
    EXPECT_EQ(asked[1].request.initialPath, source);
}

TEST_F(StyleOperationsTest, TheDialogsButtonsRunTheOperations) {
    StyleOperationDialog dialog(openers);
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Style Operation");
    // The style is set while the dialog is already open, so its buttons have to act on
    // CurrentStyle as it is when they are clicked.
    SetCurrentStyle(*StyleTableEntry(2, 1));
    const auto copied = std::make_unique<StyleData>(CurrentStyle);
    dialog.ControlAs<QPushButton>(1472)->click();
    SetCurrentStyle(*StyleTableEntry(2, 2));
    // Button 1472 copied the first style, and 1473 must now bring it back over the second.
    dialog.ControlAs<QPushButton>(1473)->click();
    EXPECT_TRUE(SameRecord(CurrentStyle, *copied));

    // The wizard is asked for through the scripted opener, so no second window holds up the click.
    // The dialog stays open afterwards.
    dialog.ControlAs<QPushButton>(2124)->click();
    EXPECT_EQ(openers.styleDialogs, std::vector<StyleDialog>{StyleDialog::Wizard});
    EXPECT_EQ(CurrentStyle.StyleName(), "Original Style");
    EXPECT_EQ(CurrentStyle.Description(), "Orizinal style by wizard is defined.");
    EXPECT_TRUE(dialog.isVisible());
    // geometry() is given in the coordinates of the control's parent, which is what a click on the
    // dialog needs. This control closes it.
    test::ClickAt(dialog, dialog.Control(2067)->geometry().center());
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace zep
