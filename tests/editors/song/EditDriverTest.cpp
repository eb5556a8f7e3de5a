/*
 * Drives Edit mode from the panel: a tune is composed, opened in the chord grid, changed by clicks
 * in the grid and its dialogs, and saved as a new MIDI file. Several tests list the file before
 * and after through a Python script using mido and compare notes, markers and tempos, so they are
 * skipped where mido is absent. Modal dialogs block the click that opens them, so their handlers
 * are registered before that click. File choices are scripted in the order they are asked for: the
 * tune first, then the saved name.
 */
#include "app/MainPanelDialog.h"
#include "compose/run/TuneComposition.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/ComposerState.h"
#include "editors/song/ChordEditChoice.h"
#include "editors/song/ChordEditDialog.h"
#include "editors/song/ChordInputDialog.h"
#include "editors/song/EditSong.h"
#include "editors/song/SongToolDialog.h"
#include "editors/style/HarmonyPatternSettingDialog.h"
#include "editors/style/PatternChoiceDialog.h"
#include "editors/style/PatternLists.h"
#include "music/common/Random.h"
#include "music/theory/ChordNames.h"
#include "style/CustomGrid.h"
#include "style/GridServices.h"
#include "style/MelodyOptionValues.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/ComposeStateGuard.h"
#include "support/Mido.h"
#include "support/SharedProgramFolder.h"
#include "tests/app/PanelFixture.h"
#include "tests/skin/ModalSupport.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <sstream>

namespace zep {
namespace {

// Points of the grid's keys and of its cells.
constexpr QPoint kGridDel{145, 412}, kGridIns{240, 412}, kGridOk{547, 411};
// A point of the panel, not of the grid: clicking it opens the grid.
constexpr QPoint kEditKey{246, 172};
constexpr QPoint kGridEdit{335, 412}, kGridMelody{50, 450}, kGridChord{145, 450}, kGridAdjust{335, 450};
// The small dialogs' OK and their command buttons 1 to 4.
constexpr QPoint kSmallOk{322, 117};
// The index is the command's number, the same one CaptionOf takes; index 0 repeats the OK point.
constexpr QPoint kTool[5] = {{322, 117}, {84, 55}, {233, 56}, {83, 105}, {233, 107}};

QPoint BeatCell(int beat) {
    // A row has 16 beats, 40 pixels apart, and rows are 64 pixels apart, so beat 17 is at (62,
    // 154). This holds for a grid that is not scrolled, which means beats below 48.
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
        elif e.type == "set_tempo":
            print("tempo", t, e.tempo)
)";

// Events of all tracks are merged here, and the channel tells the parts apart. The notes are a
// multiset because the order of notes at one tick doesn't matter, while a doubled note must still
// count twice.
struct Listing {
    std::string header;
    std::multiset<std::tuple<int, int, int>> notes;
    std::vector<std::pair<int, std::string>> markers;
    std::vector<std::pair<int, int>> tempos;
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
        } else if (kind == "tempo") {
            int t, tempo;
            words >> t >> tempo;
            out.tempos.emplace_back(t, tempo);
        } else if (kind == "marker") {
            int t;
            words >> t;
            std::string rest;
            std::getline(words, rest);
            // The rest of the line begins with the space the script prints after the tick, and
            // that one character is removed. Spaces inside the text survive, and the empty check
            // keeps substr from throwing on a line that ends at the tick.
            out.markers.emplace_back(t, rest.empty() ? rest : rest.substr(1));
        } else if (!line.empty()) {
            // Lines of no known kind are collected here, the script's "error" line among them, so
            // callers look for "error" in the header to see whether mido could read the file.
            out.header += line + "\n";
        }
    }
    // The script prints track after track, so the markers of several tracks come out of time
    // order.
    std::sort(out.markers.begin(), out.markers.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// The chord of a marker as the grid names it: the composer's bass suffix ("onE") is not shown.
std::string GridName(const std::string& marker) {
    // For example "ConE" becomes "C". A marker without the suffix is returned whole.
    const size_t on = marker.find("on");
    return on == std::string::npos ? marker : marker.substr(0, on);
}

// Composes the tunes these tests edit and runs the shortest edit, one that changes nothing.
// CurrentEditSong is global, so it is released after each test.
class EditDriverTest : public test::PanelFixture {
protected:
    static void SetUpTestSuite() {
        // This function hides the base class's one of the same name, so the base setup has to be
        // called explicitly. The style table must be filled before ComposeTuneWithChords picks a
        // style from it.
        PanelFixture::SetUpTestSuite();
        InitStyleTable();
    }
    ~EditDriverTest() override { CurrentEditSong.reset(); }

    // A tune of the first built-in style, composed as Compose mode writes it, chord markers on.
    std::filesystem::path ComposeTuneWithChords() {
        test::ComposeStateGuard fresh;
        // The program folder points to the build folder, which holds the composer's .DB files,
        // just while composing. It is put back before anything is checked, so the tests go on with
        // the platform's own folder.
        const std::filesystem::path programFolder = CurrentPlatform().programFolder;
        CurrentPlatform().programFolder = ZEP_BUILD_DIR;
        // The edit tests compare the grid's chords with the markers in the file, so the tune has
        // to be written with them.
        AppSettings.ChordWriteOn = 1;
        AppSettings.TuneNumber = 0;
        Workspace.SetOutputNumber(0);
        SetCurrentStyle(StyleTable[1]);
        BatchRunFlag = 1;
        // A fixed seed gives the composer the same random sequence in each run.
        SeedRandom(3);
        ComposerState state;
        std::vector<uint8_t> smf;
        int length = 0;
        const int composed = ComposeTune(state, smf, length);
        BatchRunFlag = 0;
        CurrentPlatform().programFolder = programFolder;
        // A failed composition is reported without ending the function, so the path is returned in
        // that case too.
        EXPECT_EQ(composed, 1);
        return platform.folder / "MYMIDI00.MID";
    }

    // Edit on the panel opens the tune in the grid, whose OK closes it at once, and saves the song
    // as the path; true when the grid opened.
    bool EditAndSave(MainPanelDialog& panel, const std::filesystem::path& tune,
                     const std::filesystem::path& saved) {
        // The first choice answers the question for the tune to open, the second the one for the
        // name to save under.
        platform.dialogs.ScriptChoice(tune.string());
        platform.dialogs.ScriptChoice(saved.string());
        // The mode is global and may already be Edit from an earlier test, in which case nothing
        // is cycled.
        while (AppMode.load() != kModeEdit)
            panel.CycleMode();
        bool opened = false;
        // Registered before EditFile, which doesn't return until the grid is closed. The handler
        // can therefore write to the local flag by reference.
        test::WhenModalOpens([&](QWidget& grid) {
            opened = true;
            test::ClickAt(grid, kGridOk);
        });
        panel.EditFile();
        return opened;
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
    // With more than four chords, the tune still has some left to compare once its first bar is
    // deleted.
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
        // The names are taken before any edit, since the cells change with the clicks below.
        for (const ChordCell& cell : ChordCells)
            shown.emplace_back(cell.name);
        const QString platformName = QGuiApplication::platformName();
        test::SaveArtifact(*grid, platformName == "xcb"
                                      ? "screen-chord-input.png"
                                      : "screen-chord-input-" + platformName.toStdString() + ".png");
        // The first bar goes, then a beat comes in at the start.
        test::PressAt(*grid, BeatCell(0));
        // The drag selects beats 0 to 3, the last one included, as the check of SelectionLast
        // shows.
        QTest::mouseMove(grid->windowHandle(), BeatCell(3));
        test::ReleaseAt(*grid, BeatCell(3));
        EXPECT_EQ(grid->Model().SelectionLast(), 3);
        test::ClickAt(*grid, kGridDel);
        // Deleting has changed the grid, so beat 0 is selected anew. It is a single beat, and so a
        // single beat is inserted.
        test::ClickAt(*grid, BeatCell(0));
        test::ClickAt(*grid, kGridIns);
        test::ClickAt(*grid, kGridOk);
    });
    // The whole editing session in the handler runs inside this click. When it returns, the grid
    // is closed and the song is saved.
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
    // The expected line has 19 characters. Taking 20 makes the comparison fail as well when
    // another header line follows.
    ASSERT_EQ(after.header.substr(0, 20), "type 1 division 96\n") << after.header;
    // Four beats went from the start and one came back: everything later is three beats earlier.
    constexpr int kShift = 3 * 96;
    std::multiset<std::tuple<int, int, int>> kept;
    // Notes that start in the deleted bar, before tick 384, are gone. A note at 384 moves to 384 -
    // 288 = 96, right after the inserted beat.
    for (const auto& [tick, channel, key] : before.notes)
        if (tick >= 4 * 96)
            kept.insert({tick - kShift, channel, key});
    EXPECT_EQ(after.notes, kept);
    // The tempo stays at the start, so the inserted beat and all after it keep the tune's pace.
    ASSERT_FALSE(before.tempos.empty());
    ASSERT_EQ(before.tempos.front().first, 0);
    // The tempo list is compared without the shift of three beats that the notes and markers get.
    EXPECT_EQ(after.tempos, before.tempos);
    // The chord of the inserted beat is "N/C".
    std::vector<std::pair<int, std::string>> markers{{0, "N/C"}};
    for (const auto& [tick, text] : before.markers)
        if (tick >= 4 * 96)
            markers.emplace_back(tick - kShift, text);
    EXPECT_EQ(after.markers, markers);
}

// A screenshot named for the platform it was taken on.
void Keep(QWidget& window, const std::string& name) {
    const QString platformName = QGuiApplication::platformName();
    test::SaveArtifact(window, platformName == "xcb"
                                   ? "screen-" + name + ".png"
                                   : "screen-" + name + "-" + platformName.toStdString() + ".png");
}

// Pitch classes of a chord's scale: the major or the natural minor scale of its root.
std::set<int> ScaleOfChord(const ChordCode& code) {
    const int root = RootLetterPitchClass(code.Root());
    // A third of 'm' selects the minor steps and any other third the major ones. With root 9 and
    // 'm' the set is 9, 11, 0, 2, 4, 5 and 7, the steps past 11 wrapping round.
    const std::vector<int> steps =
        code.Third() == 'm' ? std::vector<int>{0, 2, 3, 5, 7, 8, 10} : std::vector<int>{0, 2, 4, 5, 7, 9, 11};
    std::set<int> out;
    for (int step : steps)
        out.insert((root + step) % 12);
    return out;
}

TEST_F(EditDriverTest, EditOpensATuneWhoseBarGetsANewChordANewMelodyAndAnOctave) {
    if (!test::MidoAvailable())
        GTEST_SKIP() << "python3-mido is not installed";
    const std::filesystem::path tune = ComposeTuneWithChords();
    const Listing before =
        ReadListing(test::RunPythonScript(platform.folder.Path(), kListing, tune.string()));
    ASSERT_EQ(before.header.find("error"), std::string::npos) << before.header;

    // The composer's knowledge files beside the working copy.
    for (const auto& entry : std::filesystem::directory_iterator(ZEP_BUILD_DIR))
        if (entry.path().filename().string().find(".DB") != std::string::npos)
            std::filesystem::copy_file(entry.path(), platform.folder / entry.path().filename());
    const std::filesystem::path saved = platform.folder / "edited.mid";
    platform.dialogs.ScriptChoice(tune.string());
    platform.dialogs.ScriptChoice(saved.string());
    MainPanelDialog panel;
    ASSERT_TRUE(test::ShowAndWait(panel));
    while (AppMode.load() != kModeEdit)
        panel.CycleMode();

    // The dialogs the tools open on the way (the melody algorithm and what follows it) take their
    // choices as they open.
    QTimer chooserOk;
    // On each tick the topmost modal dialog is accepted, unless it is the grid, a tool dialog or
    // the chord editor, which the test handles itself. Waiting for the window to be exposed avoids
    // closing a dialog that is not on screen yet.
    QObject::connect(&chooserOk, &QTimer::timeout, [] {
        auto* top = qobject_cast<SkinDialog*>(QApplication::activeModalWidget());
        if (top && !qobject_cast<ChordInputDialog*>(top) && !qobject_cast<SongToolDialog*>(top) &&
            !qobject_cast<ChordEditDialog*>(top) && top->windowHandle() && top->windowHandle()->isExposed())
            top->OnOK();
    });

    // Set inside the grid's handler and used after the click returns, to divide the saved notes
    // into those in the bar and those outside it.
    int barTick = -1, barEnd = -1;
    ChosenChord chosen;
    bool gridOpened = false;
    std::vector<std::string> seen;
    test::WhenModalOpens([&](QWidget& top) {
        gridOpened = true;
        auto* grid = qobject_cast<ChordInputDialog*>(&top);
        ASSERT_NE(grid, nullptr);
        // A chord in the middle of the visible rows, of a root.
        int beat = 0, first = -1, beats = 0;
        for (size_t k = 0; k + 1 < ChordCells.size(); ++k) {
            const int length = ChordCells[k].length / 96;
            // The first two chords are passed over, as are chords without a root, for which the
            // pitch class is negative. The chord must end by beat 48, because BeatCell has no
            // notion of scrolling. The loop also leaves out the last chord.
            if (k >= 2 && RootLetterPitchClass(ChordCells[k].code.Root()) >= 0 && beat + length <= 48) {
                first = beat;
                beats = length;
                break;
            }
            beat += length;
        }
        ASSERT_GE(first, 0);
        barTick = first * 96;
        barEnd = (first + beats) * 96;
        auto select = [&] {
            // The drag covers the whole chord. It is repeated before each tool, so that every one
            // of them works on the same beats.
            test::PressAt(*grid, BeatCell(first));
            QTest::mouseMove(grid->windowHandle(), BeatCell(first + beats - 1));
            test::ReleaseAt(*grid, BeatCell(first + beats - 1));
        };
        auto tool = [&](QPoint key, const std::function<void(SongToolDialog&)>& act) {
            // The handler records the dialog's title, runs the given action and then presses OK,
            // so an action must leave its dialog open. The order of the recorded titles is checked
            // at the end.
            test::WhenModalOpens([&, act](QWidget& dialog) {
                auto* opened = qobject_cast<SongToolDialog*>(&dialog);
                ASSERT_NE(opened, nullptr);
                seen.push_back(opened->windowTitle().toStdString());
                act(*opened);
                test::ClickAt(*opened, kSmallOk);
            });
            test::ClickAt(*grid, key);
        };

        select();
        test::WhenModalOpens([&](QWidget& dialog) {
            auto* edit = qobject_cast<ChordEditDialog*>(&dialog);
            ASSERT_NE(edit, nullptr);
            const int root = edit->RootList()->currentIndex();
            ASSERT_GE(root, 0);
            // Adding 5 modulo 12 always gives another root than the present one and stays within
            // the list: 9 becomes 2.
            const int newRoot = (root + 5) % 12;
            edit->RootList()->setCurrentIndex(newRoot);
            edit->TypeList()->setCurrentIndex(6);
            // The expected chord is made from the same two list positions that were set in the
            // dialog, and the saved marker is compared with it later.
            chosen = ChordFromChoice(newRoot, 6);
            Keep(*edit, "chord-edit");
            test::ClickAt(*edit, kSmallOk);
        });
        test::ClickAt(*grid, kGridEdit);

        select();
        tool(kGridMelody, [&](SongToolDialog& melody) {
            Keep(melody, "edit-melody");
            // A delayed melody would block the composing: Octave's Richness removes it first.
            auto richness = [&](bool octave) {
                test::WhenModalOpens([&, octave](QWidget& dialog) {
                    auto* r = qobject_cast<SongToolDialog*>(&dialog);
                    ASSERT_NE(r, nullptr);
                    Keep(*r, "richness");
                    // The caption tells the present state: "Remove Delay" appears when a delay is
                    // set. Clicking without this check could switch one on instead.
                    if (r->CaptionOf(2) == "Remove Delay")
                        test::ClickAt(*r, kTool[2]);
                    if (octave)
                        test::ClickAt(*r, kTool[1]);
                    // The caption names the opposite of the present state. On the first visit no
                    // octave may be set yet, on the second the click above must have set it.
                    EXPECT_EQ(r->CaptionOf(1), octave ? "Remove Octave" : "Set Octave");
                    test::ClickAt(*r, kSmallOk);
                });
                test::ClickAt(melody, kTool[4]);
            };
            richness(false);
            // The timer runs just while the melody is composed. Left running, it would also close
            // the Richness and copy dialogs before their handlers had finished with them.
            chooserOk.start(5);
            test::ClickAt(melody, kTool[3]);
            chooserOk.stop();
            // The octave comes after the composing, so the new notes of the bar exist by then. An
            // octave doesn't change a pitch class, so the scale check below still holds.
            richness(true);
            test::WhenModalOpens([&](QWidget& dialog) {
                Keep(dialog, "copy-paste");
                test::ClickAt(dialog, kSmallOk);
            });
            test::ClickAt(melody, kTool[1]);
        });
        select();
        // This dialog and the next are opened and confirmed without a command, so they must leave
        // the edits made so far as they are.
        tool(kGridChord, [&](SongToolDialog& chord) { Keep(chord, "edit-chord"); });
        select();
        tool(kGridAdjust, [&](SongToolDialog& adjust) { Keep(adjust, "adjustment"); });
        test::ClickAt(*grid, kGridOk);
    });
    test::ClickAt(panel, kEditKey);
    ASSERT_TRUE(gridOpened);
    EXPECT_EQ(seen, (std::vector<std::string>{"Edit Melody", "Edit Chord", "Adjustment"}));
    // Only the composing notice was shown.
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>{"All part of the same melody will be composed aggain."});

    ASSERT_TRUE(std::filesystem::exists(saved));
    const Listing after =
        ReadListing(test::RunPythonScript(platform.folder.Path(), kListing, saved.string()));
    ASSERT_EQ(after.header.substr(0, 20), "type 1 division 96\n") << after.header;
    // The bar's marker names the new chord.
    const auto marker = std::find_if(after.markers.begin(), after.markers.end(),
                                     [&](const auto& m) { return m.first == barTick; });
    ASSERT_NE(marker, after.markers.end());
    ChordCode named;
    // The marker's text is turned back into a chord code, so the comparison is between codes and
    // not between spellings.
    ASSERT_TRUE(ReadChordName(marker->second, named)) << marker->second;
    EXPECT_EQ(named.View(), chosen.code.View()) << marker->second;

    const std::set<int> scale = ScaleOfChord(chosen.code);
    std::multiset<std::tuple<int, int, int>> outsideBefore, outsideAfter;
    int inBar = 0;
    for (const auto& [tick, channel, key] : after.notes) {
        // The melody is on channel 1; other parts are not judged here.
        if (channel != 1)
            continue;
        // The start belongs to the bar and the end does not: a note at barEnd is already part of
        // the next chord.
        if (tick >= barTick && tick < barEnd) {
            ++inBar;
            EXPECT_EQ(scale.count(key % 12), 1u) << "note " << key << " at " << tick << " in " << chosen.name;
        } else {
            outsideAfter.insert({tick, channel, key});
        }
    }
    // Without this check a bar left without notes would pass the scale test.
    EXPECT_GT(inBar, 0);
    // Elsewhere the melody is as it was, each note with its octave beside it.
    for (const auto& [tick, channel, key] : before.notes)
        if (channel == 1 && (tick < barTick || tick >= barEnd))
            outsideBefore.insert({tick, channel, key});
    std::multiset<std::tuple<int, int, int>> doubled = outsideBefore;
    // The octave lies above where MIDI allows it and below otherwise: key 115 gets 127, while key
    // 120 gets 108, since 132 is beyond the highest key.
    for (const auto& [tick, channel, key] : outsideBefore)
        doubled.insert({tick, channel, key + 12 < 128 ? key + 12 : key - 12});
    EXPECT_EQ(outsideAfter, doubled);
}

// Acts on the first dialog of the type that is shown modally; the dialogs that come and go before it
// are left alone.
template <class Dialog> void WhenShown(std::function<void(Dialog&)> act) {
    // The first function decides which dialog is meant, and the static_cast in the second relies
    // on that: it runs for a dialog that already passed the qobject_cast.
    test::WhenModal([](QWidget& top) { return qobject_cast<Dialog*>(&top) != nullptr; },
                    [act = std::move(act)](QWidget& top) { act(static_cast<Dialog&>(top)); },
                    Dialog::staticMetaObject.className());
}

TEST_F(EditDriverTest, EditChordChangeWithCustomShowsTheHarmonyMainGridAndTheSpanPlaysWhatIsDrawnThere) {
    if (!test::MidoAvailable())
        GTEST_SKIP() << "python3-mido is not installed";
    const std::filesystem::path tune = ComposeTuneWithChords();
    const Listing before =
        ReadListing(test::RunPythonScript(platform.folder.Path(), kListing, tune.string()));
    ASSERT_EQ(before.header.find("error"), std::string::npos) << before.header;
    for (const auto& entry : std::filesystem::directory_iterator(ZEP_BUILD_DIR))
        if (entry.path().filename().string().find(".DB") != std::string::npos)
            std::filesystem::copy_file(entry.path(), platform.folder / entry.path().filename());
    const std::filesystem::path saved = platform.folder / "edited.mid";
    platform.dialogs.ScriptChoice(tune.string());
    platform.dialogs.ScriptChoice(saved.string());
    MainPanelDialog panel;
    ASSERT_TRUE(test::ShowAndWait(panel));
    while (AppMode.load() != kModeEdit)
        panel.CycleMode();
    // The panel's style with its Harmony(Main) grid empty, one bar, no strum: only what is drawn
    // will sound.
    CustomPatternGrid& grid = CurrentStyle.customGrid;
    // Cells and ties are emptied in every layer, since a cell left in any of them could add notes
    // that the check of the span would then count.
    for (int layer = 0; layer < kGridLayers; ++layer) {
        GridBlock& block = grid.blocks[GridBlockIndex(kGridModeHarmonyMain, layer)];
        std::fill(std::begin(block.cells), std::end(block.cells), 0);
        std::fill(std::begin(block.tie), std::end(block.tie), 0);
    }
    grid.variant[kGridModeHarmonyMain] = kGridVariantOneMeasure;
    grid.continuous[kGridModeHarmonyMain] = 0;
    grid.stroke[kGridModeHarmonyMain] = 0;
    const bool triplet = CurrentStyle.tripletFeel == kTripletAll;
    // A beat of 96 ticks has three steps of 32 ticks in a triplet style and four of 24 otherwise.
    // A bar of 16 steps would thus be 384 ticks long.
    const int stepTicks = triplet ? 32 : 24;
    const int barTicks = GridStepsForMeter(CurrentStyle.meter, triplet) * stepTicks;
    // Step 4 lies 96 ticks into the bar, or 128 in a triplet style. The same constants place the
    // click in the editor and check the saved notes.
    constexpr int kDrawnStep = 4, kDrawnRow = 2;

    int spanFrom = -1, spanTo = -1;
    bool gridShown = false;
    test::WhenModalOpens([&](QWidget& top) {
        auto* chordGrid = qobject_cast<ChordInputDialog*>(&top);
        ASSERT_NE(chordGrid, nullptr);
        // The second chord of the song.
        ASSERT_GE(ChordCells.size(), 2u);
        // The length of the first chord is also the beat on which the second one starts.
        const int beat = ChordCells[0].length / 96;
        const int beats = ChordCells[1].length / 96;
        spanFrom = beat * 96;
        spanTo = (beat + beats) * 96;
        test::PressAt(*chordGrid, BeatCell(beat));
        QTest::mouseMove(chordGrid->windowHandle(), BeatCell(beat + beats - 1));
        test::ReleaseAt(*chordGrid, BeatCell(beat + beats - 1));
        // The handlers are nested in the order the dialogs open. Each is registered before the
        // click that brings up its dialog, because that click doesn't return until the dialog has
        // closed.
        WhenShown<SongToolDialog>([&](SongToolDialog& dialog) {
            SongToolDialog* chord = &dialog;
            // A delayed Harmony(Main) would keep the span from being composed anew.
            if (chord->CaptionOf(3) == "Remove Delay")
                test::ClickAt(*chord, kTool[3]);
            WhenShown<PatternChoiceDialog>([&](PatternChoiceDialog& chooser) {
                PatternChoiceDialog* patterns = &chooser;
                // The list position is looked up from the pattern number 47, the value that
                // harmonyMainPattern must hold afterwards.
                patterns->ControlAs<QComboBox>(2064)->setCurrentIndex(HarmonyPatterns().ChoiceOf(47));
                WhenShown<HarmonyPatternSettingDialog>([&](HarmonyPatternSettingDialog& editor) {
                    HarmonyPatternSettingDialog* setting = &editor;
                    gridShown = true;
                    // Only the Harmony(Main) grid has the stroke and continuous checks and the layer choice.
                    EXPECT_EQ(GridMode, kGridModeHarmonyMain);
                    EXPECT_TRUE(setting->Control(2065)->isVisible());
                    EXPECT_TRUE(setting->Control(1952)->isVisible());
                    // Cells are 16 pixels wide and high, and rows count upwards from the bottom.
                    // Step 4 and row 2 give the point (181, 283), the 7 moving it from the cell's
                    // edge to about its middle.
                    test::ClickAt(*setting, {110 + 16 * kDrawnStep + 7, 100 + 208 - 16 * kDrawnRow + 7});
                    Keep(*setting, "harmony-main-grid");
                    test::ClickAt(*setting, {540, 410});
                });
                test::ClickAt(*patterns, patterns->Control(2067)->geometry().center());
            });
            test::ClickAt(*chord, kTool[1]);
            // Reached after the chooser and the grid editor have closed, so this OK confirms the
            // tool dialog with the new pattern in place.
            test::ClickAt(*chord, kSmallOk);
        });
        test::ClickAt(*chordGrid, kGridChord);
        test::ClickAt(*chordGrid, kGridOk);
    });
    test::ClickAt(panel, kEditKey);
    ASSERT_TRUE(gridShown);
    EXPECT_EQ(CurrentStyle.harmonyMainPattern, 47);
    // The drawn cell must have arrived in the style's own grid, in layer 0, and not just in the
    // editor.
    EXPECT_EQ(GridCell(grid.blocks[GridBlockIndex(kGridModeHarmonyMain, 0)], kDrawnRow, kDrawnStep), 1);
    EXPECT_TRUE(platform.messages.Texts().empty()) << platform.messages.Texts().front();

    ASSERT_TRUE(std::filesystem::exists(saved));
    const Listing after =
        ReadListing(test::RunPythonScript(platform.folder.Path(), kListing, saved.string()));
    ASSERT_EQ(after.header.substr(0, 20), "type 1 division 96\n") << after.header;
    // In the span Harmony(Main) plays the drawn cell: one note on its step of every bar, one pitch.
    std::set<int> pitches;
    int inSpan = 0;
    for (const auto& [tick, channel, key] : after.notes) {
        if (channel != 3 || tick < spanFrom || tick >= spanTo)
            continue;
        ++inSpan;
        pitches.insert(key);
        // Bars are counted from the start of the span. With the span at 384 and bars of 384 ticks,
        // notes at 480 and 864 both give 96, which is step 4.
        EXPECT_EQ((tick - spanFrom) % barTicks, kDrawnStep * stepTicks) << tick;
    }
    // An empty span would satisfy the check inside the loop, so at least one note is required.
    EXPECT_GE(inSpan, 1);
    EXPECT_EQ(pitches.size(), 1u);
    // Outside it Harmony(Main) is as composed.
    auto outside = [&](const Listing& l) {
        // Keeps the channel 3 notes before the span and from its end on, so both files can be
        // compared with the same limits.
        std::multiset<std::tuple<int, int, int>> out;
        for (const auto& note : l.notes)
            if (std::get<1>(note) == 3 && (std::get<0>(note) < spanFrom || std::get<0>(note) >= spanTo))
                out.insert(note);
        return out;
    };
    EXPECT_EQ(outside(after), outside(before));
}

TEST_F(EditDriverTest, ASaveThatFailsNamesTheChosenFileAndNothingIsPlayed) {
    const std::filesystem::path tune = ComposeTuneWithChords();
    // The parent folder "missing" is not created, so the song can't be written there.
    const std::filesystem::path unwritable = platform.folder / "missing" / "edited.mid";
    // Drops messages from the composing, so the comparison below sees those of the edit alone.
    platform.messages.Clear();
    MainPanelDialog panel;
    ASSERT_TRUE(EditAndSave(panel, tune, unwritable));
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"Cant open file!", unwritable.string()}));
    // The path of a failed save must not be remembered as the last output.
    EXPECT_EQ(panel.LastOutputPath(), "");
    EXPECT_EQ(PlayingFlag.load(), 0);
}

TEST_F(EditDriverTest, EditWorksOnItsCopyInTheWorkFolderWhenTheProgramFolderIsShared) {
    const std::filesystem::path tune = ComposeTuneWithChords();
    // The shared round comes first on purpose: it requires that no edit_temp.mid lies in the
    // program folder, and the writable round leaves one there.
    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable ? "writable" : "shared");
        test::SharedProgramFolder program(writable);
        const std::filesystem::path copy =
            (writable ? platform.folder.Path() : program.WorkFolder()) / "edit_temp.mid";
        const std::filesystem::path saved = program.Home() / "edited.mid";
        platform.messages.Clear();
        MainPanelDialog panel;
        ASSERT_TRUE(EditAndSave(panel, tune, saved));
        EXPECT_TRUE(platform.messages.Texts().empty()) << platform.messages.Texts().front();
        EXPECT_EQ(panel.LastOutputPath(), saved.string());
        const std::vector<uint8_t> bytes = test::FileBytes(saved);
        ASSERT_GT(bytes.size(), 4u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MThd");
        // The working copy holds the edited song byte for byte, not the tune as it was opened.
        EXPECT_EQ(test::FileBytes(copy), bytes);
        EXPECT_EQ(std::filesystem::exists(platform.folder / "edit_temp.mid"), writable);
        // Playback started by this round would otherwise still be running when the next one
        // begins.
        if (PlayingFlag.load() == 1)
            StopOutputPreview(OutputType.load());
    }
}

TEST_F(EditDriverTest, WithoutAMidiOutputTheSavedSongIsSaidToBeSavedAndNotPlayed) {
    const std::filesystem::path tune = ComposeTuneWithChords();
    const std::filesystem::path saved = platform.folder / "edited.mid";
    // The device fails when it is opened for playing, which comes after saving, so the file and
    // its path must still be there.
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::NoDevice);
    MainPanelDialog panel;
    ASSERT_TRUE(EditAndSave(panel, tune, saved));
    EXPECT_EQ(panel.LastOutputPath(), saved.string());
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(panel.Display().Snapshot().detail, "edited.mid is saved, not played.");
    // The message box may appear after EditFile has returned, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(WaitUntil([&] { return platform.messages.Count() == 1; }, 5));
    // Searching from position 0 tests for the beginning alone, so whatever text follows the first
    // line doesn't matter.
    EXPECT_EQ(platform.messages.Texts()[0].rfind("Midiデバイスのオープンに失敗しました。\n", 0), 0u);
}

TEST_F(EditDriverTest, AFileThatIsNoSongIsRefusedAndNothingIsSaved) {
    // The bytes begin like a MIDI header but break off within its length field, so the file must
    // be refused for its content and not for its first letters.
    test::WriteBytes(platform.folder / "bad.mid", {'M', 'T', 'h', 'd', 0, 0});
    // Just one choice is scripted, because a refused file must not lead to the question for a name
    // to save under.
    platform.dialogs.ScriptChoice((platform.folder / "bad.mid").string());
    MainPanelDialog panel;
    while (AppMode.load() != kModeEdit)
        panel.CycleMode();
    panel.EditFile();
    // The reader's own box, then the refusal, and no preview of what was refused.
    ASSERT_FALSE(Codes().empty());
    // The refusal must be the last box shown, after the one from the reader.
    EXPECT_EQ(Codes().back(), 1043);
    EXPECT_EQ(platform.messages.Texts().size(), 2u);
    EXPECT_EQ(panel.LastOutputPath(), "");
    // The single request is the one for opening, which shows that no save dialog came up.
    EXPECT_EQ(platform.dialogs.Requests().size(), 1u);
    EXPECT_EQ(platform.dialogs.Requests()[0].request.filter, "SMF files|*.mid|");
}

} // namespace
} // namespace zep
