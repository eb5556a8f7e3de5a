/*
 * Edits a ChannelRoleChoice through the controls of a skinned dialog. OnInitDialog copies the
 * choice's values into the controls, and OnOK copies them back before asking the choice to accept
 * them. A press on a listen button goes to the choice, which answers with the captions to show;
 * later caption changes come through the ListenButton hook and are queued to the interface thread.
 * The choice is held by reference, so it must outlive the dialog.
 */
#include "app/ChannelRoleDialog.h"

#include "music/playback/PartListen.h"
#include "platform/Platform.h"
#include "skin/SkinBitmaps.h"
#include "skin/WaitCursor.h"
#include "style/ChannelRoleChoice.h"
#include "style/StyleSourceLoading.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

namespace zep {

namespace {

constexpr int kTemplateId = 130;
constexpr int kWidth = 644;
constexpr int kHeight = 464;
constexpr int kPageBackground = 272;
constexpr int kStartEdit = 1034;
constexpr int kEndEdit = 1036;
constexpr int kPrompt = 1038;
constexpr int kOkPlaceholder = 2078;
constexpr int kBackground = 2066;
constexpr int kOpeningPauseMs = 1000;

// The ids are not contiguous, because the role boxes take 1002 to 1017: channel 0 has 1001,
// channel 1 has 1018 and channel 15 has 1032.
int ListenId(int channel) {
    return channel == 0 ? 1001 : 1017 + channel;
}

QSpinBox* SetUpSpin(QSpinBox* spin, int first, int last, int value) {
    // The range goes first because a spin box clamps its value to it: with the default upper limit
    // of 99, bar 120 would become 99.
    spin->setRange(first, last);
    spin->setValue(value);
    return spin;
}

} // namespace

ChannelRoleDialog::ChannelRoleDialog(ChannelRoleChoice& choice, QWidget* parent)
    : SkinDialog(kTemplateId, parent), choice_(choice) {
    for (int k = 0; k < 16; ++k)
        connect(ListenBox(k), &QPushButton::clicked, this, [this, k] { Listen(k); });
}

ChannelRoleDialog::~ChannelRoleDialog() {
    // Replaces the handler that OnInitDialog installed, so playback that ends later does not reach
    // for this dialog.
    ListenButton.Install({});
}

QComboBox* ChannelRoleDialog::RoleBox(int channel) const {
    return ControlAs<QComboBox>(1002 + channel);
}

QPushButton* ChannelRoleDialog::ListenBox(int channel) const {
    return ControlAs<QPushButton>(ListenId(channel));
}

QSpinBox* ChannelRoleDialog::StartBox() const {
    return ControlAs<QSpinBox>(kStartEdit);
}

QSpinBox* ChannelRoleDialog::EndBox() const {
    return ControlAs<QSpinBox>(kEndEdit);
}

void ChannelRoleDialog::OnInitDialog() {
    setWindowTitle(QStringLiteral("Chanel Roles"));
    ControlAs<QWidget>(kPrompt)->setProperty("text", QStringLiteral("Please, specify the role of chanel!"));
    CurrentPlatform().clock->SleepMs(kOpeningPauseMs);

    QPointer<ChannelRoleDialog> self(this);
    // The end of a playback comes from the player's thread.
    ListenButton.Install([self](const std::string& caption) {
        QString text = QString::fromStdString(caption);
        // Posted to qApp, which outlives the dialog. The guarded pointer is tested only when the
        // call runs on the interface thread, so a caption still queued when the dialog is
        // destroyed is dropped.
        QMetaObject::invokeMethod(
            qApp,
            [self, text] {
                if (self)
                    self->SetListenCaption(self->choice_.LastPressed(), text);
            },
            Qt::QueuedConnection);
    });

    for (int k = 0; k < 16; ++k) {
        QComboBox* box = RoleBox(k);
        for (const char* item : RoleItemTexts())
            box->addItem(QString::fromUtf8(item));
        // The choice stores positions in the role list, so the entries must be in the box before
        // one can be selected.
        box->setCurrentIndex(choice_.items[k]);
        box->setEnabled(choice_.enabled[k]);
        ListenBox(k)->setEnabled(choice_.enabled[k]);
    }
    SetUpSpin(StartBox(), choice_.firstBar, choice_.lastBar, choice_.startBar);
    SetUpSpin(EndBox(), choice_.firstBar, choice_.lastBar, choice_.endBar);

    InitSkin(this, 1);
    const int captions[] = {0};
    SetCaptionList(1, captions);
    SetBackground(SkinBitmap(kPageBackground), Control(kBackground), kWidth, kHeight);
    InitWideSkinButton(buttons[0], "OK", Control(kOkPlaceholder));
    MoveSkinButtons(1, buttons.data());
}

void ChannelRoleDialog::OnOK() {
    // The controls' values are written to the choice even when Accept then refuses and the dialog
    // stays open.
    for (int k = 0; k < 16; ++k)
        choice_.items[k] = RoleBox(k)->currentIndex();
    // Takes in text that is still being typed, which value() may not reflect yet.
    StartBox()->interpretText();
    EndBox()->interpretText();
    choice_.startBar = StartBox()->value();
    choice_.endBar = EndBox()->value();
    if (choice_.Accept() == 0)
        SkinDialog::OnOK();
}

void ChannelRoleDialog::Listen(int channel) {
    WaitCursor wait;
    // One press can change the captions of several channels, so each returned pair names its own.
    for (const auto& [k, caption] : choice_.PressListen(channel))
        SetListenCaption(k, QString::fromStdString(caption));
}

void ChannelRoleDialog::SetListenCaption(int channel, const QString& caption) {
    // Without the check, channel -1 would give id 1016, which is the role box of channel 14.
    if (channel >= 0 && channel < 16)
        ListenBox(channel)->setText(caption);
}

void InstallChannelRoleDialog() {
    InstallChannelRoleAsker([](const MidiF0Data&, ChannelRoleChoice& choice) {
        ChannelRoleDialog dialog(choice, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted ? 1 : 0;
    });
}

} // namespace zep
