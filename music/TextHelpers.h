#pragma once

#include <string_view>

namespace zep {

// 1 when an instrument name is meant for port B of a two-port sound module.
int IsSc88bName(const char* text);

// 1 when the text contains the pattern's text before its first '*'. An empty text never matches;
// an empty pattern matches any other text.
int MatchPatternList(std::string_view text, std::string_view pattern);

} // namespace zep
