#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace zep {

// A program-wide place for one owned song, used by the interface thread and by playback threads.
// Taking empties it in one step, so of a stop and an end callback that race only one gets the song,
// and only that one lets it go.
template <class Song> class PreviewSlot {
public:
    std::shared_ptr<Song> Get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return song_;
    }
    // Puts the song in; the one it replaces goes once its last user lets it go, outside the lock.
    std::shared_ptr<Song> Exchange(std::shared_ptr<Song> song) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(song_, std::move(song));
    }
    void Set(std::shared_ptr<Song> song) { Exchange(std::move(song)); }
    // Empties the slot; the song goes once the last user lets it go.
    std::shared_ptr<Song> Take() { return Exchange(nullptr); }
    // Empties the slot only when it holds this song, in one step, so that a newer song put in
    // meanwhile stays. The song taken, or null.
    std::shared_ptr<Song> TakeIf(const Song* song) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!song || song_.get() != song)
            return nullptr;
        return std::move(song_);
    }
    bool IsSet() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return song_ != nullptr;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<Song> song_;
};

} // namespace zep
