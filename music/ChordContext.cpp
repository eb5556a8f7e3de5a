/*
 * Hands out the installed chord context, or a default one when none is installed; the answers
 * defined here are read from CurrentStyle at each call.
 */
#include "music/ChordContext.h"

#include "compose/ScaleWeights.h"
#include "style/StyleTable.h"

#include <atomic>

namespace zep {

namespace {
ChordContext defaultContext;
std::atomic<ChordContext*> installed{nullptr};
} // namespace

int ChordContext::FixBass() const {
    return CurrentStyle.fixBass;
}

int ChordContext::AdjustToScale() const {
    return CurrentStyle.adjustToScale;
}

int ChordContext::HarmonyMainPattern() const {
    return CurrentStyle.harmonyMainPattern;
}

void ChordContext::GetScaleString(const ChordCode& code, ScaleString& out) {
    zep::GetScaleString(code, out);
}

ChordContext& ActiveChordContext() {
    ChordContext* context = installed.load();
    return context ? *context : defaultContext;
}

// Scopes nest by remembering the previous pointer, so they must end in reverse order, and the
// context must outlive its scope.
ScopedChordContext::ScopedChordContext(ChordContext& context) : previous_(installed.exchange(&context)) {}

ScopedChordContext::~ScopedChordContext() {
    installed.store(previous_);
}

} // namespace zep
