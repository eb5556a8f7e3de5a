/*
 * Saves style records, loads them back, and feeds the loader files of each length it tells apart,
 * checking result codes, messages and single fields. A test starts from SampleStyle, turns it into
 * bytes with ImageOf or pokes values into a zeroed buffer with PutI32 and PutText, and hands these
 * to LoadStyleImage, or to LoadStyleFile by way of a file in the test folder. The destination
 * record is given values of its own before a load, so that kept content can be told from loaded
 * content. The flag that silences repeated save errors outlives a test, so the fixture resets it
 * around each one.
 */
#include "style/StyleFiles.h"

#include "compose/shared/ComposeWorkspace.h"
#include "music/common/AppSettings.h"
#include "style/OldStyleLayouts.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/FolderNames.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace zep {
namespace {

using Bytes = std::vector<uint8_t>;

// Compares the whole memory of both records, reserved and spare bytes included, so a byte lost or
// changed outside the named fields also counts as a difference.
bool SameBytes(const StyleData& a, const StyleData& b) {
    return std::memcmp(&a, &b, sizeof(StyleData)) == 0;
}

// The copy holds the record exactly as it lies in memory. Tests pass it on as a file of the
// current layout, so its size has to stay in the range the loader takes for current, 22684 bytes
// and up.
Bytes ImageOf(const StyleData& style) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&style);
    return Bytes(begin, begin + sizeof(StyleData));
}

// Opening in this mode empties a file that is already there, so a path used again ends up with
// exactly the given length. Binary mode keeps bytes that look like line ends unchanged.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, so callers notice it by comparing the size.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes four bytes in the machine's own byte order. The copy allows any offset, aligned or not,
// but nothing checks the range: offset + 4 must not pass the end of the buffer.
void PutI32(Bytes& bytes, size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

// The terminating zero is written too, so a text of n characters takes n + 1 bytes: "Old B" at
// 0x68 fills 0x68 to 0x6D. The caller keeps that inside the buffer.
void PutText(Bytes& bytes, size_t offset, const char* text) {
    std::memcpy(bytes.data() + offset, text, std::strlen(text) + 1);
}

// A usable style whose reserved and spare bytes hold values of their own, as files from outside do.
std::unique_ptr<StyleData> SampleStyle() {
    auto style = std::make_unique<StyleData>();
    auto* bytes = reinterpret_cast<uint8_t*>(style.get());
    // The fill runs 3, 10, 17 and so on, wrapping at 256: byte 36 is 255 and byte 37 is 6. It has
    // to come before the reset and the finish, which would otherwise be overwritten by it.
    for (size_t i = 0; i < sizeof(StyleData); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    ResetStyleData(*style);
    FinishStyleData(*style);
    style->SetStyleName("Sample");
    style->tempo = 640000;
    // Kind 6 passes the loader's repair unchanged, while a lower kind such as 4 would come back as
    // 6 and upset the byte comparison after a save and a load.
    style->obligatoKind = 6;
    style->keyMode = 1;
    style->chordStyle = 2;
    style->partParams[kPartMelody].algorithm = 3;
    return style;
}

// The constructor body runs after the members are built and the destructor body before they are
// torn down, so both resets happen while the test platform is in place. Without them a failed save
// in one test would keep a later test from seeing its messages.
class StyleFilesTest : public ::testing::Test {
protected:
    StyleFilesTest() { ResetStyleSaveFailure(); }
    ~StyleFilesTest() override { ResetStyleSaveFailure(); }

    test::TestPlatform platform;
    test::ComposeStateGuard state;
};

TEST_F(StyleFilesTest, SavedStyleLoadsBackWithItsNameAndTheCurrentVersion) {
    auto style = SampleStyle();
    // An outdated version and a saved name unlike the style name make both changes visible that a
    // save applies to the written copy.
    style->formatVersion = 600;
    style->SetSavedName("old name");
    const auto path = platform.folder / "one.dat";
    ASSERT_TRUE(SaveStyleRecord(*style, path.string()));
    EXPECT_EQ(style->formatVersion, 600) << "the caller's record is not changed";
    EXPECT_EQ(std::filesystem::file_size(path), kStyleFileBytes);
    // No other name may remain in the folder, so whatever a save writes on its way to the final
    // file has to be gone by now.
    EXPECT_TRUE(test::NamesBeside(path).empty());

    auto loaded = std::make_unique<StyleData>();
    ASSERT_EQ(LoadStyleFile(*loaded, path.string()), kStyleLoaded);
    // The expected record is the caller's own with the two differences a save makes: the current
    // version, and the style name copied over the saved name. The copy takes the full width of the
    // field, so the bytes behind the terminating zero have to match as well.
    auto expected = std::make_unique<StyleData>(*style);
    expected->formatVersion = StyleFormatVersion;
    std::memcpy(expected->savedName, expected->styleName, sizeof(expected->savedName));
    EXPECT_TRUE(SameBytes(*loaded, *expected));
    EXPECT_EQ(loaded->StyleName(), "Sample");
    EXPECT_EQ(platform.messages.Count(), 0u);

    // Saved again over the first file: the new bytes replace it whole.
    style->tempo = 500000;
    ASSERT_TRUE(SaveStyleRecord(*style, path.string()));
    ASSERT_EQ(LoadStyleFile(*loaded, path.string()), kStyleLoaded);
    EXPECT_EQ(loaded->tempo, 500000);
}

TEST_F(StyleFilesTest, FailedSavesWriteNothingAndReportOncePerRun) {
    auto style = SampleStyle();
    // The parent folder does not exist, and the save must fail without creating it.
    const auto missing = platform.folder / "no such folder" / "a.dat";
    EXPECT_FALSE(SaveStyleRecord(*style, missing.string()));
    // The second failure adds no text: one report consists of the two messages expected below, and
    // later failures in the same run stay quiet.
    EXPECT_FALSE(SaveStyleRecord(*style, missing.string()));
    EXPECT_EQ(platform.messages.Texts(),
              (std::vector<std::string>{"can not save parameters!", "Change folder setting, and restart."}));
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

    // A file that is written but cannot take the place of what is there leaves that as it was.
    const auto folder = platform.folder / "a folder.dat";
    // A folder that already bears the target's name lets the save get as far as its last step and
    // fail there.
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(SaveStyleRecord(*style, folder.string()));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(test::NamesBeside(folder).empty());
    EXPECT_EQ(platform.messages.Count(), 2u);

    // A folder text and name that do not fit the path are refused, quietly after the first failure.
    SetFixedText(AppSettings.StyleFolder, platform.folder.Path().string() + "/");
    // A name of 300 characters is too long for the path, so the call has to return false instead
    // of saving under a shortened name.
    EXPECT_FALSE(SaveStyleToFolder(*style, std::string(300, 'x')));
    EXPECT_EQ(platform.messages.Count(), 2u);
    // An earlier failure silences further messages but does not block saving: a name that fits is
    // written as usual.
    EXPECT_TRUE(SaveStyleToFolder(*style, "style07.dat"));
    EXPECT_EQ(ReadFile(platform.folder / "style07.dat").size(), kStyleFileBytes);
}

// Length alone picks the layout. Up to 8964 bytes it is the oldest, up to 13104 the next, up to
// 21724 the third, except that exactly 21488 is a layout of its own. From 21725 to 22683 no layout
// fits, and from 22684 on the file is current.
TEST_F(StyleFilesTest, FilesAreReadByTheirLength) {
    using Layout = StyleFileLayout;
    struct Case {
        size_t length;
        Layout layout;
    };
    // The lengths sit on both sides of each border, for example 21487, 21488 and 21489, where the
    // middle one alone means another layout. Lengths 0 and 100 show that a short file is still
    // accepted.
    const Case cases[] = {
        {0, Layout::kOld8964},      {100, Layout::kOld8964},    {8964, Layout::kOld8964},
        {8965, Layout::kOld13104},  {13104, Layout::kOld13104}, {13105, Layout::kOld21724},
        {21487, Layout::kOld21724}, {21488, Layout::kOld21488}, {21489, Layout::kOld21724},
        {21724, Layout::kOld21724}, {21725, Layout::kUnknown},  {22000, Layout::kUnknown},
        {22683, Layout::kUnknown},  {22684, Layout::kCurrent},  {23000, Layout::kCurrent},
    };
    // The image of a current record of version 680 with the melody's algorithm word of the old
    // layout set, so that no converter complains.
    auto source = SampleStyle();
    // A version other than the current one tells the two paths apart at the end of the loop: a
    // current file keeps its 680, a converted one receives StyleFormatVersion.
    source->formatVersion = 680;
    Bytes image = ImageOf(*source);
    PutI32(image, 0x02F0, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(StyleFileLayoutFor(c.length), c.layout);
        Bytes file = image;
        // Shorter lengths cut the image off. Where a length goes beyond the image, the added bytes
        // are 0x5A and not zero, so the loader meets real content there.
        file.resize(c.length, 0x5A);
        const auto path = platform.folder / "sized.dat";
        WriteFile(path, file);
        auto destination = SampleStyle();
        // The image carries tempo 640000, so this value marks a destination that has not been
        // written to.
        destination->tempo = 123456;
        auto before = std::make_unique<StyleData>(*destination);
        // The platform lives through all cases, so the error text of a case with unknown length
        // would otherwise be counted again in the next one.
        platform.messages.Clear();
        StyleLoadResult result = LoadStyleFile(*destination, path.string());
        if (c.layout == Layout::kUnknown) {
            EXPECT_EQ(result, kStyleFileUnknownLength);
            // A refused file must leave the destination untouched down to the last byte, which
            // means the length is judged before anything is copied.
            EXPECT_TRUE(SameBytes(*destination, *before));
            EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"undefined error!"});
            continue;
        }
        EXPECT_EQ(result, kStyleLoaded);
        EXPECT_EQ(platform.messages.Count(), 0u);
        EXPECT_EQ(destination->formatVersion, c.layout == Layout::kCurrent ? 680 : StyleFormatVersion);
    }
    auto destination = SampleStyle();
    // A path with no file and a path that names a folder give the same result, distinct from the
    // one for an unknown length.
    EXPECT_EQ(LoadStyleFile(*destination, (platform.folder / "absent.dat").string()), kStyleFileUnreadable);
    EXPECT_EQ(LoadStyleFile(*destination, platform.folder.Path().string()), kStyleFileUnreadable);
}

// Each case sets a few fields, loads the image as a current file of the given version and checks
// what the repair made of them. Some repairs depend on the version, with borders at 640 for
// syncopation, 642 for Obligato kind 7 and 670 for voices. The others are tried here at 688, so
// they apply to recent files too.
TEST_F(StyleFilesTest, CurrentFilesOfEarlierVersionsAreRepaired) {
    struct Case {
        const char* what;
        int32_t version;
        // Plain function pointers are enough, because the lambdas in the table capture nothing.
        void (*set)(StyleData&);
        bool (*check)(const StyleData&);
    };
    // Before 640 the syncopation follows from the note length mode: mode 5 turns 0 into 1, mode 3
    // turns 1 into 0, and mode 10 leaves the 7 alone. At 650 mode 5 leaves the 0 as it was stored.
    const Case cases[] = {
        {"mode 5 before 640 syncopates", 600,
         [](StyleData& s) { s.partParams[1].noteLengthMode = 5, s.partParams[1].syncopation = 0; },
         [](const StyleData& s) { return s.partParams[1].syncopation == 1; }},
        {"mode 3 before 640 does not", 600,
         [](StyleData& s) { s.partParams[1].noteLengthMode = 3, s.partParams[1].syncopation = 1; },
         [](const StyleData& s) { return s.partParams[1].syncopation == 0; }},
        {"mode 10 keeps its syncopation", 600,
         [](StyleData& s) { s.partParams[1].noteLengthMode = 10, s.partParams[1].syncopation = 7; },
         [](const StyleData& s) { return s.partParams[1].syncopation == 7; }},
        {"from 640 syncopation stays", 650,
         [](StyleData& s) { s.partParams[1].noteLengthMode = 5, s.partParams[1].syncopation = 0; },
         [](const StyleData& s) { return s.partParams[1].syncopation == 0; }},
        {"Obligato kind 4 becomes 6", 688, [](StyleData& s) { s.obligatoKind = 4; },
         [](const StyleData& s) { return s.obligatoKind == 6; }},
        {"Obligato kind 7 stays from 642", 680, [](StyleData& s) { s.obligatoKind = 7; },
         [](const StyleData& s) { return s.obligatoKind == 7; }},
        {"Obligato kind 7 before 642 becomes 6", 641, [](StyleData& s) { s.obligatoKind = 7; },
         [](const StyleData& s) { return s.obligatoKind == 6; }},
        {"harmony pattern 28 becomes 1", 688,
         [](StyleData& s) { s.harmonyMainPattern = s.harmonySubPattern = 28; },
         [](const StyleData& s) { return s.harmonyMainPattern == 1 && s.harmonySubPattern == 1; }},
        {"ornament 7 takes algorithm 7 and effect 17", 688,
         [](StyleData& s) { s.partParams[1].ornament = 7; },
         [](const StyleData& s) { return s.partParams[1].algorithm == 7 && s.partParams[1].effect == 17; }},
        {"before 670 old voices are mapped", 650,
         [](StyleData& s) {
             // Melody 138 goes off, while Obligato 140 and Environment 300 both become 2. Bass 133
             // stays, and so do the second drum part and the second voice, although their 140 and
             // 138 are values that get mapped in other parts.
             s.partVoice[kPartMelody] = 138;
             s.partVoice[kPartObligato] = 140;
             s.partVoice[kPartHarmonyMain] = kVoiceOff;
             s.partVoice[kPartBass] = 133;
             s.partVoice[kPartEnvironment] = 300;
             s.partVoice[kPartDrumsSub] = 140;
             s.partVoice[kPartSecondVoice] = 138;
         },
         [](const StyleData& s) {
             return s.partVoice[kPartMelody] == kVoiceOff && s.partVoice[kPartObligato] == 2 &&
                    s.partVoice[kPartHarmonyMain] == kVoiceOff && s.partVoice[kPartBass] == 133 &&
                    s.partVoice[kPartEnvironment] == 2 && s.partVoice[kPartDrumsSub] == 140 &&
                    s.partVoice[kPartSecondVoice] == 138;
         }},
        {"from 670 voices stay", 688, [](StyleData& s) { s.partVoice[kPartMelody] = 138; },
         [](const StyleData& s) { return s.partVoice[kPartMelody] == 138; }},
    };
    for (const Case& c : cases) {
        auto style = SampleStyle();
        style->formatVersion = c.version;
        c.set(*style);
        auto loaded = SampleStyle();
        ASSERT_EQ(LoadStyleImage(*loaded, ImageOf(*style)), kStyleLoaded);
        EXPECT_TRUE(c.check(*loaded)) << c.what;
        // The repair does not raise the version: a record stored as 600 still says 600 after
        // loading. This differs from the old layouts, where conversion sets the current version.
        EXPECT_EQ(loaded->formatVersion, c.version) << c.what;
    }
}

TEST_F(StyleFilesTest, LoadedIntoTheCurrentStyleTheKnowledgeFilesFollowIt) {
    auto style = SampleStyle();
    style->keyMode = 2;
    style->meter = 1;
    // Key mode and meter start out different from the loaded style, so the names checked below
    // have to come from the new values and not from what was there before.
    CurrentStyle.keyMode = 1;
    CurrentStyle.meter = 0;
    // The destination here is CurrentStyle itself, and the load has to bring the workspace into
    // line with it: the TIMECHT file name and the final chord are chosen again.
    ASSERT_EQ(LoadStyleImage(CurrentStyle, ImageOf(*style)), kStyleLoaded);
    EXPECT_EQ(FixedTextView(Workspace.timechtName), "TIMECHT3.DB");
    EXPECT_EQ(Workspace.finalChord, ChordCode("AmPs"));
}

// Old layouts, built from their offset tables.

TEST_F(StyleFilesTest, Layout21488MovesEveryFieldToItsPlace) {
    // The buffer has exactly the length that selects this layout. It starts as zeros and each
    // value poked in is unlike its neighbours, so a field read from the wrong offset shows up.
    Bytes file(kStyleFileBytes21488, 0);
    const int32_t voices[] = {10, 11, 12, 13, 14, 15, 16, 17};
    for (int i = 0; i < 8; ++i)
        PutI32(file, 4 * static_cast<size_t>(i), voices[i]);
    for (uint8_t i = 0; i < 8; ++i)
        file[0x20 + i] = static_cast<uint8_t>(100 + i);
    file[0x56] = 33; // delay of part 1
    file[0x5D] = 44; // delay of part 8
    file[0x5E] = 55; // pan of part 1
    PutI32(file, 0x60, 12);
    PutText(file, 0x68, "Old B");
    PutI32(file, 0x7C, 24);
    PutText(file, 0x80, "Old B saved");
    PutI32(file, 0x1AC, 700000);
    // The two melody note limits are stored twelve higher than the record keeps them: 92 is
    // expected back as 80, and 62 as 50.
    PutI32(file, 0x1D4, 92);
    PutI32(file, 0x1D8, 62);
    PutI32(file, 0x1F0 + 8, -1);  // octave of part 7
    PutI32(file, 0x03CC + 4, 1);  // second cell of the grid's first block
    PutI32(file, 0x437C, 2);      // chord length
    PutI32(file, 0x43B4 + 4, 40); // Harmony(Main) pattern
    PutI32(file, 0x43B4 + 28, 3); // random kind
    file[0x43D8] = 66;            // brightness of part 7
    file[0x43DE] = 0xAB;          // chord list
    auto style = SampleStyle();
    // The layout has no place for these two words, so their values must survive the load instead
    // of turning to zero.
    style->partParams[kPartMelody].effect = 9;
    style->partParams[kPartBass].restRate = 77;
    ASSERT_EQ(LoadStyleImage(*style, file), kStyleLoaded);

    // The file does not use one order of parts throughout. The voice words have Harmony(Sub)
    // fourth, while octave, brightness and delay count it as part 7, so voices and volumes each
    // need a table of their own.
    const int parts[] = {kPartMelody, kPartObligato,  kPartHarmonyMain, kPartHarmonySub,
                         kPartBass,   kPartDrumsMain, kPartDrumsSub,    kPartEnvironment};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(style->partVoice[parts[i]], voices[i]);
    const int volumeParts[] = {1, 6, 4, 3, 7, 2, 5, 9};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(style->partMixer[volumeParts[i]].volume, 100 + i);
    EXPECT_EQ(style->partMixer[kPartMelody].delay, 33);
    EXPECT_EQ(style->partMixer[kPartEnvironment].delay, 44);
    EXPECT_EQ(style->partMixer[kPartMelody].panpot, 55);
    EXPECT_EQ(style->formatVersion, StyleFormatVersion);
    EXPECT_EQ(style->StyleName(), "Old B");
    EXPECT_EQ(style->SavedName(), "Old B saved");
    EXPECT_EQ(style->tuneBars, 24);
    EXPECT_EQ(style->tempo, 700000);
    EXPECT_EQ(style->partParams[kPartMelody].highestNote, 80);
    EXPECT_EQ(style->partParams[kPartMelody].lowestNote, 50);
    EXPECT_EQ(style->partOctave[kPartHarmonySub], -1);
    EXPECT_EQ(style->customGrid.blocks[0].cells[1], 1);
    EXPECT_EQ(style->chordLength, 2);
    EXPECT_EQ(style->harmonyMainPattern, 40);
    EXPECT_EQ(style->randomKind, 3);
    EXPECT_EQ(style->partMixer[kPartHarmonySub].brightness, 66);
    EXPECT_EQ(style->chordList[0], 0xAB);
    EXPECT_EQ(style->partParams[kPartMelody].effect, 9) << "words the layout lacks keep their content";
    EXPECT_EQ(style->partParams[kPartBass].restRate, 77);
}

TEST_F(StyleFilesTest, Layout13104ConvertsTheOldPatternTable) {
    Bytes file(kStyleFileBytes13104, 0);
    PutText(file, 0x68, "Old C");
    // The old pattern table starts with four blocks of 1016 bytes, which end at 4064, or 0x0FE0.
    // Two words each for continuous and stroke follow, and from 0x0FF0 four shorter blocks of 960
    // bytes, ending at 0x1EF0, where the four variant words lie. Block 5 is the second of the
    // shorter ones, hence 0x0FF0 + 960.
    const size_t table = 0x03CC;
    PutI32(file, table + 1016 + 8, 1);             // block 1, third cell
    PutI32(file, table + 0x0FE0, 5);               // continuous[0]
    PutI32(file, table + 0x0FE8, 6);               // stroke[0]
    PutI32(file, table + 0x0FF0 + 960 + 4 * 3, 1); // block 5, fourth cell
    PutI32(file, table + 0x0FF0 + 960 + 896, 1);   // block 5, first tie
    for (int i = 0; i < 4; ++i)
        PutI32(file, table + 0x1EF0 + 4 * static_cast<size_t>(i), i + 1);
    PutI32(file, 0x22CC, 4); // chord length
    file[0x232E] = 0xCD;     // chord list
    auto style = SampleStyle();
    // The file stores two continuous words, so the third has no source. It must come out as 0 and
    // not keep this 9: the converted grid replaces the old one.
    style->customGrid.continuous[2] = 9;
    ASSERT_EQ(LoadStyleImage(*style, file), kStyleLoaded);
    const CustomPatternGrid& grid = style->customGrid;
    EXPECT_EQ(style->StyleName(), "Old C");
    EXPECT_EQ(grid.blocks[1].cells[2], 1);
    EXPECT_EQ(grid.continuous[0], 5);
    EXPECT_EQ(grid.stroke[0], 6);
    EXPECT_EQ(grid.continuous[2], 0);
    EXPECT_EQ(grid.blocks[5].cells[3], 1);
    EXPECT_EQ(grid.blocks[5].tie[0], 1);
    // Stored as 1, 2, 3, 4, the variants come out as 1, 2, 4, 3, so the conversion is not a plain
    // copy.
    EXPECT_EQ(std::vector<int32_t>(grid.variant, grid.variant + 4), (std::vector<int32_t>{1, 2, 4, 3}));
    EXPECT_EQ(style->chordLength, 4);
    EXPECT_EQ(style->chordList[0], 0xCD);
}

TEST_F(StyleFilesTest, Layout21724TakesTheMelodyWordsFromTheReservedRanges) {
    auto source = SampleStyle();
    Bytes file = ImageOf(*source);
    // Any length from 13105 to 21724 other than 21488 selects this layout. Cutting the file at
    // 15000 also leaves the later fields, such as the chord length, without bytes of their own.
    file.resize(15000);
    // Each entry pairs a file offset with a pointer to the field it belongs to, so the same table
    // fills the file and checks the loaded record.
    const struct {
        size_t offset;
        int32_t PartParams::*word;
        int32_t value;
    } words[] = {
        {0x02C8, &PartParams::dissonance, 4},   {0x02CC, &PartParams::noteLengthMode, 3},
        {0x02D0, &PartParams::syncopation, 1},  {0x02D8, &PartParams::ornament, 2},
        {0x02E0, &PartParams::voicing, 1},      {0x02E4, &PartParams::restRate, 9},
        {0x02E8, &PartParams::highestNote, 85}, {0x02EC, &PartParams::lowestNote, 55},
        {0x02F0, &PartParams::algorithm, 5},    {0x0300, &PartParams::tension, 2},
    };
    for (const auto& w : words)
        PutI32(file, w.offset, w.value);
    auto style = SampleStyle();
    ASSERT_EQ(LoadStyleImage(*style, file), kStyleLoaded);
    for (const auto& w : words)
        EXPECT_EQ(style->partParams[kPartMelody].*w.word, w.value) << std::hex << w.offset;
    EXPECT_EQ(platform.messages.Count(), 0u);
    // Beyond the file the layout's bytes count as zeros.
    EXPECT_EQ(style->chordLength, 0);

    PutI32(file, 0x02F0, 0);
    // The load before left 5 here, so a 4 afterwards proves that the field was kept. A stored
    // algorithm of 0 is not taken over: the old value stays and one error message appears, yet the
    // load still counts as successful.
    style->partParams[kPartMelody].algorithm = 4;
    ASSERT_EQ(LoadStyleImage(*style, file), kStyleLoaded);
    EXPECT_EQ(style->partParams[kPartMelody].algorithm, 4);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"undefined error!"});
}

TEST_F(StyleFilesTest, Layout8964IsRepairedByItsOwnVersion) {
    // A file of the oldest layout with a minor key, a melody voice of 255, Obligato kind 2 and own
    // melody rows, grid and knowledge names.
    auto make = [](int32_t version) {
        Bytes file(kStyleFileBytes8964, 0);
        PutI32(file, 0x08, 2);
        PutI32(file, 0x14, 2);
        PutI32(file, 0x18, 255);
        PutI32(file, 0x18 + 8, 40);
        PutI32(file, 0xA4, version);
        PutI32(file, 0xB0, 16);
        PutText(file, 0xB4, "Oldest");
        PutI32(file, 0x188, 11);
        PutText(file, 0x1C8, "MINE.DB");
        PutI32(file, 0x2C8 + 4, 1);
        return file;
    };
    // The flag ownRows says whether the file's own melody rows, grid and knowledge file names are
    // used, or the stock ones in their place.
    struct Case {
        int32_t version;
        bool ownRows;
        int32_t bars;
        int32_t obligatoVoice;
        int32_t melodyOctave;
    };
    // The file stores 16 bars and Obligato voice 40. Version 30 ends up with 40 bars, the Obligato
    // off and the melody octave at 1. Version 45 keeps the stored values but still gets stock rows
    // and names, and version 50 keeps those too.
    const Case cases[] = {
        {30, false, 40, kVoiceOff, 1},
        {45, false, 16, 40, 0},
        {50, true, 16, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        auto style = SampleStyle();
        ASSERT_EQ(LoadStyleImage(*style, make(c.version)), kStyleLoaded);
        // The stored melody voice 255 means off in each of the three versions.
        EXPECT_EQ(style->partVoice[kPartMelody], kVoiceOff);
        EXPECT_EQ(style->StyleName(), "Oldest");
        // One name is written into the file, and it has to fill both name fields of the record.
        EXPECT_EQ(style->SavedName(), "Oldest");
        EXPECT_EQ(style->obligatoKind, 6) << "kind 2 became 3, then 6 like every kind below 6";
        EXPECT_EQ(style->partVoice[kPartObligato], c.obligatoVoice);
        EXPECT_EQ(style->partOctave[kPartMelody], c.melodyOctave);
        EXPECT_EQ(style->tuneBars, c.bars);
        EXPECT_EQ(style->formatVersion, StyleFormatVersion);
        EXPECT_EQ(style->randomKind, 0);
        EXPECT_EQ(style->partMixer[kPartDrumsMain].brightness, 64);
        EXPECT_EQ(style->melodyTable[0][0], c.ownRows ? 11 : 40);
        EXPECT_EQ(style->customGrid.blocks[0].cells[1], c.ownRows ? 1 : 0);
        EXPECT_EQ(style->PatternFileName(), c.ownRows ? "MINE.DB" : "PATTERN.DB2");
        EXPECT_EQ(style->ResolutFileName(), c.ownRows ? "" : "RESOLUT.DB2");
    }

    // A file of 100 bytes reads as if the rest of the layout were zeros.
    Bytes shortFile(100, 0);
    // The tempo at 0x3C lies within the 100 bytes. The version at 0xA4 and the name at 0xB4 lie
    // beyond them and are read as zeros, which explains the 40 bars and the empty name.
    PutI32(shortFile, 0x3C, 480000);
    auto style = SampleStyle();
    ASSERT_EQ(LoadStyleImage(*style, shortFile), kStyleLoaded);
    EXPECT_EQ(style->tempo, 480000);
    EXPECT_EQ(style->tuneBars, 40) << "version 0 counts as one before 31";
    EXPECT_EQ(style->StyleName(), "");
}

} // namespace
} // namespace zep
