/*
 * Builds a FluidSynth synthesizer on its own settings: defaults first, then the caller's
 * configure, which may override them, then the synthesizer and its soundfont. An Open that stops
 * halfway leaves what it made to the destructor.
 */
#include "platform/FluidSynthInstance.h"

#include "platform/FluidSynthLog.h"
#include "platform/FluidSynthMidiOut.h"

#include <fluidsynth.h>

namespace zep {

FluidSynthInstance::~FluidSynthInstance() {
    // The synthesizer goes before the settings because it still refers to them.
    if (synth)
        delete_fluid_synth(synth);
    if (settings)
        delete_fluid_settings(settings);
}

bool FluidSynthInstance::Open(const std::filesystem::path& soundFont,
                              const std::function<void(fluid_settings_t*)>& configure) {
    SilenceFluidSynthLog();
    settings = new_fluid_settings();
    if (!settings)
        return false;
    fluid_settings_setnum(settings, "synth.sample-rate", kSoftSynthSampleRate);
    fluid_settings_setnum(settings, "synth.gain", kSoftSynthGain);
    if (configure)
        configure(settings);
    synth = new_fluid_synth(settings);
    return synth && fluid_synth_sfload(synth, soundFont.string().c_str(), 1) != FLUID_FAILED;
}

} // namespace zep
