#pragma once

namespace zep {

// FluidSynth writes its notices to the terminal; the program has its own messages.
void SilenceFluidSynthLog();

} // namespace zep
