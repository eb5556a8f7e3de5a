#pragma once

#include "music/common/ComposeDisplay.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zep {

// Longest display line and longest whole display text, in bytes.
inline constexpr size_t kDisplayLineBytes = 255;
inline constexpr size_t kDisplayTextBytes = 511;

// The three display lines of the main panel and the window title the composer asks for. Every
// thread may write them; only the panel's own thread paints. A writer on another thread updates
// the text and asks for a repaint, which the panel posts to its thread.
class PanelDisplay : public ComposeDisplay {
public:
    struct Lines {
        std::string caption, status, detail;
    };

    Lines Snapshot() const;
    // caption, status and detail joined by line feeds, at most kDisplayTextBytes.
    std::string Text() const;

    void SetCaption(std::string_view text);
    void SetStatus(std::string_view text);
    void SetDetail(std::string_view text);
    void ClearStatusAndDetail();

    // How to hide and show the panel, where a tray holds the program's icon; else the current mode's
    // prompt, as there is no icon to speak of.
    void SetTrayHintText(bool inTray);
    // The Convert-mode hint, by whether the selection converts the file format only.
    void SetConvertHint(bool formatOnly);
    // In the Standard MIDI File types: the name the next tune is written to.
    void ShowOutputFileName(int tuneNumber);

    // A title asked for from any thread, taken once by the panel's thread.
    std::optional<std::string> TakeTitle();

    // What asks the panel to repaint (it must not block) and what keeps the monitor awake. Set and
    // cleared by the panel; a cleared one makes the calls do nothing.
    void SetRepaintRequest(std::function<void()> request);
    void SetKeepAwake(std::function<void()> keepAwake);

    void ShowComposingTitle(std::string_view tuneDigits, std::string_view styleName) override;
    void ShowPlayingMessage(bool converted, std::string_view styleName) override;
    void ShowNotPlayedMessage(std::string_view styleName) override;
    void ShowStyleSavedMessage() override;
    void ShowSavedAsMessage(std::string_view fileName) override;
    void KeepDisplayAwake() override;
    void DrawDisplay(bool force) override;
    void ShowStatusNote(std::string_view text) override;
    void ShowDetailNote(std::string_view text) override;

private:
    void Set(std::string& line, std::string_view text);
    void SetAndRepaint(std::string& line, std::string_view text);
    void RequestRepaintLocked() const;

    mutable std::mutex mutex_;
    Lines lines_{"Compose Mode", "", ""};
    std::optional<std::string> title_;
    std::function<void()> repaint_;
    std::function<void()> keepAwake_;
};

// What the display asks the user to do in a mode: "Push Compose button to compose." and the like.
std::string_view ModePrompt(int mode);

// The text cut to at most the bytes, never inside a UTF-8 sequence.
std::string BoundedText(std::string_view text, size_t bytes);

} // namespace zep
