#pragma once

#include "skin/SkinDialog.h"

#include <span>

namespace zep {

// A page of check boxes, one per code, checked for the codes the mixer shows now; OK takes the
// checked ones, or refuses and stays open when more are checked than the mixer can show.
class MixerChoiceDialog : public SkinDialog {
    Q_OBJECT
public:
    using Take = bool (*)(std::span<const bool> checked);
    MixerChoiceDialog(int templateId, std::span<const int> boxes, std::span<const int> shown, Take take,
                      QWidget* parent);
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    std::span<const int> boxes_;
    std::span<const int> shown_;
    Take take_;
};

// The parts the mixer shows as columns.
class DisplayTrackDialog : public MixerChoiceDialog {
    Q_OBJECT
public:
    explicit DisplayTrackDialog(QWidget* parent = nullptr);
};

// The items the mixer shows as rows.
class DisplayItemDialog : public MixerChoiceDialog {
    Q_OBJECT
public:
    explicit DisplayItemDialog(QWidget* parent = nullptr);
};

} // namespace zep
