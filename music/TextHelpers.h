#pragma once

namespace zep {

// 1 when an instrument name is meant for port B of a two-port sound module.
int IsSc88bName(const char* text);

} // namespace zep
