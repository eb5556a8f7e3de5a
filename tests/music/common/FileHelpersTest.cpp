/*
 * Checks reading, copying and choosing files, together with the messages the user gets when one of
 * these fails. TestPlatform gives each test a temporary folder, a record of the boxes shown and
 * file dialogs that answer from a script. The tests make real files in that folder, call the
 * helper, then compare its return code, the file contents and the exact list of messages. Messages
 * pile up within a test, so some tests clear them between steps.
 */
#include "music/common/FileHelpers.h"
#include "music/common/FileDialogHelpers.h"
#include "music/common/Messages.h"
#include "support/FolderNames.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace zep {

namespace {
// The unnamed stream is closed at the end of its statement, so the file is complete on disk before
// the path is returned. A size of 0 still makes an empty file.
std::string MakeFile(const test::TempFolder& folder, const std::string& name, size_t size, char fill = 'x') {
    std::string path = folder / name;
    std::ofstream(path, std::ios::binary) << std::string(size, fill);
    return path;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so callers
// compare with contents that are not empty.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(FileHelpersTest, ReadFileExact) {
    test::TestPlatform platform;
    std::string path = MakeFile(platform.folder, "ten.bin", 10);
    std::vector<uint8_t> buffer(10);
    EXPECT_EQ(ReadFileExact(path, buffer), 1);
    EXPECT_EQ(buffer[9], 'x');
    EXPECT_EQ(platform.messages.Count(), 0u);

    // The buffer's length is the number of bytes demanded: 11 from a file of 10 fails, with one
    // message.
    std::vector<uint8_t> longer(11);
    EXPECT_EQ(ReadFileExact(path, longer), 0);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"data size is too large!"});

    platform.messages.Clear();
    std::string missing = platform.folder / "none.bin";
    EXPECT_EQ(ReadFileExact(missing, buffer), 0);
    // A file that cannot be opened gives two boxes, first the text and then the path.
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"Cant open file!", missing}));
}

TEST(FileHelpersTest, CopyFileBytes) {
    test::TestPlatform platform;
    std::string source = MakeFile(platform.folder, "a.mid", 40000, 'q');
    std::string copy = platform.folder / "b.mid";
    EXPECT_EQ(CopyFileBytes(source, copy), 1);
    EXPECT_EQ(Contents(copy), std::string(40000, 'q'));

    // Onto itself: the file must not be emptied.
    EXPECT_EQ(CopyFileBytes(source, source), 1);
    EXPECT_EQ(Contents(source).size(), 40000u);
    EXPECT_EQ(platform.messages.Count(), 0u);

    // Each failure names the file that failed: the source that cannot be read, or the destination
    // that cannot be written.
    std::string missing = platform.folder / "none.mid";
    std::string unwritable = platform.folder / "no/such/folder.mid";
    EXPECT_EQ(CopyFileBytes(missing, copy), 0);
    EXPECT_EQ(CopyFileBytes(source, unwritable), 0);
    // The two failures use different texts, and each is followed by the path it concerns, in the
    // order of the calls.
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"Can not open file for play.", missing,
                                                                   "Cant open file!", unwritable}));
    EXPECT_EQ(Contents(copy).size(), 40000u); // a failed source leaves the destination alone

    // A file of someone else's where the copy once put its temporary stays as it is.
    std::ofstream(copy + ".new") << "theirs";
    // The new source is shorter than the 40000 bytes already in the destination, so any old bytes
    // left behind it would show up in the comparison.
    std::string other = MakeFile(platform.folder, "c.mid", 100, 'c');
    EXPECT_EQ(CopyFileBytes(other, copy), 1);
    EXPECT_EQ(Contents(copy), std::string(100, 'c'));
    EXPECT_EQ(Contents(copy + ".new"), "theirs");
    // The full folder listing proves that the copies left no extra file behind.
    EXPECT_EQ(test::FolderNames(platform.folder.Path()),
              (std::set<std::string>{"a.mid", "b.mid", "b.mid.new", "c.mid"}));
}

TEST(FileHelpersTest, ReadMidiFileOrAskSizeLimits) {
    test::TestPlatform platform;
    // The 0xAA filling makes the zero fill visible: the file is one byte shorter than the buffer,
    // so the last byte can only become 0 by being cleared.
    std::vector<uint8_t> buffer(kFileImageCapacity, 0xAA);
    int size = -1;

    // One byte below the capacity is accepted, while a file of exactly the capacity is refused
    // below.
    std::string path = MakeFile(platform.folder, "fits.mid", kFileImageCapacity - 1);
    EXPECT_EQ(ReadMidiFileOrAsk(path, buffer, size), 1);
    EXPECT_EQ(size, kFileImageCapacity - 1);
    EXPECT_EQ(buffer.back(), 0); // zero-filled before the read
    EXPECT_EQ(platform.messages.Count(), 0u);

    struct Case {
        std::string path;
        const char* message;
    };
    const Case refused[] = {
        {MakeFile(platform.folder, "full.mid", kFileImageCapacity), "File Size Error!"},
        {MakeFile(platform.folder, "empty.mid", 0), "File Size Error!"},
        {platform.folder / "none.mid", "File Open Error!"},
        {platform.folder.Path().string(), "File Open Error!"}, // a folder opens but does not read
    };
    for (const auto& c : refused) {
        platform.messages.Clear();
        // The path is an in and out argument that a dialog choice may replace, and the cases are
        // const, so each call gets a copy.
        std::string p = c.path;
        EXPECT_EQ(ReadMidiFileOrAsk(p, buffer, size), 0) << c.path;
        EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{c.message}) << c.path;
    }
}

TEST(FileHelpersTest, ReadMidiFileOrAskAsksForAnEmptyPath) {
    test::TestPlatform platform;
    std::string chosen = MakeFile(platform.folder, "chosen.mid", 14, 'M');
    // The script is used up in order, one answer for each call with an empty path: a choice, a
    // cancel without an error, and a cancel with error 0x3002.
    platform.dialogs.ScriptChoice(chosen);
    platform.dialogs.ScriptCancel(0);
    platform.dialogs.ScriptCancel(0x3002);
    std::vector<uint8_t> buffer(kFileImageCapacity);
    int size = 0;

    std::string path;
    EXPECT_EQ(ReadMidiFileOrAsk(path, buffer, size), 1);
    // The chosen path is handed back to the caller, which is why it has to be cleared before the
    // next call can ask again.
    EXPECT_EQ(path, chosen);
    EXPECT_EQ(size, 14);
    auto asked = platform.dialogs.Requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_EQ(asked[0].request.defaultExtension, "mid");
    EXPECT_EQ(asked[0].request.filter, "midi files|*.mid|");

    // A plain cancel shows nothing; a cancel with an error shows the dialog's error.
    path.clear();
    EXPECT_EQ(ReadMidiFileOrAsk(path, buffer, size), 0);
    EXPECT_EQ(platform.messages.Count(), 0u);
    EXPECT_EQ(ReadMidiFileOrAsk(path, buffer, size), 0);
    // A cancelled dialog leaves the path empty.
    EXPECT_EQ(path, "");
    auto shown = platform.messages.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].code, 0x3002);
    // The text is the one for the flag value true, which for some codes differs from the text for
    // false.
    EXPECT_EQ(shown[0].text, CommonDialogErrorText(0x3002, true));
}

TEST(FileHelpersTest, OpenAndFolderDialogs) {
    test::TestPlatform platform;
    platform.dialogs.ScriptChoice("/music/a.mld");
    platform.dialogs.ScriptCancel(0x3002);
    std::string path = "old";
    EXPECT_EQ(AskOpenFileName("mld", "mld files|*.mld|", path), 1);
    EXPECT_EQ(path, "/music/a.mld");
    // A cancel returns 0 and keeps the path from the earlier choice.
    EXPECT_EQ(AskOpenFileName("mld", "mld files|*.mld|", path), 0);
    EXPECT_EQ(path, "/music/a.mld");
    EXPECT_EQ(platform.messages.Count(), 0u); // a cancel's error is not shown here

    platform.dialogs.ScriptChoice("/");
    platform.dialogs.ScriptCancel();
    std::string folder = "/keep";
    EXPECT_EQ(BrowseForFolder("/music", folder, "Output folder"), 1);
    EXPECT_EQ(folder, "/"); // the root stays as it is
    // Here a cancel returns 2, not the 0 of the open dialog, and the folder is kept as well.
    EXPECT_EQ(BrowseForFolder("", folder, "Output folder"), 2);
    EXPECT_EQ(folder, "/");

    auto asked = platform.dialogs.Requests();
    // Cancelled dialogs are recorded too: requests 0 and 1 are for opening a file, 2 and 3 for a
    // folder.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].request.defaultExtension, "mld");
    EXPECT_EQ(asked[0].request.filter, "mld files|*.mld|");
    EXPECT_EQ(asked[2].kind, ScriptedFileDialogs::Kind::Folder);
    EXPECT_EQ(asked[2].request.initialPath, "/music");
    EXPECT_EQ(asked[2].request.title, "Output folder");
}

} // namespace zep
