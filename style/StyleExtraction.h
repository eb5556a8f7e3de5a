#pragma once

#include "style/StyleData.h"
#include "style/StyleExtractionSource.h"

#include <filesystem>

namespace zep {

// Fills the style from a source: part programs and mixers, tempo, key mode, scale, triplet feel,
// chord style, melody parameters, and a custom grid that copies one bar of the harmony, bass and
// drum channels, with the patterns switched to their custom-grid kinds. Fields the source says
// nothing about keep their values. A source without track or analysis changes nothing. Sets
// GridMode to the last grid part filled.
void ExtractStyle(const StyleExtractionSource& source, StyleData& style);

class MidiF0Data;

// Decides the channel roles of a song merged into one notes track, recognises its chords and
// extracts the style from it. A song without usable division or without notes but drums says so
// and leaves the style alone.
void ExtractStyleFromSong(const MidiF0Data& song, StyleData& style);

// Reads a Standard MIDI File, decides its channel roles, recognises its chords and extracts the
// current style from it. A file that cannot be read leaves the style alone.
void ExtractStyleFromMidiFile(const std::filesystem::path& path);

} // namespace zep
