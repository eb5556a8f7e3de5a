/*
 * Registers a chord context and a knowledge-name callback; the context is static because its
 * address is handed over.
 */
#include "compose/run/ComposerHooks.h"

#include "compose/chords/KnowledgeNames.h"
#include "compose/chords/StyleChordContext.h"
#include "style/StyleTable.h"

namespace zep {

void InstallComposerHooks() {
    static StyleChordContext styleContext;
    SetDefaultChordContext(&styleContext);
    SetKnowledgeNameChoice(&SetKnowledgeNamesByKey);
}

} // namespace zep
