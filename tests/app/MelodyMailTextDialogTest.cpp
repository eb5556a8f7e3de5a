/*
 * Runs the melody mail text dialog on a file written into the test folder and works it from a
 * callback that fires while the dialog is open. The first test follows the text from file to box
 * to clipboard and checks which clicks close the dialog; the second checks that an unreadable file
 * yields a message and no dialog. Each keeps an opened flag, because the checks inside a callback
 * that never fires would pass unnoticed.
 */
#include "app/MelodyMailTextDialog.h"

#include "skin/SkinBitmaps.h"
#include "skin/SkinControl.h"
#include "tests/app/SettingsFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <string>

namespace zep {
namespace {

constexpr QPoint kOk{322, 117};
constexpr QPoint kTitleArea{171, 64};

// Gives the bitmap a button displays at this moment, to be compared by address with its normal or
// pressed one; null when the placeholder is no SkinControl.
const QPixmap* Shown(const SkinDialog& dialog, int index) {
    const auto* control = qobject_cast<const SkinControl*>(dialog.Button(index).placeholder);
    return control ? control->Shown() : nullptr;
}

class MelodyMailTextDialogTest : public test::SettingsFixture {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    // Written as raw bytes so that the carriage return in the text reaches the dialog unchanged.
    std::string TextFile(const std::string& text) const {
        const auto path = platform.folder / "mail.txt";
        test::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return path.string();
    }
};

TEST_F(MelodyMailTextDialogTest, OkCopiesTheWholeTextWithItsLineBreakAndSaysSo) {
    const std::string text = "--B:M\r\nTUZpAAAA";
    QGuiApplication::clipboard()->clear();
    bool opened = false;
    test::WhenModalOpens([&](QWidget& window) {
        opened = true;
        auto& dialog = dynamic_cast<MelodyMailTextDialog&>(window);
        EXPECT_EQ(dialog.size(), QSize(346, 144));
        EXPECT_EQ(std::string(dialog.Button(1).caption), "メロディメールのテキスト");
        QPlainTextEdit* box = dialog.TextBox();
        // The box holds the line break as one character, 14 in all against 15 bytes in the file,
        // so the clipboard check below fails if the copy is taken from the box.
        EXPECT_EQ(box->toPlainText(), "--B:M\nTUZpAAAA");
        EXPECT_EQ(box->textCursor().selectionStart(), 0);
        EXPECT_EQ(box->textCursor().selectionEnd(), box->toPlainText().size());
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->geometry(), QRect(40, 86, 250, 50));
        // The title area is hit but neither shows pressed nor closes the dialog.
        test::PressAt(dialog, kTitleArea);
        EXPECT_EQ(Shown(dialog, 1), dialog.Button(1).normalBitmap);
        test::ReleaseAt(dialog, kTitleArea);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(platform.messages.Shown().empty());
        test::PressAt(dialog, kOk);
        EXPECT_EQ(Shown(dialog, 0), dialog.Button(0).pressedBitmap);
        test::ReleaseAt(dialog, kOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    ShowMelodyMailTextDialog(TextFile(text), nullptr);
    EXPECT_TRUE(opened);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
    // No message was up before OK was pressed, so this single code comes from the OK key.
    EXPECT_EQ(Codes(), std::vector<int>{1087});
}

TEST_F(MelodyMailTextDialogTest, ATextFileThatCannotBeReadShowsNoDialog) {
    bool opened = false;
    QPointer<QTimer> watch = test::WhenModalOpens([&](QWidget& window) {
        opened = true;
        // Should a dialog open after all, closing it lets the call return and the test fail on the
        // flag instead of waiting.
        static_cast<QDialog&>(window).done(QDialog::Rejected);
    });
    ShowMelodyMailTextDialog((platform.folder / "gone.txt").string(), nullptr);
    // Runs the event loop a little longer so that a dialog opened late would still be caught. The
    // watch is a QPointer, which turns null if the timer has been deleted by then.
    QTest::qWait(50);
    if (watch)
        watch->stop();
    EXPECT_FALSE(opened);
    // The reader's own boxes say which file.
    const auto texts = platform.messages.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("gone.txt"), std::string::npos);
}

} // namespace
} // namespace zep
