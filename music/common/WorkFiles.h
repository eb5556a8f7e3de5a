#pragma once

#include <array>
#include <string_view>

namespace zep {

// The files a Compose or Convert run writes into the work folder, under these names only.
inline constexpr char kTemporaryTuneFile[] = "temp.mid";
inline constexpr char kPitchBendFile[] = "pitch.mid";
inline constexpr char kSixteenChannelFile[] = "16ch.mid";
inline constexpr std::array<std::string_view, 3> kRunWorkFiles = {kTemporaryTuneFile, kPitchBendFile,
                                                                  kSixteenChannelFile};

} // namespace zep
