/*
 * Keeps the text of stars behind one mutex, so the composing thread can add to it while the panel
 * takes a copy. The slow variant counts its calls separately, and clearing the text does not
 * restart that count.
 */
#include "compose/ProgressStars.h"

#include "compose/ComposeDisplay.h"

#include <atomic>
#include <mutex>

namespace zep {

namespace {

constexpr size_t kMaxStars = 20;

std::mutex starMutex;
std::string stars;
std::atomic<unsigned> slowCalls{0};

void AddStar() {
    std::lock_guard lock(starMutex);
    stars += '*';
    if (stars.size() > kMaxStars)
        stars.clear();
}

} // namespace

void AdvanceProgressStars() {
    AddStar();
    // The mutex is free again here, so a redraw that reads the text at once does not deadlock.
    CurrentComposeDisplay().DrawDisplay(false);
}

void AdvanceProgressStarsSlow() {
    if (slowCalls.fetch_add(1) % 3 == 0)
        AddStar();
    CurrentComposeDisplay().DrawDisplay(false);
}

std::string ProgressStarText() {
    std::lock_guard lock(starMutex);
    return stars;
}

void ClearProgressStars() {
    std::lock_guard lock(starMutex);
    stars.clear();
}

} // namespace zep
