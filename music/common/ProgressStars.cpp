/*
 * Keeps a row of stars as two texts under one mutex: the running count and the copy handed to the
 * display. Each change is made under the lock, which is released before DrawDisplay, because a
 * redraw that reads ProgressStarText takes the same non-recursive mutex.
 */
#include "music/common/ProgressStars.h"

#include "music/common/ComposeDisplay.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace zep {

namespace {

constexpr size_t kMaxStars = 20;

std::mutex starMutex;
// The stars being counted, and those the display shows: a full row is still shown once before the
// count starts again.
std::string counted;
std::string shown;
std::atomic<unsigned> slowCalls{0};

// The caller must hold starMutex. The copy comes before the clearing, so at 21 stars the full row
// stays in shown while counted is already empty.
void ShowCounted() {
    shown = counted;
    if (counted.size() > kMaxStars)
        counted.clear();
}

void AddStar() {
    std::lock_guard lock(starMutex);
    counted += '*';
    ShowCounted();
}

} // namespace

void AdvanceProgressStars() {
    AddStar();
    CurrentComposeDisplay().DrawDisplay(false);
}

void AdvanceProgressStarsSlow() {
    if (slowCalls.fetch_add(1) % 3 == 0) {
        AddStar();
    } else {
        // No star is added, but after a full row this copies the emptied count and the row
        // disappears.
        std::lock_guard lock(starMutex);
        ShowCounted();
    }
    CurrentComposeDisplay().DrawDisplay(false);
}

int ProgressStarCallback() {
    AdvanceProgressStars();
    return 0;
}

int ProgressResetCallback() {
    {
        std::lock_guard lock(starMutex);
        counted = "*";
        shown = "*";
    }
    CurrentComposeDisplay().DrawDisplay(false);
    return 0;
}

void SetProgressStars(int count) {
    {
        std::lock_guard lock(starMutex);
        counted.assign(static_cast<size_t>(std::clamp(count, 0, static_cast<int>(kMaxStars))), '*');
        shown = counted;
    }
    CurrentComposeDisplay().DrawDisplay(false);
}

std::string ProgressStarText() {
    std::lock_guard lock(starMutex);
    return shown;
}

void ClearProgressStars() {
    std::lock_guard lock(starMutex);
    counted.clear();
    shown.clear();
}

} // namespace zep
