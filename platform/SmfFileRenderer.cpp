/*
 * Plays a MIDI file through a synthesizer of its own and hands the sound to the caller block by
 * block. The input checks come first, then the synthesizer, then the player that feeds it. Two
 * loops share one block routine: the first runs while the player has events left, the second lets
 * the voices fade. One limiter serves both, so the tail passes through the same limiter state as
 * the song.
 */
#include "platform/SmfFileRenderer.h"

#include "platform/FluidSynthInstance.h"
#include "platform/FluidSynthMidiOut.h"
#include "platform/PeakLimiter.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace zep {

namespace {

constexpr int kBlockFrames = 1024;

struct PlayerDeleter {
    void operator()(fluid_player_t* player) const { delete_fluid_player(player); }
};

} // namespace

SmfRenderResult RenderSmfFile(const SmfRenderRequest& request) {
    if (request.soundFont.empty())
        return SmfRenderResult::NoSoundFont;
    if (!fluid_is_midifile(request.smfPath.c_str()))
        return SmfRenderResult::NotMidi;
    FluidSynthInstance fluid;
    const bool opened = fluid.Open(request.soundFont, [&request](fluid_settings_t* settings) {
        fluid_settings_setstr(settings, "synth.midi-bank-select", request.bankSelectMode.c_str());
        // The player's clock is the samples made, not the wall clock: as fast as the machine goes.
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        fluid_settings_setint(settings, "synth.lock-memory", 0);
    });
    // A synthesizer that exists after a failed opening puts the failure down to the soundfont.
    if (!opened)
        return fluid.synth ? SmfRenderResult::NoSoundFont : SmfRenderResult::Failed;
    // Declared after `fluid`, so it is destroyed before the synthesizer it drives.
    std::unique_ptr<fluid_player_t, PlayerDeleter> player(new_fluid_player(fluid.synth));
    if (!player || fluid_player_add(player.get(), request.smfPath.c_str()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK)
        return SmfRenderResult::Failed;

    PeakLimiter limiter(kSoftSynthLimiterCeiling, kSoftSynthLimiterReleaseSeconds, kSoftSynthSampleRate);
    std::vector<float> left(kBlockFrames), right(kBlockFrames);
    std::vector<int16_t> block(2 * kBlockFrames);
    auto renderBlock = [&]() {
        if (fluid_synth_write_float(fluid.synth, kBlockFrames, left.data(), 0, 1, right.data(), 0, 1) !=
            FLUID_OK)
            return false;
        limiter.Process(left.data(), right.data(), kBlockFrames);
        // Interleaves the channels: frame 0 fills block[0] and block[1], frame 1023 fills
        // block[2046] and block[2047].
        for (size_t i = 0; i < static_cast<size_t>(kBlockFrames); ++i) {
            block[2 * i] = SoftSynthSampleToInt16(left[i]);
            block[2 * i + 1] = SoftSynthSampleToInt16(right[i]);
        }
        // The span views `block`, which the next call overwrites, so a receiver must copy what it
        // keeps. Without a receiver the rendering goes on.
        return !request.samples || request.samples(block);
    };

    int blocks = 0;
    // The player moves on only as renderBlock makes samples.
    while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING) {
        if (!renderBlock())
            return SmfRenderResult::Failed;
        // About ten times a second of sound.
        if (request.progress && ++blocks % 4 == 0)
            request.progress(fluid_player_get_current_tick(player.get()),
                             fluid_player_get_total_ticks(player.get()));
    }
    if (request.progress)
        request.progress(fluid_player_get_total_ticks(player.get()),
                         fluid_player_get_total_ticks(player.get()));
    // Rounded down to whole blocks, so the tail never exceeds the limit: 3.0 seconds at 44100
    // frames a second would give 129 blocks.
    const int tailBlocks = static_cast<int>(request.maxTailSeconds * kSoftSynthSampleRate / kBlockFrames);
    for (int i = 0; i < tailBlocks && fluid_synth_get_active_voice_count(fluid.synth) > 0; ++i)
        if (!renderBlock())
            return SmfRenderResult::Failed;
    return SmfRenderResult::Rendered;
}

} // namespace zep
