#include "app/MainPanelDialog.h"
#include "compose/run/ComposeWorkspace.h"
#include "compose/run/ComposerState.h"
#include "compose/run/TuneComposition.h"
#include "editors/song/ChordInputDialog.h"
#include "editors/song/EditSong.h"
#include "music/common/Random.h"
#include "music/theory/ChordNames.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/Mido.h"
#include "tests/app/ModalSupport.h"
#include "tests/app/PanelFixture.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <sstream>

namespace zep {
namespace {

// Points of the grid's keys and of its cells.
constexpr QPoint kGridDel{145, 412}, kGridIns{240, 412}, kGridOk{547, 411};
constexpr QPoint kEditKey{246, 172};

QPoint BeatCell(int beat) {
    return {22 + 40 * (beat % 16), 90 + 64 * (beat / 16)};
}

// Notes (tick, channel, key) and markers (tick, text) of a file as mido reads it, or "error ...".
constexpr char kListing[] = R"(import sys, mido
try:
    m = mido.MidiFile(sys.argv[1])
except Exception as e:
    print("error", e); sys.exit(0)
print("type", m.type, "division", m.ticks_per_beat)
for track in m.tracks:
    t = 0
    for e in track:
        t += e.time
        if e.type == "note_on" and e.velocity > 0:
            print("note", t, e.channel, e.note)
        elif e.type == "marker":
            print("marker", t, e.text)
)";

struct Listing {
    std::string header;
    std::multiset<std::tuple<int, int, int>> notes;
    std::vector<std::pair<int, std::string>> markers;
};

Listing ReadListing(const std::string& text) {
    Listing out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "note") {
            int t, c, n;
            words >> t >> c >> n;
            out.notes.insert({t, c, n});
        } else if (kind == "marker") {
            int t;
            words >> t;
            std::string rest;
            std::getline(words, rest);
            out.markers.emplace_back(t, rest.empty() ? rest : rest.substr(1));
        } else if (!line.empty()) {
            out.header += line + "\n";
        }
    }
    std::sort(out.markers.begin(), out.markers.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// The chord of a marker as the grid names it: the composer's bass suffix ("onE") is not shown.
std::string GridName(const std::string& marker) {
    const size_t on = marker.find("on");
    return on == std::string::npos ? marker : marker.substr(0, on);
}

class EditDriverTest : public test::PanelFixture {
protected:
    static void SetUpTestSuite() {
        PanelFixture::SetUpTestSuite();
        InitStyleTable();
    }
    ~EditDriverTest() override { CurrentEditSong.reset(); }

    // A tune of the first built-in style, composed as Compose mode writes it, chord markers on.
    std::filesystem::path ComposeTuneWithChords() {
        test::ComposeStateGuard fresh;
        const std::filesystem::path programFolder = CurrentPlatform().programFolder;
        CurrentPlatform().programFolder = ZEP_BUILD_DIR;
        AppSettings.ChordWriteOn = 1;
        AppSettings.TuneNumber = 0;
        Workspace.SetOutputNumber(0);
        SetCurrentStyle(StyleTable[1]);
        BatchRunFlag = 1;
        SeedRandom(3);
        ComposerState state;
        std::vector<uint8_t> smf;
        int length = 0;
        const int composed = ComposeTune(state, smf, length);
        BatchRunFlag = 0;
        CurrentPlatform().programFolder = programFolder;
        EXPECT_EQ(composed, 1);
        return platform.folder / "MYMIDI00.MID";
    }
};

TEST_F(EditDriverTest, EditOpensAComposedTuneInTheGridWhereBeatsAreDeletedAndInsertedAndSavesIt) {
    if (!test::MidoAvailable())
        GTEST_SKIP() << "python3-mido is not installed";
    const std::filesystem::path tune = ComposeTuneWithChords();
    ASSERT_TRUE(std::filesystem::exists(tune));
    const Listing before =
        ReadListing(test::RunPythonScript(platform.folder.Path(), kListing, tune.string()));
    ASSERT_EQ(before.header.find("error"), std::string::npos) << before.header;
    ASSERT_GT(before.markers.size(), 4u);

    const std::filesystem::path saved = platform.folder / "edited.mid";
    platform.dialogs.ScriptChoice(tune.string());
    platform.dialogs.ScriptChoice(saved.string());
    MainPanelDialog panel;
    ASSERT_TRUE(test::ShowAndWait(panel));
    while (AppMode.load() != kModeEdit)
        panel.CycleMode();

    bool opened = false;
    std::vector<std::string> shown;
    test::WhenModalOpens([&](QWidget& top) {
        opened = true;
        auto* grid = qobject_cast<ChordInputDialog*>(&top);
        ASSERT_NE(grid, nullptr);
        for (const ChordCell& cell : ChordCells)
            shown.emplace_back(cell.name);
        const QString platformName = QGuiApplication::platformName();
        test::SaveArtifact(*grid, platformName == "xcb"
                                      ? "screen-chord-input.png"
                                      : "screen-chord-input-" + platformName.toStdString() + ".png");
        // The first bar goes, then a beat comes in at the start.
        test::PressAt(*grid, BeatCell(0));
        QTest::mouseMove(grid->windowHandle(), BeatCell(3));
        test::ReleaseAt(*grid, BeatCell(3));
        EXPECT_EQ(grid->Model().SelectionLast(), 3);
        test::ClickAt(*grid, kGridDel);
        test::ClickAt(*grid, BeatCell(0));
        test::ClickAt(*grid, kGridIns);
        test::ClickAt(*grid, kGridOk);
    });
    test::ClickAt(panel, kEditKey);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(platform.messages.Texts().empty()) << platform.messages.Texts().front();

    // The grid named the chords as the markers do, a gap before the first one as "N/C".
    std::vector<std::string> expected;
    if (before.markers.front().first > 0)
        expected.push_back("N/C");
    for (const auto& [tick, text] : before.markers)
        expected.push_back(GridName(text));
    EXPECT_EQ(shown, expected);

    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(panel.LastOutputPath(), saved.string());
    const Listing after =
        ReadListing(test::RunPythonScript(platform.folder.Path(), kListing, saved.string()));
    ASSERT_EQ(after.header.substr(0, 20), "type 1 division 96\n") << after.header;
    // Four beats went from the start and one came back: everything later is three beats earlier.
    constexpr int kShift = 3 * 96;
    std::multiset<std::tuple<int, int, int>> kept;
    for (const auto& [tick, channel, key] : before.notes)
        if (tick >= 4 * 96)
            kept.insert({tick - kShift, channel, key});
    EXPECT_EQ(after.notes, kept);
    // The chord of the inserted beat is "N/C".
    std::vector<std::pair<int, std::string>> markers{{0, "N/C"}};
    for (const auto& [tick, text] : before.markers)
        if (tick >= 4 * 96)
            markers.emplace_back(tick - kShift, text);
    EXPECT_EQ(after.markers, markers);
}

TEST_F(EditDriverTest, AFileThatIsNoSongIsRefusedAndNothingIsSaved) {
    test::WriteBytes(platform.folder / "bad.mid", {'M', 'T', 'h', 'd', 0, 0});
    platform.dialogs.ScriptChoice((platform.folder / "bad.mid").string());
    MainPanelDialog panel;
    while (AppMode.load() != kModeEdit)
        panel.CycleMode();
    panel.EditFile();
    // The reader's own box, then the refusal, and no preview of what was refused.
    ASSERT_FALSE(Codes().empty());
    EXPECT_EQ(Codes().back(), 1043);
    EXPECT_EQ(platform.messages.Texts().size(), 2u);
    EXPECT_EQ(panel.LastOutputPath(), "");
    EXPECT_EQ(platform.dialogs.Requests().size(), 1u);
    EXPECT_EQ(platform.dialogs.Requests()[0].request.filter, "SMF files|*.mid|");
}

} // namespace
} // namespace zep
