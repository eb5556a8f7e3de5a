#pragma once

namespace zep {

// ALSA's library prints its own errors on stderr (every open on a machine without sound prints a
// page); the program reports failures itself, so they are silenced once per run.
void SilenceAlsaLibraryErrors();

} // namespace zep
