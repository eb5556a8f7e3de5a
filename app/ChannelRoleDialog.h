#pragma once

#include "skin/SkinDialog.h"

class QComboBox;
class QPushButton;
class QSpinBox;

namespace zep {

class ChannelRoleChoice;

// The Channel Role dialog: the role of each of the 16 channels of a source tune, a listen button
// per channel and the range of bars to use. The choice holds the logic; OK closes only when the
// choice accepts.
class ChannelRoleDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit ChannelRoleDialog(ChannelRoleChoice& choice, QWidget* parent = nullptr);
    ~ChannelRoleDialog() override;

    QComboBox* RoleBox(int channel) const;
    QPushButton* ListenBox(int channel) const;
    QSpinBox* StartBox() const;
    QSpinBox* EndBox() const;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void Listen(int channel);
    void SetListenCaption(int channel, const QString& caption);

    ChannelRoleChoice& choice_;
};

// Makes the dialog the one the core shows when a source tune is loaded (on the interface thread).
void InstallChannelRoleDialog();

} // namespace zep
