#include "app/AppConversionUi.h"
#include "app/CRingVoiceSelectionDlg.h"
#include "app/CopyrightDialog.h"
#include "convert/mobile/MobileData.h"
#include "convert/wave/PhoneFamilyTable.h"
#include "music/common/Cp932Text.h"
#include "skin/SkinBitmaps.h"
#include "tests/app/SettingsFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace zep {
namespace {

constexpr QPoint kCopyrightOk{322, 251};

std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

class RingtoneOptionDialogsTest : public test::SettingsFixture {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }

    // Shows the dialog on the song, types into the boxes given and presses OK; gives what the
    // boxes showed first.
    static std::pair<std::string, std::string>
    EditWithDialog(MobileData& song, std::optional<std::string> title, std::optional<std::string> copyright) {
        // An empty optional leaves its box as shown, while an empty string clears it; the "empty
        // boxes" case relies on the difference.
        CopyrightDialog dialog;
        dialog.song = &song;
        EXPECT_TRUE(test::ShowAndWait(dialog));
        auto* titleBox = dialog.ControlAs<QLineEdit>(2143);
        auto* copyrightBox = dialog.ControlAs<QLineEdit>(2144);
        // Read before anything is typed, since setText replaces what the dialog filled in.
        const std::pair shown{titleBox->text().toStdString(), copyrightBox->text().toStdString()};
        if (title)
            titleBox->setText(QString::fromStdString(*title));
        if (copyright)
            copyrightBox->setText(QString::fromStdString(*copyright));
        test::ClickAt(dialog, kCopyrightOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return shown;
    }
};

TEST_F(RingtoneOptionDialogsTest, CopyrightOkStoresTheBoxesCutInCodePage932BytesAndMarked) {
    const std::string note = "\xE9\x9F\xB3"; // 音: two bytes in code page 932, three in UTF-8
    const struct {
        const char* name;
        const char* songCopyright;
        std::optional<std::string> typedTitle, typedCopyright; // none: left as shown
        const char* shownCopyright;
        std::string title, copyright, userName;
    } cases[] = {
        {"the user name for the default",
         kMobileDefaultCopyright,
         {},
         {},
         "ZEP User",
         "Tune",
         "ZEP User(ZEP User)",
         "ZEP User"},
        {"a song's own copyright, typed over",
         "(c) Studio",
         {},
         "abc",
         "(c) Studio",
         "Tune",
         "abc(ZEP User)",
         "abc"},
        {"empty boxes", kMobileDefaultCopyright, "", "", "ZEP User", "", "(ZEP User)", ""},
        {"one-byte texts over the limits", "x", Repeat("t", 300), Repeat("c", 300), "x", Repeat("t", 255),
         Repeat("c", 245) + "(ZEP User)", Repeat("c", 245)},
        // 127 notes and the A are 255 bytes; 122 notes 244, as a 123rd would pass 245. The name
        // field holds 85 notes in its 255 UTF-8 bytes.
        {"two-byte texts over the limits", "x", "A" + Repeat(note, 200), Repeat(note, 200), "x",
         "A" + Repeat(note, 127), Repeat(note, 122) + "(ZEP User)", Repeat(note, 85)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each OK overwrites the user name, so it is set again for every case; otherwise "abc"
        // from the second case would show as the third's default.
        SetFixedText(AppSettings.UserName, "ZEP User");
        MobileData song;
        song.title = "Tune";
        song.copyright = c.songCopyright;
        const auto shown = EditWithDialog(song, c.typedTitle, c.typedCopyright);
        EXPECT_EQ(shown.first, "Tune");
        EXPECT_EQ(shown.second, c.shownCopyright);
        EXPECT_EQ(song.title, c.title);
        EXPECT_EQ(song.copyright, c.copyright);
        EXPECT_EQ(AppSettings.UserNameText(), c.userName);
        // Measured after conversion, because the stored UTF-8 may be longer: 122 notes and the
        // mark are 376 bytes in UTF-8 but 254 in code page 932.
        EXPECT_LE(Cp932FromUtf8(song.copyright).size(), 255u);
    }
}

// What was typed is the name the next default copyright shows; a song's own copyright still shows.
TEST_F(RingtoneOptionDialogsTest, TheCopyrightTypedIsTheNextDialogsUserName) {
    SetFixedText(AppSettings.UserName, "ZEP User");
    MobileData first;
    EditWithDialog(first, {}, "abc");
    MobileData untitled;
    const auto shown = EditWithDialog(untitled, {}, {});
    EXPECT_EQ(shown.first, kMobileDefaultTitle);
    EXPECT_EQ(shown.second, "abc");
    // Comes last because its OK replaces "abc" as the user name.
    MobileData own;
    own.copyright = "(c) Studio";
    EXPECT_EQ(EditWithDialog(own, {}, {}).second, "(c) Studio");
    // Confirmed, a song's own copyright becomes the name as well.
    EXPECT_EQ(AppSettings.UserNameText(), "(c) Studio");
}

TEST_F(RingtoneOptionDialogsTest, TheFamilyDialogListsElevenFamiliesAndShowsTheLongestWhole) {
    CRingVoiceSelectionDlg dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Ring Voice Format");
    QComboBox* box = dialog.FamilyBox();
    ASSERT_EQ(box->count(), 11);
    // An item's index is its index in PhoneFamilyTable, which is why the dialog's answer can be a
    // plain number. Index 0 is the blank entry, selected at first.
    for (int i = 0; i < box->count(); ++i)
        EXPECT_EQ(box->itemText(i).toStdString(), PhoneFamilyTable[static_cast<size_t>(i)].phones) << i;
    EXPECT_EQ(box->itemText(0), "");
    EXPECT_EQ(box->itemText(4), "F211i, F503i, F504i, F251i, F505i, F506i, F900i, F901iC, F700i, D901i");
    // findText matches a whole entry by default, and -1 means that none has this text.
    EXPECT_EQ(box->findText("SA700i(iS)"), -1);
    EXPECT_EQ(box->currentIndex(), 0);
    int widest = 0;
    // Measured in the box's own font, so the check follows whatever font the dialog sets.
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    EXPECT_GT(box->width(), widest);
    dialog.reject();
}

TEST_F(RingtoneOptionDialogsTest, TheFamilyIsTheOneConfirmedAndNoneWithoutOk) {
    // The blank entry is index 0, so the fourth named family is index 4. Selected -1 leaves the
    // box untouched. A dialog closed without OK gives 0 even with 7 selected, the same answer as
    // OK on the blank entry.
    const struct {
        const char* name;
        int selected;
        void (*close)(CRingVoiceSelectionDlg&);
        int family;
    } cases[] = {
        {"OK on the fourth", 4, [](CRingVoiceSelectionDlg& d) { d.OkButton()->click(); }, 4},
        {"OK on the last", 10, [](CRingVoiceSelectionDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }, 10},
        {"OK unchanged", -1, [](CRingVoiceSelectionDlg& d) { d.OkButton()->click(); }, 0},
        {"Esc", 7, [](CRingVoiceSelectionDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
        {"the close box", 7, [](CRingVoiceSelectionDlg& d) { d.close(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = false;
        // Set up before the call below, which does not return until the dialog is closed from in
        // here.
        test::WhenModalOpens([&](QWidget& window) {
            opened = true;
            auto& dialog = dynamic_cast<CRingVoiceSelectionDlg&>(window);
            if (c.selected >= 0)
                dialog.FamilyBox()->setCurrentIndex(c.selected);
            c.close(dialog);
        });
        EXPECT_EQ(AskRingVoiceFamily(nullptr), c.family);
        // Several cases expect 0, which a call that showed no dialog could give as well.
        EXPECT_TRUE(opened);
    }
}

// A batch run converts on its own thread: the dialog still runs on the interface thread, and the
// worker goes on with what it stored.
TEST_F(RingtoneOptionDialogsTest, TheCopyrightDialogAskedFromAWorkerRunsOnTheInterfaceThread) {
    SetFixedText(AppSettings.UserName, "ZEP User");
    AppConversionUi ui;
    MobileData song;
    std::thread::id dialogThread;
    test::WhenModalOpens([&](QWidget& window) {
        dialogThread = std::this_thread::get_id();
        auto& dialog = dynamic_cast<CopyrightDialog&>(window);
        dialog.ControlAs<QLineEdit>(2143)->setText("Batch");
        test::ClickAt(dialog, kCopyrightOk);
    });
    std::atomic<bool> done{false};
    std::thread worker([&] {
        ui.EditCopyright(song);
        done = true;
    });
    // The wait keeps this thread's events running, and the dialog needs them. A plain join here
    // would block the thread the dialog has to run on, while the worker waits for its answer.
    const bool answered = QTest::qWaitFor([&] { return done.load(); }, 20000);
    // Joined before the ASSERT, whose early return would destroy a joinable thread and so
    // terminate the program. After the join the song can be read without a race.
    worker.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(dialogThread, std::this_thread::get_id());
    EXPECT_EQ(song.title, "Batch");
    EXPECT_EQ(song.copyright, "ZEP User(ZEP User)");
}

} // namespace
} // namespace zep
