/*
 * Start-up passes its arguments through SplitCommandLine into CommandLineArgs, and
 * SinglePathArgument takes from such a list the one path to convert, refusing an empty entry.
 */
#include "app/CommandLine.h"

#include "music/common/Messages.h"

#include <algorithm>

namespace zep {

namespace {
// How much of a refused argument its message shows.
constexpr size_t kShownBytes = 80;
} // namespace

std::vector<std::string> CommandLineArgs;

std::vector<std::string> SplitCommandLine(std::span<const std::string> arguments) {
    std::vector<std::string> kept;
    size_t count = std::min(arguments.size(), kMaxArguments);
    kept.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        const std::string& argument = arguments[k];
        if (argument.size() <= kMaxArgumentBytes) {
            kept.push_back(argument);
            continue;
        }
        ShowMessage("This argument is longer than " + std::to_string(kMaxArgumentBytes) +
                    " bytes and is not used:\n" + argument.substr(0, kShownBytes) + "...");
        // The empty entry still counts. With two arguments of which one is refused the size stays
        // 2, so SinglePathArgument does not mistake the other for a lone path.
        kept.emplace_back();
    }
    // Tested on the full list, since the loop stops at 256.
    if (arguments.size() > kMaxArguments)
        ShowMessage("Only the first " + std::to_string(kMaxArguments) + " arguments are used.");
    return kept;
}

std::optional<std::string> SinglePathArgument(std::span<const std::string> arguments) {
    if (arguments.size() != 1 || arguments.front().empty())
        return std::nullopt;
    return arguments.front();
}

} // namespace zep
