#include "app/MelodyMailTextDialog.h"

#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"
#include "skin/SkinBitmaps.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <cstring>
#include <vector>

namespace zep {

namespace {

constexpr int kTextBox = 2082;
constexpr int kTextCopied = 1087;
constexpr const char* kTitleCaption = "メロディメールのテキスト";

// The box is too low for a whole number of lines: it is padded to hold as many as fit, so that no
// line shows cut.
void ShowWholeLines(QPlainTextEdit& box) {
    const QFont font = SkinFont();
    box.setFont(font);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box.document()->setDocumentMargin(0);
    const int frame = 1;
    const int inside = box.height() - 2 * frame;
    const int line = QFontMetrics(font).lineSpacing();
    const int spare = inside - std::max(1, inside / line) * line;
    box.setStyleSheet(box.styleSheet() + QStringLiteral("QPlainTextEdit { padding: %1px 5px %2px 5px; }")
                                             .arg(spare / 2)
                                             .arg(spare - spare / 2));
}

} // namespace

MelodyMailTextDialog::MelodyMailTextDialog(QWidget* parent) : SkinDialog(667, parent) {}

QPlainTextEdit* MelodyMailTextDialog::TextBox() const {
    return ControlAs<QPlainTextEdit>(kTextBox);
}

void MelodyMailTextDialog::OnInitDialog() {
    InitSkin(this, 2);
    const int captions[] = {0, 1};
    SetCaptionList(2, captions);
    SetBackground(SkinBitmap(394), Control(2066), 346, 144);
    InitOkSkinButton(buttons[0], "OK", Control(2067), 96);
    SkinButton& title = buttons[1];
    title.left = 22;
    title.right = 320;
    title.top = 45;
    title.bottom = 83;
    title.placeholder = Control(2068);
    title.normalBitmap = SkinBitmap(398);
    title.pressedBitmap = SkinBitmap(399);
    SetSkinCaption(title, kTitleCaption);
    MoveSkinButtons(2, buttons.data());
    pressedIndex = -1;

    QPlainTextEdit* box = TextBox();
    box->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    box->selectAll();
    box->setEnabled(false);
    ShowWholeLines(*box);
}

// Only OK shows itself pressed; the title area is hit but stays as it is.
void MelodyMailTextDialog::OnLButtonDown(int x, int y) {
    hitControl = HitTestSkinButtons(x, y, &pressedIndex, buttons.data(), buttonCount);
    if (pressedIndex != 0)
        return;
    DrawBitmapOnControl(buttons[0].pressedBitmap, hitControl);
    DrawCaptions();
}

void MelodyMailTextDialog::OnLButtonUp(int, int) {
    if (pressedIndex == 1) {
        OnPaint();
        return;
    }
    if (pressedIndex != 0)
        return;
    DrawBitmapOnControl(buttons[0].normalBitmap, hitControl);
    DrawCaptions();
    // The box's selection is the whole text; the text itself keeps its CR LF, which the box's lines
    // would not give back.
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    ShowNumberedError(kTextCopied);
    OnOK();
}

void ShowMelodyMailTextDialog(const std::string& path, QWidget* parent) {
    std::vector<uint8_t> bytes(kFileImageCapacity);
    int size = 0;
    if (ReadFileToBuffer(path, bytes, size) != 1)
        return;
    MelodyMailTextDialog dialog(parent);
    // The text ends at its first zero byte, as the file's reader leaves it.
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    dialog.text.assign(begin, strnlen(begin, static_cast<size_t>(size)));
    dialog.exec();
}

} // namespace zep
