#include "compose/run/BatchComposer.h"

#include "support/ChildProcess.h"
#include "support/OtherUser.h"
#include "support/PlaybackFixture.h"
#include "tests/compose/TuneFixture.h"

#include "convert/OutputType.h"
#include "music/common/FileHelpers.h"
#include "music/playback/MidiOutDevice.h"
#include "style/StyleFiles.h"
#include "style/StyleSelection.h"
#include "style/builtin/BuiltinStyles.h"
#include "style/builtin/RandomStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace zep {
namespace {

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Ends the run's budget when a tune is reported saved, that is just before it plays.
class BudgetEndingDisplay : public test::RecordingComposeDisplay {
public:
    void ShowSavedAsMessage(std::string_view fileName) override {
        RecordingComposeDisplay::ShowSavedAsMessage(fileName);
        BatchTuneCount = 0;
    }
};

// Takes the output folder away once the first tune is saved, so that the next cannot be.
class OutputRemovingDisplay : public test::RecordingComposeDisplay {
public:
    explicit OutputRemovingDisplay(std::filesystem::path folder) : folder_(std::move(folder)) {}
    void ShowSavedAsMessage(std::string_view fileName) override {
        RecordingComposeDisplay::ShowSavedAsMessage(fileName);
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
};

// Runs with one selected entry, group 0 slot 1, holding a test style.
class BatchComposerTest : public test::TuneFixture {
protected:
    BatchComposerTest() : savedSelection(ComposeStyleSelection), savedEntry(*StyleTableEntry(0, 1)) {
        UseTestStyle(0, 8);
        *StyleTableEntry(0, 1) = CurrentStyle;
        ComposeStyleSelection.fill(0);
        ComposeStyleSelection[1] = 1;
        ResetLastStylePick();
    }
    ~BatchComposerTest() override {
        ComposeStyleSelection = savedSelection;
        *StyleTableEntry(0, 1) = savedEntry;
        BatchTuneCount = 0;
        AppSettings.DontPlay = 0;
    }

    // A seeded run on this thread from the tune number, with the budget.
    void Run(int first, int budget) {
        StoreSetting(AppSettings.TuneNumber, first);
        BatchTuneCount = budget;
        BatchRunFlag = 1;
        EXPECT_EQ(BatchComposerThread({.seed = 5}), 1);
        EXPECT_EQ(BatchRunFlag.load(), 0);
    }

    std::filesystem::path Tune(const std::string& digits) const {
        return output / ("MYMIDI" + digits + ".MID");
    }

    StyleSelection savedSelection;
    StyleData savedEntry;
};

TEST_F(BatchComposerTest, SeededRunsWithoutPlayingAreNumberedInTurnAndReproducible) {
    std::vector<std::vector<uint8_t>> first;
    {
        // The renderers' memories between tunes go back to where they were for the second run.
        test::ComposeStateGuard memories;
        AppSettings.DontPlay = 1;
        Run(98, 3);
        EXPECT_EQ(AppSettings.TuneNumber, 1);
        for (const char* digits : {"98", "99", "00"}) {
            ASSERT_TRUE(std::filesystem::exists(Tune(digits))) << digits;
            first.push_back(FileBytes(Tune(digits)));
            std::filesystem::remove(Tune(digits));
        }
        EXPECT_NE(first[0], first[1]);
        EXPECT_TRUE(platform.midiOut.Messages().empty());
    }
}

// The display names each tune's file as it is written, in the case of its name on disk.
TEST_F(BatchComposerTest, TheSavedTuneIsNamedAsItsFile) {
    AppSettings.DontPlay = 1;
    const int32_t savedType = OutputType.load();
    const struct {
        int32_t type;
        int tune;
        const char* name;
    } cases[] = {{kOutputSmfGm, 10, "MYMIDI10.MID"}, {20, 11, "MYMIDI11.mfm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        display.calls.clear();
        OutputType = c.type;
        Run(c.tune, 1);
        EXPECT_NE(std::find(display.calls.begin(), display.calls.end(), "saved as " + std::string(c.name)),
                  display.calls.end());
        EXPECT_TRUE(std::filesystem::exists(output / c.name));
    }
    OutputType = savedType;
}

// The style pick remembers the last pick across runs (it is drawn again less often), so the second
// run starts from the same memory as the first.
TEST_F(BatchComposerTest, SecondSeededRunRepeatsTheFirst) {
    AppSettings.DontPlay = 1;
    Run(98, 3);
    std::vector<std::vector<uint8_t>> first;
    for (const char* digits : {"98", "99", "00"}) {
        first.push_back(FileBytes(Tune(digits)));
        std::filesystem::remove(Tune(digits));
    }
    ResetLastStylePick();
    Run(98, 3);
    EXPECT_EQ(FileBytes(Tune("98")), first[0]);
    EXPECT_EQ(FileBytes(Tune("99")), first[1]);
    EXPECT_EQ(FileBytes(Tune("00")), first[2]);
}

TEST_F(BatchComposerTest, RunEndsOnTheFlagOrAnEmptySelection) {
    AppSettings.DontPlay = 1;
    StoreSetting(AppSettings.TuneNumber, 10);
    BatchTuneCount = 5;
    BatchRunFlag = 0; // cleared before the first tune ended: that tune is the last
    EXPECT_EQ(BatchComposerThread({.seed = 5}), 1);
    EXPECT_EQ(AppSettings.TuneNumber, 11);

    ComposeStyleSelection.fill(0);
    BatchRunFlag = 1;
    EXPECT_EQ(BatchComposerThread({.seed = 5}), 1);
    EXPECT_EQ(AppSettings.TuneNumber, 11);
    EXPECT_EQ(BatchRunFlag.load(), 0);
}

TEST_F(BatchComposerTest, BudgetSetToZeroWhileATunePlaysEndsTheRunAfterIt) {
    BudgetEndingDisplay ending;
    Run(20, 5);
    EXPECT_EQ(AppSettings.TuneNumber, 21);
    EXPECT_TRUE(std::filesystem::exists(Tune("20")));
    EXPECT_FALSE(std::filesystem::exists(Tune("21")));
    std::vector<RecordedMidiMessage> played = platform.midiOut.Messages();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front().bytes, test::kGmOnWire);
}

TEST_F(BatchComposerTest, RandomEntriesComposeFromAFreshRandomStyleEachTune) {
    InitStyleTable();
    ResetRandomStyleRecords();
    ResetStyleSaveFailure();
    const StyleData entry = *StyleTableEntry(2, 0);
    ComposeStyleSelection.fill(0);
    ComposeStyleSelection[2 * kStyleSlots] = 1;
    SetFixedText(AppSettings.StyleFolder, work.Path().string() + "/");
    AppSettings.SaveRandomStyle = 1;
    AppSettings.DontPlay = 1;
    Run(98, 2);
    AppSettings.SaveRandomStyle = 0;
    std::vector<std::vector<uint8_t>> styles;
    for (const char* digits : {"98", "99"}) {
        EXPECT_TRUE(std::filesystem::exists(Tune(digits))) << digits;
        styles.push_back(FileBytes(work / ("style" + std::string(digits) + ".dat")));
        ASSERT_EQ(styles.back().size(), sizeof(StyleData)) << digits;
    }
    EXPECT_NE(styles[0], styles[1]);
    EXPECT_EQ(CurrentStyle.StyleName(), "Random Generated");
    EXPECT_EQ(CurrentStyle.randomKind, 1);
    EXPECT_EQ(std::memcmp(StyleTableEntry(2, 0), &entry, sizeof(StyleData)), 0);
    ResetRandomStyleRecords();
    InitStyleTable();
}

// Every tune goes through the work folder: where it takes no files the run composes nothing and one box
// says which folder and why.
TEST_F(BatchComposerTest, AWorkFolderThatTakesNoFilesIsNamedOnceWithWhyAndNothingIsComposed) {
    AppSettings.DontPlay = 1;
    std::ofstream(work / "a file") << "not a folder";
    struct Case {
        std::string folder;
        int error;
        std::string file = {};
    };
    // A folder at a work file's name in the work folder itself, whose own folder takes the file.
    const std::filesystem::path inner = work / "inner";
    std::filesystem::create_directories(inner / "temp.mid");
    std::vector<Case> cases = {{(work / "gone").string() + "/", ENOENT},
                               {(work / "a file").string() + "/", ENOTDIR},
                               {inner.string() + "/", EISDIR, "temp.mid"}};
    // Only where the user is held to the folder's mode: a test run as root writes into any folder.
    if (::geteuid() != 0) {
        const std::filesystem::path closed = work / "closed";
        std::filesystem::create_directory(closed);
        std::filesystem::permissions(closed,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        cases.push_back({closed.string() + "/", EACCES});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        platform.messages.Clear();
        display.calls.clear();
        SetFixedText(AppSettings.WorkFolder, c.folder);
        Run(30, 3);
        ASSERT_EQ(platform.messages.Texts().size(), 1u);
        const std::string text = platform.messages.Texts()[0];
        EXPECT_NE(text.find(c.folder), std::string::npos) << text;
        EXPECT_NE(text.find(std::strerror(c.error)), std::string::npos) << text;
        EXPECT_NE(text.find(c.folder + c.file), std::string::npos) << text;
        EXPECT_EQ(text.find("The work file " + c.file + " cannot") != std::string::npos, !c.file.empty())
            << text;
        // A timer run may have started it with nobody there: it does not wait for an answer.
        EXPECT_FALSE(platform.messages.Shown()[0].holdsCaller);
        EXPECT_EQ(AppSettings.TuneNumber, 30);
        EXPECT_TRUE(display.calls.empty());
        EXPECT_TRUE(std::filesystem::is_empty(output.Path()));
    }
}

// In a shared folder where only owners may remove their files, as /tmp, the user chose for the work
// folder, another user's file at the name of any work file of the run keeps the run from starting, and
// its box names that file. As root the run is nobody's, in a child: root may replace any file.
TEST_F(BatchComposerTest, AnotherUsersFileAtTheNameOfAnyRunWorkFileInASharedFolderIsNamedBeforeTheRun) {
    if (const std::string role = test::ChildRole(); !role.empty()) {
        if (!test::DropToNobody())
            ::_exit(1);
        AppSettings.DontPlay = 1;
        SetFixedText(AppSettings.WorkFolder, role);
        Run(30, 3);
        for (const std::string& text : platform.messages.Texts())
            std::printf("box: %s\n", text.c_str());
        std::printf("tune number %d\n", AppSettings.TuneNumber);
        std::fflush(stdout);
        ::_exit(0);
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user, or become one";
    for (const char* name : {"temp.mid", "pitch.mid", "16ch.mid"}) {
        SCOPED_TRACE(name);
        test::FolderEveryUserReaches shared(01777);
        ASSERT_FALSE(shared.Path().empty());
        std::ofstream(shared / name) << "theirs";
        std::filesystem::permissions(shared / name, std::filesystem::perms::all);
        const test::ChildEnd end = test::ChildProcess::OfThisTest(shared.Path().string() + "/").Wait();
        ASSERT_TRUE(end.exited && end.status == 0) << end.Describe();
        EXPECT_NE(end.output.find("box: The work file " + std::string(name) +
                                  " cannot be written in the work " + "folder: " + std::strerror(EPERM) +
                                  ".\n\n" + (shared / name).string()),
                  std::string::npos)
            << end.output;
        EXPECT_NE(end.output.find("tune number 30"), std::string::npos) << end.output;
        EXPECT_EQ(FileBytes(shared / name), (std::vector<uint8_t>{'t', 'h', 'e', 'i', 'r', 's'}));
    }
}

// Only what the player says as a tune starts playing goes by without an answer: a box of a failure
// later in the run holds it until it is answered.
TEST_F(BatchComposerTest, AnErrorBoxLaterInARunStillWaitsForItsAnswer) {
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::NoDevice);
    MidiOutDevice::ForgetNoDeviceReported();
    const std::filesystem::path tunes = output / "tunes";
    std::filesystem::create_directory(tunes);
    SetFixedText(AppSettings.OutputFolder, tunes.string() + "/");
    OutputRemovingDisplay removing(tunes);
    Run(40, 3);
    const std::vector<MessageBoxRequest> shown = platform.messages.Shown();
    ASSERT_GE(shown.size(), 2u) << testing::PrintToString(platform.messages.Texts());
    EXPECT_TRUE(shown[0].text.starts_with("Midiデバイスのオープンに失敗しました。")) << shown[0].text;
    EXPECT_FALSE(shown[0].holdsCaller);
    EXPECT_EQ(shown[1].text, "Cant open file!");
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].holdsCaller) << shown[i].text;
    EXPECT_EQ(AppSettings.TuneNumber, 42);
    MidiOutDevice::ForgetNoDeviceReported();
}

TEST_F(BatchComposerTest, StartStopRefusesAndRunsOnItsOwnThread) {
    BatchRunFlag = 0;
    // The start sets the compose MIDI type as the output type before it looks at it, so a
    // melody-mail type left from a conversion does not refuse the run.
    OutputType = 9;
    const int32_t composeType = ComposeMidiType.exchange(kOutputSmfGs);
    BatchComposer composer;
    ComposeStyleSelection.fill(0);
    EXPECT_FALSE(composer.StartStop({.seed = 5}));
    EXPECT_EQ(OutputType.load(), kOutputSmfGs);
    ASSERT_EQ(platform.messages.Shown().size(), 1u);
    EXPECT_EQ(platform.messages.Shown()[0].code, 71);
    OutputType = kOutputSmfGm;
    ComposeMidiType = composeType;

    ComposeStyleSelection[1] = 1;
    AppSettings.DontPlay = 1;
    BudgetEndingDisplay ending;
    ASSERT_TRUE(composer.StartStop({.seed = 5}));
    composer.Join();
    EXPECT_EQ(BatchRunFlag.load(), 0);
    EXPECT_EQ(AppSettings.TuneNumber, 8);
}

TEST_F(BatchComposerTest, TimedRunStartsQuietlyOnlyWhereTheComposeKeyCouldAndFromTuneZero) {
    BatchRunFlag = 0;
    BatchComposer composer;
    AppMode = kModeEdit;
    EXPECT_FALSE(composer.StartTimedRun({.seed = 5}));
    AppMode = kModeCompose;
    ComposeStyleSelection.fill(0);
    EXPECT_FALSE(composer.StartTimedRun({.seed = 5}));
    EXPECT_EQ(platform.messages.Count(), 0u);
    EXPECT_EQ(BatchRunFlag.load(), 0);

    ComposeStyleSelection[1] = 1;
    AppSettings.DontPlay = 1;
    StoreSetting(AppSettings.TuneNumber, 42);
    // A melody-mail output type left from a conversion gives way to the compose MIDI type, and a stop
    // request left from the last run does not end the new one at once.
    OutputType = 9;
    ComposeMidiType = kOutputSmfGs;
    StopRequestFlag = 1;
    BudgetEndingDisplay ending;
    ASSERT_TRUE(composer.StartTimedRun({.seed = 5}));
    composer.Join();
    EXPECT_EQ(OutputType.load(), kOutputSmfGs);
    EXPECT_EQ(BatchRunFlag.load(), 0);
    EXPECT_EQ(AppSettings.TuneNumber, 1);
    EXPECT_TRUE(std::filesystem::exists(Tune("00")));
    OutputType = kOutputSmfGm;
    ComposeMidiType = kOutputSmfXg;
}

} // namespace
} // namespace zep
