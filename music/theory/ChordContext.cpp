/*
 * Decides which context chord code reads: the installed one first, then the default, then a static
 * base with zero options and a fresh, merely tagged scale string.
 */
#include "music/theory/ChordContext.h"

#include <atomic>

namespace zep {

namespace {
ChordContext baseContext;
std::atomic<ChordContext*> defaultContext{nullptr};
std::atomic<ChordContext*> installed{nullptr};
} // namespace

int ChordContext::FixBass() const {
    return 0;
}

int ChordContext::AdjustToScale() const {
    return 0;
}

int ChordContext::HarmonyMainPattern() const {
    return 0;
}

void ChordContext::GetScaleString(const ChordCode& code, ScaleString& out) {
    out = ScaleString{};
    out.SetTag(code);
}

ChordContext& ActiveChordContext() {
    if (ChordContext* context = installed.load())
        return *context;
    ChordContext* fallback = defaultContext.load();
    return fallback ? *fallback : baseContext;
}

void SetDefaultChordContext(ChordContext* context) {
    defaultContext.store(context);
}

// Holds a plain pointer, so the context must outlive this object, and nested scopes must end in
// reverse order to restore correctly.
ScopedChordContext::ScopedChordContext(ChordContext& context) : previous_(installed.exchange(&context)) {}

ScopedChordContext::~ScopedChordContext() {
    installed.store(previous_);
}

} // namespace zep
