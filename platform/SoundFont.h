#pragma once

#include <filesystem>
#include <string>

namespace zep {

inline constexpr char kDefaultSoundFont[] = "/usr/share/sounds/sf2/default-GM.sf2";
inline constexpr char kFallbackSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The General MIDI soundfont of the software synthesizer: the one set (when it is a file), else the
// system's default one, else TimGM6mb; empty when none is there.
std::filesystem::path FindSoundFont(const std::string& setting);

} // namespace zep
