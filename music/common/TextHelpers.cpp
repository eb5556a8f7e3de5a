/*
 * Plain, case-sensitive substring tests on instrument names and pattern lists.
 */
#include "music/common/TextHelpers.h"

#include <cstring>
#include <initializer_list>

namespace zep {

int IsSc88bName(const char* text) {
    if (!text)
        return 0;
    for (const char* mark : {"SC88B", "88B", "SC-88 B", "SC-88B"}) {
        if (std::strstr(text, mark))
            return 1;
    }
    return 0;
}

int MatchPatternList(std::string_view text, std::string_view patterns) {
    if (text.empty())
        return 0;
    bool anyEntry = false;
    while (true) {
        size_t star = patterns.find('*');
        // The last entry has no star after it, and npos makes substr take the rest. "A**B" yields
        // "A", an empty entry and "B"; the empty one is skipped because it would be found in every
        // text.
        std::string_view entry = patterns.substr(0, star);
        if (!entry.empty()) {
            anyEntry = true;
            if (text.find(entry) != std::string_view::npos)
                return 1;
        }
        if (star == std::string_view::npos)
            break;
        patterns.remove_prefix(star + 1);
    }
    // A list without entries matches every text.
    return anyEntry ? 0 : 1;
}

} // namespace zep
