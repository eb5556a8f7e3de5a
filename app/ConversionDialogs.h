#pragma once

namespace zep {

// Makes the program's dialogs the ones conversions ask, from whatever thread they run on; the
// dialogs themselves always open on the interface thread.
void InstallConversionDialogs();
void RemoveConversionDialogs();

} // namespace zep
