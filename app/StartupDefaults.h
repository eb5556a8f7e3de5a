#pragma once

namespace zep {

// The run-wide state composing starts from, set once the settings are read: the generator seeded
// from the clock, the first output name, the style table, the user drum patterns all rests, and the
// MIDI type of composed tunes taken from the settings.
void InitStartupDefaults();

} // namespace zep
