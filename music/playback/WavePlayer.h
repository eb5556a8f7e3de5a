#pragma once

#include "music/playback/WaveBufferPool.h"
#include "music/playback/WaveOut.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zep {

// Plays a WAVE file on the PCM output, once or in a loop: at most 24 buffers of 64 KB of its samples,
// read before the playback starts.
class WavePlayer {
public:
    WavePlayer();
    // Stops a playback still going.
    virtual ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // 1 when the file plays (or one still plays, which is left as it is), 0 when nothing could start.
    int Play(const std::string& path, int loop);
    // Fills a new pool from the open file; 0 when the device is not open or nothing was there to fill.
    int LoadBuffers();
    void Stop();
    bool IsPlaying() const { return out->IsOpen() == 1; }

    std::unique_ptr<WaveBufferPool> pool;
    std::unique_ptr<WaveOutThread> out;
    int32_t loop = 0;
};

} // namespace zep
