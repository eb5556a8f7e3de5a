/*
 * Takes the first candidate that is a regular file, without looking at its content.
 */
#include "platform/SoundFont.h"

#include <system_error>

namespace zep {

std::filesystem::path FindSoundFont(const std::string& setting) {
    for (const std::filesystem::path& candidate :
         {std::filesystem::path(setting), std::filesystem::path(kDefaultSoundFont),
          std::filesystem::path(kFallbackSoundFont)}) {
        // With an error code, a path that can't be examined is passed over instead of throwing.
        std::error_code error;
        if (!candidate.empty() && std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return {};
}

} // namespace zep
