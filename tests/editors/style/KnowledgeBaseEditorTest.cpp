/*
 * Drives the editor of the two chord knowledge files, transitions and cadences, and compares the
 * bytes on disk after OK. Opening the dialog loads both lists through the file names in
 * CurrentStyle; Add, Delete and the file buttons change them, and OK writes them out. The builders
 * behind Add are modal, so their handler is registered before the click that opens them. Message
 * codes tell which load or write failed, and AddedTransition carries the result of the transition
 * builder.
 */
#include "compose/chords/KnowledgeFiles.h"
#include "compose/chords/KnowledgeText.h"
#include "editors/style/ChordAdditionDialog.h"
#include "editors/style/KnowledgeBaseDialog.h"
#include "editors/style/ResolutionPatternDialog.h"
#include "support/FullDisk.h"
#include "support/SharedProgramFolder.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zep {
namespace {

using L = KnowledgeList;

// Binary mode keeps each "\r\n" as two bytes, which the size and offset checks below rely on. A
// file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary, so the text is flushed and closed when the
// statement ends and a dialog opened next can read it.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> ListLines(const QListWidget* list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i)
        lines.push_back(list->item(i)->text().toStdString());
    return lines;
}

// Adds "Dm 7 -> G 7" at rate 7 through the Chord Addition dialog, as a user does.
void AddDm7ToG7(KnowledgeBaseDialog& dialog) {
    // Registered first, because the click below does not return until the builder has closed. Root
    // rows count semitones up from C, so 2 is D and 7 is G.
    test::WhenModalOpens([](QWidget& top) {
        auto& builder = static_cast<ChordAdditionDialog&>(top);
        builder.FromRoots()->setCurrentRow(2);
        builder.FromTypes()->setCurrentRow(2);
        builder.ToRoots()->setCurrentRow(7);
        builder.ToTypes()->setCurrentRow(0);
        builder.Rate()->setValue(7);
        builder.OnOK();
    });
    dialog.AddButton(L::Transitions)->click();
}

// The shipped PATTERN.DB and RESOLUT.DB in the scratch program folder, named by the current style.
class KnowledgeBaseEditorTest : public test::StyleEditorFixture {
protected:
    KnowledgeBaseEditorTest() {
        // Gives the style its default file names, the bare PATTERN.DB and RESOLUT.DB, which are
        // looked up in the program folder.
        ResetStyleData(CurrentStyle);
        for (const char* name : {"PATTERN.DB", "RESOLUT.DB", "PATTERN.DB2", "RESOLUT.DB2"})
            std::filesystem::copy_file(std::filesystem::path(ZEP_BUILD_DIR) / name, platform.folder / name);
        // Read before any dialog opens, as the reference for what OK may and may not change.
        pattern = FileText(platform.folder / "PATTERN.DB");
        resolut = FileText(platform.folder / "RESOLUT.DB");
    }
    // AddedTransition is global and would otherwise carry one test's chord into the next, where an
    // empty value is expected.
    ~KnowledgeBaseEditorTest() override { AddedTransition = {}; }

    // Opens the editor; OnInitDialog has run when it returns.
    void Open(KnowledgeBaseDialog& dialog) { ASSERT_TRUE(test::ShowAndWait(dialog)); }

    // The shipped bytes of the two files.
    std::string pattern, resolut;
};

TEST_F(KnowledgeBaseEditorTest, TheListsShowTheStyleFilesAndOkWritesThemBackUnchanged) {
    KnowledgeBaseDialog dialog;
    Open(dialog);
    EXPECT_TRUE(Codes().empty());
    const std::vector<std::string> transitions = ListLines(dialog.List(L::Transitions));
    ASSERT_EQ(transitions.size(), 198u);
    // A transition is shown with its rate first and its chord names padded to a fixed width, so
    // the spaces are part of the expected text.
    EXPECT_EQ(transitions[0], "700 : C M7       -> F         ");
    EXPECT_EQ(transitions[4], "500 : C M7       -> Am 7      ");
    const std::vector<std::string> cadences = ListLines(dialog.List(L::Cadences));
    ASSERT_EQ(cadences.size(), 45u);
    EXPECT_EQ(cadences[0], "G 7");
    EXPECT_EQ(cadences[6], "Dm 7->G 7");
    EXPECT_EQ(dialog.FileButton(L::Transitions)->text().toStdString(),
              (platform.folder / "PATTERN.DB").string());
    EXPECT_EQ(dialog.FileButton(L::Cadences)->text().toStdString(),
              (platform.folder / "RESOLUT.DB").string());
    // OK writes both files even when nothing was edited, so reading and writing must give the same
    // bytes back.
    dialog.OnOK();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(FileText(platform.folder / "PATTERN.DB"), pattern);
    EXPECT_EQ(FileText(platform.folder / "RESOLUT.DB"), resolut);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(KnowledgeBaseEditorTest, AChosenFileOfTheWrongKindOrPlaceChangesNothing) {
    // The folder name alone has 130 characters, which puts the path past the limit of 127 bytes
    // wherever the scratch folder lies.
    const std::string longFolder = (platform.folder / std::string(130, 'k')).string();
    std::filesystem::create_directory(longFolder);
    std::filesystem::copy_file(platform.folder / "PATTERN.DB2", longFolder + "/PATTERN.DB2");
    // A file of the other kind for each list, a missing file, a valid file whose path is too long,
    // and a cancelled file dialog, written as an empty path.
    const struct {
        L list;
        std::string chosen;
        std::vector<int> codes;
        const char* text;
    } cases[] = {
        {L::Cadences, (platform.folder / "PATTERN.DB").string(), {88}, "Pattern error!"},
        {L::Transitions, (platform.folder / "RESOLUT.DB").string(), {90}, "Can't set pattern!"},
        {L::Transitions, (platform.folder / "NONE.DB").string(), {87}, "Can't open knowledge base!"},
        {L::Transitions, longFolder + "/PATTERN.DB2", {0}, "longer than 127 bytes"},
        {L::Cadences, "", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The platform lives through all cases, so the messages of the last one have to go first.
        platform.messages.Clear();
        KnowledgeBaseDialog dialog;
        Open(dialog);
        const auto before = ListLines(dialog.List(c.list));
        const QString caption = dialog.FileButton(c.list)->text();
        // The answer is queued before the click, which asks for it at once.
        if (c.chosen.empty())
            platform.dialogs.ScriptCancel();
        else
            platform.dialogs.ScriptChoice(c.chosen);
        dialog.FileButton(c.list)->click();
        EXPECT_EQ(Codes(), c.codes);
        if (c.text) {
            ASSERT_EQ(platform.messages.Texts().size(), 1u);
            EXPECT_NE(platform.messages.Texts()[0].find(c.text), std::string::npos);
        }
        // A refused file must leave the list, the caption and the style's name together as they
        // were; a change in just one would make the editor show one file and write another.
        EXPECT_EQ(ListLines(dialog.List(c.list)), before);
        EXPECT_EQ(dialog.FileButton(c.list)->text(), caption);
        EXPECT_EQ(CurrentStyle.PatternFileName(), "PATTERN.DB");
        EXPECT_EQ(CurrentStyle.ResolutFileName(), "RESOLUT.DB");
        dialog.close();
    }
    ASSERT_FALSE(platform.dialogs.Requests().empty());
    EXPECT_EQ(platform.dialogs.Requests()[0].request.defaultExtension, "db");
    EXPECT_EQ(platform.dialogs.Requests()[0].request.filter, "knowledge files|*.db*|");
}

TEST_F(KnowledgeBaseEditorTest, AChosenFileReplacesTheListAndBecomesTheStylesFile) {
    KnowledgeBaseDialog dialog;
    Open(dialog);
    // This file holds 155 transitions against the 198 of PATTERN.DB, so the count tells which one
    // is loaded.
    const std::string chosen = (platform.folder / "PATTERN.DB2").string();
    platform.dialogs.ScriptChoice(chosen);
    dialog.FileButton(L::Transitions)->click();
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(dialog.List(L::Transitions)->count(), 155);
    EXPECT_EQ(dialog.FileButton(L::Transitions)->text().toStdString(), chosen);
    // The style takes the full path of a chosen file, in contrast to the bare default name.
    EXPECT_EQ(CurrentStyle.PatternFileName(), chosen);
    // The cadence list keeps its file.
    EXPECT_EQ(dialog.List(L::Cadences)->count(), 45);
    EXPECT_EQ(CurrentStyle.ResolutFileName(), "RESOLUT.DB");
    platform.dialogs.ScriptChoice((platform.folder / "RESOLUT.DB2").string());
    dialog.FileButton(L::Cadences)->click();
    EXPECT_EQ(dialog.List(L::Cadences)->count(), 32);
    EXPECT_EQ(CurrentStyle.ResolutFileName(), (platform.folder / "RESOLUT.DB2").string());
}

TEST_F(KnowledgeBaseEditorTest, DeleteRemovesTheSelectedEntryAndNothingWithoutASelection) {
    KnowledgeBaseDialog dialog;
    Open(dialog);
    for (L list : {L::Transitions, L::Cadences}) {
        const auto before = ListLines(dialog.List(list));
        // Without a current row the click must not fall back to the first entry.
        dialog.DeleteButton(list)->click();
        EXPECT_EQ(ListLines(dialog.List(list)), before);
        dialog.List(list)->setCurrentRow(1);
        dialog.DeleteButton(list)->click();
        auto expected = before;
        expected.erase(expected.begin() + 1);
        EXPECT_EQ(ListLines(dialog.List(list)), expected);
    }
    dialog.OnOK();
    // A transition takes 14 bytes: two chord codes of 4, three digits of rate, "|" and "\r\n". Row
    // 1 is therefore bytes 14 to 27, and the rest must follow unchanged.
    EXPECT_EQ(FileText(platform.folder / "PATTERN.DB"), pattern.substr(0, 14) + pattern.substr(28));
    const std::string written = FileText(platform.folder / "RESOLUT.DB");
    // The cadence file opens with its count, which drops from 45 to 44. The first entry stays and
    // the former third one follows it.
    EXPECT_EQ(written.substr(0, 16), "44|\r\nGMPs|\r\nFMPS");
}

TEST_F(KnowledgeBaseEditorTest, AFileThatDidNotLoadIsNeverWrittenAndItsListTakesNoEdits) {
    WriteText(platform.folder / "PATTERN.DB", "not a knowledge file");
    // There, but no file that can be read.
    std::filesystem::remove(platform.folder / "RESOLUT.DB");
    std::filesystem::create_directory(platform.folder / "RESOLUT.DB");
    KnowledgeBaseDialog dialog;
    Open(dialog);
    // One code for each list, the transitions first.
    EXPECT_EQ(Codes(), (std::vector<int>{90, 92}));
    for (L list : {L::Transitions, L::Cadences}) {
        EXPECT_EQ(dialog.List(list)->count(), 0);
        // Adding to a list that never loaded would lead to overwriting a file whose content was
        // not understood, so both the button and the model refuse.
        EXPECT_FALSE(dialog.AddButton(list)->isEnabled());
        EXPECT_FALSE(dialog.Model().CanAdd(list));
    }
    dialog.OnOK();
    EXPECT_EQ(FileText(platform.folder / "PATTERN.DB"), "not a knowledge file");
    EXPECT_TRUE(std::filesystem::is_directory(platform.folder / "RESOLUT.DB"));
    // The same two codes as before: OK passes over both lists without trying a write or reporting
    // again.
    EXPECT_EQ(Codes(), (std::vector<int>{90, 92}));
}

// In a shared program folder a list whose file failed to load names that file, not the user's copy
// that it never writes.
TEST_F(KnowledgeBaseEditorTest, AFileThatDidNotLoadIsNamedWhereItFailedInASharedProgramFolder) {
    // The unreadable files are put in place before the program folder becomes a shared one.
    WriteText(platform.folder / "PATTERN.DB", "not a knowledge file");
    std::filesystem::remove(platform.folder / "RESOLUT.DB");
    std::filesystem::create_directory(platform.folder / "RESOLUT.DB");
    test::SharedProgramFolder program;
    KnowledgeBaseDialog dialog;
    Open(dialog);
    EXPECT_EQ(Codes(), (std::vector<int>{90, 92}));
    for (const auto& [list, name] :
         {std::pair{L::Transitions, "PATTERN.DB"}, std::pair{L::Cadences, "RESOLUT.DB"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dialog.FileButton(list)->text().toStdString(), (platform.folder / name).string());
        EXPECT_EQ(dialog.Model().EditedPath(list), platform.folder / name);
    }
    dialog.OnOK();
    // With neither list loaded OK has nothing to write, so not even the folder for the user's
    // copies is made.
    EXPECT_FALSE(std::filesystem::exists(program.DataFolder()));
}

TEST_F(KnowledgeBaseEditorTest, AFileNotThereYetStartsEmptyAndOkMakesIt) {
    std::filesystem::remove(platform.folder / "PATTERN.DB");
    std::filesystem::remove(platform.folder / "RESOLUT.DB");
    KnowledgeBaseDialog dialog;
    Open(dialog);
    // A missing cadence file gives 92, the same code as an unreadable one. What separates the two
    // cases is that Add stays enabled here.
    EXPECT_EQ(Codes(), (std::vector<int>{91, 92}));
    for (L list : {L::Transitions, L::Cadences}) {
        EXPECT_EQ(dialog.List(list)->count(), 0);
        EXPECT_TRUE(dialog.AddButton(list)->isEnabled());
    }
    // Changes just the target root; the source stays C and the rate stays 500, the values the
    // builder opens with.
    test::WhenModalOpens([](QWidget& top) {
        auto& builder = static_cast<ChordAdditionDialog&>(top);
        builder.ToRoots()->setCurrentRow(7);
        builder.OnOK();
    });
    dialog.AddButton(L::Transitions)->click();
    dialog.OnOK();
    EXPECT_EQ(FileText(platform.folder / "PATTERN.DB"), "CMPdGMPd500|\r\n");
    // The cadence file carries a count even when empty, while the transition file has none.
    EXPECT_EQ(FileText(platform.folder / "RESOLUT.DB"), "0|\r\n");
}

TEST_F(KnowledgeBaseEditorTest, AnAddThatWouldPassWhatTheComposerReadsIsRefusedAndSaysWhy) {
    // 182 cadences of eight chords: 6,376 bytes, 24 short of the 6,400 bytes the composer reads.
    std::string text = "182|\r\n";
    // One line is 8 * 4 + 3 = 35 bytes. With the 6 bytes of the count line that makes 6 + 182 * 35
    // = 6,376.
    for (int i = 0; i < 182; ++i)
        text += "DmPsGMPsGMPsGMPsGMPsGMPsGMPsCMPS|\r\n";
    ASSERT_EQ(text.size(), 6376u);
    WriteText(platform.folder / "RESOLUT.DB", text);
    KnowledgeBaseDialog dialog;
    Open(dialog);
    const std::string why = "the composer reads only the first 6,400 bytes";
    // Adds a cadence of so many chords; false when the builder never opened.
    auto addCadence = [&dialog](int chords) {
        bool opened = false;
        // The handler refers to a local variable. If no builder opens, the timer would keep
        // waiting and could run at a later dialog, after that variable is gone, so it is stopped
        // below. The QPointer turns null if the timer was already deleted.
        QPointer<QTimer> watch = test::WhenModalOpens([&opened, chords](QWidget& top) {
            opened = true;
            auto& builder = static_cast<ResolutionPatternDialog&>(top);
            for (int i = 0; i < chords; ++i)
                builder.ControlAs<QPushButton>(1881)->click();
            builder.OnOK();
        });
        dialog.AddButton(L::Cadences)->click();
        if (watch)
            watch->stop();
        return opened;
    };
    // Eight chords would give 6,376 + 35 = 6,411 bytes, which is known only once the builder
    // closes. A single chord takes 7 bytes, so three fit: 6,383, 6,390, 6,397. A fourth would need
    // 6,404, and Add refuses it before opening the builder. The count stays at three digits
    // throughout and adds nothing.
    const struct {
        int chords;
        bool opens;
        int count;
        bool refused;
    } steps[] = {
        {8, true, 182, true},                                                // 35 bytes more
        {1, true, 183, false}, {1, true, 184, false}, {1, true, 185, false}, // 6,397 bytes
        {1, false, 185, true}, // not even the shortest cadence fits
    };
    for (const auto& step : steps) {
        platform.messages.Clear();
        EXPECT_EQ(addCadence(step.chords), step.opens);
        EXPECT_EQ(dialog.List(L::Cadences)->count(), step.count);
        ASSERT_EQ(platform.messages.Texts().size(), step.refused ? 1u : 0u);
        if (step.refused) {
            EXPECT_NE(platform.messages.Texts()[0].find(why), std::string::npos);
        }
    }
    dialog.OnOK();
    const std::string written = FileText(platform.folder / "RESOLUT.DB");
    EXPECT_EQ(written.size(), 6397u);
    // The composer reads every cadence the list shows.
    KnowledgeText read;
    // Assign applies the composer's own reading of the text, so an entry cut off by the limit
    // would be missing from the count.
    read.Assign(written);
    EXPECT_EQ(read.EntryCount(), 185);
}

TEST_F(KnowledgeBaseEditorTest, EntriesLeftOutAreReportedAndTheFileKeptUntilItsListChanges) {
    const std::string good = "CMPSGMPs700|\r\nGMPsCMPS600|\r\n";
    // One entry with an invalid chord code and one that breaks off at the end of the file: the two
    // that the message counts.
    const std::string text = good + "CxPSGMPs700|\r\nCMPSFM";
    WriteText(platform.folder / "PATTERN.DB", text);
    {
        KnowledgeBaseDialog dialog;
        Open(dialog);
        EXPECT_EQ(dialog.List(L::Transitions)->count(), 2);
        ASSERT_EQ(platform.messages.Texts().size(), 1u);
        EXPECT_NE(platform.messages.Texts()[0].find("2 entries are not valid"), std::string::npos);
        dialog.OnOK();
        // The list is unedited, so OK leaves this file alone; writing it from the two valid
        // entries would drop the others.
        EXPECT_EQ(FileText(platform.folder / "PATTERN.DB"), text);
    }
    KnowledgeBaseDialog dialog;
    Open(dialog);
    dialog.List(L::Transitions)->setCurrentRow(1);
    // An edit makes the list the file's new content. What is left is the first entry of 14 bytes,
    // and the invalid ones go along with the deleted one.
    dialog.DeleteButton(L::Transitions)->click();
    dialog.OnOK();
    EXPECT_EQ(FileText(platform.folder / "PATTERN.DB"), good.substr(0, 14));
}

TEST_F(KnowledgeBaseEditorTest, MoreThanTwoHundredEntriesAreKeptButAddStops) {
    std::string many;
    // The rates run from 100 to 349, so each keeps three digits and the file can be compared byte
    // for byte.
    for (int i = 0; i < 250; ++i)
        many += std::string(i % 2 ? "CMPSGMPs" : "GMPsCMPS") + std::to_string(100 + i) + "|\r\n";
    WriteText(platform.folder / "PATTERN.DB", many);
    KnowledgeBaseDialog dialog;
    Open(dialog);
    // A long file is shown in full; the limit applies to Add and does not shorten what was loaded.
    EXPECT_EQ(dialog.List(L::Transitions)->count(), 250);
    EXPECT_FALSE(dialog.Model().CanAdd(L::Transitions));
    bool opened = false;
    // Should a builder open after all, this closes it, so the test fails instead of hanging in a
    // modal dialog.
    QPointer<QTimer> watch = test::WhenModalOpens([&](QWidget& top) {
        opened = true;
        static_cast<SkinDialog&>(top).OnOK();
    });
    dialog.AddButton(L::Transitions)->click();
    EXPECT_FALSE(opened);
    // The timer still waits when nothing opened, and its handler refers to the local flag.
    if (watch)
        watch->stop();
    dialog.OnOK();
    EXPECT_EQ(FileText(platform.folder / "PATTERN.DB"), many);
}

TEST_F(KnowledgeBaseEditorTest, AFileThatCannotBeWrittenIsShownAndLeftWhole) {
    KnowledgeBaseDialog dialog;
    Open(dialog);
    dialog.List(L::Transitions)->setCurrentRow(0);
    dialog.DeleteButton(L::Transitions)->click();
    {
        // The disk is full for the length of OK alone, so the checks afterwards run under normal
        // conditions.
        test::ScopedFullDisk full;
        dialog.OnOK();
    }
    // Two codes although one list was edited, because OK writes the unedited cadences as well.
    EXPECT_EQ(Codes(), (std::vector<int>{94, 93}));
    EXPECT_FALSE(dialog.isVisible());
    // A failed write must not leave a truncated file: both still hold their earlier bytes.
    EXPECT_EQ(FileText(platform.folder / "PATTERN.DB"), pattern);
    EXPECT_EQ(FileText(platform.folder / "RESOLUT.DB"), resolut);
}

TEST_F(KnowledgeBaseEditorTest, ATransitionToTheSameChordIsRefusedAndTheBuilderStaysOpen) {
    // Used on its own here, without the knowledge base dialog, so its result can be seen in
    // AddedTransition.
    ChordAdditionDialog builder;
    ASSERT_TRUE(test::ShowAndWait(builder));
    EXPECT_EQ(builder.FromRoots()->currentItem()->text(), "   C");
    EXPECT_EQ(builder.ToTypes()->currentItem()->text(), "   ---    ");
    EXPECT_EQ(builder.Rate()->value(), 500);
    EXPECT_EQ(builder.Rate()->maximum(), 999);
    // Both sides open on the plain C chord, so an immediate OK asks for a transition from a chord
    // to itself.
    builder.OnOK();
    EXPECT_EQ(Codes(), std::vector<int>{86});
    EXPECT_TRUE(builder.isVisible());
    // A refused OK must leave the shared result untouched, or its caller could take a chord nobody
    // confirmed.
    EXPECT_EQ(AddedTransition, ChordTransition{});
    builder.ToRoots()->setCurrentRow(7);
    builder.OnOK();
    EXPECT_FALSE(builder.isVisible());
    // Holds the codes as the file stores them; the type shown as "---" is the "MPd" part of the
    // code.
    EXPECT_EQ(AddedTransition, (ChordTransition{ChordCode("CMPd"), ChordCode("GMPd"), 500}));
}

TEST_F(KnowledgeBaseEditorTest, AddAppendsWhatTheBuildersMade) {
    KnowledgeBaseDialog dialog;
    Open(dialog);
    AddDm7ToG7(dialog);
    // A rate below 100 is padded to three digits, here 007, which keeps the entries at one length.
    EXPECT_EQ(ListLines(dialog.List(L::Transitions)).back(), "007 : Dm 7       -> G 7       ");

    std::vector<std::string> shown;
    // The labels are copied while the builder is still open, since it is closed by the time the
    // click on Add returns.
    test::WhenModalOpens([&shown](QWidget& top) {
        auto& builder = static_cast<ResolutionPatternDialog&>(top);
        auto* add = builder.ControlAs<QPushButton>(1881);
        builder.Roots()->setCurrentRow(2);
        builder.Types()->setCurrentRow(2);
        add->click();
        builder.Roots()->setCurrentRow(7);
        builder.Types()->setCurrentRow(0);
        // An eighth chord fills the last place; more clicks do nothing.
        for (int i = 0; i < 8; ++i)
            add->click();
        // One Dm 7 and eight clicks for G 7 make nine tries for eight places; the ninth must
        // neither add a chord nor replace one.
        for (int i = 0; i < 8; ++i)
            shown.push_back(builder.ChordStatic(i)->text().toStdString());
        builder.OnOK();
    });
    dialog.AddButton(L::Cadences)->click();
    EXPECT_EQ(shown, (std::vector<std::string>{"Dm 7", "G 7", "G 7", "G 7", "G 7", "G 7", "G 7", "G 7"}));
    EXPECT_EQ(ListLines(dialog.List(L::Cadences)).back(), "Dm 7->G 7->G 7->G 7->G 7->G 7->G 7->G 7");

    // A cadence builder left without a chord adds nothing.
    test::WhenModalOpens([](QWidget& top) { static_cast<SkinDialog&>(top).OnOK(); });
    dialog.AddButton(L::Cadences)->click();
    // 46 is the 45 shipped cadences and the one added above; the empty builder left no blank
    // entry.
    EXPECT_EQ(dialog.List(L::Cadences)->count(), 46);

    dialog.OnOK();
    const std::string transitions = FileText(platform.folder / "PATTERN.DB");
    EXPECT_EQ(transitions, pattern + "DmPsGMPs007|\r\n");
    const std::string cadences = FileText(platform.folder / "RESOLUT.DB");
    // The count at the head of the file has to follow the list, from 45 to 46.
    EXPECT_EQ(cadences.substr(0, 4), "46|\r");
    // The last line is 35 bytes long: eight codes of 4, then "|" and "\r\n".
    EXPECT_EQ(cadences.substr(cadences.size() - 35), "DmPsGMPsGMPsGMPsGMPsGMPsGMPsGMPs|\r\n");
}

TEST_F(KnowledgeBaseEditorTest, AnAddIsInTheNextTunesKnowledgeAlsoFromASharedProgramFolder) {
    // The time charts a tune needs besides, as installed.
    for (const char* name : {"TIMECHT.DB", "RESTIME.DB", "NOTE.DB"})
        std::filesystem::copy_file(std::filesystem::path(ZEP_BUILD_DIR) / name, platform.folder / name);
    const std::string added = "DmPsGMPs007|\r\n";
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "shared");
        test::SharedProgramFolder program(writable);
        // Edits go to the program folder when it can be written and otherwise to the user's data
        // folder.
        const std::filesystem::path place = writable ? platform.folder.Path() : program.DataFolder();
        // The first run may have to create the file and the second finds it there. Reading the
        // shipped file again in the second run would lose the first addition.
        for (int run = 1; run <= 2; ++run) {
            KnowledgeBaseDialog dialog;
            Open(dialog);
            // The files named are those the edits go to, before the user's own copies are made too.
            EXPECT_EQ(dialog.FileButton(L::Transitions)->text().toStdString(),
                      (place / "PATTERN.DB").string());
            EXPECT_EQ(dialog.FileButton(L::Cadences)->text().toStdString(), (place / "RESOLUT.DB").string());
            AddDm7ToG7(dialog);
            dialog.OnOK();
            EXPECT_TRUE(Codes().empty());
            // The second run reads what the first one wrote.
            std::string expected = pattern;
            for (int i = 0; i < run; ++i)
                expected += added;
            EXPECT_EQ(FileText(place / "PATTERN.DB"), expected);
            // The cadences were not edited, but OK puts them in the same place, unchanged.
            EXPECT_EQ(FileText(place / "RESOLUT.DB"), resolut);
            // Loads the files the way a tune does, which shows that the composer and the editor
            // agree on where they are.
            ASSERT_EQ(LoadKnowledgeFiles(), 1);
            EXPECT_EQ(Knowledge.pattern.Text(), expected);
            EXPECT_TRUE(Codes().empty());
        }
        if (writable) {
            // With a writable program folder no separate user copy may appear, as there would then
            // be two versions of the file.
            EXPECT_FALSE(std::filesystem::exists(program.DataFolder()));
            // Back to the shipped files for the shared run.
            WriteText(platform.folder / "PATTERN.DB", pattern);
        } else {
            EXPECT_EQ(FileText(platform.folder / "PATTERN.DB"), pattern);
        }
    }
}

TEST_F(KnowledgeBaseEditorTest, AFileChosenInASharedProgramFolderIsTheUsersCopyOnceThereIsOne) {
    test::SharedProgramFolder program;
    const std::filesystem::path installed = platform.folder / "PATTERN.DB2";
    const std::filesystem::path own = program.DataFolder() / "PATTERN.DB2";
    std::filesystem::create_directories(own.parent_path());
    // A single entry that differs from the shipped content, so the list shows at once which of the
    // two files was read.
    WriteText(own, "CMPdGMPd500|\r\n");
    const std::string shipped = FileText(installed);
    KnowledgeBaseDialog dialog;
    Open(dialog);
    // The user picks the installed path, yet the list below is filled from the user's copy.
    platform.dialogs.ScriptChoice(installed.string());
    dialog.FileButton(L::Transitions)->click();
    EXPECT_EQ(ListLines(dialog.List(L::Transitions)),
              std::vector<std::string>{"500 : C          -> G         "});
    // The style keeps the path that was picked; the switch to the user's copy happens when the
    // file is read or written.
    EXPECT_EQ(CurrentStyle.PatternFileName(), installed.string());
    AddDm7ToG7(dialog);
    dialog.OnOK();
    EXPECT_TRUE(Codes().empty());
    // The addition follows the entry already in the user's copy, so that copy was extended and not
    // replaced by the installed file.
    EXPECT_EQ(FileText(own), "CMPdGMPd500|\r\nDmPsGMPs007|\r\n");
    EXPECT_EQ(FileText(installed), shipped);
}

} // namespace
} // namespace zep
