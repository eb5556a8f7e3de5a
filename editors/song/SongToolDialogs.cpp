/*
 * Builds the song editor's tool dialogs by binding each button to a call on the span commands.
 * Beat commands read the selection when the button is pressed, not when the dialog is made, so a
 * change in between counts. The lambdas hold references: the commands object, and the selection
 * where one is used, must outlive the dialog.
 */
#include "editors/song/SongToolDialogs.h"

#include "editors/song/SongSpanCommands.h"
#include "music/common/Messages.h"

namespace zep {

namespace {

// Gives the same caption each time it is asked. Only the pointer is captured, so the text must
// outlive the dialog, as a literal does.
std::function<std::string()> Fixed(const char* text) {
    return [text] { return std::string(text); };
}

} // namespace

std::unique_ptr<SongToolDialog> MakeAdjustmentDialog(SongSpanCommands& commands, BeatSelection& selection) {
    return std::make_unique<SongToolDialog>(
        769, "Adjustment",
        std::vector<ToolButton>{
            {2154, Fixed("Connect"), [&] { commands.Connect(selection.first, selection.last); }},
            {2155, Fixed("Delete Dissonant"), [&] { commands.DeleteDissonant(selection.first, selection.last); }},
        });
}

// Two captions are fixed, while the delay button asks the commands for its text, so that it is
// current again after RemoveHarmonyDelay.
std::unique_ptr<SongToolDialog> MakeEditChordDialog(SongSpanCommands& commands, BeatSelection& selection) {
    return std::make_unique<SongToolDialog>(
        770, "Edit Chord",
        std::vector<ToolButton>{
            {2156, Fixed("Change"), [&] { commands.ChangeHarmony(selection.first, selection.last); }},
            {2157, Fixed("Delete"), [&] { commands.DeleteHarmony(selection.first, selection.last); }},
            {1161, [&] { return commands.HarmonyDelayCaption(); }, [&] { commands.RemoveHarmonyDelay(); }},
        });
}

std::unique_ptr<SongToolDialog> MakeCopyPasteDialog(SongSpanCommands& commands, BeatSelection& selection) {
    return std::make_unique<SongToolDialog>(
        772, "Copy and Paste",
        std::vector<ToolButton>{
            {1472, Fixed("Copy"), [&] { commands.CopyMelody(selection.first, selection.last); }},
            {1473, Fixed("Paste"), [&] { commands.PasteMelody(selection.first, selection.last); }},
            {2160, Fixed("Paste on Chord"), [&] { commands.PasteMelodyOnChord(selection.first, selection.last); }},
        });
}

std::unique_ptr<SongToolDialog> MakeEditMelodyDialog(SongSpanCommands& commands, BeatSelection& selection,
                                                     std::function<void(SongToolDialog&)> open) {
    // Sets both ends back to -1. It captures the caller's selection by reference, so the owner of
    // the selection sees it cleared.
    auto clear = [&selection] { selection = {}; };
    return std::make_unique<SongToolDialog>(
        249, "Edit Melody",
        std::vector<ToolButton>{
            {2157, Fixed("Copy Paste"),
             [&commands, &selection, open] {
                 // The nested dialog belongs to this lambda and is destroyed when it returns, so
                 // open may not return while the dialog still runs. The function open is captured
                 // by copy, because the parameter itself is gone once the Edit Melody dialog has
                 // been handed back.
                 auto dialog = MakeCopyPasteDialog(commands, selection);
                 open(*dialog);
             }},
            {2158, Fixed("Delete"),
             [&commands, &selection, clear] {
                 // The selection is cleared only when the deletion reports success; otherwise it
                 // stays for another try. Compose, below, clears it whatever happens.
                 if (commands.DeleteMelodyNotes(selection.first, selection.last))
                     clear();
             }},
            {2159, Fixed("Compose"),
             [&commands, &selection, clear] {
                 commands.ComposeMelody(selection.first, selection.last);
                 clear();
             }},
            {2068, Fixed("Octave"),
             [&commands, open] {
                 // Without a melody the button reports an error and the Richness dialog is not
                 // opened.
                 if (!commands.HasMelody()) {
                     ShowNumberedError(0);
                     return;
                 }
                 auto dialog = MakeRichnessDialog(commands);
                 open(*dialog);
             }},
        });
}

// Takes no selection, as neither of its commands is given a range of beats. Both captions come
// from the commands, so the octave text is asked again after each toggle.
std::unique_ptr<SongToolDialog> MakeRichnessDialog(SongSpanCommands& commands) {
    return std::make_unique<SongToolDialog>(
        773, "Richness",
        std::vector<ToolButton>{
            {2101, [&] { return commands.OctaveCaption(); }, [&] { commands.ToggleOctave(); }},
            {1161, [&] { return commands.MelodyDelayCaption(); }, [&] { commands.RemoveMelodyDelay(); }},
        });
}

} // namespace zep
