#pragma once

#include "music/theory/ChordCode.h"
#include "music/theory/ScaleString.h"

namespace zep {

// What a chord reads of the composer: three options of the current style and the scale lookup.
// The composer installs the context that reads the current style and its knowledge files; this
// base, in place until then, has the options off and weighs no note.
class ChordContext {
public:
    virtual ~ChordContext() = default;
    // The style's Fix Bass option (10 is on).
    virtual int FixBass() const;
    // The style's Adjust To Scale option (1 is on).
    virtual int AdjustToScale() const;
    // The pattern type of Harmony(Main).
    virtual int HarmonyMainPattern() const;
    // The note weights of the chord under the style's scale, written into out.
    virtual void GetScaleString(const ChordCode& code, ScaleString& out);
};

// The context installed by ScopedChordContext, or the default one.
ChordContext& ActiveChordContext();
// Makes the context the default one (null puts the base back); the composer calls it at start-up.
void SetDefaultChordContext(ChordContext* context);

// Installs a context for the lifetime of the object, restoring the previous one after.
class ScopedChordContext {
public:
    explicit ScopedChordContext(ChordContext& context);
    ~ScopedChordContext();
    ScopedChordContext(const ScopedChordContext&) = delete;
    ScopedChordContext& operator=(const ScopedChordContext&) = delete;

private:
    ChordContext* previous_;
};

} // namespace zep
