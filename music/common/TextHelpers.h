#pragma once

#include <string_view>

namespace zep {

// 1 when an instrument name is meant for port B of a two-port sound module.
int IsSc88bName(const char* text);

// 1 when the text contains any entry of a '*'-separated pattern list; a list without entries
// matches every non-empty text.
int MatchPatternList(std::string_view text, std::string_view patterns);

} // namespace zep
