#include "music/playback/WavePlayer.h"

namespace zep {

WavePlayer::WavePlayer()
    : pool(std::make_unique<WaveBufferPool>(kWaveBufferCount)), out(std::make_unique<WaveOutThread>()) {}

WavePlayer::~WavePlayer() {
    if (out->IsOpen())
        out->Stop(*pool);
    // The output thread goes before the buffers it may still point at.
    out.reset();
}

int WavePlayer::Play(const std::string& path, int loopFlag) {
    loop = loopFlag;
    if (out->IsOpen())
        return 1;
    out->OpenFileAndDevice(path);
    if (LoadBuffers() == 0)
        return 0;
    out->QueueAll();
    return 1;
}

int WavePlayer::LoadBuffers() {
    if (!out->IsOpen())
        return 0;
    pool = std::make_unique<WaveBufferPool>(kWaveBufferCount);
    out->AttachBuffers(kWaveBufferCount, *pool);
    pool->count = out->FillAll(loop);
    // Only the filled buffers are queued, so that the end comes after the last of them.
    out->state.headersQueued = pool->count;
    if (pool->count == 0) {
        out->Stop(*pool);
        return 0;
    }
    return 1;
}

void WavePlayer::Stop() {
    out->Stop(*pool);
}

} // namespace zep
