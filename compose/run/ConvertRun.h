#pragma once

#include "compose/run/BatchComposer.h"

#include <filesystem>

namespace zep {

// Makes the current style compose a Convert-mode tune: its chords from the custom chord list,
// without key changes, from a source slot drawn at random. A style with a second voice keeps it:
// the voice is fitted to the source melody's contour. 0 when no slot holds
// a source or the source could not be read again.
int PrepareConvertTune();

// One Convert-mode tune on the calling thread: the file (asked for when the path is empty) is
// loaded as the source, its channel roles confirmed, and the selected style composes it anew into
// the output file path; a stop left from before is taken back first. 1 when the tune was written;
// 0 outside Convert mode, when the source was refused or cancelled, or when composing failed.
int RunComposerOnce(const std::filesystem::path& path, const BatchRunOptions& options = {});

} // namespace zep
