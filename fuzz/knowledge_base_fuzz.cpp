// Knowledge files as the knowledge-base editor reads them: whatever either reader takes is written
// back and read again to the same entries, with nothing left out the second time.
#include "compose/chords/KnowledgeBaseCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <class Read, class Write>
void RoundTrip(const Read& read, Write write, Read (*parse)(std::string_view)) {
    if (!read.accepted)
        return;
    const Read again = parse(write(read.entries));
    if (!again.accepted || again.skipped != 0 || again.entries != read.entries)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const zep::TransitionRead transitions = zep::ParseTransitions(text);
    const zep::CadenceRead cadences = zep::ParseCadences(text);
    // No text is of both kinds.
    if (transitions.accepted && cadences.accepted)
        std::abort();
    RoundTrip(transitions, zep::TransitionFileText, zep::ParseTransitions);
    RoundTrip(cadences, zep::CadenceFileText, zep::ParseCadences);
    if (transitions.accepted &&
        zep::TransitionFileText(transitions.entries).size() != 14 * transitions.entries.size())
        std::abort();
    return 0;
}
