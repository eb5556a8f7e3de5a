#include "compose/chords/KnowledgeText.h"
#include "editors/style/ChordAdditionDialog.h"
#include "editors/style/KnowledgeBaseDialog.h"
#include "editors/style/KnowledgeBaseModel.h"
#include "editors/style/ResolutionPatternDialog.h"
#include "tests/editors/style/StyleEditorFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace zep {
namespace {

using L = KnowledgeList;

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers the transition builder with C to G at rate 500.
void BuildTransition(QWidget& top) {
    auto& builder = static_cast<ChordAdditionDialog&>(top);
    builder.ToRoots()->setCurrentRow(7);
    builder.OnOK();
}

// Answers the cadence builder with the one chord G.
void BuildCadence(QWidget& top) {
    auto& builder = static_cast<ResolutionPatternDialog&>(top);
    builder.Roots()->setCurrentRow(7);
    builder.Types()->setCurrentRow(0);
    builder.ControlAs<QPushButton>(1881)->click();
    builder.OnOK();
}

class KnowledgeBaseLimitTest : public test::StyleEditorFixture {
protected:
    KnowledgeBaseLimitTest() {
        ResetStyleData(CurrentStyle);
        for (const char* name : {"PATTERN.DB", "RESOLUT.DB"})
            std::filesystem::copy_file(std::filesystem::path(ZEP_BUILD_DIR) / name, platform.folder / name);
    }
    ~KnowledgeBaseLimitTest() override {
        AddedTransition = {};
        KnowledgeBase = {};
    }
};

// Add takes entries up to the 200th and then opens no builder; the file is written with all 200.
TEST_F(KnowledgeBaseLimitTest, AddTakesTheTwoHundredthEntryAndNoMore) {
    std::string transitions, cadences = "199|\r\n";
    for (int i = 0; i < 199; ++i) {
        transitions += "CMPSFMPd" + std::to_string(100 + i) + "|\r\n";
        cadences += "DmPsGMPs|\r\n";
    }
    const struct {
        L list;
        const char* file;
        std::string text;
        std::function<void(QWidget&)> build;
        std::string added; // what the file holds after the 199 entries
    } cases[] = {
        {L::Transitions, "PATTERN.DB", transitions, BuildTransition, transitions + "CMPdGMPd500|\r\n"},
        {L::Cadences, "RESOLUT.DB", cadences, BuildCadence, "200" + cadences.substr(3) + "GMPs|\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(platform.folder / c.file, std::ios::binary) << c.text;
        KnowledgeBaseDialog dialog;
        ASSERT_TRUE(test::ShowAndWait(dialog));
        ASSERT_EQ(dialog.List(c.list)->count(), 199);
        EXPECT_TRUE(dialog.Model().CanAdd(c.list));
        int opened = 0;
        test::WhenModalOpens([&](QWidget& top) {
            ++opened;
            c.build(top);
        });
        dialog.AddButton(c.list)->click();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(dialog.List(c.list)->count(), 200);
        EXPECT_FALSE(dialog.Model().CanAdd(c.list));

        // A builder opened now would be counted and closed unused.
        QPointer<QTimer> watch = test::WhenModalOpens([&](QWidget& top) {
            ++opened;
            static_cast<QDialog&>(top).done(0);
        });
        dialog.AddButton(c.list)->click();
        if (watch)
            watch->stop();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(dialog.List(c.list)->count(), 200);
        dialog.OnOK();
        EXPECT_EQ(FileText(platform.folder / c.file), c.added);
    }
}

// An Add may make the file exactly the 6,400 bytes the composer reads, and not one byte more. A
// cadence line is 4 bytes a chord and 3 for "|" CR LF, so 181 lines of eight chords and a count line
// of 6 bytes take 6,341; the short lines below and an added cadence of three chords (15 bytes) make
// the rest. A transition line is always 14 bytes: 200 of them are 2,800, so Add's count stops them
// long before.
TEST_F(KnowledgeBaseLimitTest, AnAddThatMakesTheFileExactlyWhatTheComposerReadsIsTaken) {
    const std::string kFull =
        "This entry is not added: the composer reads only the first 6,400 bytes of a knowledge file.";
    const struct {
        std::vector<int> shortLines; // the chords of each line after the 181 long ones
        size_t size;                 // with the added cadence
        bool taken;
    } cases[] = {{{2, 2, 2, 2}, 6400, true}, {{3, 3, 3}, 6401, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<int> lines(181, 8);
        lines.insert(lines.end(), c.shortLines.begin(), c.shortLines.end());
        std::string text = std::to_string(lines.size()) + "|\r\n";
        for (int chords : lines) {
            for (int i = 0; i < chords; ++i)
                text += "GMPs";
            text += "|\r\n";
        }
        ASSERT_EQ(text.size() + 15, c.size);
        std::ofstream(platform.folder / "RESOLUT.DB", std::ios::binary) << text;
        KnowledgeBaseModel model;
        model.Load();
        ASSERT_EQ(KnowledgeBase.cadences.size(), lines.size());
        platform.messages.Clear();
        KnowledgeBase.nextCadence = {ChordCode("CMPd"), ChordCode("FMPd"), ChordCode("GMPs")};
        EXPECT_EQ(model.AddCadence(), c.taken);
        EXPECT_EQ(KnowledgeBase.cadences.size(), lines.size() + (c.taken ? 1 : 0));
        EXPECT_EQ(platform.messages.Texts(),
                  c.taken ? std::vector<std::string>{} : std::vector<std::string>{kFull});
        // The file as it would be written now, which the composer reads whole.
        const std::string written = CadenceFileText(KnowledgeBase.cadences);
        EXPECT_EQ(written.size(), c.taken ? c.size : text.size());
        KnowledgeText read;
        read.Assign(written);
        EXPECT_EQ(static_cast<size_t>(read.EntryCount()), KnowledgeBase.cadences.size());
    }
}

} // namespace
} // namespace zep
