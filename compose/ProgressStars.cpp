#include "compose/ProgressStars.h"

#include <atomic>
#include <mutex>

namespace zep {

namespace {

constexpr size_t kMaxStars = 20;

std::mutex starMutex;
std::string stars;
std::atomic<void (*)()> starListener{nullptr};

} // namespace

void AdvanceProgressStars() {
    {
        std::lock_guard lock(starMutex);
        stars += '*';
        if (stars.size() > kMaxStars)
            stars.clear();
    }
    if (auto listener = starListener.load())
        listener();
}

std::string ProgressStarText() {
    std::lock_guard lock(starMutex);
    return stars;
}

void ClearProgressStars() {
    std::lock_guard lock(starMutex);
    stars.clear();
}

void SetProgressStarListener(void (*listener)()) {
    starListener.store(listener);
}

} // namespace zep
