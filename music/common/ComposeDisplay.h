#pragma once

#include <string_view>

namespace zep {

// What the composer tells the main panel's display while it works. The panel fills in the texts and
// redraws; the composer calls from its own thread, so an implementation copies the texts (they live
// only for the call) and posts to the panel's thread. The base shows nothing, for runs without a
// panel.
class ComposeDisplay {
public:
    virtual ~ComposeDisplay() = default;

    // A tune is begun: the two digits of its number and the name of the style it is made from.
    virtual void ShowComposingTitle(std::string_view tuneDigits, std::string_view styleName);
    // A tune was written: played next (Compose mode) or converted (Convert mode).
    virtual void ShowPlayingMessage(bool converted, std::string_view styleName);
    // A tune was written, but its output did not open to play it.
    virtual void ShowNotPlayedMessage(std::string_view styleName);
    // The random style of the tune may have been saved as a style file.
    virtual void ShowStyleSavedMessage();
    // The name of the file the tune was saved as, without its folder.
    virtual void ShowSavedAsMessage(std::string_view fileName);
    virtual void KeepDisplayAwake();
    virtual void DrawDisplay(bool force);
    // A line for the panel's status line, such as why the timer did not start a run.
    virtual void ShowStatusNote(std::string_view text);
    // A line for the panel's detail line, such as why a preview plays nothing.
    virtual void ShowDetailNote(std::string_view text);
};

// The display the composer reports to; the silent base until one is installed. Null puts the
// silent base back. The panel installs its own before a batch run and keeps it until the run ends.
ComposeDisplay& CurrentComposeDisplay();
void SetComposeDisplay(ComposeDisplay* display);

} // namespace zep
