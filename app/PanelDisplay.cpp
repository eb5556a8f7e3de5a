/*
 * Keeps the panel's three text lines, a pending window title and two callbacks behind one mutex,
 * so that a composing thread can write while the panel reads copies. Writers cut their text with
 * BoundedText, then either leave it for a later repaint or ask for one at once. The mutex is not
 * recursive: a method that holds it must not call Set, DrawDisplay or another method that locks.
 */
#include "app/PanelDisplay.h"

#include "compose/run/BatchComposer.h"
#include "compose/shared/ComposeWorkspace.h"
#include "convert/OutputType.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"

#include <cstdio>

namespace zep {

namespace {

// A number outside 0 to 99 becomes "00", so the result has two characters: 7 gives "07", 120 gives
// "00".
std::string TwoDigits(int number) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", number >= 0 && number <= 99 ? number : 0);
    return digits;
}

} // namespace

std::string_view ModePrompt(int mode) {
    switch (mode) {
    case kModeEdit:
        return "Push edit button to edit saved tune.";
    case kModeConvert:
        return "Push Convert button to convert tune.";
    default:
        return "Push Compose button to compose.";
    }
}

std::string BoundedText(std::string_view text, size_t bytes) {
    if (text.size() <= bytes)
        return std::string(text);
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back to a lead
    // byte. For the bytes 61 C3 A9 and a limit of 2, text[2] is A9, the cut drops to 1 and only 61
    // is kept.
    size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut));
}

PanelDisplay::Lines PanelDisplay::Snapshot() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::string PanelDisplay::Text() const {
    // Joins a copy, outside the lock. A full caption and status take 255 + 1 + 255 = 511 bytes,
    // which leaves no room for the detail line.
    Lines lines = Snapshot();
    return BoundedText(lines.caption + "\n" + lines.status + "\n" + lines.detail, kDisplayTextBytes);
}

void PanelDisplay::Set(std::string& line, std::string_view text) {
    std::lock_guard lock(mutex_);
    line = BoundedText(text, kDisplayLineBytes);
}

void PanelDisplay::SetCaption(std::string_view text) {
    Set(lines_.caption, text);
}
void PanelDisplay::SetStatus(std::string_view text) {
    Set(lines_.status, text);
}
void PanelDisplay::SetDetail(std::string_view text) {
    Set(lines_.detail, text);
}

void PanelDisplay::ShowStatusNote(std::string_view text) {
    SetAndRepaint(lines_.status, text);
}

void PanelDisplay::ShowDetailNote(std::string_view text) {
    SetAndRepaint(lines_.detail, text);
}

void PanelDisplay::SetAndRepaint(std::string& line, std::string_view text) {
    std::lock_guard lock(mutex_);
    line = BoundedText(text, kDisplayLineBytes);
    RequestRepaintLocked();
}

void PanelDisplay::ClearStatusAndDetail() {
    std::lock_guard lock(mutex_);
    lines_.status.clear();
    lines_.detail.clear();
}

void PanelDisplay::SetTrayHintText(bool inTray) {
    // Both lines change under one lock, so a snapshot cannot pair a new status with an old detail.
    std::lock_guard lock(mutex_);
    lines_.status = inTray ? "Click the icon on task bar" : std::string(ModePrompt(AppMode.load()));
    lines_.detail = inTray ? "to hide/show the window." : "";
}

void PanelDisplay::SetConvertHint(bool formatOnly) {
    SetDetail(formatOnly ? "Converts file format." : "Converts music style.");
}

void PanelDisplay::ShowOutputFileName(int tuneNumber) {
    // For other output types the detail line stays as it was, but the repaint is still asked for.
    if (IsSmfOutputType(OutputType.load()))
        SetDetail("Output file is " + Workspace.OutputNameOfTune(tuneNumber));
    DrawDisplay(false);
}

std::optional<std::string> PanelDisplay::TakeTitle() {
    std::lock_guard lock(mutex_);
    std::optional<std::string> title = std::move(title_);
    // A moved-from optional still counts as holding a value; without the reset the next call would
    // return a title again.
    title_.reset();
    return title;
}

void PanelDisplay::SetRepaintRequest(std::function<void()> request) {
    std::lock_guard lock(mutex_);
    repaint_ = std::move(request);
}

void PanelDisplay::SetKeepAwake(std::function<void()> keepAwake) {
    std::lock_guard lock(mutex_);
    keepAwake_ = std::move(keepAwake);
}

// Runs the callback with mutex_ held by the caller, so the callback must not read or write this
// display itself, or it would deadlock.
void PanelDisplay::RequestRepaintLocked() const {
    if (repaint_)
        repaint_();
}

void PanelDisplay::ShowComposingTitle(std::string_view tuneDigits, std::string_view styleName) {
    std::lock_guard lock(mutex_);
    const std::string name(styleName);
    // Waits for TakeTitle; a newer title replaces one not yet taken.
    title_ = BoundedText("[" + std::string(tuneDigits) + "] " + name, kDisplayLineBytes);
    lines_.status = BoundedText("Now composing " + name, kDisplayLineBytes);
    RequestRepaintLocked();
}

void PanelDisplay::ShowPlayingMessage(bool converted, std::string_view styleName) {
    // The stars are emptied by the composer; the next repaint shows it.
    Set(lines_.status, (converted ? "Converted to " : "Now playing ") + std::string(styleName));
}

void PanelDisplay::ShowNotPlayedMessage(std::string_view styleName) {
    Set(lines_.status, "Saved, not played " + std::string(styleName));
}

void PanelDisplay::ShowStyleSavedMessage() {
    // Only the random-style code knows whether it wrote a style file; it says so with the number.
    const int saved = RandomStyleSavedNumber.load();
    // With the setting off or a negative number the line is emptied, so no earlier file name stays
    // on it. Number 7 gives "style07.dat".
    if (LoadSetting(AppSettings.SaveRandomStyle) == 1 && saved >= 0)
        Set(lines_.detail, "The style is saved as style" + TwoDigits(saved) + ".dat");
    else
        Set(lines_.detail, "");
    DrawDisplay(false);
}

void PanelDisplay::ShowSavedAsMessage(std::string_view fileName) {
    Set(lines_.detail, "The file is saved as " + std::string(fileName));
    DrawDisplay(false);
}

void PanelDisplay::KeepDisplayAwake() {
    std::function<void()> keepAwake;
    {
        // Copied under the lock but called outside it, so a slow callback holds up no writer.
        std::lock_guard lock(mutex_);
        keepAwake = keepAwake_;
    }
    if (keepAwake)
        keepAwake();
}

// The argument is ignored: every call asks for a repaint.
void PanelDisplay::DrawDisplay(bool) {
    std::lock_guard lock(mutex_);
    RequestRepaintLocked();
}

} // namespace zep
