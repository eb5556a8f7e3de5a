#pragma once

#include <filesystem>
#include <functional>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace zep {

// FluidSynth's settings and a synthesizer on them with the soundfont loaded, freed together.
class FluidSynthInstance {
public:
    FluidSynthInstance() = default;
    ~FluidSynthInstance();
    FluidSynthInstance(const FluidSynthInstance&) = delete;
    FluidSynthInstance& operator=(const FluidSynthInstance&) = delete;

    // The program's sample rate and gain, then what configure sets, then the synthesizer and the
    // soundfont. False when any of it fails.
    bool Open(const std::filesystem::path& soundFont,
              const std::function<void(fluid_settings_t*)>& configure = {});

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

} // namespace zep
