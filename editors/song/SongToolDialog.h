#pragma once

#include "skin/SkinDialog.h"

#include <functional>
#include <string>
#include <vector>

namespace zep {

// One command button of a tool dialog: its placeholder, its caption (asked anew after every
// command) and what it does on release.
struct ToolButton {
    int placeholder = 0;
    std::function<std::string()> caption;
    std::function<void()> action;
};

// The small skinned dialogs of the song editor's tools: OK and up to four command buttons on the
// 346 x 144 background.
class SongToolDialog : public SkinDialog {
    Q_OBJECT
public:
    static constexpr int kMaxCommands = 4;

    SongToolDialog(int templateId, const char* title, std::vector<ToolButton> commands,
                   QWidget* parent = nullptr);

    // The command of a button (1 .. count), as its release does it.
    void Press(int button);
    std::string CaptionOf(int button) const { return buttons[button].caption; }

protected:
    void OnInitDialog() override;
    void OnLButtonUp(int x, int y) override;

private:
    void UpdateCaptions();

    const char* title_;
    std::vector<ToolButton> commands_;
};

} // namespace zep
