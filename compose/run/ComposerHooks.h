#pragma once

namespace zep {

// Hands the lower layers what they ask of the composer: the chord context that reads the current
// style, and the choice of knowledge files whenever a style becomes current. Called once at
// start-up, before anything is composed or a style is made current.
void InstallComposerHooks();

} // namespace zep
