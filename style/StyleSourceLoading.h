#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace zep {

class ChannelRoleChoice;
class MidiF0Data;

// Shows the Channel Role dialog on the choice, for the song, and returns once the user closed it
// with an accepted OK (1). The interface installs one; without it the analysed roles and the
// default range are taken as they are, when OK accepts them.
using ChannelRoleAsker = std::function<int(const MidiF0Data& song, ChannelRoleChoice& choice)>;
void InstallChannelRoleAsker(ChannelRoleAsker asker);

// Loading a source tune into a slot. Each needs the source analyzer (SourceRoleAnalyzer) made by
// the caller.

// Convert mode's entry: the file (asked for when the path is empty) goes into slot 0. 1 when a
// slot holds a file afterwards, with the batch-run flag set; otherwise 0 and the flag cleared. A
// file that was refused leaves slot 0 free.
int OpenStyleSourceMidi(const std::filesystem::path& path = {});
// An open dialog for a MIDI file; the choice becomes the slot's path. 1, or 0 when cancelled.
int AskSourceMidiFile(int slot);
// Reads, analyses and asks for the roles; the slot keeps the result, and `loaded`, when given, the
// song as one merged notes track. 1, or 0.
int LoadStyleSourceMidi(const std::filesystem::path& path, int slot, MidiF0Data* loaded = nullptr);
// The file bytes as one merged song in notes form, and the key mode of its first key signature.
// 1, or 0 after "General Error" for a file of neither format 0 nor 1.
int ParseSmfForAnalysis(MidiF0Data& song, std::span<uint8_t> bytes, int size);
// The division check, the role analysis, the note check and the dialog. 1, or 0.
int AnalyzeAndAskRoles(const MidiF0Data& song);
// SourceDivision takes the song's division; 1 when it is 1..32,767.
int CheckSmfDivision(const MidiF0Data& song);
// 1 when a used channel of the analysis is not a drum channel.
int HasConvertibleNotes();

} // namespace zep
