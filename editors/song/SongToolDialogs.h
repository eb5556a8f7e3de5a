#pragma once

#include "editors/song/SongToolDialog.h"

#include <memory>

namespace zep {

class SongSpanCommands;

// The selection a tool dialog works on; some commands clear it (-1, -1).
struct BeatSelection {
    int first = -1;
    int last = -1;
};

std::unique_ptr<SongToolDialog> MakeAdjustmentDialog(SongSpanCommands& commands, BeatSelection& selection);
std::unique_ptr<SongToolDialog> MakeEditChordDialog(SongSpanCommands& commands, BeatSelection& selection);
std::unique_ptr<SongToolDialog> MakeCopyPasteDialog(SongSpanCommands& commands, BeatSelection& selection);
// Copy Paste and Octave open the next dialogs through `open`, which runs one to its end.
std::unique_ptr<SongToolDialog> MakeEditMelodyDialog(SongSpanCommands& commands, BeatSelection& selection,
                                                     std::function<void(SongToolDialog&)> open);
std::unique_ptr<SongToolDialog> MakeRichnessDialog(SongSpanCommands& commands);

} // namespace zep
