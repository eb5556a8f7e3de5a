#pragma once

#include <string>

namespace zep {

// What the Convert driver's save dialog offers and how its choice becomes the output type; the one
// place that knows the output-type table on the panel's side.

// The save dialog's filter, one entry per row of the save-dialog type table.
std::string SaveDialogFilter();
// Sets the output type from the chosen 1-based filter entry: 1, or 0 after a message.
int SelectSaveDialogOutputType(int filterIndex);
// Converts the Standard MIDI File to the output type into the output file path: 1, or 0 after a
// message.
int ConvertSongFileFromPanel(const std::string& smfPath);

} // namespace zep
