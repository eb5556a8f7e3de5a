/*
 * Both tests are case-sensitive substring searches, one for fixed marks and one for a pattern cut
 * at its first '*'.
 */
#include "music/TextHelpers.h"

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

int MatchPatternList(std::string_view text, std::string_view pattern) {
    if (text.empty())
        return 0;
    // Without a '*', find gives npos and substr keeps the whole pattern.
    std::string_view inForce = pattern.substr(0, pattern.find('*'));
    return text.find(inForce) != std::string_view::npos ? 1 : 0;
}

} // namespace zep
