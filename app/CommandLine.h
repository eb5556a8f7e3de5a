#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zep {

inline constexpr size_t kMaxArguments = 256;
inline constexpr size_t kMaxArgumentBytes = 259;

// The program's arguments, as start-up took them; the panel converts a single path at start.
extern std::vector<std::string> CommandLineArgs;

// The arguments as the program keeps them: the first 256, each of at most 259 bytes. An argument
// that is longer is refused with a message and kept as an empty one, so that the others keep their
// places and no cut path is ever used; arguments beyond the 256th are dropped with a message.
std::vector<std::string> SplitCommandLine(std::span<const std::string> arguments);

// The path to convert at start: only when exactly one argument was given and it is not empty.
std::optional<std::string> SinglePathArgument(std::span<const std::string> arguments);

} // namespace zep
